#include "exchange/source.h"

#include "exchange/codepage.h"
#include "picture/arrayreader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>
#include <stdexcept>
#include <string>
#include <string_view>

namespace exchange {

namespace {

// XBM and XPM are C source themselves: a header that merely starts like one (a "#define
// logo_width 16" above an array) is read as a text when it does not decode as an image.
bool isSourceLike(const QByteArray& format) {
    return format == "xbm" || format == "xpm";
}

ImportedImage pictureFromText(QIODevice& device, const picture::ReadOptions& options) {
    const QByteArray text = device.read(MaxTextBytes + 1);
    if (text.size() > MaxTextBytes)
        throw std::runtime_error("too long for an array text (more than " +
                                 std::to_string(MaxTextMegabytes) + " MiB)");
    ImportedImage imported;
    imported.picture = picture::readArrayText(
        std::string_view(text.constData(), std::size_t(text.size())), options);
    return imported;
}

} // namespace

ImportedImage readPicture(QIODevice& device, const ReadRules& rules) {
    const qint64 position = device.pos();
    const QByteArray format = imageFormat(device);
    if (!format.isEmpty()) {
        if (!isSourceLike(format) || device.isSequential())
            return readImage(device, rules.image);
        try {
            return readImage(device, rules.image);
        } catch (const std::runtime_error&) {
            device.seek(position);
        }
    }
    return pictureFromText(device, rules.text);
}

ImportedImage readPicture(const QByteArray& bytes, const ReadRules& rules) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readPicture(buffer, rules);
}

ImportedImage pictureFromMime(const QMimeData& data, const ReadRules& rules) {
    // Encoded image data is decoded under the same limits as a file; a decoded image from the
    // platform is only the fallback.
    for (const QString& format : data.formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        QBuffer buffer;
        buffer.setData(data.data(format));
        buffer.open(QIODevice::ReadOnly);
        if (isImage(buffer))
            return readImage(buffer, rules.image);
    }
    if (data.hasImage()) {
        const auto image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull())
            return pictureFromImage(image, rules.image);
    }
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot open " + url.toLocalFile().toStdString() + ": " +
                                     file.errorString().toStdString());
        return readPicture(file, rules);
    }
    if (data.hasText())
        return readPicture(QByteArray::fromStdString(toAnsi(data.text())), rules);
    throw std::runtime_error("nothing to read: no image, file or text");
}

QMimeData* mimeOf(const picture::Picture& picture) {
    auto* data = new QMimeData;
    data->setImageData(imageOf(picture));
    return data;
}

} // namespace exchange
