/*
 * Opens one face of a font file with FreeType, works out how its codes relate to Unicode, and
 * renders characters at a chosen size into glyph sets. The constructor selects the character map,
 * so codeOf and characters can translate in both directions afterwards. A size must be set before
 * the metrics or render are used, since they read the face's active size. The glyph sets are built
 * by one shared template that orders characters by their code in the target encoding and asks a
 * callback for each glyph: the callback is either Face::render or a lookup in a font already read.
 */
#include "font/face.h"

#include "font/antialias.h"
#include "font/fonterror.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_BITMAP_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

namespace font {

namespace {

std::string joined(const std::vector<int>& sizes) {
    std::string text;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(sizes[i]);
    }
    return text;
}

// FreeType's own texts are compiled out of Debian's library; the codes that matter get words.
std::string reasonOf(FT_Error error) {
    // The texts begin with a verb because the constructor puts them after the font's name and a
    // colon.
    switch (error) {
    case FT_Err_Unknown_File_Format:
        return "is no font FreeType reads (TrueType, OpenType, PCF or BDF)";
    case FT_Err_Cannot_Open_Resource:
        return "cannot be opened";
    case FT_Err_Out_Of_Memory:
        return "needs more memory than there is";
    default:
        return "is broken (FreeType error " + std::to_string(error) + ")";
    }
}

// A bitmap row by row from the top, whichever way FreeType's rows flow.
const unsigned char* rowOf(const FT_Bitmap& bitmap, unsigned row) {
    const long pitch = bitmap.pitch;
    // With a negative pitch the buffer starts at the bottom row, so the top row lies at the far
    // end. For pitch -4 and 3 rows, top is buffer + 8 and row 2 is buffer + 0. The callers loop
    // over the rows, so rows is at least 1 here and rows - 1 cannot wrap.
    const unsigned char* top =
        pitch < 0 ? bitmap.buffer - pitch * long(bitmap.rows - 1) : bitmap.buffer;
    return top + pitch * long(row);
}

picture::Picture pictureOf(FT_Library library, const FT_Bitmap& source) {
    picture::Picture picture(int(source.width), int(source.rows));
    if (source.pixel_mode == FT_PIXEL_MODE_MONO) {
        for (unsigned row = 0; row < source.rows; ++row) {
            const unsigned char* bits = rowOf(source, row);
            // Eight pixels to a byte, the leftmost in the highest bit: column 10 is in byte 1,
            // shifted right by 5.
            for (unsigned column = 0; column < source.width; ++column)
                picture.set(int(column), int(row),
                            ((bits[column / 8] >> (7 - column % 8)) & 1) != 0);
        }
        return picture;
    }
    // Grey levels (bitmap fonts of 2, 4 or 8 bits, colour bitmaps): ink from half-way up.
    FT_Bitmap grey;
    // FT_Bitmap_Convert reuses and frees what the target holds, so the struct must be initialised
    // first. FT_Bitmap_Done below then releases the converted buffer on success and failure alike.
    FT_Bitmap_Init(&grey);
    const FT_Error error = FT_Bitmap_Convert(library, &source, &grey, 1);
    if (error == 0 && grey.width == source.width && grey.rows == source.rows) {
        // The lower bound of 2 matters because a num_grays of 0 would turn every pixel into ink.
        // With 4 grey levels the values 2 and 3 are ink, with 256 those from 128 up.
        const unsigned levels = std::max(grey.num_grays, static_cast<unsigned short>(2));
        for (unsigned row = 0; row < grey.rows; ++row) {
            const unsigned char* values = rowOf(grey, row);
            for (unsigned column = 0; column < grey.width; ++column)
                picture.set(int(column), int(row), 2u * values[column] >= levels);
        }
    }
    FT_Bitmap_Done(library, &grey);
    return picture;
}

// "0 (Noto Sans CJK JP Regular), 1 (Noto Sans CJK KR Regular), ...".
std::string faceList(FT_Library library, const std::string& path, FT_Long count) {
    std::string list;
    for (FT_Long index = 0; index < count && index < MaxListedFaces; ++index) {
        if (index > 0)
            list += ", ";
        list += std::to_string(index);
        FT_Face face = nullptr;
        // Each face is opened only to read its names and closed again at once. One that cannot be
        // opened is still listed, by its bare number.
        if (FT_New_Face(library, path.c_str(), index, &face) == 0) {
            std::string title = face->family_name != nullptr ? face->family_name : "";
            if (face->style_name != nullptr)
                title += std::string(title.empty() ? "" : " ") + face->style_name;
            if (!title.empty())
                list += " (" + title + ")";
            FT_Done_Face(face);
        }
    }
    if (count > MaxListedFaces)
        list += " and " + std::to_string(count - MaxListedFaces) + " more";
    return list;
}

// The name on a BDF's FONT line (FreeType keeps it as no property), from the file's head only.
std::string bdfFontLine(const std::string& path) {
    constexpr std::size_t MaxHead = std::size_t(64) * 1024;
    std::ifstream file(path, std::ios::binary);
    std::string head(MaxHead, '\0');
    file.read(head.data(), std::streamsize(MaxHead));
    head.resize(std::size_t(file.gcount()));
    // A file that does not begin as plain BDF text, a gzipped one for example, gives an empty
    // name.
    if (head.rfind("STARTFONT", 0) != 0)
        return std::string();
    // The newline and the space in the pattern keep STARTFONT and FONTBOUNDINGBOX from matching.
    // After "STARTFONT 2.1" the match is at 13 and the name starts 6 further on, at 19.
    const std::size_t at = head.find("\nFONT ");
    if (at == std::string::npos)
        return std::string();
    const std::size_t end = head.find_first_of("\r\n", at + 6);
    // A line whose end is not within the head may be cut short, so it counts as no name.
    if (end == std::string::npos)
        return std::string();
    return head.substr(at + 6, end - at - 6);
}

} // namespace

