#include "exchange/source.h"

#include "exchange/codepage.h"
#include "picture/arrayreader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace exchange {

namespace {

// XBM and XPM are C source themselves, and binary data is no text: when such content does not
// decode as the image it starts like, the image's error is the one to report.
bool reportsAsImage(const QByteArray& bytes, const QByteArray& format) {
    if (format == "xbm" || format == "xpm")
        return true;
    return std::any_of(bytes.begin(), bytes.end(), [](char ch) {
        const auto byte = uchar(ch);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' &&
               byte != '\v';
    });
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
    imported.set = choice ? picture::selectFrames(reading.set, *choice) : std::move(reading.set);
    return imported;
}

// A text that is one file:// URL, as file managers put on the clipboard, names a local file.
QString localFileIn(const QString& text) {
    const QString line = text.trimmed();
    if (!line.startsWith(QLatin1String("file://"), Qt::CaseInsensitive) ||
        line.contains(QLatin1Char('\n')))
        return {};
    const QUrl url(line);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool isRemoteUrl(const QString& text) {
    const QString line = text.trimmed();
    if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char(' ')))
        return false;
    const QUrl url(line, QUrl::StrictMode);
    return url.isValid() && !url.isLocalFile() && !url.host().isEmpty();
}

ImportedImage pictureFromFile(const QString& path, const ReadRules& rules) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    return readPicture(file, rules);
}

[[noreturn]] void onlyLocalFiles(const QString& url) {
    throw std::runtime_error("only local files are read, not " + url.toStdString());
}

} // namespace

ImportedImage readPicture(const QByteArray& bytes, const ReadRules& rules) {
    if (bytes.isEmpty())
        throw std::runtime_error("empty: holds no image and no array text");
    const QByteArray format = imageFormat(bytes);
    if (format.isEmpty())
        return pictureFromText(bytes, rules.text);
    try {
        return readImage(bytes, rules.image);
    } catch (const ImageError& error) {
        if (!reportsAsImage(bytes, format))
            return pictureFromText(bytes, rules.text);
        try {
            return pictureFromText(bytes, rules.text);
        } catch (const picture::ArrayTextError&) {
            throw error;
        }
    }
}

ImportedSet readPictureSet(const QByteArray& bytes, const ReadRules& rules,
                           const FrameChoice& choice) {
    if (bytes.isEmpty())
        throw std::runtime_error("empty: holds no image and no array text");
    const QByteArray format = imageFormat(bytes);
    if (format.isEmpty())
        return setFromText(bytes, rules.text, choice);
    try {
        return readImageFrames(bytes, rules.image, choice);
    } catch (const ImageError& error) {
        if (!reportsAsImage(bytes, format))
            return setFromText(bytes, rules.text, choice);
        try {
            return setFromText(bytes, rules.text, choice);
        } catch (const picture::ArrayTextError&) {
            throw error;
        }
    }
}

ImportedImage readPicture(QIODevice& device, const ReadRules& rules) {
    return readPicture(readContent(device), rules);
}

ImportedImage pictureFromMime(const QMimeData& data, const ReadRules& rules) {
    // Encoded image data is decoded under the same limits as a file; a decoded image from the
    // platform is only the fallback.
    for (const QString& format : data.formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        const QByteArray bytes = data.data(format);
        if (!imageFormat(bytes).isEmpty())
            return readPicture(bytes, rules);
    }
    if (data.hasImage()) {
        const auto image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull())
            return pictureFromImage(image, rules.image);
    }
    const QList<QUrl> urls = data.urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            return pictureFromFile(url.toLocalFile(), rules);
    }
    if (!urls.isEmpty())
        onlyLocalFiles(urls.front().toString());
    if (data.hasText()) {
        const QString text = data.text();
        const QString file = localFileIn(text);
        if (!file.isEmpty())
            return pictureFromFile(file, rules);
        if (isRemoteUrl(text))
            onlyLocalFiles(text.trimmed());
        return readPicture(QByteArray::fromStdString(toAnsi(text)), rules);
    }
    throw std::runtime_error("nothing to read: no image, file or text");
}

QMimeData* mimeOf(const picture::Picture& picture) {
    auto* data = new QMimeData;
    data->setImageData(imageOf(picture));
    return data;
}

} // namespace exchange
