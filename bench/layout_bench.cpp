/*
 * Measures writing and reading array text for each picture layout at two sizes, 128 x 64 and 400 x
 * 300. Both directions start from the same patterned picture and hexadecimal text, so their times
 * can be set side by side. Setting up the picture, and the text for reading, happens before the
 * timed loop.
 */
#include "picture/arrayreader.h"
#include "picture/layout.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// A picture with a diagonal pattern, so values of every length appear.
picture::Picture patterned(int width, int height) {
    picture::Picture picture(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            picture.set(column, row, (row * 7 + column * 3) % 5 < 2);
    }
    return picture;
}

// The array text of a picture in a layout, hex, LF line ends, as the command line writes it.
void writeLayout(benchmark::State& state, picture::Layout layout, int width, int height) {
    const picture::Picture picture = patterned(width, height);
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text =
            picture::arrayText(picture, layout, "const char out", picture::Hex, picture::LineEnd::Lf);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["chars"] = double(size);
}

// The same text read back.
void readLayout(benchmark::State& state, picture::Layout layout, int width, int height) {
    const picture::Picture picture = patterned(width, height);
    const std::string text =
        picture::arrayText(picture, layout, "const char out", picture::Hex, picture::LineEnd::Lf);
    picture::ReadOptions options;
    // The reader is given the same layout and width that the text was written with. The limit is
    // well above both benchmarked sizes.
    options.layout = layout;
    options.width = width;
    options.limit = {4096, 4096};
    for (auto _ : state) {
        picture::Picture read = picture::readArrayText(text, options);
        benchmark::DoNotOptimize(read.cells.data());
    }
    state.counters["chars"] = double(text.size());
}

} // namespace

// Registers four benchmarks per layout, pasting the name and the size together, as in
// pages_128x64. The last line has no semicolon because each use supplies it.
#define TESSARIN_LAYOUT_BENCH(name, layout)                                                        \
    BENCHMARK_CAPTURE(writeLayout, name##_128x64, layout, 128, 64);                                \
    BENCHMARK_CAPTURE(writeLayout, name##_400x300, layout, 400, 300);                              \
    BENCHMARK_CAPTURE(readLayout, name##_128x64, layout, 128, 64);                                 \
    BENCHMARK_CAPTURE(readLayout, name##_400x300, layout, 400, 300)

TESSARIN_LAYOUT_BENCH(pages, picture::Layout::Pages);
TESSARIN_LAYOUT_BENCH(pages_msb, picture::Layout::PagesMsb);
TESSARIN_LAYOUT_BENCH(columns, picture::Layout::Columns);
TESSARIN_LAYOUT_BENCH(rows, picture::Layout::Rows);
TESSARIN_LAYOUT_BENCH(xbm, picture::Layout::Xbm);