std::string pointsText(double points) {
    // Two decimals at most, without trailing zeros: 9, 9.5, 10.25.
    std::string text = std::to_string(std::lround(points * 100) / 100);
    // Both digits are written before the last is dropped if zero: 9.05 gives 5 hundredths and so
    // "9.05", while 9.5 gives 50 and so "9.5".
    const long hundredths = std::lround(points * 100) % 100;
    if (hundredths != 0) {
        text += '.';
        text += char('0' + hundredths / 10);
        if (hundredths % 10 != 0)
            text += char('0' + hundredths % 10);
    }
    return text;
}

// A constructor that throws gets no destructor call, so each failure below has to release whatever
// handles are open by then, the face before the library.
Face::Face(const std::string& path, const std::string& name, int faceIndex)
    : m_name(name), m_path(path), m_faceIndex(faceIndex) {
    // A pipe or a device could block or never end; FreeType gets regular files only.
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code))
        throw FontError(name + (std::filesystem::exists(path, code) ? ": is no regular file"
                                                                    : ": no such file"));
    if (FT_Init_FreeType(&m_library) != 0)
        throw FontError(name + ": FreeType cannot start");
    // The property belongs to this library instance, so it is set once, before a face is opened.
    // The result is not checked: a FreeType that refuses it goes on with its own default.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(m_library, "truetype", "interpreter-version", &interpreter);
    // Index -1 opens no particular face; FreeType only checks the format and fills in num_faces,
    // which is needed to judge faceIndex.
    FT_Error error = FT_New_Face(m_library, path.c_str(), -1, &m_face);
    if (error != 0) {
        FT_Done_FreeType(m_library);
        throw FontError(name + ": " + reasonOf(error));
    }
    const FT_Long faces = m_face->num_faces;
    FT_Done_Face(m_face);
    m_face = nullptr;
    // Negative indexes must be caught here, since FreeType would take them as another such query
    // and not as an error.
    if (faceIndex < 0 || faceIndex >= faces) {
        // The list opens faces through m_library, so it has to be complete before the library is
        // closed.
        const std::string list = faceList(m_library, path, faces);
        FT_Done_FreeType(m_library);
        throw FontError(name + ": has no face " + std::to_string(faceIndex) + "; " +
                        (faces == 1 ? "its one face is " : "its faces are ") + list);
    }
    error = FT_New_Face(m_library, path.c_str(), faceIndex, &m_face);
    if (error != 0) {
        FT_Done_FreeType(m_library);
        throw FontError(name + ": " + reasonOf(error));
    }
    // chooseMap throws for a font without any character map, and by now both handles are open.
    try {
        chooseMap();
    } catch (...) {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
        throw;
    }
}

