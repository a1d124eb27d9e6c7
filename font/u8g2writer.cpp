#include "font/u8g2writer.h"

#include "font/fonterror.h"
#include "font/writerparts.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>

namespace font {

using namespace detail;

namespace {

constexpr std::string_view U8g2 = "u8g2's";
// The jump offsets count from the end of the header, so this must equal the length of the initial
// byte list in u8g2FontBytes.
constexpr int HeaderBytes = 23;
// Glyphs past 255 between two entries of the Unicode table.
constexpr int GlyphsPerBlock = 101;
// The widest field of a glyph's stream and of a run.
constexpr int MaxFieldBits = 8;

// One glyph as u8g2 keeps it: its box (an empty bitmap is 0 x 0 at the pen) and its runs.
struct Box {
    std::uint32_t code = 0;
    int width = 0;
    int height = 0;
    // Left edge of the ink from the pen; it may be negative.
    int x = 0;
    // Bottom ink row above the baseline row: 0 sits on it, negative values lie below.
    int y = 0;
    int advance = 0;
    // Alternating lengths of 0s and 1s over the pixels row by row, starting with 0s, even count.
    std::vector<int> runs;
};

// Bits needed for a value that is not negative: 5 gives 3, and 0 gives 0, so a field whose values
// are all 0 takes no room in the stream.
int unsignedBits(int value) {
    int bits = 0;
    for (auto rest = unsigned(value); rest != 0; rest >>= 1)
        ++bits;
    return bits;
}

// Bits needed once 2^(bits-1) is added to the value, as putGlyph does. Both ends of a byte fit in
// 8: -128 counts the bits of 127 plus one, and so does 127. The result is at least 1, which the
// shift by bits - 1 relies on.
int signedBits(int value) {
    return value < 0 ? unsignedBits(-value - 1) + 1 : unsignedBits(value) + 1;
}

// Bits appended least significant first, as u8g2 reads them; or only counted.
class BitStream {
public:
    // The vector is borrowed and must outlive the stream. It should start empty, since a new byte
    // is begun at bit 0 whatever it already holds. With a null pointer, put only adds up the
    // counts.
    explicit BitStream(std::vector<std::uint8_t>* bytes) : m_bytes(bytes) {}

