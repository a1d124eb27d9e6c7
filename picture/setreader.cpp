/*
 * Checks and unpacks what was read of a set of frames: the packed streams with their offsets, and
 * the delays. unpackFrames() settles the frame count and the offsets before it touches a stream,
 * then unpacks frame by frame, with frame 0 fixing the size of the others, and last works out the
 * table's shape from the width. setDelays() needs the finished set, as it compares the list with
 * its frame count. Anything refused leaves through fail().
 */
#include "picture/setreader.h"

#include "picture/layout.h"
#include "picture/packbits.h"
#include "picture/readerparts.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace picture::detail {

void refuseFrames(std::uint64_t frames, const ReadOptions& options) {
    fail("the set has " + decimal(frames) + " frames; " + std::string(options.limit.holder) +
         " at most " + std::to_string(options.maxFrames));
}

std::string companionRange(std::string_view name) {
    const auto endsWith = [name](std::string_view end) {
        return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
    };
    if (endsWith("_delays"))
        return "a delay is 0 to " + std::to_string(MaxDelay) + " ms";
    if (endsWith("_offsets"))
        return "an offset is 0 or more";
    return "the numbers are 0 or more";
}

UnpackedFrames unpackFrames(const std::vector<std::uint8_t>& arrayValues, std::int64_t count,
                            const Companion& offsets, const Token& opening,
                            const ReadOptions& options) {
    const std::vector<std::uint64_t>& starts = offsets.values;
    // One frame already needs two numbers, its start and the total.
    if (starts.size() < 2)
        fail(offsets.opening, "the offsets list no frame");
    const std::uint64_t frames = starts.size() - 1;
    if (frames > std::uint64_t(options.maxFrames))
        refuseFrames(frames, options);
    if (starts.front() != 0 || starts.back() != std::uint64_t(count))
        fail(offsets.opening, "the offsets run from " + decimal(starts.front()) + " to " +
                                  decimal(starts.back()) + "; the array holds " +
                                  values(std::uint64_t(count)));
    // With the first offset 0 and the last equal to count, offsets that never fall keep each
    // stream inside the array; 0, 5, 9 gives streams of 5 and 4 bytes. Two equal offsets pass and
    // mean an empty stream.
    for (std::size_t i = 1; i < starts.size(); ++i) {
        if (starts[i] < starts[i - 1])
            fail(offsets.opening, "the offsets fall at frame " + decimal(i - 1));
    }
    const auto width = std::uint64_t(std::max(options.width, 0));
    if (width == 0)
        fail(opening, "a PackBits array needs a width");
    // No frame may unpack to more than the largest table the options allow, which bounds the
    // memory a short stream can ask for.
    const TableShape largest =
        tableShape(options.layout, options.limit.width, options.limit.height);
    const auto maxFrameBytes = std::size_t(largest.outer) * std::size_t(largest.inner);
    std::vector<std::uint8_t> bytes;
    std::size_t frameBytes = 0;
    for (std::uint64_t frame = 0; frame < frames; ++frame) {
        std::vector<std::uint8_t> unpacked;
        try {
            unpacked = unpackBits(arrayValues.data() + starts[frame],
                                  std::size_t(starts[frame + 1] - starts[frame]), maxFrameBytes);
        } catch (const std::runtime_error& error) {
            fail("frame " + decimal(frame) + ": " + error.what());
        }
        if (frame == 0) {
            frameBytes = unpacked.size();
            if (frameBytes == 0)
                fail("frame 0 is empty");
            // The product saturates, so an overflow still fails the limit, and the reserve comes
            // only after this check.
            const std::uint64_t cells = saturatingMultiply(frames, frameBytes);
            if (cells > std::uint64_t(options.maxSetCells))
                fail("the set is " + decimal(frames) + " frames of " + values(frameBytes) + "; " +
                     std::string(options.limit.holder) + " at most " +
                     decimal(std::uint64_t(options.maxSetCells)) + " cells in all");
            bytes.reserve(std::size_t(frames) * frameBytes);
        } else if (unpacked.size() != frameBytes) {
            fail("frame " + decimal(frame) + " holds " + values(unpacked.size()) +
                 "; frame 0 holds " + decimal(frameBytes));
        }
        bytes.insert(bytes.end(), unpacked.begin(), unpacked.end());
    }
    std::uint64_t inner = 0;
    // Rows of width 12 take (12 + 7) / 8 = 2 bytes each. Columns divide the frame by the width,
    // and a remainder gives 0, which is refused below.
    switch (options.layout) {
    case Layout::Rows:
    case Layout::Xbm:
        inner = (width + 7) / 8;
        break;
    case Layout::Columns:
        inner = frameBytes % width == 0 ? frameBytes / width : 0;
        break;
    default:
        inner = width;
        break;
    }
    const std::uint64_t outer =
        options.layout == Layout::Columns ? width : (inner > 0 ? frameBytes / inner : 0);
    // Catches the remainder the division dropped: 33 bytes in lines of 2 give 16 lines, and 32 is
    // not 33.
    if (inner == 0 || outer * inner != frameBytes)
        fail("a frame of " + values(frameBytes) + " does not fill " +
             std::string(lineName(options.layout)) + "s of width " + decimal(width));
    return {std::move(bytes), frames, outer, inner};
}

void setDelays(PictureSet& set, const Companion& delays) {
    if (delays.values.size() != std::size_t(set.size()))
        fail(delays.opening, "the delays list " + decimal(delays.values.size()) + " numbers for " +
                                 decimal(std::uint64_t(set.size())) + " frames");
    // A delay refused here leaves those of earlier frames already set.
    for (std::size_t frame = 0; frame < delays.values.size(); ++frame) {
        if (delays.values[frame] > std::uint64_t(MaxDelay))
            fail(delays.opening, "a delay of " + decimal(delays.values[frame]) +
                                     " ms is longer than " + std::to_string(MaxDelay));
        set.setDelay(int(frame), int(delays.values[frame]));
    }
}

} // namespace picture::detail