// Tries the font's Unicode map first, which leaves m_mapNote and m_codePage empty. Otherwise it
// takes the first map and looks for the font's charset: in the BDF charset properties, then in the
// FONT property, then in the file's FONT line. A code page found this way is kept in m_codePage
// for codeOf and characters; without one, codes and characters are treated as equal.
void Face::chooseMap() {
    if (FT_Select_Charmap(m_face, FT_ENCODING_UNICODE) == 0)
        return;
    if (m_face->num_charmaps < 1 || FT_Set_Charmap(m_face, m_face->charmaps[0]) != 0)
        throw FontError(m_name + ": has no character map");
    // A bitmap font names its charset in properties, or at the end of its XLFD name.
    std::string registry;
    std::string encoding;
    const char* registryProperty = nullptr;
    const char* encodingProperty = nullptr;
    if (FT_Get_BDF_Charset_ID(m_face, &encodingProperty, &registryProperty) == 0 &&
        registryProperty != nullptr) {
        registry = registryProperty;
        encoding = encodingProperty != nullptr ? encodingProperty : "";
    } else {
        BDF_PropertyRec property;
        std::string xlfd;
        if (FT_Get_BDF_Property(m_face, "FONT", &property) == 0 &&
            property.type == BDF_PROPERTY_TYPE_ATOM && property.u.atom != nullptr)
            xlfd = property.u.atom;
        else
            xlfd = bdfFontLine(m_path);
        // The last two dash-separated fields of an XLFD name are the charset: "...-ISO8859-5"
        // gives "ISO8859" and "5". The test for dash > 0 keeps dash - 1 from wrapping round. A
        // name with fewer than two dashes leaves both parts empty.
        const std::size_t dash = xlfd.rfind('-');
        const std::size_t before =
            dash != std::string::npos && dash > 0 ? xlfd.rfind('-', dash - 1) : std::string::npos;
        if (before != std::string::npos) {
            registry = xlfd.substr(before + 1, dash - before - 1);
            encoding = xlfd.substr(dash + 1);
        }
    }
    const std::string charset = registry + (encoding.empty() ? "" : "-" + encoding);
    const std::optional<std::string> page = codePageOfCharset(registry, encoding);
    // Codes that are already Unicode need no table, so m_codePage stays empty and codeOf passes
    // characters through.
    if (page && *page == "UTF-32") {
        m_mapNote = "its codes are read as Unicode, as its charset " + charset + " says";
        return;
    }
    if (page) {
        m_codePage = codePageCharacters(page->c_str());
        // When Qt has no decoder for the page, control falls through to the last note, as for an
        // unknown charset.
        if (m_codePage) {
            m_mapNote = "its codes are read in the code page of its charset " + charset;
            return;
        }
    }
    m_mapNote = "it has no Unicode map and " +
                (charset.empty() ? std::string("names no charset")
                                 : "a charset not known here (" + charset + ")") +
                "; its codes are taken as the characters";
}

// The inverse of the translation in characters(): what that lists from a code page is found again
// here, at the lowest byte holding it.
std::optional<std::uint32_t> Face::codeOf(char32_t character) const {
    if (!m_codePage)
        return std::uint32_t(character);
    for (std::size_t byte = 0; byte < m_codePage->size(); ++byte) {
        if ((*m_codePage)[byte] == character)
            return std::uint32_t(byte);
    }
    return std::nullopt;
}