    // Only the low `count` bits of the value are written, so a value too wide for its field would
    // be cut without an error; callers size the fields first. Bits not reached in the last byte
    // stay 0, which is the padding.
    void put(int count, unsigned value) {
        if (m_bytes != nullptr) {
            for (int i = 0; i < count; ++i, ++m_bits) {
                if (m_bits % 8 == 0)
                    m_bytes->push_back(0);
                if (((value >> unsigned(i)) & 1u) != 0)
                    m_bytes->back() = std::uint8_t(m_bytes->back() | (1u << unsigned(m_bits % 8)));
            }
        } else {
            m_bits += count;
        }
    }
    std::int64_t bits() const { return m_bits; }

private:
    std::vector<std::uint8_t>* m_bytes;
    std::int64_t m_bits = 0;
};

// The bit widths shared by all glyphs of one font, stored in its header. The offsets and the
// advance start at 1 bit because their bias is 1 << (bits - 1); the run widths are replaced by the
// search in u8g2FontBytes.
struct Fields {
    int width = 0;
    int height = 0;
    int x = 1;
    int y = 1;
    int advance = 1;
    int zeros = 2;
    int ones = 2;
};

// The pixels' pairs, each run split to fit its field, each pair written whole or as a repeat.
void putRuns(BitStream& stream, const std::vector<int>& runs, const Fields& fields) {
    const int maxZeros = (1 << fields.zeros) - 1;
    const int maxOnes = (1 << fields.ones) - 1;
    bool first = true;
    int lastZeros = 0;
    int lastOnes = 0;
    // The bit that says whether the previous pair repeats is written at the start of the next
    // call, as only then is it known. A repeat costs that single 1 bit; a different pair costs a 0
    // bit and both fields. The 0 after the last pair is left to putGlyph.
    const auto pair = [&](int zeros, int ones) {
        if (!first && zeros == lastZeros && ones == lastOnes) {
            stream.put(1, 1);
            return;
        }
        if (!first)
            stream.put(1, 0);
        stream.put(fields.zeros, unsigned(zeros));
        stream.put(fields.ones, unsigned(ones));
        first = false;
        lastZeros = zeros;
        lastOnes = ones;
    };
    for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
        int zeros = runs[i];
        int ones = runs[i + 1];
        // With 2-bit fields the longest run is 3, so 8 zeros and 2 ones become (3,0), (3,0),
        // (2,2). The second pair is a repeat, so the three take 4 + 1 + 5 bits.
        while (zeros > maxZeros) {
            pair(maxZeros, 0);
            zeros -= maxZeros;
        }
        // The zeros go out with the first piece of a long run of ones, and the later pieces carry
        // none: 1 zero and 5 ones with a limit of 3 become (1,3), (0,2).
        while (ones > maxOnes) {
            pair(zeros, maxOnes);
            zeros = 0;
            ones -= maxOnes;
        }
        // Skips the {0, 0} of a glyph without ink, which therefore has no pairs at all.
        if (zeros != 0 || ones != 0)
            pair(zeros, ones);
    }
}

// Used both for counting and for writing, so the sizes compared in the search are those of the
// real stream. The field order is fixed by the format. The biases make negative offsets storable:
// x = -2 in a 3-bit field is written as 2.
void putGlyph(BitStream& stream, const Box& box, const Fields& fields) {
    stream.put(fields.width, unsigned(box.width));
    stream.put(fields.height, unsigned(box.height));
    stream.put(fields.x, unsigned(box.x + (1 << (fields.x - 1))));
    stream.put(fields.y, unsigned(box.y + (1 << (fields.y - 1))));
    stream.put(fields.advance, unsigned(box.advance + (1 << (fields.advance - 1))));
    putRuns(stream, box.runs, fields);
    // Ends the last pair: no further repeat.
    stream.put(1, 0);
}

// The bits of a glyph's pixel pairs (putRuns) with runs of 0s in `zeros` bits and of 1s in
// `ones` bits, counted from the run lengths: a run longer than its field splits into a number of
// equal pairs known by a division, and only the first of equal pairs in a row costs a whole pair.
std::int64_t runBits(const std::vector<int>& runs, int zeros, int ones) {
    const int maxZeros = (1 << zeros) - 1;
    const int maxOnes = (1 << ones) - 1;
    const std::int64_t pairBits = zeros + ones;
    std::int64_t bits = 0;
    bool first = true;
    int lastZeros = 0;
    int lastOnes = 0;
    // `times` equal pairs in a row.
    const auto pairs = [&](int zeroRun, int oneRun, std::int64_t times) {
        if (!first && zeroRun == lastZeros && oneRun == lastOnes)
            bits += times;
        else
            bits += (first ? 0 : 1) + pairBits + (times - 1);
        first = false;
        lastZeros = zeroRun;
        lastOnes = oneRun;
    };
    for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
        int zeroRun = runs[i];
        int oneRun = runs[i + 1];
        if (zeroRun > maxZeros) {
            const int times = (zeroRun - 1) / maxZeros;
            pairs(maxZeros, 0, times);
            zeroRun -= times * maxZeros;
        }
        if (oneRun > maxOnes) {
            const int times = (oneRun - 1) / maxOnes;
            pairs(zeroRun, maxOnes, 1);
            if (times > 1)
                pairs(0, maxOnes, times - 1);
            zeroRun = 0;
            oneRun -= times * maxOnes;
        }
        if (zeroRun != 0 || oneRun != 0)
            pairs(zeroRun, oneRun, 1);
    }
    return bits;
}

// The longest run of 0s and of 1s of a glyph.
std::pair<int, int> longestRuns(const std::vector<int>& runs) {
    std::pair<int, int> longest{0, 0};
    for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
        longest.first = std::max(longest.first, runs[i]);
        longest.second = std::max(longest.second, runs[i + 1]);
    }
    return longest;
}

