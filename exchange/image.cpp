#include "exchange/image.h"

#include "exchange/colourimage.h"
#include "exchange/content.h"
#include "picture/gifstructure.h"
#include "picture/luminance.h"
#include "picture/picture.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace exchange {

namespace {

// Pixels converted to 32 bits at a time while an image is reduced to cells: the image itself
// stays in the format it was decoded in, so its memory is never multiplied by four.
constexpr int TilePixels = 1 << 16;

std::string sizeText(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

int roundUpToPages(int height) {
    return std::max(picture::PageRows, picture::pagedHeight(height));
}

// Sums the luminance of the image composed over white into a cells.width() x cells.height()
// grid of boxes, then tones every box's average. Works tile by tile, so only TilePixels pixels are
// ever held in 32 bits, and a band of rows at a time, so the boxes are summed top to bottom (an
// image wider than a tile has bands of one row).
picture::Picture reduce(const QImage& image, QSize cells, const ImageRules& rules) {
    const int sourceWidth = image.width();
    const int sourceHeight = image.height();
    picture::LuminanceBoxes boxes(sourceWidth, sourceHeight, cells.width(), cells.height());

    std::vector<int> cellColumn(std::size_t(std::max(0, sourceWidth)));
    for (int x = 0; x < sourceWidth; ++x)
        cellColumn[std::size_t(x)] = boxes.column(x);
    const int tileWidth = std::min(sourceWidth, TilePixels);
    const int tileRows = std::max(1, TilePixels / tileWidth);
    for (int top = 0; top < sourceHeight; top += tileRows) {
        const int rows = std::min(tileRows, sourceHeight - top);
        for (int left = 0; left < sourceWidth; left += tileWidth) {
            const int columns = std::min(tileWidth, sourceWidth - left);
            const QImage tile = image.copy(QRect(left, top, columns, rows))
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (tile.isNull())
                throw std::runtime_error("not enough memory to read the image");
            for (int y = 0; y < rows; ++y) {
                boxes.startRow(top + y);
                const auto* pixels = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
                const int* column = cellColumn.data() + left;
                for (int x = 0; x < columns; ++x) {
                    const QRgb pixel = pixels[x];
                    boxes.addPremultiplied(column[x], qRed(pixel), qGreen(pixel), qBlue(pixel),
                                           qAlpha(pixel));
                }
            }
        }
    }

    picture::Picture toned =
        picture::toned(boxes.luminance(), boxes.width(), boxes.height(), rules.tone);
    if (!rules.wholePages)
        return toned;
    picture::Picture result(boxes.width(), roundUpToPages(boxes.height()));
    std::copy(toned.cells.begin(), toned.cells.end(), result.cells.begin());
    return result;
}

std::string tooLarge(QSize size, const ImageRules& rules) {
    return "the image is " + sizeText(size) + " pixels; " + rules.holder + " at most " +
           sizeText(rules.limit);
}

bool fits(QSize size, QSize box) {
    return size.width() <= box.width() && size.height() <= box.height();
}

// The formats built into Qt Gui, told by their signatures as Qt's own handlers tell them. Naming
// the format spares loading every image plugin (and the libraries behind them) just to ask each
// whether it knows the content, which is most of the time a small conversion takes.
QByteArray builtInFormat(QIODevice& device) {
    const QByteArray head = device.peek(6);
    // A TGA without an image ID or a colour map starts as a cursor's directory of no images
    // would, and Qt's icon handler claims it before the TGA handler is asked.
    if (head == QByteArray("\0\0\x02\0\0\0", 6) &&
        QImageReader::supportedImageFormats().contains("tga"))
        return QByteArrayLiteral("tga");
    if (head.startsWith("\x89PN"))
        return QByteArrayLiteral("png");
    if (head.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    if (head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' &&
        QChar::isSpace(uchar(head[2])))
        return QByteArrayLiteral("ppm");
    return {};
}

void chooseHandler(QImageReader& reader, QIODevice& device) {
    const QByteArray format = builtInFormat(device);
    if (format.isEmpty()) {
        reader.setDecideFormatFromContent(true);
    } else {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
    // An image is read as it is shown: turned and mirrored by its own orientation (a JPEG's
    // EXIF orientation, a TIFF's), as viewers and browsers show it.
    reader.setAutoTransform(true);
}

// The size an image of this stored size is shown at once its orientation is applied.
QSize shownSize(QSize stored, QImageReader& reader) {
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
               ? stored.transposed()
               : stored;
}

// While it lives, the messages Qt's decoders give (libjpeg's "Corrupt JPEG data", libpng's
// warnings, Qt's own) are kept instead of printed: a warning is the input's error, named by the
// caller, and nothing reaches standard error without a name.
class DecoderMessages {
public:
    DecoderMessages() : m_previous(qInstallMessageHandler(&DecoderMessages::keep)) {
        warning().clear();
    }
    ~DecoderMessages() { qInstallMessageHandler(m_previous); }
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    // The first warning given, empty when there was none.
    static std::string& warning() {
        static std::string first;
        return first;
    }

private:
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg && warning().empty())
            warning() = message.toStdString();
    }

    QtMessageHandler m_previous;
};

// An image opened once over its bytes, the allocation limit set and the decoders' messages kept
// while it lives (DecoderMessages): the reader its handler was chosen for, the format it claims
// (empty for content that is no image Qt reads) and what its structure promises.
struct OpenedImage {
    explicit OpenedImage(const QByteArray& bytes) {
        QImageReader::setAllocationLimit(MaxDecodeMegabytes - ProgramMegabytes);
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        reader.setDevice(&device);
        chooseHandler(reader, device);
        if (!reader.canRead())
            return;
        format = reader.format();
        claim = inspectImage(bytes, format);
    }
    OpenedImage(const OpenedImage&) = delete;
    OpenedImage& operator=(const OpenedImage&) = delete;

    // The frames the image counts, asked once. The count is asked before the size: Qt's TIFF
    // handler counts one page once its size was asked.
    int frameCount() {
        if (!count)
            count = claim.frames > 0 ? claim.frames : std::max(1, reader.imageCount());
        return *count;
    }

    const DecoderMessages messages;
    QBuffer device;
    QImageReader reader;
    QByteArray format;
    ImageClaim claim;
    std::optional<int> count;
};

bool decodesToFullColour(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

picture::Canvas canvasOf(const ImageRules& rules) {
    picture::Canvas canvas = rules.canvas;
    canvas.fit = rules.fit.isValid() ? picture::Extent{rules.fit.width(), rules.fit.height()}
                                     : picture::Extent{};
    return canvas;
}

// The picture's size for an image shown at this size.
QSize cellsOf(QSize shown, const ImageRules& rules) {
    if (!rules.canvas.active())
        return fittedSize(shown, rules.fit);
    const picture::Extent cells =
        picture::canvasSize({shown.width(), shown.height()}, canvasOf(rules));
    return {cells.width, cells.height};
}

// The bytes a pixel needs beside the decoded image while it is made a picture: the canvas takes
// a straight copy of it.
qint64 arrangingBytes(QSize size, const ImageRules& rules) {
    return rules.canvas.active() ? qint64(size.width()) * size.height() * 4 : 0;
}

// The image's straight pixels arranged on the canvas, then made the picture one pixel a cell.
ImportedImage arrangedImage(const QImage& image, const ImageRules& rules) {
    const picture::Canvas canvas = canvasOf(rules);
    const picture::Extent cells = picture::canvasSize({image.width(), image.height()}, canvas);
    const QSize size(cells.width, cells.height);
    if (!fits(size, rules.limit))
        throw ImageTooLarge(tooLarge(size, rules));
    std::vector<std::uint8_t> rgba;
    {
        const std::vector<std::uint8_t> straight = averagedColours(image, image.size());
        rgba = picture::arranged(straight.data(), straight.size(), image.width(), image.height(),
                                 canvas);
    }
    const bool quarter = canvas.rotation == picture::Rotation::Quarter ||
                         canvas.rotation == picture::Rotation::ThreeQuarters;
    const QSize turned = quarter ? image.size().transposed() : image.size();
    ImportedImage imported{picture::Picture(size.width(), size.height()),
                           !canvas.size && size != turned,
                           turned,
                           size,
                           {}};
    if (rules.colour) {
        imported.rgba = std::move(rgba);
        return imported;
    }
    picture::Picture toned = picture::pictureFromRgba(rgba.data(), rgba.size(), size.width(),
                                                      size.height(), cells, rules.tone);
    if (rules.wholePages) {
        imported.picture = picture::Picture(size.width(), roundUpToPages(size.height()));
        std::copy(toned.cells.begin(), toned.cells.end(), imported.picture.cells.begin());
    } else {
        imported.picture = std::move(toned);
    }
    return imported;
}

} // namespace

QSize fittedSize(QSize imageSize, QSize box) {
    const picture::Extent fitted = picture::fittedSize(
        {imageSize.width(), imageSize.height()},
        box.isValid() ? picture::Extent{box.width(), box.height()} : picture::Extent{});
    return {fitted.width, fitted.height};
}

ImportedImage pictureFromImage(const QImage& image, const ImageRules& rules) {
    if (image.isNull())
        throw std::runtime_error("the image is empty");
    if (rules.canvas.active())
        return arrangedImage(image, rules);
    const QSize cells = fittedSize(image.size(), rules.fit);
    if (!fits(cells, rules.limit))
        throw ImageTooLarge(tooLarge(cells, rules));
    if (rules.colour)
        return ImportedImage{picture::Picture(cells.width(), cells.height()), cells != image.size(),
                             image.size(), cells, averagedColours(image, cells)};
    return ImportedImage{
        reduce(image, cells, rules), cells != image.size(), image.size(), cells, {}};
}

namespace {

// An image's first frame as readImage() reads it, from the image opened.
ImportedImage firstFrameOf(OpenedImage& opened, const QByteArray& bytes, const ImageRules& rules) {
    // The size in the header is only a claim, but it costs nothing to check and stops the common
    // case of a small file that would decode to gigabytes; the allocation limit catches a format
    // that does not announce its size or lies about it. A pixel counts as 32 bits at least, so
    // that the time to reduce the pixels stays bounded too, and at the depth the handler decodes
    // to when that is more (16-bit PNGs). An icon's directory only labels the image it holds:
    // the claim is that image's own size.
    QImageReader& reader = opened.reader;
    const QByteArray& format = opened.format;
    const ImageClaim& claim = opened.claim;
    const QSize announced = claim.size.isValid() ? claim.size : reader.size();
    // A handler may answer with no known format for data it cannot parse (Qt's JPEG handler
    // leaves it unset for a file cut inside its header): only a known one is looked up.
    const QImage::Format decodedFormat = reader.imageFormat();
    const bool known =
        decodedFormat > QImage::Format_Invalid && decodedFormat < QImage::NImageFormats;
    const int bytesPerPixel =
        known ? std::max(4, QImage::toPixelFormat(decodedFormat).bitsPerPixel() / 8) : 4;
    if (announced.isValid() &&
        qint64(bytes.size()) + qint64(announced.width()) * announced.height() * bytesPerPixel +
                arrangingBytes(announced, rules) + claim.decoderBytes >
            MaxDecodeBytes)
        throw ImageTooLarge("the image is " + sizeText(announced) +
                            " pixels, more than Tessarin reads (" +
                            std::to_string(MaxDecodeMegabytes) + " MB in all)");
    if (!claim.fault.empty())
        throw ImageError(claim.fault);

    // Every image is decoded whole and its boxes of pixels averaged (reduce()), as the page does,
    // so that a fitted image gives the same cells everywhere. A quarter turn needs a turned copy
    // beside the decoded image, though: when both would not fit the room a JPEG or a PNG that
    // decodes to 32 bits row by row (not interlaced) is scaled while it decodes instead (JPEG
    // through its DCT), which Qt does its own way, so its cells may differ from the page's. The
    // fit is of the image as shown; the decoder scales the image as stored, before it is turned.
    const QSize shown = shownSize(announced, reader);
    const QSize fitted = cellsOf(shown, rules);
    if (announced.isValid() && !fits(fitted, rules.limit))
        throw ImageTooLarge(tooLarge(fitted, rules));
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    if (announced.isValid() && !rules.canvas.active() && fitted != shown && turned &&
        qint64(bytes.size()) + 2 * qint64(announced.width()) * announced.height() * bytesPerPixel +
                claim.decoderBytes >
            MaxDecodeBytes &&
        (format == "jpeg" ||
         (format == "png" && known && decodesToFullColour(decodedFormat) && !claim.interlaced)))
        reader.setScaledSize(fitted.transposed());

    const QImage image = reader.read();
    const std::string& warning = DecoderMessages::warning();
    if (image.isNull() || !warning.empty())
        throw ImageError("cannot decode the image: " +
                         (warning.empty() ? reader.errorString().toStdString() : warning));
    // A decoder that scaled gives an image that fits already.
    ImportedImage imported = pictureFromImage(image, rules);
    if (announced.isValid() && !rules.canvas.active()) {
        imported.sourceSize = shown;
        imported.fittedSize = fitted;
        imported.scaled = fitted != shown;
    }
    return imported;
}

} // namespace

ImportedImage readImage(const QByteArray& bytes, const ImageRules& rules) {
    OpenedImage opened(bytes);
    if (opened.format.isEmpty())
        throw ImageError("not an image in a format Tessarin reads");
    return firstFrameOf(opened, bytes, rules);
}

ImportedImage readImage(QIODevice& device, const ImageRules& rules) {
    return readImage(readContent(device), rules);
}

QByteArray imageFormat(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return imageFormat(buffer);
}

QByteArray imageFormat(QIODevice& device) {
    const qint64 position = device.pos();
    QImageReader reader(&device);
    chooseHandler(reader, device);
    QByteArray format = reader.canRead() ? reader.format() : QByteArray();
    if (!device.isSequential())
        device.seek(position);
    return format;
}

int imageFrameCount(const QByteArray& bytes) {
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    chooseHandler(reader, device);
    if (!reader.canRead())
        return 0;
    const ImageClaim claim = inspectImage(bytes, reader.format());
    return claim.frames > 0 ? claim.frames : std::max(1, reader.imageCount());
}

namespace {

// The frames chosen as readImageFrames() reads them, from the image opened.
ImportedSet framesOf(OpenedImage& opened, const QByteArray& bytes, const ImageRules& rules,
                     const FrameChoice& choice) {
    QImageReader& reader = opened.reader;
    const ImageClaim& claim = opened.claim;
    if (!claim.fault.empty())
        throw ImageError(claim.fault);
    const int count = opened.frameCount();
    const QSize announced = claim.size.isValid() ? claim.size : reader.size();

    std::vector<int> indices;
    if (choice) {
        indices = *choice;
    } else {
        if (count > picture::MaxFrames)
            throw ImageError("the image has " + std::to_string(count) +
                             " frames; a set holds at most " + std::to_string(picture::MaxFrames));
        for (int index = 0; index < count; ++index)
            indices.push_back(index);
    }
    // An index past the end is refused with the count before anything is decoded.
    for (const int index : indices)
        picture::checkFrameIndex(index, count);
    const int last = indices.empty() ? -1 : *std::max_element(indices.begin(), indices.end());
    // A GIF's delays are the file's own; other formats' are their readers'.
    const bool animated = reader.supportsAnimation();
    const auto delayOf = [&](int index) -> std::optional<int> {
        if (claim.frames > 0)
            return claim.delays[std::size_t(index)];
        return animated ? std::optional<int>(reader.nextImageDelay()) : std::nullopt;
    };
    if (claim.frames > 0) {
        for (const int index : indices) {
            const std::string fault =
                picture::gifDelayFault(index, claim.delays[std::size_t(index)]);
            if (!fault.empty())
                throw ImageError(fault);
        }
    }

    // Every frame up to the last one chosen is decoded at the image's size.
    const auto budget = [&](QSize size, int frames) {
        if (qint64(size.width()) * size.height() * frames > picture::MaxSetCells)
            throw ImageError("the image is " + std::to_string(frames) + " frames of " +
                             sizeText(size) + " pixels, more than Tessarin reads (" +
                             std::to_string(picture::MaxSetCells / 1024 / 1024) +
                             " Mi pixels in all)");
    };
    if (announced.isValid()) {
        budget(announced, last + 1);
        if (qint64(bytes.size()) + qint64(announced.width()) * announced.height() * 4 +
                arrangingBytes(announced, rules) + claim.decoderBytes >
            MaxDecodeBytes)
            throw ImageError("the image is " + sizeText(announced) +
                             " pixels, more than Tessarin reads (" +
                             std::to_string(MaxDecodeMegabytes) + " MB in all)");
        const QSize fitted = cellsOf(shownSize(announced, reader), rules);
        if (!fits(fitted, rules.limit))
            throw ImageError(tooLarge(fitted, rules));
        // A canvas can be larger than the image: the set of its pictures is bounded too.
        if (qint64(fitted.width()) * fitted.height() * qint64(indices.size()) >
            picture::MaxSetCells)
            throw ImageError("the set would be " + std::to_string(indices.size()) + " frames of " +
                             sizeText(fitted) + " cells, more than Tessarin holds (" +
                             std::to_string(picture::MaxSetCells / 1024 / 1024) +
                             " Mi cells in all)");
    }

    std::vector<std::optional<picture::Frame>> decoded(std::size_t(last + 1));
    std::vector<std::vector<std::uint8_t>> colours(rules.colour ? std::size_t(last + 1) : 0);
    std::vector<bool> wanted(std::size_t(last + 1), false);
    for (const int index : indices)
        wanted[std::size_t(index)] = true;
    ImportedSet imported;
    imported.inputFrames = count;
    for (int index = 0; index <= last; ++index) {
        // Qt's TIFF handler reads its current page again unless told to go on.
        if (index > 0 && reader.currentImageNumber() == index - 1)
            reader.jumpToNextImage();
        // A count that claimed more frames than the image holds: the image is cut short or
        // corrupt, and the count was never true.
        if (index > 0 && !reader.canRead())
            throw ImageError("cannot decode frame " + std::to_string(index) + " of the " +
                             std::to_string(count) +
                             " frames the image counts: it is cut short or corrupt");
        const QImage image = reader.read();
        const std::string& warning = DecoderMessages::warning();
        if (image.isNull() || !warning.empty())
            throw ImageError("cannot decode frame " + std::to_string(index) + " of the image: " +
                             (warning.empty() ? reader.errorString().toStdString() : warning));
        if (index == 0) {
            imported.sourceSize = image.size();
            budget(image.size(), last + 1);
        } else if (image.size() != imported.sourceSize) {
            throw ImageError("frame " + std::to_string(index) + " is " + sizeText(image.size()) +
                             " pixels; frame 0 is " + sizeText(imported.sourceSize));
        }
        if (!wanted[std::size_t(index)])
            continue;
        const std::optional<int> delay = delayOf(index);
        ImportedImage picture = pictureFromImage(image, rules);
        imported.scaled = picture.scaled;
        imported.fittedSize = picture.fittedSize;
        decoded[std::size_t(index)] = picture::Frame{std::move(picture.picture), delay};
        if (rules.colour)
            colours[std::size_t(index)] = std::move(picture.rgba);
    }
    for (const int index : indices) {
        const picture::Frame& frame = *decoded[std::size_t(index)];
        imported.set.append(frame.picture, frame.delay);
        if (rules.colour)
            imported.rgba.push_back(colours[std::size_t(index)]);
    }
    return imported;
}

} // namespace

ImportedSet readImageFrames(const QByteArray& bytes, const ImageRules& rules,
                            const FrameChoice& choice) {
    OpenedImage opened(bytes);
    if (opened.format.isEmpty())
        throw ImageError("not an image in a format Tessarin reads");
    return framesOf(opened, bytes, rules, choice);
}

std::optional<ImportedSet> readImageOrFrames(const QByteArray& bytes, const ImageRules& rules,
                                             const ImageRules* frames, QByteArray& format) {
    OpenedImage opened(bytes);
    format = opened.format;
    if (format.isEmpty())
        return std::nullopt;
    if (frames && opened.claim.fault.empty() && opened.frameCount() >= 2) {
        ImportedSet imported = framesOf(opened, bytes, *frames, std::nullopt);
        imported.image = true;
        return imported;
    }
    ImportedImage first = firstFrameOf(opened, bytes, rules);
    ImportedSet imported;
    imported.inputFrames = opened.frameCount();
    imported.image = true;
    imported.scaled = first.scaled;
    imported.sourceSize = first.sourceSize;
    imported.fittedSize = first.fittedSize;
    imported.set = picture::PictureSet(std::move(first.picture));
    return imported;
}

const ImageFunctions& imageFunctions() {
    static constexpr ImageFunctions Linked = {
        [](const QByteArray& bytes) { return imageFormat(bytes); },
        [](const QByteArray& bytes, const ImageRules& rules) { return readImage(bytes, rules); },
        readImageFrames,
        readImageOrFrames,
        encodeImage,
        isImageFormat,
        encodeColourImage,
    };
    return Linked;
}

} // namespace exchange
