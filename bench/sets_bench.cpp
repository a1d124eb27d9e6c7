// A 100-frame 128 x 64 set in pages: its text, its PackBits form and reading the text back, beside
// the same 100 pictures written one at a time.
#include "picture/arrayreader.h"
#include "picture/layout.h"
#include "picture/packbits.h"
#include "picture/pictureset.h"
#include "picture/settext.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

// A ball that moves across a striped floor: runs and detail, as in a real animation.
picture::PictureSet animation() {
    picture::PictureSet set(128, 64);
    for (int frame = 0; frame < 100; ++frame) {
        picture::Picture picture(128, 64);
        for (int row = 0; row < 64; ++row) {
            for (int column = 0; column < 128; ++column) {
                // The ball's centre is at column `frame` and row 20 + frame % 20, with a radius
                // just under 10. In frame 25 it is at column 25, row 25. The row jumps back to 20
                // every 20 frames, and by frame 99 the ball still lies inside the right edge.
                const int dx = column - frame;
                const int dy = row - 20 - (frame % 20);
                const bool ball = dx * dx + dy * dy < 100;
                // The bottom eight rows carry stripes four columns wide with gaps of four, moving
                // left by one column per frame.
                const bool floor = row >= 56 && (column + frame) % 8 < 4;
                picture.set(column, row, ball || floor);
            }
        }
        set.append(picture, 40);
    }
    return set;
}

// Built on the first call and then shared, so every benchmark works on identical frames.
const picture::PictureSet& frames() {
    static const picture::PictureSet set = animation();
    return set;
}

void SetText(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::setText(frames(), "const uint8_t anim", {}));
}
BENCHMARK(SetText)->Unit(benchmark::kMicrosecond);

void SinglePictures(benchmark::State& state) {
    for (auto _ : state) {
        // One iteration covers all 100 frames, which makes its time comparable with one iteration
        // of SetText.
        for (const picture::Frame& frame : frames().frames())
            benchmark::DoNotOptimize(picture::arrayText(frame.picture, picture::Layout::Pages,
                                                        "const uint8_t anim", picture::Hex,
                                                        picture::LineEnd::Lf));
    }
}
BENCHMARK(SinglePictures)->Unit(benchmark::kMicrosecond);

void PackBitsText(benchmark::State& state) {
    const picture::SetForm form{picture::Layout::Pages, picture::Hex, picture::LineEnd::Lf,
                                picture::Compression::PackBits};
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::setText(frames(), "const uint8_t anim", form));
    // Worked out after the loop, so it adds nothing to the measured time. It counts the packed
    // bytes themselves, not the characters of the text that spells them.
    state.counters["packed_bytes"] =
        double(picture::packBits(picture::setBytes(frames(), picture::Layout::Pages)).size());
}
BENCHMARK(PackBitsText)->Unit(benchmark::kMicrosecond);

void PackBitsEncode(benchmark::State& state) {
    // The set is flattened to bytes once up front, leaving the compression alone in the timed
    // loop.
    const std::vector<std::uint8_t> bytes = picture::setBytes(frames(), picture::Layout::Pages);
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::packBits(bytes));
}
BENCHMARK(PackBitsEncode)->Unit(benchmark::kMicrosecond);

void ReadBack(benchmark::State& state) {
    // Writing the text is set-up here; the loop measures reading only.
    const std::string text = picture::setText(frames(), "const uint8_t anim", {});
    picture::ReadOptions options;
    options.limit = {4096, 4096};
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::readSetText(text, options));
}
BENCHMARK(ReadBack)->Unit(benchmark::kMicrosecond);

} // namespace
