// Drives a Raster through paintCell and resizeCells and compares it, after every operation,
// pixel by pixel with a model that holds one bool per cell: a pixel must be black exactly when
// its cell is set in the model, so a non-uniform cell or a pixel changed outside the painted
// square shows at once.
//
// Input: the trailing bytes give the starting size (1..100 x 8..96 cells) and then, per
// operation, its kind and arguments; the leading bytes feed the arguments of the edge-value
// operation. At most MaxOperations operations are run.

#include "picture/cells.h"
#include "picture/raster.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <new>
#include <string>
#include <vector>

namespace {

using picture::Raster;
using picture::Rect;

constexpr int MaxOperations = 48;
constexpr std::uint32_t StoredBlack = 0xFF000000u;
constexpr std::uint32_t StoredWhite = 0xFFFFFFFFu;

// The raster as the documented rules say it must be: pixel size, and one flag per cell.
struct Model {
    std::int64_t width = 0; // in pixels
    std::int64_t height = 0;
    std::vector<std::uint8_t> cells; // 1 when set

    std::int64_t columns() const { return (width + 7) / 8; }
    std::int64_t rows() const { return (height + 7) / 8; }
    bool cell(std::int64_t column, std::int64_t row) const {
        return cells[std::size_t(row * columns() + column)] != 0;
    }

    // One dimension setting: false when the raster must refuse it.
    bool reshape(std::int64_t newWidth, std::int64_t newHeight) {
        if (newWidth == width && newHeight == height)
            return true;
        if (newWidth * newHeight > Raster::MaxPixels)
            return false;
        Model next{newWidth, newHeight, {}};
        next.cells.assign(std::size_t(next.columns() * next.rows()), 0);
        const std::int64_t keepColumns = std::min(width, newWidth) / 8;
        const std::int64_t keepRows = std::min(height, newHeight) / 8;
        for (std::int64_t row = 0; keepColumns > 0 && row < keepRows; ++row) {
            for (std::int64_t column = 0; column < keepColumns; ++column)
                next.cells[std::size_t(row * next.columns() + column)] = cell(column, row);
        }
        *this = std::move(next);
        return true;
    }
};

std::string trace;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_paint_cell: %s\n  operations:%s\n", what.c_str(), trace.c_str());
    std::abort();
}

std::int64_t cellsToPixels(int cells) {
    const std::int64_t pixels = std::int64_t{cells} * 8;
    return std::clamp<std::int64_t>(pixels, 0, INT32_MAX);
}

void check(const Raster& raster, const Model& model) {
    if (raster.width() != model.width || raster.height() != model.height)
        fail("size " + std::to_string(raster.width()) + " x " + std::to_string(raster.height()) +
             ", expected " + std::to_string(model.width) + " x " + std::to_string(model.height));
    if (raster.drawingColor() != picture::White)
        fail("the drawing colour is not white at rest");

    const std::uint32_t* bits = raster.bits();
    if (model.width * model.height > 0) {
        if (!bits)
            fail("no pixel buffer");
        std::vector<std::uint32_t> expected(std::size_t(model.width));
        for (std::int64_t cellRow = 0; cellRow < model.rows(); ++cellRow) {
            for (std::int64_t column = 0; column < model.columns(); ++column) {
                const std::int64_t left = column * 8;
                std::fill_n(expected.begin() + left, std::min<std::int64_t>(8, model.width - left),
                            model.cell(column, cellRow) ? StoredBlack : StoredWhite);
            }
            const std::int64_t bottom = std::min(cellRow * 8 + 8, model.height);
            for (std::int64_t y = cellRow * 8; y < bottom; ++y) {
                const std::uint32_t* row = bits + y * model.width;
                if (std::memcmp(row, expected.data(), expected.size() * 4) == 0)
                    continue;
                std::int64_t x = 0;
                while (row[x] == expected[std::size_t(x)])
                    ++x;
                const std::uint32_t topLeft = bits[(y - y % 8) * model.width + (x - x % 8)];
                fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                     std::to_string(row[x]) + ", expected " +
                     std::to_string(expected[std::size_t(x)]) +
                     (row[x] != topLeft ? " (its cell is not uniform)" : ""));
            }
        }
    }

    // A raster of 0 pixels may still be huge in the other dimension: no cells to walk then.
    for (std::int64_t row = 0; model.width > 0 && row < model.height / 8; ++row) {
        for (std::int64_t column = 0; column < model.width / 8; ++column) {
            if (picture::isCellSet(raster, int(column), int(row)) != model.cell(column, row))
                fail("isCellSet(" + std::to_string(column) + ", " + std::to_string(row) +
                     ") disagrees with the model");
        }
    }
    const std::int64_t outside[][2] = {
        {model.width / 8, 0}, {0, model.height / 8}, {-1, 0},           {0, -1},
        {INT_MAX, 0},         {0, INT_MAX},          {INT_MIN, INT_MIN}};
    for (const auto& at : outside) {
        if (at[0] <= INT_MAX && at[1] <= INT_MAX &&
            picture::isCellSet(raster, int(at[0]), int(at[1])))
            fail("isCellSet(" + std::to_string(at[0]) + ", " + std::to_string(at[1]) +
                 ") is true outside the raster");
    }
}

