// Pixels of more than one bit: a 320 x 240 photo-like picture reduced in the core to rgb565 with
// Floyd-Steinberg and to index4 with a palette chosen from it (median cut), and written as C text;
// then the whole `tessarin convert --pixels rgb565` of that picture as a PNG, spawn to exit,
// side by side with an empty Qt Core and Gui program that reads the same PNG. The summary gives
// the medians of the launches and their ratio.
//
//   pixels_bench [benchmark flags]

#include "launch.h"
#include "picture/canvas.h"
#include "picture/pixeltext.h"
#include "picture/reduction.h"

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::launch;
using bench::median;
using bench::Sample;

constexpr int Width = 320;
constexpr int Height = 240;

// Smooth gradients, a few soft discs and a fine texture: the colours a photo has, every run the
// same.
std::vector<std::uint8_t> photo() {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t(Width) * Height * 4);
    std::uint32_t seed = 1;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const double texture = double(seed >> 24) / 255.0 * 24.0 - 12.0;
            const double disc = std::exp(-((x - 100) * (x - 100) + (y - 90) * (y - 90)) / 3000.0);
            const double other =
                std::exp(-((x - 240) * (x - 240) + (y - 170) * (y - 170)) / 5000.0);
            const auto channel = [&](double value) {
                return std::uint8_t(std::clamp(value + texture, 0.0, 255.0));
            };
            rgba.push_back(channel(x * 0.6 + 200 * disc));
            rgba.push_back(channel(y * 0.8 + 120 * other));
            rgba.push_back(channel(180 - x * 0.3 + 60 * disc));
            rgba.push_back(255);
        }
    }
    return rgba;
}

const std::vector<std::uint8_t>& thePhoto() {
    static const std::vector<std::uint8_t> made = photo();
    return made;
}

void BM_Rgb565FloydSteinberg(benchmark::State& state) {
    picture::Reduction reduction;
    reduction.format = picture::PixelFormat::Rgb565;
    reduction.dither = picture::Dither::FloydSteinberg;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            picture::reduced(thePhoto().data(), thePhoto().size(), Width, Height, reduction));
}
BENCHMARK(BM_Rgb565FloydSteinberg)->Unit(benchmark::kMillisecond);

void BM_Index4ChosenPaletteFloydSteinberg(benchmark::State& state) {
    picture::Reduction reduction;
    reduction.format = picture::PixelFormat::Index4;
    reduction.dither = picture::Dither::FloydSteinberg;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            picture::reduced(thePhoto().data(), thePhoto().size(), Width, Height, reduction));
}
BENCHMARK(BM_Index4ChosenPaletteFloydSteinberg)->Unit(benchmark::kMillisecond);

void BM_Rgb565Text(benchmark::State& state) {
    picture::Reduction reduction;
    reduction.format = picture::PixelFormat::Rgb565;
    const picture::PixelPicture picture =
        picture::reduced(thePhoto().data(), thePhoto().size(), Width, Height, reduction);
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::pixelText(picture, "const uint16_t photo", {}));
}
BENCHMARK(BM_Rgb565Text)->Unit(benchmark::kMillisecond);

// Around the picture: the photo turned a quarter at its own size, and a 1280 x 960 copy of it
// (each pixel four times each way) filled onto a 320 x 240 canvas by averaging boxes.
void BM_CanvasQuarterTurn(benchmark::State& state) {
    picture::Canvas canvas;
    canvas.rotation = picture::Rotation::Quarter;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            picture::arranged(thePhoto().data(), thePhoto().size(), Width, Height, canvas));
}
BENCHMARK(BM_CanvasQuarterTurn)->Unit(benchmark::kMillisecond);

void BM_CanvasFillFromFourTimes(benchmark::State& state) {
    constexpr int Scale = 4;
    std::vector<std::uint8_t> large;
    large.reserve(thePhoto().size() * Scale * Scale);
    for (int y = 0; y < Height * Scale; ++y) {
        for (int x = 0; x < Width * Scale; ++x) {
            const std::uint8_t* pixel =
                thePhoto().data() + 4 * (std::size_t(y / Scale) * Width + std::size_t(x / Scale));
            large.insert(large.end(), pixel, pixel + 4);
        }
    }
    picture::Canvas canvas;
    canvas.size = picture::Extent{Width, Height};
    canvas.scale = picture::Scale::Fill;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            picture::arranged(large.data(), large.size(), Width * Scale, Height * Scale, canvas));
}
BENCHMARK(BM_CanvasFillFromFourTimes)->Unit(benchmark::kMillisecond);

struct Photo {
    Photo() {
        QImage image(thePhoto().data(), Width, Height, Width * 4, QImage::Format_RGBA8888);
        image.save(QString::fromStdString(path()));
    }
    std::string path() const { return folder.filePath(QStringLiteral("photo.png")).toStdString(); }
    QTemporaryDir folder;
};

std::vector<Sample> s_tessarin;
std::vector<Sample> s_bare;

void BM_ConvertRgb565Process(benchmark::State& state) {
    static const Photo file;
    const std::vector<std::string> tessarin = {TESSARIN_PROGRAM, "convert", "--pixels", "rgb565",
                                               file.path()};
    const std::vector<std::string> bare = {BARE_GUI_PROGRAM, file.path()};
    for (auto _ : state) {
        const Sample ours = launch(tessarin);
        const Sample floor = launch(bare);
        if (ours.seconds < 0 || floor.seconds < 0)
            return state.SkipWithError("a launch failed");
        state.SetIterationTime(ours.seconds);
        s_tessarin.push_back(ours);
        s_bare.push_back(floor);
    }
}
BENCHMARK(BM_ConvertRgb565Process)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!s_tessarin.empty()) {
        std::printf("\nmedians of %zu launches                          wall ms    cpu ms\n",
                    s_tessarin.size());
        std::printf("an empty Qt Core and Gui program reading it   %8.2f  %8.2f\n",
                    median(s_bare, &Sample::seconds) * 1000,
                    median(s_bare, &Sample::cpuSeconds) * 1000);
        std::printf("tessarin convert --pixels rgb565              %8.2f  %8.2f\n",
                    median(s_tessarin, &Sample::seconds) * 1000,
                    median(s_tessarin, &Sample::cpuSeconds) * 1000);
        std::printf("tessarin / bare                               %8.2fx %8.2fx\n",
                    median(s_tessarin, &Sample::seconds) / median(s_bare, &Sample::seconds),
                    median(s_tessarin, &Sample::cpuSeconds) / median(s_bare, &Sample::cpuSeconds));
    }
    return 0;
}
