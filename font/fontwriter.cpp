/*
 * Writes a glyph set as C text, either an Adafruit GFX font or a glyph table, and draws it on a
 * preview sheet. A glyph's code is not stored with it: it is the set's first code plus the index
 * of the entry. The GFX path packs each bitmap tightly and keeps a running offset into the bytes.
 * The table and the sheet first ask cellOf for one cell that fits all glyphs, then cellPicture
 * places each glyph in it by the pen and the baseline, with y growing downwards. Values past a
 * format's limits end in a FontError, so no partial text is returned.
 */
#include "font/fontwriter.h"

#include "font/fonterror.h"
#include "font/tableparts.h"
#include "font/writerparts.h"
#include "picture/picture.h"

#include <algorithm>
#include <array>
#include <vector>

namespace font {

namespace {

// The possessive fits into checkRange's message: "is outside GFX's 0 ... 255".
constexpr std::string_view Gfx = "GFX's";

} // namespace

namespace detail {

std::string_view endOf(picture::LineEnd lineEnd) {
    return lineEnd == picture::LineEnd::CrLf ? "\r\n" : "\n";
}

std::string hexCode(std::uint32_t code) {
    constexpr std::array<char, 16> Digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string digits;
    // The loop runs at least once, so code 0 still yields a digit. With the padding below it
    // becomes "0x00", while 0x410 stays "0x410".
    do {
        digits.insert(digits.begin(), Digits[code & 0xFu]);
        code >>= 4;
    } while (code != 0);
    if (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return "0x" + digits;
}

// Any text made safe inside /* */: no line breaks or other controls, no end of the comment.
std::string commentSafe(std::string_view text) {
    std::string safe;
    for (const char ch : text) {
        // Taken as unsigned so that the bytes of UTF-8 characters, 0x80 and up, do not fall below
        // 0x20 and turn into blanks.
        const auto byte = static_cast<unsigned char>(ch);
        safe += byte < 0x20 || byte == 0x7F ? ' ' : ch;
        if (safe.size() >= 2 && safe.compare(safe.size() - 2, 2, "*/") == 0)
            safe.insert(safe.size() - 1, 1, ' ');
    }
    return safe;
}

// "0x41 'A' (U+0041)"; a code not asked for is its number alone.
std::string entryComment(std::uint32_t code, const GlyphEntry& entry) {
    // The font readers take a glyph's character back from this comment, so a change to its wording
    // or order has to be made there too.
    std::string text = hexCode(code);
    if (entry.asked)
        text += " " + characterName(entry.character);
    if (entry.missing)
        text += MissingNote;
    return commentSafe(text);
}

std::string glyphName(std::uint32_t code, const GlyphEntry& entry) {
    return "the glyph of " + characterName(entry.character) + " at " + hexCode(code);
}

std::string thousands(std::int64_t number) {
    std::string digits = std::to_string(number);
    // Commas go in from the right, so the positions still to come do not shift: 1234567 gets one
    // at 4, then one at 1. A minus sign moves the lower limit to 1, which keeps -123 from becoming
    // "-,123".
    for (int at = int(digits.size()) - 3; at > (digits.front() == '-' ? 1 : 0); at -= 3)
        digits.insert(std::size_t(at), 1, ',');
    return digits;
}

// "the glyph of 'W' (U+0057) at 0x57: width 300 is outside GFX's 0 ... 255".
void checkRange(std::string_view what, int value, int low, int high, const std::string& subject,
                std::string_view format) {
    // Both limits are allowed values.
    if (value < low || value > high)
        throw FontError(subject + ": " + std::string(what) + " " + std::to_string(value) +
                        " is outside " + std::string(format) + " " + thousands(low) + " ... " +
                        thousands(high));
}

// The opening comment and the include guard.
std::string headerStart(const HeaderOptions& options, std::string_view summary) {
    const std::string_view end = endOf(options.lineEnd);
    std::string text;
    // The command line is kept in the first comment because a reader later looks there for its
    // --encoding.
    text += std::string(MadeByOpening) + commentSafe(options.commandLine) + " */";
    text += end;
    text += "/* " + commentSafe(summary) + " */";
    text += end;
    // The name goes into the guard unchanged, so it must already be fit for a C identifier. Only
    // the comment texts are cleaned.
    text += "#ifndef TESSARIN_FONT_" + options.name + "_H";
    text += end;
    text += "#define TESSARIN_FONT_" + options.name + "_H";
    text += end;
    text += end;
    text += "#include <stdint.h>";
    text += end;
    text += end;
    return text;
}

std::string headerEnd(const HeaderOptions& options) {
    return std::string(endOf(options.lineEnd)) + "#endif" + std::string(endOf(options.lineEnd));
}

// False for a space, whose bitmap has no size, as well as for missing glyphs and codes not asked
// for.
bool hasInk(const GlyphEntry& entry) {
    return entry.asked && !entry.missing && entry.glyph.bitmap.width > 0 &&
           entry.glyph.bitmap.height > 0;
}

// Missing characters are counted too, as they were asked for and keep an entry of their own.
int askedCount(const GlyphSet& glyphs) {
    int asked = 0;
    for (const GlyphEntry& entry : glyphs.entries)
        asked += entry.asked ? 1 : 0;
    return asked;
}

std::string countText(const GlyphSet& glyphs) {
    const int asked = askedCount(glyphs);
    return thousands(asked) + (asked == 1 ? " glyph" : " glyphs");
}

std::string entriesText(const GlyphSet& glyphs) {
    const auto entries = std::int64_t(glyphs.entries.size());
    const int asked = askedCount(glyphs);
    // A range without gaps needs only the glyph count. Otherwise the text reads, for example, "976
    // entries for 2 glyphs (974 blank codes between them)".
    if (entries == asked)
        return countText(glyphs);
    const std::int64_t blank = entries - asked;
    return thousands(entries) + " entries for " + countText(glyphs) + " (" + thousands(blank) +
           (blank == 1 ? " blank code" : " blank codes") + " between them)";
}

} // namespace detail

using namespace detail;

std::vector<std::uint8_t> gfxBits(const picture::Picture& bitmap) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve((std::size_t(bitmap.width) * std::size_t(bitmap.height) + 7) / 8);
    unsigned value = 0;
    int bits = 0;
    for (int row = 0; row < bitmap.height; ++row) {
        for (int column = 0; column < bitmap.width; ++column) {
            // The first pixel ends up in the highest bit, and the bits run on from one row to the
            // next without padding, as GFX expects.
            value = (value << 1) | (bitmap.at(column, row) ? 1u : 0u);
            if (++bits == 8) {
                bytes.push_back(std::uint8_t(value));
                value = 0;
                bits = 0;
            }
        }
    }
    // The rest is moved up to the high end of a last byte: 3 x 3 pixels give one full byte, and
    // the ninth bit is shifted left by 7.
    if (bits > 0)
        bytes.push_back(std::uint8_t(value << unsigned(8 - bits)));
    return bytes;
}

std::string gfxFontText(const GlyphSet& glyphs, const HeaderOptions& options) {
    if (glyphs.entries.empty())
        throw FontError("no glyphs to write");
    const std::string_view end = endOf(options.lineEnd);
    // Codes rise by one from entry to entry, so checking the last one covers them all.
    if (glyphs.last() > MaxGfxCode) {
        const GlyphEntry& entry = glyphs.entries.back();
        throw FontError(glyphName(glyphs.last(), entry) + ": the code is past " +
                        thousands(MaxGfxCode) + ", GFX's last");
    }
    checkRange("line height", glyphs.lineHeight, 0, MaxGfxByte, "at this size", Gfx);

    std::string bitmaps;
    std::string entries;
    int offset = 0;
    int lastInked = -1;
    // Only glyphs with ink get a line in the bitmap array, so the line that must go without a
    // comma is that of the last inked glyph, not of the last entry. It has to be known before the
    // text is built.
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        if (hasInk(glyphs.entries[i]))
            lastInked = int(i);
    }
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        const GlyphEntry& entry = glyphs.entries[i];
        const std::uint32_t code = glyphs.first + std::uint32_t(i);
        const Glyph& glyph = entry.glyph;
        // Just the drawn glyphs are checked against the limits. Whatever metrics a missing glyph
        // or an unasked code holds are ignored and written as zeros.
        const bool drawn = entry.asked && !entry.missing;
        if (drawn) {
            const std::string name = glyphName(code, entry);
            checkRange("width", glyph.bitmap.width, 0, MaxGfxByte, name, Gfx);
            checkRange("height", glyph.bitmap.height, 0, MaxGfxByte, name, Gfx);
            checkRange("advance", glyph.xAdvance, 0, MaxGfxByte, name, Gfx);
            checkRange("x offset", glyph.xOffset, MinGfxOffset, MaxGfxOffset, name, Gfx);
            checkRange("y offset", glyph.yOffset, MinGfxOffset, MaxGfxOffset, name, Gfx);
        }
        // A drawn glyph has FreeType's metrics as they are; a blank code is all zeros.
        const bool inked = hasInk(entry);
        const std::vector<std::uint8_t> bits =
            drawn ? gfxBits(glyph.bitmap) : std::vector<std::uint8_t>();
        // The sum is checked before the offset grows, so the offset stays within the limit and the
        // narrowing to int further down loses nothing.
        if (offset + std::int64_t(bits.size()) > MaxGfxBitmapBytes)
            throw FontError(glyphName(code, entry) + ": the bitmaps reach " +
                            thousands(offset + std::int64_t(bits.size())) + " bytes, past GFX's " +
                            thousands(MaxGfxBitmapBytes));
        if (inked) {
            bitmaps += picture::valueList(bits.data(), int(bits.size()), options.radix);
            bitmaps += int(i) == lastInked ? " " : ", ";
            bitmaps += "/* " + entryComment(code, entry) + " */";
            bitmaps += end;
        }
        // The offset is still the one before this glyph's bytes, which is where they start. A
        // blank code adds none, so the next entry repeats the same offset.
        entries += "{ " + std::to_string(offset) + ", " +
                   std::to_string(drawn ? glyph.bitmap.width : 0) + ", " +
                   std::to_string(drawn ? glyph.bitmap.height : 0) + ", " +
                   std::to_string(drawn ? glyph.xAdvance : 0) + ", " +
                   std::to_string(drawn ? glyph.xOffset : 0) + ", " +
                   std::to_string(drawn ? glyph.yOffset : 0) + " }";
        entries += i + 1 < glyphs.entries.size() ? ", " : " ";
        entries += "/* " + entryComment(code, entry) + " */";
        entries += end;
        offset += int(bits.size());
    }
    // C has no empty initialiser: a font of blanks gets one byte that no glyph uses.
    if (bitmaps.empty()) {
        bitmaps += "0";
        bitmaps += end;
    }

    const std::string& name = options.name;
    std::string text = headerStart(
        options, name + ": an Adafruit GFX font, codes " + hexCode(glyphs.first) + " to " +
                     hexCode(glyphs.last()) + ", " + entriesText(glyphs) + ", line height " +
                     std::to_string(glyphs.lineHeight) +
                     ". GFXfont, GFXglyph and PROGMEM come from the library (gfxfont.h).");
    text += "const uint8_t " + name + "Bitmaps[] PROGMEM = {";
    text += end;
    text += bitmaps;
    text += "};";
    text += end;
    text += end;
    text += "/* { bitmapOffset, width, height, xAdvance, xOffset, yOffset } */";
    text += end;
    text += "const GFXglyph " + name + "Glyphs[] PROGMEM = {";
    text += end;
    text += entries;
    text += "};";
    text += end;
    text += end;
    text += "const GFXfont " + name + " PROGMEM = {";
    text += end;
    // The casts drop the const of the arrays, because GFXfont's members point to data that is not
    // const.
    text += "(uint8_t*)" + name + "Bitmaps, (GFXglyph*)" + name + "Glyphs, " +
            hexCode(glyphs.first) + ", " + hexCode(glyphs.last()) + ", " +
            std::to_string(glyphs.lineHeight) + " };";
    text += end;
    text += headerEnd(options);
    return text;
}

