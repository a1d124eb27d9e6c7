/*
 * Works out how the values read from an array form a table of outer lines of inner values, and how
 * many cells that table covers in the layout. shape() or framedShape() settles the table first,
 * and pictureSize() takes its two numbers. The refuse functions compare sizes with the caller's
 * limits, and refuseDeclaredSize() needs only the declarator. Contradictions end in fail(), which
 * does not return, so the code after each check relies on the condition just tested.
 */
#include "picture/arrayshape.h"

#include "picture/readerparts.h"

#include <algorithm>

namespace picture::detail {

namespace {

// "1 value does not" or "24 values do not".
std::string valuesDoNot(std::uint64_t count) {
    return values(count) + (count == 1 ? " does not" : " do not");
}

} // namespace

ShapeRules::ShapeRules(const Declarator& declarator, const Token& opening,
                       const ReadOptions& options)
    : m_declarator(declarator), m_opening(opening), m_options(options), m_layout(options.layout),
      m_line(lineName(options.layout)) {}

// A nested body takes its shape from its lists, and the declarator is only compared with them. A
// flat body takes whatever the declarator gives and falls back on the caller's width last.
std::pair<std::uint64_t, std::uint64_t> ShapeRules::shape(const Body& body) const {
    const auto count = std::uint64_t(body.count);
    const int dimensions = m_declarator.dimensions;
    const auto& [declaredOuter, declaredInner] = m_declarator.sizes;
    if (body.nested) {
        const auto outer = std::uint64_t(body.pages);
        if (dimensions == 2 && declaredOuter && *declaredOuter != outer)
            fail("the array declares " + linesText(*declaredOuter, m_line) + " but lists " +
                 decimal(outer));
        // With one dimension the declared size counts values, not lists: for two lists holding six
        // values together, [6] passes and [2] is refused.
        if (dimensions == 1 && declaredOuter && *declaredOuter != count)
            fail("the array declares " + values(*declaredOuter) + " but lists " + decimal(count));
        return {outer, std::uint64_t(body.pageWidth)};
    }
    if (dimensions == 2 && declaredOuter && declaredInner) {
        // Saturating keeps a huge product from wrapping round to a small number that could equal
        // count.
        const std::uint64_t declared = saturatingMultiply(*declaredOuter, *declaredInner);
        if (declared != count)
            fail("the array declares " + values(declared) + " but lists " + decimal(count));
        return {*declaredOuter, *declaredInner};
    }
    // One size of two is enough, as the other follows by exact division: 24 values under [][8]
    // make 3 lines, and under [3][] they make lines of 8.
    if (dimensions == 2 && declaredInner)
        return {linesOf(count, *declaredInner), *declaredInner};
    if (dimensions == 2 && declaredOuter)
        return {*declaredOuter, innerOf(count, *declaredOuter)};
    // A single declared size confirms the count but says nothing about lines, so a matching one
    // still goes on to the width below.
    if (dimensions == 1 && declaredOuter && *declaredOuter != count)
        fail("the array declares " + values(*declaredOuter) + " but lists " + decimal(count));
    // A negative width becomes 0 here, since a direct cast to unsigned would make it enormous.
    const auto width = std::uint64_t(std::max(m_options.width, 0));
    if (width == 0)
        fail("a flat list of values needs a width");
    switch (m_layout) {
    case Layout::Rows:
    case Layout::Xbm: {
        // A row takes whole bytes, so the division rounds up: a width of 13 cells needs 2 bytes,
        // and 26 values then make 13 rows.
        const std::uint64_t inner = (width + 7) / 8;
        return {linesOf(count, inner), inner};
    }
    // Here the outer lines are the picture's columns, so the width is the outer size and the
    // division gives the inner one.
    case Layout::Columns:
        return {width, innerOf(count, width)};
    default:
        return {linesOf(count, width), width};
    }
}

std::pair<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>>
ShapeRules::framedShape(const Body& body) const {
    const auto count = std::uint64_t(body.count);
    const auto& [declaredOuter, declaredInner] = m_declarator.sizes;
    const std::optional<std::uint64_t> declaredFrames = m_declarator.frames;
    if (body.lineDepth == 2) {
        const auto frames = std::uint64_t(body.frames);
        const auto outer = std::uint64_t(body.frameLines);
        // Only a declarator with frames and two dimensions is compared with the lists, and a size
        // it leaves open is taken from them.
        if (m_declarator.framed && m_declarator.dimensions == 2) {
            if (declaredFrames && *declaredFrames != frames)
                fail("the array declares " + decimal(*declaredFrames) + " frames but lists " +
                     decimal(frames));
            if (declaredOuter && *declaredOuter != outer)
                fail("the array declares " + linesText(*declaredOuter, m_line) +
                     " a frame but lists " + decimal(outer));
        } else if (m_declarator.dimensions == 2) {
            fail(m_opening, "the array declares two dimensions but lists frames");
        }
        return {frames, {outer, std::uint64_t(body.pageWidth)}};
    }
    if (body.nested)
        fail(m_opening, "the array declares frames but lists no frame");
    // Without lists nothing marks where a line or a frame ends, so no size is derived here. With
    // [2][3][8] the list must hold exactly 48 values.
    if (!declaredFrames || !declaredOuter || !declaredInner)
        fail("a flat list of frames needs all three sizes declared");
    const std::uint64_t declared =
        saturatingMultiply(*declaredFrames, saturatingMultiply(*declaredOuter, *declaredInner));
    if (declared != count)
        fail("the array declares " + values(declared) + " but lists " + decimal(count));
    return {*declaredFrames, {*declaredOuter, *declaredInner}};
}

// Lines of inner values each.
std::uint64_t ShapeRules::linesOf(std::uint64_t count, std::uint64_t inner) const {
    // Zero is tested first because the remainder and the division below would otherwise divide by
    // zero. A count of 0 passes and gives 0 lines.
    if (inner == 0 || count % inner != 0) {
        if (m_layout == Layout::Pages || m_layout == Layout::PagesMsb)
            fail(valuesDoNot(count) + " fill pages of width " + decimal(inner));
        fail(valuesDoNot(count) + " fill " + std::string(m_line) + "s of " + values(inner));
    }
    return count / inner;
}

// The values of each of outer lines.
std::uint64_t ShapeRules::innerOf(std::uint64_t count, std::uint64_t outer) const {
    // The same order guards the division here. More lines than values are refused too, as 10
    // values over 20 lines leave a remainder of 10.
    if (outer == 0 || count % outer != 0)
        fail(valuesDoNot(count) + " split into " + linesText(outer, m_line));
    return count / outer;
}

Size ShapeRules::pictureSize(std::uint64_t outer, std::uint64_t inner) const {
    const auto given = std::uint64_t(std::max(m_options.width, 0));
    // Only a width the caller really gave can contradict the table; a default one is used where it
    // fits and ignored where it does not.
    const bool binding = given > 0 && !m_options.widthIsDefault;
    switch (m_layout) {
    case Layout::Rows:
    case Layout::Xbm: {
        const std::uint64_t full = saturatingMultiply(inner, 8);
        // The width must end inside the last byte of a row: 2 bytes are 16 cells, so 9 to 16 fit.
        // Adding 8 to the given width, rather than taking it from full, avoids unsigned wraparound
        // when full is 0.
        const bool fits = given > 0 && given + 8 > full && given <= full;
        if (binding && !fits)
            failWidth(1, "a width of " + decimal(given) + " does not fit rows of " + values(inner) +
                             " (" + decimal(full < 7 ? 0 : full - 7) + " to " + decimal(full) +
                             " cells)");
        if (fits)
            return {given, outer};
        // Rows whose last byte reaches past the caller's limit hold the widest picture the
        // caller takes, when that width lies inside the last byte: 13 bytes are 100 cells
        // where 100 is the most, as they are 97 to 100 wide when written.
        const auto most = std::uint64_t(std::max(m_options.limit.width, 0));
        if (!binding && most > 0 && full > most && full < most + 8)
            return {most, outer};
        // With no usable width, every bit of a row counts as a cell.
        return {full, outer};
    }
    case Layout::Columns:
        // The number of lines already is the width in this layout, so a binding width has to equal
        // it exactly; each inner value adds PageRows cells of height.
        if (binding && given != outer)
            failWidth(0,
                      "a width of " + decimal(given) + " does not fit " + linesText(outer, m_line));
        return {outer, saturatingMultiply(inner, PageRows)};
    case Layout::Pages:
    case Layout::PagesMsb:
    default:
        if (binding && given != inner)
            failWidth(1,
                      "a width of " + decimal(given) + " does not fit pages of " + values(inner));
        return {inner, saturatingMultiply(outer, PageRows)};
    }
}

// A width that contradicts the array, placed at the bracket of the declared dimension that
// fixes the width, or else at the array's opening brace.
void ShapeRules::failWidth(std::size_t dimension, const std::string& message) const {
    if (m_declarator.dimensions == 2 && m_declarator.sizes[dimension])
        fail(m_declarator.brackets[dimension], message);
    fail(m_opening, message);
}

void ShapeRules::refuseSize(Size size) const {
    const SizeLimit& limit = m_options.limit;
    // A size equal to the limit passes. A negative limit counts as 0 in the comparison, so any
    // side above 0 is then refused.
    if (size.width > std::uint64_t(std::max(limit.width, 0)) ||
        size.height > std::uint64_t(std::max(limit.height, 0))) {
        fail("the array is " + decimal(size.width) + " x " + decimal(size.height) + "; " +
             std::string(limit.holder) + " at most " + std::to_string(limit.width) + " x " +
             std::to_string(limit.height));
    }
}

void ShapeRules::refuseDeclaredSize() const {
    const auto& [outer, inner] = m_declarator.sizes;
    // A size left open can only be known from the values, so the check waits for them.
    if (m_declarator.dimensions != 2 || !outer || !inner)
        return;
    Size size;
    switch (m_layout) {
    case Layout::Rows:
    case Layout::Xbm: {
        // The narrowest width these bytes can hold is used, so nothing is refused that might still
        // fit: under a limit of 100, 13 bytes count as 97 and pass, while 14 count as 105 and
        // fail. The guard keeps 0 bytes from wrapping below zero.
        const std::uint64_t full = saturatingMultiply(*inner, 8);
        size = {full < 7 ? 0 : full - 7, *outer};
        break;
    }
    case Layout::Columns:
        size = {*outer, saturatingMultiply(*inner, PageRows)};
        break;
    default:
        size = {*inner, saturatingMultiply(*outer, PageRows)};
        break;
    }
    refuseSize(size);
}

void ShapeRules::refuseSetSize(std::uint64_t frames, Size size) const {
    // The limit covers all frames together, so many small frames can exceed it: 10 frames of 128 x
    // 64 are 81920 cells. A saturated product stays large and is still compared correctly.
    const std::uint64_t cells =
        saturatingMultiply(frames, saturatingMultiply(size.width, size.height));
    if (cells > std::uint64_t(m_options.maxSetCells))
        fail("the set is " + decimal(frames) + " frames of " + decimal(size.width) + " x " +
             decimal(size.height) + "; " + std::string(m_options.limit.holder) + " at most " +
             decimal(std::uint64_t(m_options.maxSetCells)) + " cells in all");
}

} // namespace picture::detail
