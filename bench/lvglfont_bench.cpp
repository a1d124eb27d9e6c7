// `tessarin font` writing an LVGL font as a build runs it, whole process from spawn to exit:
// DejaVu Sans at 16 pixels, the 95 printable ASCII characters, `--format lvgl --bpp 4` (kerned,
// as by default) beside `--format gfx` of the same glyphs, the two alternated in each repetition
// so both see the same machine. After the run a summary gives the medians, wall-clock and the
// processes' own processor time, and their ratio.
//
//   lvglfont_bench [--tessarin=PATH] [benchmark flags]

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

std::vector<Sample> s_gfx;
std::vector<Sample> s_lvgl;

void BM_DejaVuSans16pxLvgl4Bpp(benchmark::State& state) {
    const QTemporaryDir folder;
    const std::vector<std::string> gfx = {
        s_tessarin, "font", "--size", "16",
        "--format", "gfx",  "-o",     folder.filePath(QStringLiteral("gfx.h")).toStdString(),
        DEJAVU_FONT};
    const std::vector<std::string> lvgl = {
        s_tessarin, "font",
        "--size",   "16",
        "--format", "lvgl",
        "--bpp",    "4",
        "-o",       folder.filePath(QStringLiteral("lvgl.c")).toStdString(),
        DEJAVU_FONT};
    for (auto _ : state) {
        s_gfx.push_back(launch(gfx));
        const Sample ours = launch(lvgl);
        if (ours.seconds < 0 || s_gfx.back().seconds < 0) {
            state.SkipWithError("tessarin font failed");
            return;
        }
        state.SetIterationTime(ours.seconds);
        s_lvgl.push_back(ours);
    }
}
BENCHMARK(BM_DejaVuSans16pxLvgl4Bpp)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

void summarise() {
    const double gfxWall = median(s_gfx, &Sample::seconds) * 1000;
    const double gfxCpu = median(s_gfx, &Sample::cpuSeconds) * 1000;
    const double lvglWall = median(s_lvgl, &Sample::seconds) * 1000;
    const double lvglCpu = median(s_lvgl, &Sample::cpuSeconds) * 1000;
    std::printf("\nmedians of %zu launches each                     wall ms    cpu ms\n",
                s_lvgl.size());
    std::printf("tessarin font, DejaVu Sans 16 px, gfx           %8.2f  %8.2f\n", gfxWall, gfxCpu);
    std::printf("tessarin font, DejaVu Sans 16 px, lvgl 4 bpp    %8.2f  %8.2f\n", lvglWall,
                lvglCpu);
    if (gfxWall > 0 && gfxCpu > 0)
        std::printf("lvgl / gfx                                      %8.2f  %8.2f\n",
                    lvglWall / gfxWall, lvglCpu / gfxCpu);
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
