#include "picture/arrayreader.h"

#include "picture/arraydeclarator.h"
#include "picture/arraylist.h"
#include "picture/arrayshape.h"
#include "picture/ctokens.h"
#include "picture/readerparts.h"
#include "picture/setreader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace picture::detail {

namespace {

// The reader of one text: it finds the array and its declarator (arraydeclarator.h), reads the
// list (arraylist.h), takes the table's shape and the picture's size (arrayshape.h) and, for a
// set, the companion arrays that follow (setreader.h), and makes the picture or the set.
class Reader {
public:
    // With sets, the reader takes a third dimension in front (the frames) and the companion
    // arrays that follow a set's array.
    Reader(std::string_view text, const ReadOptions& options, bool sets)
        : m_text(text), m_tokens(text), m_options(options), m_line(lineName(options.layout)),
          m_sets(sets) {
        const TableShape largest =
            tableShape(options.layout, options.limit.width, options.limit.height);
        m_maxValues = std::int64_t{largest.outer} * largest.inner;
        // A byte holds at least one cell, so no set within the limit needs more values.
        if (sets)
            m_maxValues = std::max(m_maxValues, options.maxSetCells);
    }

    Picture read() {
        const Token opening = openArray();
        Body body = readList(opening);
        if (body.count == 0)
            fail(opening, "the array is empty");
        const ShapeRules rules = shapeRules();
        const auto [outer, inner] = rules.shape(body);
        const Size size = rules.pictureSize(outer, inner);
        rules.refuseSize(size);
        return pictureOfBytes(body.values.data(), TableShape{int(outer), int(inner)},
                              m_options.layout, int(size.width));
    }

    SetReading readSet() {
        const Token opening = openArray();
        Body body = readList(opening);
        if (body.count == 0)
            fail(opening, "the array is empty");
        if (body.count > std::int64_t(body.values.size()))
            fail(opening, "the array holds " + values(std::uint64_t(body.count)) +
                              "; a set holds at most " + decimal(std::uint64_t(m_maxValues)) +
                              " cells");
        const Declarator array = m_declarator;
        const Token afterArray = m_opening;
        m_tokens.lenient();
        std::optional<Companion> next = companion(array.name);
        SetReading reading;
        if (!body.nested && !array.framed && array.dimensions <= 1 && next &&
            next->name == std::string(array.name) + "_offsets") {
            // The count rule of a plain array holds for the streams' array too.
            if (const auto declared = array.sizes[0];
                array.dimensions == 1 && declared && *declared != std::uint64_t(body.count))
                fail("the array declares " + values(*declared) + " but lists " +
                     decimal(std::uint64_t(body.count)));
            const UnpackedFrames unpacked =
                unpackFrames(body.values, body.count, *next, afterArray, m_options);
            reading.set =
                setOfBytes(unpacked.bytes.data(), unpacked.frames, unpacked.outer, unpacked.inner);
            reading.framed = true;
            reading.compression = Compression::PackBits;
            next = companion(array.name);
        } else {
            m_declarator = array;
            std::uint64_t frames = 1;
            std::pair<std::uint64_t, std::uint64_t> table;
            if (body.lineDepth == 2 || array.framed) {
                std::tie(frames, table) = shapeRules().framedShape(body);
                reading.framed = true;
            } else {
                table = shapeRules().shape(body);
            }
            reading.set = setOfBytes(body.values.data(), frames, table.first, table.second);
        }
        if (next && next->name == std::string(array.name) + "_delays")
            setDelays(reading.set, *next);
        return reading;
    }

private:
    // The shape's rules under the declarator in effect: the array's, or, once a set's PackBits
    // streams are read, their offsets'.
    ShapeRules shapeRules() const { return ShapeRules(m_declarator, m_opening, m_options); }