std::vector<char32_t> Face::characters() const {
    std::vector<char32_t> found;
    FT_UInt index = 0;
    // FreeType signals the end of the map by setting index to 0, not by a special code. The size
    // test bounds the list whatever the font claims to map.
    for (FT_ULong code = FT_Get_First_Char(m_face, &index);
         index != 0 && found.size() < MaxCodeSpan; code = FT_Get_Next_Char(m_face, code, &index)) {
        auto character = char32_t(code);
        if (m_codePage) {
            // Codes beyond the page and bytes without a character have no Unicode value to report.
            if (code >= m_codePage->size() || (*m_codePage)[code] == 0xFFFFFFFF)
                continue;
            character = (*m_codePage)[code];
        }
        if (character <= 0x10FFFF)
            found.push_back(character);
    }
    // Code order need not be character order: in KOI8-R byte 0xC0 is U+044E and 0xC1 is U+0430.
    // Two codes can also stand for one character, and std::unique removes such repeats only once
    // they are neighbours.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// The face goes first, because closing the library destroys the faces it still owns and would
// leave m_face dangling.
Face::~Face() {
    FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
}

bool Face::isScalable() const {
    return FT_IS_SCALABLE(m_face);
}

std::vector<int> Face::fixedSizes() const {
    std::vector<int> sizes;
    if (isScalable())
        return sizes;
    // y_ppem is in 1/64 pixel, and adding 32 rounds to the nearest pixel: 864, which is 13.5,
    // becomes 14. No strike is skipped, so a position in this list is also FreeType's strike
    // index, as selectStrike needs.
    for (int i = 0; i < m_face->num_fixed_sizes; ++i)
        sizes.push_back(int((m_face->available_sizes[i].y_ppem + 32) >> 6));
    return sizes;
}

void Face::selectStrike(int pixels) {
    const std::vector<int> sizes = fixedSizes();
    // Only an exact match in whole pixels counts, and the first strike wins where two round to the
    // same size.
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i] == pixels) {
            if (FT_Select_Size(m_face, FT_Int(i)) != 0)
                throw FontError(m_name + ": cannot select the size " + std::to_string(pixels));
            m_sized = true;
            return;
        }
    }
    throw FontError(m_name + ": has no size of " + std::to_string(pixels) +
                    " pixels; its sizes are " + joined(sizes));
}

void Face::setPixelSize(int pixels) {
    if (!isScalable())
        return selectStrike(pixels);
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixels)) != 0)
        throw FontError(m_name + ": cannot be set to " + std::to_string(pixels) + " pixels");
    m_sized = true;
}

void Face::setPointSize(double points, int dpi) {
    const double pixels = points * double(dpi) / 72.0;
    // Written as a negated range so that a NaN, which fails every comparison, is refused as well.
    if (!(pixels >= 1 && pixels <= double(MaxPixelSize)))
        throw FontError(m_name + ": " + pointsText(points) + " points at " + std::to_string(dpi) +
                        " dpi are not 1 to " + std::to_string(MaxPixelSize) + " pixels");
    // 10 points at 141 dpi are 19.58 pixels, so a bitmap font is asked for its strike of 20 and
    // throws if it has none.
    if (!isScalable())
        return selectStrike(int(std::lround(pixels)));
    // FreeType takes points in 1/64, so 9.5 becomes 608. The scalable path thus keeps fractions of
    // a pixel that the strike path rounds away.
    const auto size = FT_F26Dot6(std::lround(points * 64));
    if (FT_Set_Char_Size(m_face, 0, size, FT_UInt(dpi), FT_UInt(dpi)) != 0)
        throw FontError(m_name + ": cannot be set to " + pointsText(points) + " points");
    m_sized = true;
}

void Face::setFirstSize() {
    const std::vector<int> sizes = fixedSizes();
    if (sizes.empty())
        throw FontError(m_name + ": is scalable: give a size with --size or --points");
    selectStrike(sizes.front());
}

int Face::lineHeight() const {
    // The metric is in 1/64 pixel and the shift drops the fraction: 1216 is 19 pixels. It belongs
    // to the active size, so a size has to be set first.
    return int(m_face->size->metrics.height >> 6);
}

int Face::ascent() const {
    return int(m_face->size->metrics.ascender >> 6);
}

namespace {

// Font units at the size, rounded half up as LVGL's converter rounds them.
int scaledUnits(FT_Face face, long units) {
    // A bitmap font may have no em size, and the division below needs one.
    if (face->units_per_EM == 0)
        return 0;
    // Adding 0.5 and flooring sends halves upwards for negative values too: -125 units at 20
    // pixels and 1000 units per em are -2.5, which becomes -2, where std::lround would give -3.
    const double pixels = double(units) * double(face->size->metrics.y_ppem) / face->units_per_EM;
    return int(std::floor(pixels + 0.5));
}

} // namespace