// The run fields that give the fewest bytes, the fewest zero bits and then the fewest one bits
// on a tie. Fields wider than the longest run needs split no run, so they give the same pairs
// at more bits each and are never tried.
std::pair<int, int> fewestBytesRunFields(const std::vector<Box>& boxes, const Fields& fields) {
    const int boxBits = fields.width + fields.height + fields.x + fields.y + fields.advance + 1;
    int longestZeros = 0;
    int longestOnes = 0;
    for (const Box& box : boxes) {
        const auto [zeroRun, oneRun] = longestRuns(box.runs);
        longestZeros = std::max(longestZeros, zeroRun);
        longestOnes = std::max(longestOnes, oneRun);
    }
    const int lastZeros = std::clamp(unsignedBits(longestZeros), 1, MaxFieldBits);
    const int lastOnes = std::clamp(unsignedBits(longestOnes), 1, MaxFieldBits);
    // Fields at least as wide as a glyph's own longest runs split none of them: its pairs are
    // then the same for all such fields, and its bits grow by one for each pair written whole
    // and each bit added to the fields.
    struct Unsplit {
        int zeros = 1;
        int ones = 1;
        std::int64_t bits = 0;
        std::int64_t wholePairs = 0;
    };
    std::vector<Unsplit> unsplit;
    unsplit.reserve(boxes.size());
    for (const Box& box : boxes) {
        const auto [zeroRun, oneRun] = longestRuns(box.runs);
        Unsplit glyph;
        glyph.zeros = std::max(1, unsignedBits(zeroRun));
        glyph.ones = std::max(1, unsignedBits(oneRun));
        glyph.bits = runBits(box.runs, glyph.zeros, glyph.ones);
        // One bit wider for 0s adds a bit to every pair written whole.
        glyph.wholePairs =
            glyph.zeros < 30 ? runBits(box.runs, glyph.zeros + 1, glyph.ones) - glyph.bits : 0;
        unsplit.push_back(glyph);
    }
    std::int64_t fewest = std::numeric_limits<std::int64_t>::max();
    std::pair<int, int> best{1, 1};
    for (int zeros = 1; zeros <= lastZeros; ++zeros) {
        for (int ones = 1; ones <= lastOnes; ++ones) {
            std::int64_t total = 0;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const Box& box = boxes[i];
                const Unsplit& glyph = unsplit[i];
                const std::int64_t bits =
                    zeros >= glyph.zeros && ones >= glyph.ones
                        ? glyph.bits + glyph.wholePairs * (zeros + ones - glyph.zeros - glyph.ones)
                        : runBits(box.runs, zeros, ones);
                total += (box.code > 255 ? 3 : 2) + (boxBits + bits + 7) / 8;
            }
            if (total < fewest) {
                fewest = total;
                best = {zeros, ones};
            }
        }
    }
    return best;
}

// Runs go on across row ends, so the lengths add up to width times height. Rows 011 and 100 give
// {1, 3, 2, 0}: one 0, three 1s over the row end, two 0s, and a 0 to complete the pair. A box that
// starts with ink gets a leading 0 from the first change of colour.
std::vector<int> runsOf(const picture::Picture& bitmap, int left, int top, int width, int height) {
    std::vector<int> runs;
    bool ink = false;
    int length = 0;
    for (int row = top; row < top + height; ++row) {
        for (int column = left; column < left + width; ++column) {
            if (bitmap.at(column, row) != ink) {
                runs.push_back(length);
                ink = !ink;
                length = 0;
            }
            ++length;
        }
    }
    runs.push_back(length);
    if (runs.size() % 2 != 0)
        runs.push_back(0);
    return runs;
}

