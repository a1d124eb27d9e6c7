#pragma once

#include "font/fontwriter.h"
#include "font/glyphset.h"
#include "picture/arraytext.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The pieces the two glyph tables share, the one-bit table in a layout (glyphTableText,
// font/fontwriter.h) and the grey one (greyTableText, font/antialias.h): which entries are
// stored, their advances, the constants, the codes and the cells' text.
namespace font::detail {

// The entries a table stores: every code from the first to the last when all are asked for
// (dense, indexed by c - First), else only those asked for (sparse, listed in <name>Codes[]),
// with their advances.
struct TableEntries {
    std::vector<std::size_t> stored; // indices into the set's entries
    bool sparse = false;
    std::vector<std::uint8_t> advances;
};

// Throws FontError for no entry asked for, for more than MaxTableBytes of cells of cellBytes
// each, or for an advance past a byte.
TableEntries tableEntries(const GlyphSet& glyphs, const Cell& cell, std::int64_t cellBytes);

// "Draw the cell at x - <name>Pen, ...": how the table is drawn, for its summary.
std::string tableDrawText(const std::string& name);

// "    <name><suffix> = <value>," and the line end, without the comma for the last.
std::string tableConstant(const std::string& name, std::string_view suffix, std::int64_t value,
                          bool last, std::string_view end);

// A sparse table's <name>Codes[] (uint16_t, or uint32_t for codes past 0xFFFF), then
// <name>Advances[] and a blank line.
std::string tableCodesAndAdvances(const GlyphSet& glyphs, const TableEntries& entries,
                                  const std::string& name, std::string_view end);

// The cells: the prefix with {name} filled in, "[count][lines][lineBytes]={", each stored
// glyph's lines of bytes after a comment naming it (a glyph the font lacks drawn blank), "};".
std::string tableCells(const GlyphSet& glyphs, const TableEntries& entries, std::string_view prefix,
                       const std::string& name, int lines, int lineBytes, picture::Radix radix,
                       std::string_view end,
                       const std::function<std::vector<std::uint8_t>(const Glyph&)>& bytesOf);

} // namespace font::detail