double Face::pixelsPerUnit() const {
    // x_scale turns font units into 26.6 pixels, itself in 16.16.
    return double(m_face->size->metrics.x_scale) / 65536.0 / 64.0;
}

int Face::underlinePosition() const {
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_POST));
    return post != nullptr ? scaledUnits(m_face, post->underlinePosition) : 0;
}

int Face::underlineThickness() const {
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_POST));
    return post != nullptr ? scaledUnits(m_face, post->underlineThickness) : 0;
}

std::string Face::family() const {
    return m_face->family_name != nullptr ? std::string(m_face->family_name) : std::string();
}

bool Face::isBold() const {
    return (m_face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}

bool Face::isItalic() const {
    return (m_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

// Translates the character to the font's code, then to a glyph index, and renders that glyph
// either as 1-bit ink or as coverage levels. It returns none only when the font lacks the
// character; a glyph that exists but fails to load or render throws.
std::optional<Glyph> Face::render(char32_t character) {
    const std::optional<std::uint32_t> code = codeOf(character);
    // Index 0 is FreeType's answer for an unmapped code, so a character without a code in the
    // font's page is given the same index and both end as none.
    const FT_UInt index = code ? FT_Get_Char_Index(m_face, FT_ULong(*code)) : 0;
    if (index == 0)
        return std::nullopt;
    const std::string which = m_name + ": the glyph of " + characterName(character);
    // Loading and rendering both follow this one choice, because an outline hinted for one mode is
    // not meant for the other. For a slot that already holds a bitmap, the render call leaves it
    // as it is.
    const bool smooth = m_bpp > 1 && isScalable();
    if (FT_Load_Glyph(m_face, index,
                      smooth ? FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT
                             : FT_LOAD_TARGET_MONO) != 0)
        throw FontError(which + " cannot be loaded");
    FT_GlyphSlot slot = m_face->glyph;
    if (FT_Render_Glyph(slot, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        throw FontError(which + " cannot be rendered");
    // Tested before a picture or the levels are allocated, with the product taken in 64 bits so
    // that it cannot overflow.
    if (std::int64_t(slot->bitmap.width) * slot->bitmap.rows > MaxGlyphPixels)
        throw FontError(which + " has more than " + std::to_string(MaxGlyphPixels) + " pixels");
    Glyph glyph;
    glyph.xOffset = slot->bitmap_left;
    // bitmap_top counts upwards from the baseline while yOffset counts downwards: a top of 7 gives
    // -6, and a top row just above the baseline, with bitmap_top 1, gives 0.
    glyph.yOffset = 1 - slot->bitmap_top;
    // A scalable font can still deliver a glyph that is not in 256 greys, such as an embedded
    // bitmap. It takes the 1-bit path too and leaves levels unfilled.
    if (!smooth || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || slot->bitmap.num_grays != 256) {
        glyph.bitmap = pictureOf(m_library, slot->bitmap);
        glyph.xAdvance = int(slot->advance.x >> 6);
        return glyph;
    }
    const FT_Bitmap& source = slot->bitmap;
    glyph.bitmap = picture::Picture(int(source.width), int(source.rows));
    glyph.levels.resize(std::size_t(source.width) * source.rows);
    for (unsigned row = 0; row < source.rows; ++row) {
        const unsigned char* values = rowOf(source, row);
        for (unsigned column = 0; column < source.width; ++column) {
            // The bitmap marks each pixel whose level is not 0 after reduction, so levels and
            // bitmap always agree on where there is ink.
            const std::uint8_t level = reducedCoverage(values[column], m_bpp);
            glyph.levels[std::size_t(row) * source.width + column] = level;
            glyph.bitmap.set(int(column), int(row), level != 0);
        }
    }
    // The unhinted advance (16.16) in 1/16 pixel, and in whole pixels, each rounded half up.
    glyph.advance16 = int((std::int64_t(slot->linearHoriAdvance) * 16 + 0x8000) >> 16);
    // An advance of 7.53 pixels gives advance16 120, and (120 + 8) >> 4 is 8 whole pixels.
    glyph.xAdvance = (glyph.advance16 + 8) >> 4;
    return glyph;
}

namespace {

// The glyphs of the characters, each at its code in the encoding, from `glyphOf` (none for a
// character the font lacks); `name` names the font in messages.
template <class GlyphOf>
GlyphSet glyphsOfCharacters(const std::string& name, const std::vector<char32_t>& characters,
                            const CodeMap& codes, int lineHeight, int ascent, GlyphOf&& glyphOf) {
    // An empty list must stop here, since first and last are read from the ends of the map below.
    if (characters.empty())
        throw FontError(name + ": no characters to render");
    // The map sorts by code, which yields first and last directly, and emplace ignores a character
    // listed twice. The whole list is checked against the encoding before the first glyph is
    // rendered.
    std::map<std::uint32_t, char32_t> byCode;
    for (const char32_t character : characters) {
        const std::optional<std::uint32_t> code = codes.codeOf(character);
        if (!code)
            throw FontError("the encoding " + std::string(encodingName(codes.encoding())) +
                            " has no " + characterName(character));
        byCode.emplace(*code, character);
    }
    const std::uint32_t first = byCode.begin()->first;
    const std::uint32_t last = byCode.rbegin()->first;

    GlyphSet set;
    set.first = first;
    set.lineHeight = lineHeight;
    set.ascent = ascent;
    // One entry for each code of the span, including those not asked for: codes 0x41 and 0x43 give
    // three entries, and the middle one is left untouched.
    set.entries.resize(std::size_t(last - first) + 1);
    std::int64_t pixels = 0;
    std::size_t found = 0;
    for (const auto& [code, character] : byCode) {
        GlyphEntry& entry = set.entries[code - first];
        entry.character = character;
        entry.asked = true;
        std::optional<Glyph> glyph = glyphOf(character);
        if (!glyph) {
            entry.missing = true;
            continue;
        }
        // The total is tested after each glyph and before it is stored, so memory stops growing at
        // the first glyph past the limit.
        pixels += std::int64_t(glyph->bitmap.width) * glyph->bitmap.height;
        if (pixels > MaxGlyphPixels)
            throw FontError(name + ": the glyphs need more than " + std::to_string(MaxGlyphPixels) +
                            " pixels");
        entry.glyph = std::move(*glyph);
        ++found;
    }
    // Every format alike: a font of blanks alone is no font anyone asked for.
    if (found == 0)
        throw FontError(
            name + ": has " +
            (byCode.size() == 1
                 ? "no " + characterName(characters.front()) + ", the one character asked for"
                 : "none of the " + std::to_string(byCode.size()) + " characters asked for, " +
                       characterName(*std::min_element(characters.begin(), characters.end())) +
                       " to " +
                       characterName(*std::max_element(characters.begin(), characters.end()))));
    return set;
}

} // namespace

GlyphSet renderGlyphs(Face& face, const std::vector<char32_t>& characters, const CodeMap& codes) {
    // The line height and ascent are read from the face here, so its size must already be set; the
    // bits per pixel must be too, as render uses them.
    GlyphSet set =
        glyphsOfCharacters(face.name(), characters, codes, face.lineHeight(), face.ascent(),
                           [&face](char32_t character) { return face.render(character); });
    set.bpp = face.bitsPerPixel();
    set.underlinePosition = face.underlinePosition();
    set.underlineThickness = face.underlineThickness();
    return set;
}

GlyphSet glyphsOfFont(const GlyphSet& font, const std::string& name,
                      const std::vector<char32_t>& characters, const CodeMap& codes) {
    // The pointers refer to glyphs inside font, which stays unchanged for the whole call, and the
    // callback returns copies. Looking up by character and not by code is what lets the result use
    // another encoding than the font did.
    std::map<char32_t, const Glyph*> byCharacter;
    for (const GlyphEntry& entry : font.entries) {
        if (entry.asked && !entry.missing)
            byCharacter.emplace(entry.character, &entry.glyph);
    }
    return glyphsOfCharacters(name, characters, codes, font.lineHeight, font.ascent,
                              [&byCharacter](char32_t character) -> std::optional<Glyph> {
                                  const auto found = byCharacter.find(character);
                                  if (found == byCharacter.end())
                                      return std::nullopt;
                                  return *found->second;
                              });
}

} // namespace font
