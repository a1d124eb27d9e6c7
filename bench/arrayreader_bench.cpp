/*
 * Measures how fast array text is parsed back into a picture. Each case builds a patterned picture
 * and its text once, before the timed loop, and then reads that same text in every iteration.
 * Throughput is reported against the length of the text, so radixes can be compared per character
 * as well as per picture.
 */
#include "picture/arrayreader.h"
#include "picture/arraytext.h"

#include <benchmark/benchmark.h>

namespace {

// The same diagonal pattern as the writer's benchmark, so values of every length appear.
picture::Picture patterned(int columns, int rows) {
    picture::Picture picture(columns, rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            picture.set(column, row, (row * 7 + column * 3) % 5 < 2);
    }
    return picture;
}

void readArrayText(benchmark::State& state, int columns, int rows, picture::Radix radix) {
    const picture::Picture picture = patterned(columns, rows);
    const std::string text =
        picture::arrayText(columns, rows, "const char out", radix,
                           [&picture](int column, int row) { return picture.at(column, row); });
    for (auto _ : state) {
        picture::ReadOptions options;
        options.limit = {columns, rows};
        picture::Picture read = picture::readArrayText(text, options);
        // Makes the result observable, so the optimiser cannot drop the parse.
        benchmark::DoNotOptimize(read.cells.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    state.counters["chars"] = double(text.size());
}

} // namespace

BENCHMARK_CAPTURE(readArrayText, hex_24x16, 24, 16, picture::Hex);
BENCHMARK_CAPTURE(readArrayText, bin_100x96, 100, 96, picture::Bin);
BENCHMARK_CAPTURE(readArrayText, dec_100x96, 100, 96, picture::Dec);
