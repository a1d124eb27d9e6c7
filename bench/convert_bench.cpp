// `tessarin convert` as a build runs it, whole process from spawn to exit: one small PNG into a
// header, and 1,000 PNGs in one call; side by side with ImageMagick writing the same picture as
// an XBM array (`convert in.png out.xbm`). Each repetition alternates the two programs, so both
// see the same machine; after the run a summary gives the medians of every launch and their
// ratio, wall-clock and the processes' own processor time, beside two floors: an empty program,
// and an empty one that loads Qt Core and Gui as `tessarin convert` must.
//
//   convert_bench [--tessarin=PATH] [--magick=PATH] [benchmark flags]

#include "launch.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::launch;
using bench::median;
using bench::Sample;

constexpr int ManyInputs = 1000;

// The defaults come from build macros, and main() may replace them before any command line is
// built. An empty s_magick leaves ImageMagick out of the comparison.
std::string s_tessarin = TESSARIN_PROGRAM;
std::string s_magick = MAGICK_PROGRAM;

// Filled by the benchmarks across all repetitions and read by summarise() once they have finished.
struct Samples {
    std::vector<Sample> empty;
    std::vector<Sample> bareGui;
    std::vector<Sample> tessarin;
    std::vector<Sample> magick;
    std::vector<Sample> many;
};

Samples s_samples;

// A 24 x 16 picture, the window's default size, with something on it.
QImage smallPicture(int seed) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Only the seed modulo 5 matters, so the 1,000 inputs hold five different pictures:
            // seeds 0 and 5 draw the same one.
            if ((x * 7 + y * 3 + seed) % 5 < 2)
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return image;
}

// Owns the temporary folder with the PNGs and receives the outputs there too; QTemporaryDir
// removes it all on destruction.
class Inputs {
public:
    Inputs() {
        smallPicture(0).save(path("in.png"));
        for (int i = 0; i < ManyInputs; ++i) {
            const std::string name = "in" + std::to_string(i) + ".png";
            smallPicture(i).save(path(name));
            m_many.push_back(name);
        }
    }
    QString path(const std::string& name) const {
        return m_folder.filePath(QString::fromStdString(name));
    }
    std::string file(const std::string& name) const { return path(name).toStdString(); }
    // Reads s_tessarin at the time of the call, so a path given on the command line is honoured.
    std::vector<std::string> manyCommand() const {
        std::vector<std::string> command = {s_tessarin, "convert", "-o", file("many.h")};
        for (const std::string& name : m_many)
            command.push_back(file(name));
        return command;
    }

private:
    QTemporaryDir m_folder;
    std::vector<std::string> m_many;
};

const Inputs& inputs() {
    // Built on the first call and destroyed at program exit, so the files outlast every benchmark.
    static const Inputs made;
    return made;
}

void failed(benchmark::State& state, const char* what) {
    state.SkipWithError(what);
}

void BM_OnePng(benchmark::State& state) {
    const std::vector<std::string> tessarin = {s_tessarin, "convert", "-o", inputs().file("out.h"),
                                               inputs().file("in.png")};
    const std::vector<std::string> magick = {s_magick, inputs().file("in.png"),
                                             inputs().file("out.xbm")};
    // The machine's floor for a process: an empty program, spawned the same way.
    const std::vector<std::string> empty = {TRUE_PROGRAM};
    const std::vector<std::string> bareGui = {BARE_GUI_PROGRAM};
    for (auto _ : state) {
        s_samples.empty.push_back(launch(empty));
        s_samples.bareGui.push_back(launch(bareGui));
        const Sample ours = launch(tessarin);
        if (ours.seconds < 0)
            return failed(state, "tessarin convert failed");
        // Only the tessarin launch counts as the iteration's time; the floors and ImageMagick
        // appear in the summary alone.
        state.SetIterationTime(ours.seconds);
        s_samples.tessarin.push_back(ours);
        if (!s_magick.empty()) {
            const Sample theirs = launch(magick);
            if (theirs.seconds < 0)
                return failed(state, "ImageMagick's convert failed");
            s_samples.magick.push_back(theirs);
        }
    }
}
// Manual time is needed because one pass of the loop launches up to four processes. The fixed
// count gives 20 samples of each per repetition.
BENCHMARK(BM_OnePng)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ThousandPngsInOneCall(benchmark::State& state) {
    const std::vector<std::string> command = inputs().manyCommand();
    for (auto _ : state) {
        const Sample sample = launch(command);
        if (sample.seconds < 0)
            return failed(state, "tessarin convert failed");
        state.SetIterationTime(sample.seconds);
        s_samples.many.push_back(sample);
    }
}
BENCHMARK(BM_ThousandPngsInOneCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void summarise() {
    const auto ms = [](const std::vector<Sample>& samples, double Sample::*field) {
        return median(samples, field) * 1000;
    };
    std::printf("\nmedians of %zu launches each        wall ms    cpu ms\n",
                s_samples.tessarin.size());
    std::printf("an empty program (true)            %8.2f  %8.2f\n",
                ms(s_samples.empty, &Sample::seconds), ms(s_samples.empty, &Sample::cpuSeconds));
    std::printf("an empty Qt Core and Gui program   %8.2f  %8.2f\n",
                ms(s_samples.bareGui, &Sample::seconds),
                ms(s_samples.bareGui, &Sample::cpuSeconds));
    std::printf("tessarin convert, one PNG          %8.2f  %8.2f\n",
                ms(s_samples.tessarin, &Sample::seconds),
                ms(s_samples.tessarin, &Sample::cpuSeconds));
    // BM_OnePng stores a tessarin sample before the ImageMagick one, so when this list has entries
    // the divisors below have data as well.
    if (!s_samples.magick.empty()) {
        std::printf("ImageMagick convert in.png out.xbm %8.2f  %8.2f\n",
                    ms(s_samples.magick, &Sample::seconds),
                    ms(s_samples.magick, &Sample::cpuSeconds));
        // A ratio above 1 means that ImageMagick took longer.
        std::printf("ImageMagick / tessarin             %8.2fx %8.2fx\n",
                    median(s_samples.magick, &Sample::seconds) /
                        median(s_samples.tessarin, &Sample::seconds),
                    median(s_samples.magick, &Sample::cpuSeconds) /
                        median(s_samples.tessarin, &Sample::cpuSeconds));
    }
    if (!s_samples.many.empty())
        std::printf("tessarin convert, %d PNGs, %zu calls %8.2f  %8.2f\n", ManyInputs,
                    s_samples.many.size(), ms(s_samples.many, &Sample::seconds),
                    ms(s_samples.many, &Sample::cpuSeconds));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest =
        bench::withoutOptions(argc, argv, {{"--tessarin=", &s_tessarin}, {"--magick=", &s_magick}});
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;
    inputs();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summarise();
    return 0;
}
