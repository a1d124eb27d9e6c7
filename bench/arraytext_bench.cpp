/*
 * Measures how fast a raster is turned into array text. The raster is painted once per case, so
 * the timed loop holds the text generation alone, and the length of the last text is reported as a
 * counter.
 */
#include "picture/arraytext.h"
#include "picture/cells.h"

#include <benchmark/benchmark.h>

namespace {

// A picture with a diagonal pattern, so values of every length appear.
picture::Raster patterned(int columns, int rows) {
    picture::Raster raster;
    picture::resizeCells(raster, columns, rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Two cells in five are black: in row 0 these are columns 0, 2, 5, 7 and so on. Cell
            // indices are scaled by CellSize to give raster coordinates.
            if ((row * 7 + column * 3) % 5 < 2)
                picture::paintCell(raster, column * picture::CellSize, row * picture::CellSize,
                                   picture::Black);
        }
    }
    return raster;
}

void arrayText(benchmark::State& state, int columns, int rows, picture::Radix radix) {
    const picture::Raster raster = patterned(columns, rows);
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = picture::arrayText(columns, rows, "const char out", radix, raster);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["chars"] = double(size);
}

} // namespace

BENCHMARK_CAPTURE(arrayText, hex_24x16, 24, 16, picture::Hex);
BENCHMARK_CAPTURE(arrayText, bin_100x96, 100, 96, picture::Bin);
BENCHMARK_CAPTURE(arrayText, dec_100x96, 100, 96, picture::Dec);