Cell cellOf(const GlyphSet& glyphs, picture::Layout layout, const std::optional<Cell>& atLeast) {
    // Starting from 0 keeps the pen's column and the baseline's row inside the cell even if no ink
    // touches them. A font without ink gets a cell 1 row high.
    int pen = 0;
    int top = 0;
    int bottom = 0;
    for (const GlyphEntry& entry : glyphs.entries) {
        if (!hasInk(entry))
            continue;
        // A glyph 8 wide and 9 high at offsets -1, -7 gives pen 1, top -7 and bottom 1, hence
        // baseline 7 and height 9. With an advance of 6 the width is 8, since the ink reaches
        // further than the advance.
        pen = std::max(pen, -entry.glyph.xOffset);
        top = std::min(top, entry.glyph.yOffset);
        bottom = std::max(bottom, entry.glyph.yOffset + entry.glyph.bitmap.height - 1);
    }
    Cell cell;
    cell.pen = pen;
    cell.baseline = -top;
    cell.height = bottom - top + 1;
    cell.width = 1;
    // A second pass, because widths count from the final pen. Glyphs without ink take part here: a
    // space has an advance that needs room.
    for (const GlyphEntry& entry : glyphs.entries) {
        if (!entry.asked || entry.missing)
            continue;
        cell.width = std::max(cell.width, pen + entry.glyph.xAdvance);
        if (hasInk(entry))
            cell.width = std::max(cell.width, pen + entry.glyph.xOffset + entry.glyph.bitmap.width);
    }
    if (atLeast) {
        // The two cells are laid over each other at the pen and the baseline, so each side grows
        // by itself. Width 8 with pen 1 and width 8 with pen 2 give 7 to the right of pen 2, a
        // width of 9. These parts must be taken before pen and baseline change below.
        const int right = std::max(cell.width - cell.pen, atLeast->width - atLeast->pen);
        const int below =
            std::max(cell.height - cell.baseline, atLeast->height - atLeast->baseline);
        cell.pen = std::max(cell.pen, atLeast->pen);
        cell.baseline = std::max(cell.baseline, atLeast->baseline);
        cell.width = cell.pen + right;
        cell.height = cell.baseline + below;
    }
    // Comes last because the minimum cell can still change the height. The baseline is left alone,
    // so the glyphs keep their rows from the top.
    if (layout == picture::Layout::Pages || layout == picture::Layout::PagesMsb ||
        layout == picture::Layout::Columns)
        cell.height = picture::pagedHeight(cell.height);
    return cell;
}