// Collects the glyphs to be written, checked against the format's limits, in ascending order of
// code. The jump to the Unicode part and its block table depend on that order.
std::vector<Box> boxesOf(const GlyphSet& glyphs) {
    std::vector<Box> boxes;
    for (std::size_t i = 0; i < glyphs.entries.size(); ++i) {
        const GlyphEntry& entry = glyphs.entries[i];
        if (!entry.asked || entry.missing)
            continue;
        const std::uint32_t code = glyphs.first + std::uint32_t(i);
        const std::string name = glyphName(code, entry);
        if (code > MaxU8g2Code)
            throw FontError(name + ": the code is past " + thousands(MaxU8g2Code) + ", " +
                            std::string(U8g2) + " last");
        const Glyph& glyph = entry.glyph;
        Box box;
        box.code = code;
        box.advance = glyph.xAdvance;
        checkRange("advance", box.advance, 0, MaxU8g2Advance, name, U8g2);
        // The box is the ink alone: blank rows and columns at the bitmap's edges are dropped.
        const picture::Picture& bitmap = glyph.bitmap;
        int inkLeft = bitmap.width;
        int inkRight = -1;
        int inkTop = bitmap.height;
        int inkBottom = -1;
        for (int row = 0; row < bitmap.height; ++row) {
            for (int column = 0; column < bitmap.width; ++column) {
                if (bitmap.at(column, row)) {
                    inkLeft = std::min(inkLeft, column);
                    inkRight = std::max(inkRight, column);
                    inkTop = std::min(inkTop, row);
                    inkBottom = std::max(inkBottom, row);
                }
            }
        }
        if (inkRight >= 0) {
            box.width = inkRight - inkLeft + 1;
            box.height = inkBottom - inkTop + 1;
            box.x = glyph.xOffset + inkLeft;
            // Rows count downwards in the bitmap but y counts upwards, so this is -(yOffset +
            // inkBottom). With yOffset -4 and the lowest ink in row 6, the box's bottom is at -2,
            // two rows below the baseline row.
            box.y = 1 - glyph.yOffset - inkBottom - 1;
            checkRange("width", box.width, 0, MaxU8g2Width, name, U8g2);
            checkRange("height", box.height, 0, MaxU8g2Height, name, U8g2);
            checkRange("x offset", box.x, MinU8g2Offset, MaxU8g2Offset, name, U8g2);
            checkRange("y offset", box.y, MinU8g2Offset, MaxU8g2Offset, name, U8g2);
            box.runs = runsOf(bitmap, inkLeft, inkTop, box.width, box.height);
        } else {
            // A glyph without ink, such as a space, keeps its advance and stays in the font.
            box.runs = {0, 0};
        }
        boxes.push_back(std::move(box));
    }
    if (boxes.empty())
        throw FontError("no glyphs to write");
    return boxes;
}

// Overwrites two bytes that must already be there, high byte first; `what` names the target in the
// message when the distance does not fit.
void putWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::int64_t value,
             const std::string& what) {
    if (value > MaxU8g2Jump)
        throw FontError(what + " lies " + thousands(value) + " bytes on, past " +
                        std::string(U8g2) + " 16-bit offsets (" + thousands(MaxU8g2Jump) + ")");
    bytes[at] = std::uint8_t(value >> 8);
    bytes[at + 1] = std::uint8_t(value & 0xFF);
}

// Null when the code was left out of the font; the pointer is into `boxes` and lasts only as long
// as that vector is unchanged.
const Box* boxOf(const std::vector<Box>& boxes, std::uint32_t code) {
    for (const Box& box : boxes) {
        if (box.code == code)
            return &box;
    }
    return nullptr;
}

} // namespace

