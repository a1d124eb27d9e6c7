#include "exchange/source.h"

#include "exchange/codepage.h"
#include "exchange/content.h"
#include "exchange/imageclaim.h"
#include "picture/arrayreader.h"

#include <QStringDecoder>
#include <stdexcept>
#include <string>
#include <string_view>

namespace exchange {

namespace {

// XBM and XPM are C source themselves, and binary data is no text: when such content does not
// decode as the image it starts like, the image's error is the one to report.
bool reportsAsImage(const QByteArray& bytes, const QByteArray& format) {
    return format == "xbm" || format == "xpm" || isBinary(bytes);
}

// The image format the content starts like, or empty for content that is no image; the image
// functions are asked only about content that may be one.
QByteArray formatOf(const QByteArray& bytes, const ImageFunctions& images) {
    return mayBeImage(bytes) ? images.imageFormat(bytes) : QByteArray();
}

// Bytes in the window's code page: UTF-16 with its byte-order mark is converted, UTF-8's mark
// is dropped, anything else is taken as it is.
QByteArray textBytes(const QByteArray& bytes) {
    const bool little = bytes.startsWith("\xFF\xFE");
    if (little || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        const QString text = decoder(bytes.sliced(2));
        return QByteArray::fromStdString(toAnsi(text));
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.sliced(3);
    return bytes;
}

ImportedImage pictureFromText(const QByteArray& bytes, const picture::ReadOptions& options) {
    if (bytes.size() > MaxTextBytes)
        throw std::runtime_error("too long for an array text (more than " +
                                 std::to_string(MaxTextMegabytes) + " MiB)");
    const QByteArray text = textBytes(bytes);
    ImportedImage imported;
    imported.picture = picture::readArrayText(
        std::string_view(text.constData(), std::size_t(text.size())), options);
    return imported;
}

ImportedSet setFromText(const QByteArray& bytes, const picture::ReadOptions& options,
                        const FrameChoice& choice) {
    if (bytes.size() > MaxTextBytes)
        throw std::runtime_error("too long for an array text (more than " +
                                 std::to_string(MaxTextMegabytes) + " MiB)");
    const QByteArray text = textBytes(bytes);
    picture::SetReading reading =
        picture::readSetText(std::string_view(text.constData(), std::size_t(text.size())), options);
    ImportedSet imported;
    imported.inputFrames = reading.set.size();
    imported.framed = reading.framed;
    imported.compression = reading.compression;
    imported.layout = reading.layout;
    imported.set = choice ? picture::selectFrames(reading.set, *choice) : std::move(reading.set);
    return imported;
}

} // namespace

ImportedImage readPicture(const QByteArray& bytes, const ReadRules& rules,
                          const ImageFunctions& images) {
    if (bytes.isEmpty())
        throw std::runtime_error("empty: holds no image and no array text");
    const QByteArray format = formatOf(bytes, images);
    if (format.isEmpty())
        return pictureFromText(bytes, rules.text);
    // The content is the text it also is, when it is one; else the image's error stands.
    const auto textOr = [&bytes, &rules](const auto& imageError) {
        try {
            return pictureFromText(bytes, rules.text);
        } catch (const picture::ArrayTextError&) {
            throw imageError;
        }
    };
    try {
        return images.readImage(bytes, rules.image);
    } catch (const ImageTooLarge& error) {
        // An image past a limit (an ASCII PBM is text-like too) is reported as one.
        return textOr(error);
    } catch (const ImageError& error) {
        if (!reportsAsImage(bytes, format))
            return pictureFromText(bytes, rules.text);
        return textOr(error);
    }
}

ImportedSet readPictureSet(const QByteArray& bytes, const ReadRules& rules,
                           const FrameChoice& choice, const ImageFunctions& images) {
    if (bytes.isEmpty())
        throw std::runtime_error("empty: holds no image and no array text");
    const QByteArray format = formatOf(bytes, images);
    if (format.isEmpty())
        return setFromText(bytes, rules.text, choice);
    try {
        ImportedSet imported = images.readImageFrames(bytes, rules.image, choice);
        imported.image = true;
        return imported;
    } catch (const ImageError& error) {
        // An image past a limit (an ASCII PBM is text-like too) is reported as one.
        if (dynamic_cast<const ImageTooLarge*>(&error) == nullptr && !reportsAsImage(bytes, format))
            return setFromText(bytes, rules.text, choice);
        try {
            return setFromText(bytes, rules.text, choice);
        } catch (const picture::ArrayTextError&) {
            throw error;
        }
    }
}

ImportedSet readPictureOrSet(const QByteArray& bytes, const ReadRules& rules,
                             const ImageFunctions& images) {
    if (bytes.isEmpty())
        throw std::runtime_error("empty: holds no image and no array text");
    const auto firstFrame = [&bytes, &rules, &images] {
        ImportedImage image = images.readImage(bytes, rules.image);
        ImportedSet imported;
        imported.inputFrames = images.imageFrameCount(bytes);
        imported.image = true;
        imported.scaled = image.scaled;
        imported.sourceSize = image.sourceSize;
        imported.fittedSize = image.fittedSize;
        imported.set = picture::PictureSet(std::move(image.picture));
        return imported;
    };
    const QByteArray format = formatOf(bytes, images);
    if (format.isEmpty())
        return setFromText(bytes, rules.text, std::nullopt);
    try {
        return firstFrame();
    } catch (const ImageError& error) {
        // An image past a limit (an ASCII PBM is text-like too) is reported as one.
        if (dynamic_cast<const ImageTooLarge*>(&error) == nullptr && !reportsAsImage(bytes, format))
            return setFromText(bytes, rules.text, std::nullopt);
        try {
            return setFromText(bytes, rules.text, std::nullopt);
        } catch (const picture::ArrayTextError&) {
            throw error;
        }
    }
}

ImportedImage readPicture(QIODevice& device, const ReadRules& rules, const ImageFunctions& images) {
    return readPicture(readContent(device), rules, images);
}

ImportedImage readFile(const QByteArray& name, const ReadRules& rules,
                       const ImageFunctions& images) {
    const QByteArray content = readFileContent(name);
    try {
        return readPicture(content, rules, images);
    } catch (const std::exception& error) {
        throw std::runtime_error(shownName(name) + ": " + error.what());
    }
}

} // namespace exchange