picture::Picture cellPicture(const Glyph& glyph, const Cell& cell) {
    picture::Picture picture(cell.width, cell.height);
    const int left = cell.pen + glyph.xOffset;
    const int top = cell.baseline + glyph.yOffset;
    for (int row = 0; row < glyph.bitmap.height; ++row) {
        for (int column = 0; column < glyph.bitmap.width; ++column) {
            const int x = left + column;
            const int y = top + row;
            // Pixels that fall outside the cell are dropped. With a cell from cellOf for the same
            // glyphs there are none.
            if (x >= 0 && x < cell.width && y >= 0 && y < cell.height &&
                glyph.bitmap.at(column, row))
                picture.set(x, y, true);
        }
    }
    return picture;
}

std::string glyphTableText(const GlyphSet& glyphs, picture::Layout layout, std::string_view prefix,
                           const HeaderOptions& options, const std::optional<Cell>& atLeast) {
    if (glyphs.entries.empty())
        throw FontError("no glyphs to write");
    const std::string_view end = endOf(options.lineEnd);
    const std::string& name = options.name;
    const Cell cell = cellOf(glyphs, layout, atLeast);
    const picture::TableShape shape = picture::tableShape(layout, cell.width, cell.height);

    // The summary, the constants, the codes and the cells below all draw on this one result, so
    // the header's count and its arrays agree.
    const TableEntries entries =
        tableEntries(glyphs, cell, std::int64_t(shape.outer) * shape.inner);
    const bool sparse = entries.sparse;
    const auto count = std::int64_t(entries.stored.size());

    const std::string layoutText =
        std::to_string(cell.width) + " x " + std::to_string(cell.height) + " pixels " +
        std::string(LayoutNote) + std::string(picture::layoutName(layout));
    const std::string drawText = tableDrawText(name);
    // A sparse table has to be searched for a code, while a contiguous one is indexed directly:
    // with First at 0x20, code 0x41 is entry 33.
    const std::string summary =
        sparse ? name + ": " + countText(glyphs) + " of codes " + hexCode(glyphs.first) + " to " +
                     hexCode(glyphs.last()) + ", " + thousands(count) +
                     " entries, each in a cell of " + layoutText + "; the codes are not " +
                     "contiguous, so " + name + "Codes[] lists them in ascending order and " +
                     "code c is " + name + "[i] where " + name + "Codes[i] == c (a binary " +
                     "search). " + drawText
               : name + ": codes " + hexCode(glyphs.first) + " to " + hexCode(glyphs.last()) +
                     ", " + thousands(count) + (count == 1 ? " entry" : " entries") +
                     ", each in a cell of " + layoutText + "; code c is " + name +
                     "[i] with i = c - " + name + "First. " + drawText;
    std::string text = headerStart(options, summary);
    const auto constant = [&](std::string_view suffix, std::int64_t value, bool last) {
        return tableConstant(name, suffix, value, last, end);
    };
    text += "enum {";
    text += end;
    // A sparse table has no First, as its codes are listed instead. That is why isTable does not
    // ask for this constant.
    if (!sparse)
        text += constant("First", glyphs.first, false);
    text += constant("Count", count, false);
    text += constant("Width", cell.width, false);
    text += constant("Height", cell.height, false);
    text += constant("Baseline", cell.baseline, false);
    text += constant("Pen", cell.pen, true);
    text += "};";
    text += end;
    text += end;
    text += tableCodesAndAdvances(glyphs, entries, name, end);
    // The shared table code calls back for the bytes of a glyph. They must come from the same cell
    // and layout as the shape passed here, or the array's sizes would not match its contents.
    text += tableCells(
        glyphs, entries, prefix, name, shape.outer, shape.inner, options.radix, end,
        [&](const Glyph& glyph) { return picture::layoutBytes(cellPicture(glyph, cell), layout); });
    text += headerEnd(options);
    return text;
}

