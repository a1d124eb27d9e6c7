// `tessarin font` as a build runs it, whole process from spawn to exit: DejaVu Sans at 16 pixels,
// the 95 printable ASCII characters, into a GFX header. Each repetition alternates it with three
// floors, an empty program, an empty Qt Core program and `tessarin font --version` (the program
// started, rendering nothing), so all see the same machine; after the
// run a summary gives the medians of every launch, wall-clock and the processes' own processor
// time.
//
//   font_bench [--tessarin=PATH] [benchmark flags]

#include "launch.h"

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

std::string s_tessarin = TESSARIN_PROGRAM;

std::vector<Sample> s_empty;
std::vector<Sample> s_bareCore;
std::vector<Sample> s_version;
std::vector<Sample> s_font;

void BM_DejaVuSans16pxGfx(benchmark::State& state) {
    const QTemporaryDir folder;
    const std::vector<std::string> font = {
        s_tessarin, "font",
        "--size",   "16",
        "--format", "gfx",
        "-o",       folder.filePath(QStringLiteral("DejaVuSans16px.h")).toStdString(),
        DEJAVU_FONT};
    const std::vector<std::string> empty = {TRUE_PROGRAM};
    const std::vector<std::string> bareCore = {BARE_CORE_PROGRAM};
    // The same program and code path up to the options, rendering nothing.
    const std::vector<std::string> version = {s_tessarin, "font", "--version"};
    for (auto _ : state) {
        s_empty.push_back(launch(empty));
        s_bareCore.push_back(launch(bareCore));
        s_version.push_back(launch(version));
        const Sample ours = launch(font);
        if (ours.seconds < 0) {
            state.SkipWithError("tessarin font failed");
            return;
        }
        state.SetIterationTime(ours.seconds);
        s_font.push_back(ours);
    }
}
BENCHMARK(BM_DejaVuSans16pxGfx)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void summarise() {
    const auto ms = [](const std::vector<Sample>& samples, double Sample::*field) {
        return median(samples, field) * 1000;
    };
    std::printf("\nmedians of %zu launches each            wall ms    cpu ms\n", s_font.size());
    std::printf("an empty program (true)                %8.2f  %8.2f\n",
                ms(s_empty, &Sample::seconds), ms(s_empty, &Sample::cpuSeconds));
    std::printf("an empty Qt Core program               %8.2f  %8.2f\n",
                ms(s_bareCore, &Sample::seconds), ms(s_bareCore, &Sample::cpuSeconds));
    std::printf("tessarin font --version                %8.2f  %8.2f\n",
                ms(s_version, &Sample::seconds), ms(s_version, &Sample::cpuSeconds));
    std::printf("tessarin font, DejaVu Sans 16 px, gfx  %8.2f  %8.2f\n",
                ms(s_font, &Sample::seconds), ms(s_font, &Sample::cpuSeconds));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest = bench::withoutOptions(argc, argv, {{"--tessarin=", &s_tessarin}});
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summarise();
    return 0;
}
