#include "exchange/source.h"

#include "exchange/codepage.h"
#include "exchange/content.h"
#include "exchange/imageclaim.h"
#include "picture/arrayreader.h"

#include <QStringDecoder>
#include <exception>
#include <optional>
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

// The content as a text for the readers (textBytes()), refused past MaxTextBytes.
QByteArray arrayText(const QByteArray& bytes) {
    if (bytes.size() > MaxTextBytes)
        throw std::runtime_error("too long for an array text (more than " +
                                 std::to_string(MaxTextMegabytes) + " MiB)");
    return textBytes(bytes);
}

ImportedImage pictureFromText(const QByteArray& bytes, const picture::ReadOptions& options) {
    const QByteArray text = arrayText(bytes);
    ImportedImage imported;
    imported.picture = picture::readArrayText(
        std::string_view(text.constData(), std::size_t(text.size())), options);
    return imported;
}

ImportedSet setFromText(const QByteArray& bytes, const picture::ReadOptions& options,
                        const FrameChoice& choice) {
    const QByteArray text = arrayText(bytes);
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

// The one way content is told apart: content that does not start like an image is read by
// `readText`; content that does is shown to `readImage`, which names the format it claims
// (empty for none: then it is read by `readText`) and reads it; when it does not decode as one,
// it is read by `readText` as the text it also is. When both fail, the image's error stands for
// an image past a limit (an ASCII PBM is text-like too) and for what reportsAsImage(), the
// text's otherwise.
template <class ReadImage, class ReadText>
auto imageOrText(const QByteArray& bytes, const ReadImage& readImage, const ReadText& readText) {
    if (bytes.isEmpty())
        throw std::runtime_error("empty: holds no image and no array text");
    if (!mayBeImage(bytes))
        return readText();
    QByteArray format;
    try {
        if (auto image = readImage(format))
            return std::move(*image);
    } catch (const ImageError& error) {
        if (dynamic_cast<const ImageTooLarge*>(&error) == nullptr && !reportsAsImage(bytes, format))
            return readText();
        const std::exception_ptr imageError = std::current_exception();
        try {
            return readText();
        } catch (const picture::ArrayTextError&) {
            std::rethrow_exception(imageError);
        }
    }
    return readText();
}

// A reader of the image functions that names the format first (imageOrText()).
template <class Read>
auto claimedImage(const QByteArray& bytes, const ImageFunctions& images, const Read& read) {
    return [&bytes, &images, &read](QByteArray& format) -> std::optional<decltype(read())> {
        format = images.imageFormat(bytes);
        if (format.isEmpty())
            return std::nullopt;
        return read();
    };
}

} // namespace

ImportedImage readPicture(const QByteArray& bytes, const ReadRules& rules,
                          const ImageFunctions& images) {
    return imageOrText(
        bytes, claimedImage(bytes, images, [&] { return images.readImage(bytes, rules.image); }),
        [&] { return pictureFromText(bytes, rules.text); });
}

ImportedSet readPictureSet(const QByteArray& bytes, const ReadRules& rules,
                           const FrameChoice& choice, const ImageFunctions& images) {
    return imageOrText(bytes,
                       claimedImage(bytes, images,
                                    [&] {
                                        ImportedSet imported =
                                            images.readImageFrames(bytes, rules.image, choice);
                                        imported.image = true;
                                        return imported;
                                    }),
                       [&] { return setFromText(bytes, rules.text, choice); });
}

ImportedSet readPictureOrSet(const QByteArray& bytes, const ReadRules& rules,
                             const ImageFunctions& images) {
    return imageOrText(
        bytes,
        [&](QByteArray& format) {
            return images.readImageOrFrames(bytes, rules.image,
                                            rules.frames ? &*rules.frames : nullptr, format);
        },
        [&] { return setFromText(bytes, rules.text, std::nullopt); });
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
