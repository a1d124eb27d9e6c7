// `tessarin convert`'s pixel options: their help, and the choice they make, checked against each
// other, the target and the rest of the command line. pixelconvert.cpp converts with the choice.
#include "cli/commandline.h"
#include "cli/convert.h"
#include "cli/pixelconvert.h"
#include "picture/palette.h"
#include "picture/pixeltext.h"
#include "picture/settext.h"

#include <QCommandLineParser>
#include <QFile>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace cli {

namespace {

using picture::PixelFormat;

QString names(const std::string& list) {
    return QString::fromStdString(list);
}

std::string formatName(PixelFormat format) {
    return std::string(picture::pixelFormatName(format));
}

std::string optionValue(const QCommandLineParser& parser, const QCommandLineOption& option) {
    return argumentBytes(parser.value(option)).toStdString();
}

// A known palette name is taken before any file is looked for. A file that cannot be opened is a
// usage error, as the argument may be a mistyped name; a file that opens but does not parse is a
// runtime error about its contents.
std::vector<picture::Rgb> paletteOf(const std::string& name) {
    if (const auto named = picture::paletteNamed(name))
        return *named;
    QFile file(QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError{"--palette takes " + picture::paletteNameList() +
                         " or a palette file, not '" + name + "' (" +
                         file.errorString().toStdString() + ")"};
    // One byte past the limit is enough to make the text of an oversized file longer than the
    // limit, without loading the rest of it.
    const QByteArray text = file.read(qint64(picture::MaxPaletteFileBytes) + 1);
    try {
        return picture::readPaletteFile(
            std::string_view(text.constData(), std::size_t(text.size())));
    } catch (const picture::PaletteError& error) {
        throw std::runtime_error(
            name + ":" + (error.line() > 0 ? std::to_string(error.line()) + ":" : "") + " " +
            std::string(error.what())
                .substr(error.line() > 0 ? std::string(error.what()).find(": ") + 2 : 0));
    }
}

// Answers only whether a header is there: input that cannot be read counts as having none, so no
// error leaves this function.
bool fileStartsWithHeader(const QString& input) {
    if (input == QLatin1String("-")) {
        try {
            return startsWithPixelHeader(readInputBytes(input));
        } catch (const std::exception&) {
            return false;
        }
    }
    // Only a regular file is looked into: a pipe or a device named as a file (/dev/stdin) would
    // lose what was read.
    const QByteArray path = argumentBytes(input);
    // stat() follows links, so a link is judged by what it leads to. It has to come before the
    // open, because opening a named pipe for reading can block until a writer appears.
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return startsWithPixelHeader(file.read(256));
}

} // namespace

// The value lists in the help come from the picture tables' own name lists, so a new format or
// target shows up here without an edit. The same option objects later serve as keys when the
// parser is asked for values.
PixelOptionSet::PixelOptionSet()
    : pixels{QStringLiteral("pixels"),
             QStringLiteral("What a pixel is: %1 (default mono, the layouts' one bit). Every "
                            "format but mono is packed in rows.")
                 .arg(names(picture::pixelFormatNameList())),
             QStringLiteral("format")},
      palette{QStringLiteral("palette"),
              QStringLiteral("The colours of an indexed format or of planes: %1, or a file (a GIMP "
                             ".gpl palette, or one #RRGGBB a line). Without it an index format "
                             "takes the image's own colours (median cut), planes bwr.")
                  .arg(names(picture::paletteNameList())),
              QStringLiteral("name|file")},
      pixelOrder{QStringLiteral("pixel-order"),
                 QStringLiteral("Which pixel of a byte holding several comes first: %1 (default "
                                "msb, the first pixel in the highest bits). Mono rows with lsb are "
                                "the xbm layout.")
                     .arg(names(picture::pixelOrderNameList())),
                 QStringLiteral("order")},
      setBit{QStringLiteral("set-bit"),
             QStringLiteral("Where a plane's bit is set: %1 (default ink).")
                 .arg(names(picture::setBitNameList())),
             QStringLiteral("ink|paper")},
      bytes{QStringLiteral("bytes"),
            QStringLiteral("Write a 16- or 32-bit format's words as bytes in this order: %1 "
                           "(C text: words of uint16_t or uint32_t unless given; .bin: little).")
                .arg(names(picture::byteOrderNameList())),
            QStringLiteral("order")},
      target{QStringLiteral("target"),
             QStringLiteral("The library call or display memory the output is for, which picks the "
                            "format, orders, type and drawing call: %1; list prints them all.")
                 .arg(names(picture::targetNameList())),
             QStringLiteral("name")} {}

// The parser has to be given these before listsTargets() or pixelChoice() query it; an option left
// out here would be refused as unknown on the command line.
QList<QCommandLineOption> PixelOptionSet::all() const {
    return {pixels, palette, pixelOrder, setBit, bytes, target};
}

// To be asked before pixelChoice(), which looks up `list` like any other target name and throws if
// there is no such target.
bool listsTargets(const QCommandLineParser& parser, const PixelOptionSet& set) {
    return parser.isSet(set.target) && parser.value(set.target) == QLatin1String("list");
}

// Reads the options, checks them against the target, then against the resulting format, and opens
// palette and input files only after those checks. Returns nothing for plain mono output, with no
// target and no input that starts with a pixel header; the caller then goes by monoLayout, which
// is written only on that path and only when --pixel-order was given, so it must hold a value
// beforehand.
std::optional<PixelChoice> pixelChoice(const QCommandLineParser& parser, const PixelOptionSet& set,
                                       const PixelJob& job, picture::Layout& monoLayout) {
    PixelChoice choice;
    if (parser.isSet(set.pixels)) {
        choice.format = choiceNamed("--pixels", parser.value(set.pixels),
                                    picture::pixelFormatNamed(optionValue(parser, set.pixels)),
                                    picture::pixelFormatNameList());
        // Tells an explicit `--pixels mono` from the default: a target may replace the default
        // format, but conflicts with a given one it does not take.
        choice.formatGiven = true;
    }
    // This and the next two stay empty unless the option was given. The checks below rest on that,
    // since a default must never be reported as a conflict.
    std::optional<picture::PixelOrder> order;
    if (parser.isSet(set.pixelOrder))
        order = choiceNamed("--pixel-order", parser.value(set.pixelOrder),
                            picture::pixelOrderNamed(optionValue(parser, set.pixelOrder)),
                            picture::pixelOrderNameList());
    std::optional<picture::ByteOrder> bytes;
    if (parser.isSet(set.bytes))
        bytes = choiceNamed("--bytes", parser.value(set.bytes),
                            picture::byteOrderNamed(optionValue(parser, set.bytes)),
                            picture::byteOrderNameList());
    std::optional<picture::SetBit> setBit;
    if (parser.isSet(set.setBit))
        setBit = choiceNamed("--set-bit", parser.value(set.setBit),
                             picture::setBitNamed(optionValue(parser, set.setBit)),
                             picture::setBitNameList());
    // Empty stands for no palette asked for. The name is only kept here; it is resolved, and a
    // file read, once the option checks have passed.
    std::string paletteName;
    if (parser.isSet(set.palette))
        paletteName = optionValue(parser, set.palette);
    if (parser.isSet(set.target)) {
        const std::string name = optionValue(parser, set.target);
        choice.target = picture::targetNamed(name);
        if (choice.target == nullptr)
            throw UsageError{"--target takes " + picture::targetNameList() + " or list, not '" +
                             name + "'"};
    }
    // With a target, its packing is the starting point and the options may mostly just repeat it;
    // a differing value is an error, not an override. Without one, the options are written
    // straight into the packing.
    const picture::Target* target = choice.target;
    if (target != nullptr) {
        const std::string targetName = "--target " + std::string(target->name);
        if (choice.formatGiven && !picture::takesFormat(*target, choice.format))
            throw UsageError{targetName + " writes " + formatName(target->format) +
                             ": not with --pixels " + formatName(choice.format)};
        if (!choice.formatGiven)
            choice.format = target->format;
        // Copies order, byte order, set bit and layout together, so the checks that follow only
        // have to compare the given options with `fixed`.
        choice.packing = target->packing;
        const picture::Packing& fixed = target->packing;
        // Mono is left out because its pixel order is a matter of layout, compared further down. A
        // format without a pixel order passes here and is refused by the general check after the
        // target's.
        if (order && picture::hasPixelOrder(choice.format) && *order != fixed.order &&
            choice.format != PixelFormat::Mono)
            throw UsageError{targetName + " puts the " +
                             std::string(picture::pixelOrderName(fixed.order)) +
                             " pixel first: not with --pixel-order " +
                             std::string(picture::pixelOrderName(*order))};
        const auto lvgl = picture::lvglVersionOf(target->name);
        // The one option that can change a target's packing: an LVGL target whose format can be
        // swapped takes the given byte order. Elsewhere a target that writes words refuses --bytes
        // whatever its value, and a target that writes bytes accepts only its own order.
        if (bytes && lvgl && picture::lvglSwaps(*lvgl, choice.format))
            choice.packing.bytes = *bytes;
        else if (bytes && (target->words || *bytes != fixed.bytes))
            throw UsageError{targetName + " writes " +
                             (target->words ? std::string(target->type) + " words"
                                            : std::string(picture::byteOrderName(fixed.bytes)) +
                                                  "-endian bytes") +
                             ": not with --bytes " + std::string(picture::byteOrderName(*bytes))};
        if (setBit && *setBit != fixed.setBit)
            throw UsageError{targetName + " sets the bit of " +
                             std::string(picture::setBitName(fixed.setBit)) +
                             ": not with --set-bit " + std::string(picture::setBitName(*setBit))};
        if (job.layout && choice.format == PixelFormat::Mono && *job.layout != fixed.layout)
            throw UsageError{
                targetName + " writes the " + std::string(picture::layoutName(fixed.layout)) +
                " layout: not with --layout " + std::string(picture::layoutName(*job.layout))};
        // For mono rows, lsb means the Xbm layout and msb means Rows. A target with the Xbm layout
        // thus accepts lsb and refuses msb, and one with the Pages layout refuses both.
        if (order && choice.format == PixelFormat::Mono) {
            const picture::Layout ordered =
                *order == picture::PixelOrder::Lsb ? picture::Layout::Xbm : picture::Layout::Rows;
            if (ordered != fixed.layout)
                throw UsageError{targetName + " writes the " +
                                 std::string(picture::layoutName(fixed.layout)) +
                                 " layout: not with --pixel-order " +
                                 std::string(picture::pixelOrderName(*order))};
        }
        // A target without a palette of its own refuses --palette, except the LVGL ones; whether
        // the format can hold a palette is checked later for all.
        if (!paletteName.empty() && target->palette.empty() && !lvgl)
            throw UsageError{targetName + " takes no palette: not with --palette " + paletteName};
        // The lookup's result is used untested, so a palette named in the targets table must also
        // be among the named palettes.
        if (paletteName.empty() && !target->palette.empty())
            choice.palette = *picture::paletteNamed(target->palette);
        if (job.language) {
            // An empty text means the target can be written in that language; otherwise the text
            // is the complete error message.
            if (std::string fault = picture::targetLanguageFault(*target, *job.language);
                !fault.empty())
                throw UsageError{std::move(fault)};
        }
    } else {
        // Whether these options suit the format is left to the checks below, which apply with and
        // without a target.
        if (order)
            choice.packing.order = *order;
        if (bytes)
            choice.packing.bytes = *bytes;
        if (setBit)
            choice.packing.setBit = *setBit;
    }
    const auto lvglTarget = target != nullptr ? picture::lvglVersionOf(target->name) : std::nullopt;
    // Having no target fails this test just as another LVGL version does, so the compression never
    // picks the target by itself.
    if (job.lvglCompression != picture::LvglCompression::None &&
        (!lvglTarget || *lvglTarget != picture::LvglVersion::V9))
        throw UsageError{"--compress " +
                         std::string(picture::lvglCompressionName(job.lvglCompression)) +
                         " compresses LVGL 9's images: give --target lvgl9"};
    // The format is settled from here on, be it given, taken from the target or the default. The
    // messages below name it as --pixels even when that option was not used.
    const PixelFormat format = choice.format;
    const std::string pixels = "--pixels " + formatName(format);
    // An explicit `--layout rows` passes, since it states what the other formats do anyway.
    if (format != PixelFormat::Mono && job.layout && *job.layout != picture::Layout::Rows)
        throw UsageError{"--layout " + std::string(picture::layoutName(*job.layout)) +
                         " packs mono pictures: " + pixels + " is packed in rows"};
    if (!paletteName.empty() && picture::paletteCapacity(format) == 0)
        throw UsageError{pixels + " has no palette: not with --palette " + paletteName};
    if (bytes && picture::wordBytes(format) == 1)
        throw UsageError{"--bytes orders the bytes of 16- and 32-bit words: not with " + pixels};
    if (setBit && format != PixelFormat::Planes)
        throw UsageError{"--set-bit applies to planes: not with " + pixels};
    if (order && !picture::hasPixelOrder(format))
        throw UsageError{"--pixel-order orders pixels that share a byte: not with " + pixels};
    // Without --layout the order is taken to mean rows, so `--pixel-order lsb` alone is fine while
    // `--layout pages --pixel-order lsb` is refused. A target's mono layout was compared earlier.
    if (order && format == PixelFormat::Mono && target == nullptr) {
        const picture::Layout layout = job.layout.value_or(picture::Layout::Rows);
        if (layout != picture::Layout::Rows && layout != picture::Layout::Xbm)
            throw UsageError{"--pixel-order orders the pixels of rows: not with --layout " +
                             std::string(picture::layoutName(layout))};
    }
    // Kept apart from packing.bytes, which holds a value either way: C text is written as words
    // unless the order was asked for.
    choice.bytesGiven = bytes.has_value();
    if (!paletteName.empty())
        choice.palette = paletteOf(paletteName);
    // An empty palette means none was chosen and has no size to check. The test comes after
    // loading because a file's number of colours is not known before.
    if (!choice.palette.empty() &&
        choice.palette.size() > std::size_t(picture::paletteCapacity(format)))
        throw UsageError{"the palette " + paletteName + " holds " +
                         std::to_string(choice.palette.size()) + " colours; " + pixels +
                         " holds at most " + std::to_string(picture::paletteCapacity(format))};
    if (format == PixelFormat::Mono && target == nullptr) {
        bool header = false;
        // One input with a header is enough, and the short circuit leaves the remaining inputs
        // unopened once it is found.
        for (const QString& input : job.inputs)
            header = header || fileStartsWithHeader(input);
        if (!header) {
            // The order decides over --layout here: `--layout xbm --pixel-order msb` yields Rows.
            // Without --pixel-order the caller's layout stands.
            if (order)
                monoLayout = *order == picture::PixelOrder::Lsb ? picture::Layout::Xbm
                                                                : picture::Layout::Rows;
            return std::nullopt;
        }
    }
    // Without a target, mono gets this far only when an input starts with a pixel header.
    if (format == PixelFormat::Mono)
        choice.packing.layout = target != nullptr ? target->packing.layout
                                                  : job.layout.value_or(picture::Layout::Pages);
    // A language given for the job wins over the target's own; with neither, the output is not
    // MicroPython.
    const bool python = job.language ? *job.language == picture::Language::MicroPython
                                     : target != nullptr &&
                                           target->language == picture::TargetLanguage::MicroPython;
    // Frames, tiles and packBits compression are ruled out for MicroPython and for targets that
    // write a mask. Plain mono output has already returned above, so these two checks do not cover
    // it.
    const bool sets = job.frames || job.tile.isValid() || job.packBits;
    if (sets && python)
        throw UsageError{std::string(picture::OnePictureModule)};
    if (sets && target != nullptr && target->mask)
        throw UsageError{"--target " + std::string(target->name) +
                         " writes one picture and its mask: not with --frames, --tile or "
                         "--compress"};
    return choice;
}

} // namespace cli
