#pragma once

#include "picture/arraydeclarator.h"
#include "picture/arraylist.h"
#include "picture/arrayreader.h"

#include <cstdint>
#include <string>
#include <utility>

// The array reader's (picture/arrayreader.h) table and picture: the shape [outer][inner] of what
// it read from the declarator, the inner lists or the caller's width, the picture's size in the
// layout, and the refusals of sizes past the caller's limit.
namespace picture::detail {

// A picture's size in cells, wide enough for any table's.
struct Size {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

class ShapeRules {
public:
    // The declarator and the opening in effect, by reference: the reader moves on to companion
    // arrays.
    ShapeRules(const Declarator& declarator, const Token& opening, const ReadOptions& options);

    // The table's [outer][inner] from the declarator, the inner lists or the caller's width, in
    // that order.
    std::pair<std::uint64_t, std::uint64_t> shape(const Body& body) const;
    // The frames and the table of each from a framed body: frame lists of line lists, or a flat
    // list under a declarator that gives all three sizes.
    std::pair<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>>
    framedShape(const Body& body) const;

    // The picture of a table [outer][inner], with the caller's width where the layout leaves the
    // width open (rows end in a byte that holds 1 to 8 cells) or where the caller's width is a
    // rule (a width given for this text must agree with the table).
    Size pictureSize(std::uint64_t outer, std::uint64_t inner) const;

    void refuseSize(Size size) const;
    // A declared size beyond the caller's limit is refused before any value is read; a row of
    // n bytes is at least 8 * n - 7 cells wide.
    void refuseDeclaredSize() const;
    void refuseSetSize(std::uint64_t frames, Size size) const;

private:
    std::uint64_t linesOf(std::uint64_t count, std::uint64_t inner) const;
    std::uint64_t innerOf(std::uint64_t count, std::uint64_t outer) const;
    [[noreturn]] void failWidth(std::size_t dimension, const std::string& message) const;

    const Declarator& m_declarator;
    const Token& m_opening;
    const ReadOptions& m_options;
    Layout m_layout;
    std::string_view m_line;
};

} // namespace picture::detail
