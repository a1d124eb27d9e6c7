// The core's PNG reader, step by step, on photo-like pictures (gradients, discs and a fine
// noise, the kind the page is given most): the chunks, the inflating, the unfiltering into
// premultiplied and straight RGBA, and the whole of what the page does with one file. The files
// are written by Qt, as the command line would read them; the page's own figures are measured in
// the browser by bench/web_figures.py.
//
//   png_bench [benchmark flags]

#include "picture/inflate.h"
#include "picture/pngimage.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <vector>

namespace {

// An opaque RGB or a translucent RGBA photo of the size, every run the same.
std::vector<std::uint8_t> photoPng(int width, int height, bool alpha) {
    QImage image(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    std::uint32_t seed = 25;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525U + 1013904223U;
            const double noise = double(seed >> 24) / 255.0 * 48.0 - 24.0;
            const double disc =
                std::exp(-(std::pow(x - width / 3.0, 2) + std::pow(y - height / 3.0, 2)) /
                         (width * height / 20.0));
            const auto channel = [&](double value) {
                return int(std::clamp(value + noise, 0.0, 255.0));
            };
            const QColor colour(channel(32 + 160.0 * x / width + 40 * disc),
                                channel(64 + 120.0 * y / height), channel(96 + 100 * disc),
                                alpha ? 128 + (x + y) % 128 : 255);
            image.setPixelColor(x, y, colour);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

struct Fixture {
    std::vector<std::uint8_t> file;
    picture::PngImage png;
    std::vector<std::uint8_t> inflated;
};

const Fixture& fixture(const benchmark::State& state) {
    static std::map<std::int64_t, Fixture> fixtures;
    const std::int64_t key = state.range(0) * 4 + state.range(1) * 2 + state.range(2);
    auto found = fixtures.find(key);
    if (found == fixtures.end()) {
        Fixture made;
        made.file = photoPng(int(state.range(0)), int(state.range(1)), state.range(2) != 0);
        made.png = picture::readPngChunks(made.file.data(), made.file.size());
        made.inflated = picture::inflateZlib(made.png.data.data(), made.png.data.size(),
                                             made.png.inflatedSize());
        found = fixtures.emplace(key, std::move(made)).first;
    }
    return found->second;
}

void sizes(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"w", "h", "alpha"});
    bench->Args({128, 64, 0})->Args({400, 300, 0})->Args({400, 300, 1})->Args({1024, 768, 0});
    bench->Unit(benchmark::kMicrosecond);
}

void BM_Chunks(benchmark::State& state) {
    const Fixture& f = fixture(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::readPngChunks(f.file.data(), f.file.size()));
}
BENCHMARK(BM_Chunks)->Apply(sizes);

void BM_Inflate(benchmark::State& state) {
    const Fixture& f = fixture(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            picture::inflateZlib(f.png.data.data(), f.png.data.size(), f.png.inflatedSize()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(f.inflated.size()));
}
BENCHMARK(BM_Inflate)->Apply(sizes);

void BM_Premultiplied(benchmark::State& state) {
    const Fixture& f = fixture(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            picture::pngPremultipliedRgba(f.png, f.inflated.data(), f.inflated.size()));
}
BENCHMARK(BM_Premultiplied)->Apply(sizes);

void BM_Straight(benchmark::State& state) {
    const Fixture& f = fixture(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::pngRgba(f.png, f.inflated.data(), f.inflated.size()));
}
BENCHMARK(BM_Straight)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
