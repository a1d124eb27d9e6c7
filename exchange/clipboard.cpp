/*
 * Turns clipboard or drop data into a picture, and a picture into clipboard data.
 * pictureFromMime() tries encoded image bytes, the platform's decoded image, URLs and text in that
 * order, and the first that applies is read or refused. fileNamedBy() walks the same order without
 * reading a file, so the two must change together. Both find files through localName() and
 * localFileIn(), which give names as bytes.
 */
#include "exchange/clipboard.h"

#include "exchange/codepage.h"
#include "exchange/image.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace exchange {

namespace {

// The bytes a local URL names its file by: percent-encoded bytes that are no UTF-8 stay the
// bytes they were.
QByteArray localName(const QUrl& url) {
    // toLocalFile() keeps the host in the name, as //host/path. Otherwise the path's
    // percent-encoding is undone byte by byte, so %FF becomes the single byte 0xFF.
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
        return QFile::encodeName(url.toLocalFile());
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

// A text that is one file:// URL, as file managers put on the clipboard, or one absolute path
// that exists, names a local file.
QByteArray localFileIn(const QString& text) {
    const QString line = text.trimmed();
    if (line.contains(QLatin1Char('\n')))
        return {};
    if (line.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        const QUrl url(line);
        // Existence is not checked for a URL, so a missing file is still handed to readFile() and
        // the URL is not taken as text.
        return url.isLocalFile() ? localName(url) : QByteArray();
    }
    if (line.startsWith(QLatin1Char('/'))) {
        QByteArray name = QFile::encodeName(line);
#ifndef _WIN32
        struct stat info = {};
        if (::stat(name.constData(), &info) == 0)
            return name;
#else
        if (QFileInfo::exists(line))
            return name;
#endif
    }
    return {};
}

bool isRemoteUrl(const QString& text) {
    const QString line = text.trimmed();
    if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char(' ')))
        return false;
    const QUrl url(line, QUrl::StrictMode);
    // The host tells a remote URL from plain text: "note:abc" parses as a URL but has no host, so
    // it stays text.
    return url.isValid() && !url.isLocalFile() && !url.host().isEmpty();
}

[[noreturn]] void onlyLocalFiles(const QString& url) {
    throw std::runtime_error("only local files are read, not " + url.toStdString());
}

} // namespace

QByteArray fileNamedBy(const QMimeData& data) {
    for (const QString& format : data.formats()) {
        if (format.startsWith(QLatin1String("image/")) && !imageFormat(data.data(format)).isEmpty())
            return {};
    }
    if (data.hasImage() && !qvariant_cast<QImage>(data.imageData()).isNull())
        return {};
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            return localName(url);
    }
    // URLs with no local file among them end the search here, because pictureFromMime() throws for
    // them without looking at the text.
    return data.urls().isEmpty() && data.hasText() ? localFileIn(data.text()) : QByteArray();
}

ImportedImage pictureFromMime(const QMimeData& data, const ReadRules& rules) {
    // Encoded image data is decoded under the same limits as a file; a decoded image from the
    // platform is only the fallback.
    for (const QString& format : data.formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        // The image/ label only picks candidates; imageFormat() judges the bytes, and data it does
        // not recognise is passed over.
        const QByteArray bytes = data.data(format);
        if (!imageFormat(bytes).isEmpty())
            return readPicture(bytes, rules, imageFunctions());
    }
    if (data.hasImage()) {
        const auto image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull())
            return pictureFromImage(image, rules.image);
    }
    const QList<QUrl> urls = data.urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            return readFile(localName(url), rules, imageFunctions());
    }
    if (!urls.isEmpty())
        onlyLocalFiles(urls.front().toString());
    if (data.hasText()) {
        const QString text = data.text();
        const QByteArray file = localFileIn(text);
        if (!file.isEmpty())
            return readFile(file, rules, imageFunctions());
        // Must come before the last step, which would read the address itself as the text's
        // content.
        if (isRemoteUrl(text))
            onlyLocalFiles(text.trimmed());
        return readPicture(QByteArray::fromStdString(toAnsi(text)), rules, imageFunctions());
    }
    throw std::runtime_error("nothing to read: no image, file or text");
}

QMimeData* mimeOf(const picture::Picture& picture) {
    auto* data = new QMimeData;
    data->setImageData(imageOf(picture));
    return data;
}

} // namespace exchange