picture::Picture previewSheet(const GlyphSet& glyphs) {
    // The row layout is used so that the height is not adjusted for pages and the sheet shows the
    // cell as the glyphs need it.
    Cell cell = cellOf(glyphs, picture::Layout::Rows);
    std::vector<const GlyphEntry*> shown;
    for (const GlyphEntry& entry : glyphs.entries) {
        if (entry.asked)
            shown.push_back(&entry);
    }
    const auto count = std::int64_t(shown.size());
    // Fewer glyphs than a full row make the sheet narrower. The number of rows is rounded up, and
    // one gap more than there are cells in each direction leaves a margin on all sides.
    const std::int64_t columns = std::min<std::int64_t>(count, SheetColumns);
    const std::int64_t rows = (count + SheetColumns - 1) / SheetColumns;
    const std::int64_t width = SheetGap + columns * (cell.width + SheetGap);
    const std::int64_t height = SheetGap + rows * (cell.height + SheetGap);
    // The size is worked out in 64 bits and checked before the picture is made, so a huge font
    // fails with a message rather than a huge allocation.
    if (width * height > MaxSheetPixels)
        throw FontError("the preview sheet of " + thousands(width) + " x " + thousands(height) +
                        " pixels is larger than " + thousands(MaxSheetPixels) + " pixels");
    picture::Picture sheet(static_cast<int>(width), static_cast<int>(height));
    const Glyph blank;
    for (std::int64_t i = 0; i < count; ++i) {
        const GlyphEntry& entry = *shown[std::size_t(i)];
        // A missing glyph keeps its place on the sheet, drawn from a default Glyph in place of
        // what its entry holds.
        const picture::Picture one = cellPicture(entry.missing ? blank : entry.glyph, cell);
        // The remainder picks the column and the quotient the row, so glyphs run from left to
        // right, then down, in the order of their codes.
        const auto left = int(SheetGap + (i % SheetColumns) * (cell.width + SheetGap));
        const auto top = int(SheetGap + (i / SheetColumns) * (cell.height + SheetGap));
        for (int row = 0; row < one.height; ++row) {
            for (int column = 0; column < one.width; ++column) {
                if (one.at(column, row))
                    sheet.set(left + column, top + row, true);
            }
        }
    }
    return sheet;
}

} // namespace font