void paint(Raster& raster, Model& model, std::int32_t x, std::int32_t y, bool black) {
    trace += std::string(" paint(") + std::to_string(x) + ", " + std::to_string(y) +
             (black ? ", black)" : ", white)");
    const Rect drawn = picture::paintCell(raster, x, y, black ? picture::Black : picture::White);

    // The truncating-remainder rule, in 64 bits: C++'s % truncates toward zero.
    const std::int64_t x0 = std::int64_t{x} - x % 8;
    const std::int64_t y0 = std::int64_t{y} - y % 8;
    const auto clip = [](std::int64_t value, std::int64_t limit) {
        return int(std::clamp<std::int64_t>(value, 0, limit));
    };
    Rect expected{clip(x0, model.width), clip(y0, model.height), clip(x0 + 8, model.width),
                  clip(y0 + 8, model.height)};
    if (expected.isEmpty())
        expected = {};
    if (drawn != expected)
        fail("paintCell reported (" + std::to_string(drawn.left) + ", " +
             std::to_string(drawn.top) + ")-(" + std::to_string(drawn.right) + ", " +
             std::to_string(drawn.bottom) + ") drawn");

    if (x0 >= 0 && x0 < model.width && y0 >= 0 && y0 < model.height)
        model.cells[std::size_t(y0 / 8 * model.columns() + x0 / 8)] = black ? 1 : 0;
}

void resize(Raster& raster, Model& model, int columns, int rows) {
    trace += " resize(" + std::to_string(columns) + ", " + std::to_string(rows) + ")";
    // Width first, then height; a refused setting leaves the raster as that setting found it.
    const bool widthFits = model.reshape(cellsToPixels(columns), model.height);
    const bool fits = widthFits && model.reshape(model.width, cellsToPixels(rows));
    try {
        picture::resizeCells(raster, columns, rows);
    } catch (const std::bad_alloc&) {
        if (fits)
            fail("resizeCells refused a size within the limit");
        return;
    }
    if (!fits)
        fail("resizeCells took a size beyond the limit");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    trace.clear();
    Raster raster;
    Model model;
    resize(raster, model, in.ConsumeIntegralInRange(1, 100), in.ConsumeIntegralInRange(8, 96));
    check(raster, model);

    for (int operation = 0; operation < MaxOperations && in.remaining_bytes() > 0; ++operation) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
            paint(raster, model, in.ConsumeIntegral<std::int32_t>(),
                  in.ConsumeIntegral<std::int32_t>(), in.ConsumeBool());
            break;
        case 1:
            // Mostly on the canvas or just beside it.
            paint(raster, model, in.ConsumeIntegralInRange(-40, 900),
                  in.ConsumeIntegralInRange(-40, 900), in.ConsumeBool());
            break;
        case 2: {
            const std::int32_t right = std::int32_t(std::min<std::int64_t>(model.width, INT32_MAX));
            const std::int32_t bottom =
                std::int32_t(std::min<std::int64_t>(model.height, INT32_MAX));
            const std::array<std::int32_t, 16> edges = {
                INT32_MIN, INT32_MIN + 1, -16,   -15,        -9,        -8,           -7, -1, 0, 7,
                8,         right - 1,     right, bottom - 1, INT32_MAX, INT32_MAX - 7};
            paint(raster, model, edges[in.ConsumeIntegralInRange<std::size_t>(0, 15)],
                  edges[in.ConsumeIntegralInRange<std::size_t>(0, 15)], in.ConsumeBool());
            break;
        }
        case 3:
            resize(raster, model, in.ConsumeIntegralInRange(1, 100),
                   in.ConsumeIntegralInRange(8, 96));
            break;
        case 4:
            // Empty and beyond the window's ranges.
            resize(raster, model, in.ConsumeIntegralInRange(-2, 110),
                   in.ConsumeIntegralInRange(-2, 110));
            break;
        case 5: {
            // Sizes the raster must refuse, unless the other dimension is 0. Kept clear of the
            // sizes just under the limit, whose buffers would slow every run down.
            const int huge = in.ConsumeIntegralInRange((1 << 20) + 1, INT_MAX);
            const int normal = in.ConsumeIntegralInRange(-2, 110);
            if (in.ConsumeBool())
                resize(raster, model, huge, normal);
            else
                resize(raster, model, normal, huge);
            break;
        }
        }
        check(raster, model);
    }
    return 0;
}