    // Finds the array and reads its declarator; from there on the text must be C.
    Token openArray() {
        const FoundArray found = *findArray(m_tokens, m_text, m_sets, true);
        m_declarator = found.declarator;
        m_bare = found.bare;
        m_opening = found.opening;
        m_tokens.strict();
        if (m_declarator.dimensions > 2)
            fail(m_declarator.third, m_sets ? "the array has more than three dimensions"
                                            : "the array has more than two dimensions");
        if (m_declarator.frames && *m_declarator.frames > std::uint64_t(m_options.maxFrames))
            refuseFrames(*m_declarator.frames, m_options);
        shapeRules().refuseDeclaredSize();
        return found.opening;
    }

    Body readList(const Token& opening) {
        ListRules rules;
        rules.sets = m_sets;
        rules.bare = m_bare;
        rules.maxValues = m_maxValues;
        rules.declaredWidth = m_declarator.dimensions == 2 ? m_declarator.sizes[1] : std::nullopt;
        rules.line = m_line;
        return readBody(m_tokens, opening, rules);
    }

    // The next array after the set's when it is one of the set's own (NAME_offsets or
    // NAME_delays), read as a list of numbers up to 2^32. Any other array (a table of pointers to
    // the pictures, another picture) ends the set's text.
    std::optional<Companion> companion(std::string_view arrayName) {
        m_tokens.lenient();
        const std::optional<FoundArray> found = findArray(m_tokens, m_text, m_sets, false);
        if (!found)
            return std::nullopt;
        m_declarator = found->declarator;
        const std::string_view name = m_declarator.name;
        const std::string own(arrayName);
        if (name != own + "_offsets" && name != own + "_delays")
            return std::nullopt;
        m_tokens.strict();
        return Companion{
            name, found->opening,
            readNumbers(m_tokens, found->opening, companionRange(name), m_options.maxFrames)};
    }

    // The set of frames of outer x inner values each, after the size checks.
    PictureSet setOfBytes(const std::uint8_t* bytes, std::uint64_t frames, std::uint64_t outer,
                          std::uint64_t inner) const {
        if (frames > std::uint64_t(m_options.maxFrames))
            refuseFrames(frames, m_options);
        const ShapeRules rules = shapeRules();
        const Size size = rules.pictureSize(outer, inner);
        rules.refuseSize(size);
        rules.refuseSetSize(frames, size);
        PictureSet set(int(size.width), int(size.height));
        const auto frameBytes = std::size_t(outer * inner);
        for (std::uint64_t frame = 0; frame < frames; ++frame) {
            set.append(pictureOfBytes(bytes + frame * frameBytes,
                                      TableShape{int(outer), int(inner)}, m_options.layout,
                                      int(size.width)));
        }
        return set;
    }

    std::string_view m_text;
    Tokens m_tokens;
    // The text is a bare list of values, without braces.
    bool m_bare = false;
    Declarator m_declarator;
    Token m_opening;
    ReadOptions m_options;
    std::string_view m_line;
    bool m_sets = false;
    std::int64_t m_maxValues = 0;
};

} // namespace

} // namespace picture::detail

namespace picture {

ArrayTextError::ArrayTextError(int line, int column, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ", column " +
                                        std::to_string(column) + ": " + message
                                  : message),
      m_line(line), m_column(column), m_message(message) {}

Picture readArrayText(std::string_view text, const ReadOptions& options) {
    return detail::Reader(text, options, false).read();
}

SetReading readSetText(std::string_view text, const ReadOptions& options) {
    const SetNote note = setNote(text);
    if (!note.layout)
        return detail::Reader(text, options, true).readSet();
    ReadOptions asNoted = options;
    asNoted.layout = *note.layout;
    // The width noted places a row's last cell where the caller gives none of its own.
    if (note.width > 0 && (options.width == 0 || options.widthIsDefault)) {
        asNoted.width = note.width;
        asNoted.widthIsDefault = true;
    }
    SetReading reading = detail::Reader(text, asNoted, true).readSet();
    reading.layout = note.layout;
    return reading;
}

} // namespace picture