namespace detail {

// Bytes 41 00 become an array of 2 set from "A", and so does the single byte 41, which gains a
// closing 0. The decoders do not read the array's size, so the extra element does no harm.
std::string literalText(const std::vector<std::uint8_t>& bytes, const std::string& name,
                        std::string_view section, const HeaderOptions& options,
                        std::string_view summary) {
    const std::string_view end = endOf(options.lineEnd);
    // The literal's own 0 ends the array when the last byte is 0; otherwise the array is one
    // longer and its last element that 0.
    const bool endsInZero = !bytes.empty() && bytes.back() == 0;
    const std::size_t written = endsInZero ? bytes.size() - 1 : bytes.size();
    std::string text = headerStart(options, summary);
    text += "const uint8_t " + name + "[" + std::to_string(written + 1) + "] " +
            std::string(section) + "(\"" + name + "\") =";
    text += end;
    text += "  \"";
    constexpr std::size_t BytesPerLine = 32;
    for (std::size_t i = 0; i < written; ++i) {
        const std::uint8_t byte = bytes[i];
        // Octal escapes for controls, quotes, backslashes, '?' (trigraphs), digits (which would
        // lengthen an escape before them) and everything past '~'.
        if (byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\' || byte == '?' ||
            (byte >= '0' && byte <= '9')) {
            std::string digits;
            // Builds the octal digits from the last to the first, without leading zeros: 0x1B
            // gives \33. The test for an empty string makes a 0 byte come out as \0 rather than as
            // a bare backslash.
            for (unsigned rest = byte; rest != 0 || digits.empty(); rest >>= 3)
                digits.insert(digits.begin(), char('0' + (rest & 7u)));
            text += '\\';
            text += digits;
        } else {
            text += char(byte);
        }
        // Adjacent literals are joined by the compiler, and an escape cannot run on from one into
        // the next. No break follows the last byte, which would leave an empty literal.
        if ((i + 1) % BytesPerLine == 0 && i + 1 < written) {
            text += '"';
            text += end;
            text += "  \"";
        }
    }
    text += "\";";
    text += end;
    text += headerEnd(options);
    return text;
}

} // namespace detail

std::vector<std::uint8_t> u8g2FontBytes(const GlyphSet& glyphs,
                                        std::optional<std::pair<int, int>> runFields) {
    const std::vector<Box> boxes = boxesOf(glyphs);

    // The fields of the glyphs' boxes, as wide as the widest value needs; the font's box.
    Fields fields;
    int left = boxes.front().x;
    int bottom = boxes.front().y;
    int right = boxes.front().x + boxes.front().width;
    int top = boxes.front().y + boxes.front().height;
    for (const Box& box : boxes) {
        fields.width = std::max(fields.width, unsignedBits(box.width));
        fields.height = std::max(fields.height, unsignedBits(box.height));
        fields.x = std::max(fields.x, signedBits(box.x));
        fields.y = std::max(fields.y, signedBits(box.y));
        fields.advance = std::max(fields.advance, signedBits(box.advance));
        left = std::min(left, box.x);
        bottom = std::min(bottom, box.y);
        right = std::max(right, box.x + box.width);
        top = std::max(top, box.y + box.height);
    }
    const std::string fontBox = "the font's box of all glyphs";
    checkRange("width", right - left, 0, MaxU8g2Width, fontBox, U8g2);
    checkRange("height", top - bottom, 0, MaxU8g2Width, fontBox, U8g2);

    if (runFields) {
        fields.zeros = runFields->first;
        fields.ones = runFields->second;
    } else {
        std::tie(fields.zeros, fields.ones) = fewestBytesRunFields(boxes, fields);
    }

    const auto ascentOf = [&](std::uint32_t code) {
        const Box* box = boxOf(boxes, code);
        return box != nullptr ? box->y + box->height : 0;
    };
    const auto descentOf = [&](std::uint32_t code) {
        const Box* box = boxOf(boxes, code);
        return box != nullptr ? box->y : 0;
    };
    const int ascentA = ascentOf('A') > 0 ? ascentOf('A') : ascentOf('1');
    const int descentG = descentOf('g');
    const bool hasParenthesis = boxOf(boxes, '(') != nullptr;

    std::vector<std::uint8_t> bytes = {
        std::uint8_t(boxes.size() & 0xFF),
        0,
        std::uint8_t(fields.zeros),
        std::uint8_t(fields.ones),
        std::uint8_t(fields.width),
        std::uint8_t(fields.height),
        std::uint8_t(fields.x),
        std::uint8_t(fields.y),
        std::uint8_t(fields.advance),
        std::uint8_t(right - left),
        std::uint8_t(top - bottom),
        std::uint8_t(left),
        std::uint8_t(bottom),
        std::uint8_t(ascentA),
        std::uint8_t(descentG),
        std::uint8_t(hasParenthesis ? ascentOf('(') : ascentA),
        std::uint8_t(hasParenthesis ? descentOf('(') : descentG),
        0,
        0,
        0,
        0,
        0,
        0,
    };

    const auto putBox = [&](const Box& box) {
        const std::size_t start = bytes.size();
        if (box.code > 255)
            bytes.push_back(std::uint8_t(box.code >> 8));
        bytes.push_back(std::uint8_t(box.code & 0xFF));
        bytes.push_back(0);
        std::vector<std::uint8_t> stream;
        BitStream writer(&stream);
        putGlyph(writer, box, fields);
        const std::size_t size = bytes.size() - start + stream.size();
        if (size > std::size_t(MaxU8g2GlyphBytes)) {
            const GlyphEntry& entry = glyphs.entries[box.code - glyphs.first];
            throw FontError(glyphName(box.code, entry) + ": its run-length code takes " +
                            std::to_string(size) + " bytes, past " + std::string(U8g2) + " " +
                            std::to_string(MaxU8g2GlyphBytes) + " for one glyph");
        }
        bytes[bytes.size() - 1] = std::uint8_t(size);
        bytes.insert(bytes.end(), stream.begin(), stream.end());
    };

    std::size_t unicodeCount = 0;
    for (const Box& box : boxes) {
        if (box.code <= 255) {
            const std::size_t at = bytes.size() - HeaderBytes;
            if (box.code == 'A')
                putWord(bytes, 17, std::int64_t(at), "the glyph 'A'");
            if (box.code == 'a')
                putWord(bytes, 19, std::int64_t(at), "the glyph 'a'");
            putBox(box);
        } else {
            ++unicodeCount;
        }
    }
    bytes.push_back(0);
    bytes.push_back(0);
    const std::size_t tableStart = bytes.size();
    putWord(bytes, 21, std::int64_t(tableStart - HeaderBytes), "the Unicode part");

    // One entry for each full block of 101 glyphs past 255, at least one; the last one's code is
    // 0xFFFF so that a search ends there and goes on glyph by glyph.
    const std::size_t entries = std::max<std::size_t>(1, unicodeCount / GlyphsPerBlock);
    bytes.resize(bytes.size() + entries * 4, 0);
    bytes[tableStart + entries * 4 - 2] = 0xFF;
    bytes[tableStart + entries * 4 - 1] = 0xFF;
    // Each entry steps from the previous block's start (the table's start for the first) to its
    // block's start; with fewer than 101 glyphs the one entry steps over the table.
    std::size_t previous = tableStart;
    std::size_t blockStart = bytes.size();
    std::size_t entry = 0;
    std::size_t inBlock = 0;
    if (unicodeCount < std::size_t(GlyphsPerBlock))
        putWord(bytes, tableStart, std::int64_t(blockStart - previous), "the Unicode glyphs");
    for (const Box& box : boxes) {
        if (box.code <= 255)
            continue;
        putBox(box);
        if (++inBlock == std::size_t(GlyphsPerBlock) && entry < entries) {
            const std::size_t at = tableStart + entry * 4;
            putWord(bytes, at, std::int64_t(blockStart - previous), "a block of Unicode glyphs");
            if (entry + 1 < entries) {
                bytes[at + 2] = std::uint8_t(box.code >> 8);
                bytes[at + 3] = std::uint8_t(box.code & 0xFF);
            }
            ++entry;
            inBlock = 0;
            previous = blockStart;
            blockStart = bytes.size();
        }
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

std::string u8g2FontText(const GlyphSet& glyphs, const HeaderOptions& options) {
    const std::vector<std::uint8_t> bytes = u8g2FontBytes(glyphs);
    return literalText(bytes, options.name, "U8G2_FONT_SECTION", options,
                       options.name + ": a u8g2 font for u8g2_SetFont(), codes " +
                           hexCode(glyphs.first) + " to " + hexCode(glyphs.last()) + ", " +
                           countText(glyphs) + ", " + thousands(std::int64_t(bytes.size())) +
                           " bytes. U8G2_FONT_SECTION comes from u8g2.h.");
}

} // namespace font
