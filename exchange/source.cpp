#include "exchange/source.h"

#include "exchange/codepage.h"
#include "picture/arrayreader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// The bytes a local URL names its file by: percent-encoded bytes that are no UTF-8 stay the
// bytes they were.
QByteArray localName(const QUrl& url) {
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
    return url.isValid() && !url.isLocalFile() && !url.host().isEmpty();
}

#ifndef _WIN32
// What a name that is no regular file names, for the refusal.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe (FIFO)";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a regular file";
}

[[noreturn]] void refuseKind(mode_t mode) {
    throw std::runtime_error(std::string(kindOf(mode)) + ", not a file Tessarin reads");
}

// Opens a regular file by its bytes without ever waiting: anything else is refused before it is
// opened, and non-blocking opening keeps a name that turns into a pipe meanwhile from blocking.
void openRegular(QFile& file, const QByteArray& name) {
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0)
        throw std::runtime_error(std::string("cannot open: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        refuseKind(info.st_mode);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        throw std::runtime_error(std::string("cannot open: ") + std::strerror(errno));
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        refuseKind(info.st_mode);
    }
    if (!file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw std::runtime_error("cannot open: " + file.errorString().toStdString());
    }
}
#else
void openRegular(QFile& file, const QByteArray& name) {
    const QFileInfo info(QFile::decodeName(name));
    if (info.exists() && !info.isFile())
        throw std::runtime_error(info.isDir() ? "a folder, not a file Tessarin reads"
                                              : "not a regular file, not a file Tessarin reads");
    file.setFileName(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open: " + file.errorString().toStdString());
}
#endif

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
    // The content is the text it also is, when it is one; else the image's error stands.
    const auto textOr = [&bytes, &rules](const auto& imageError) {
        try {
            return pictureFromText(bytes, rules.text);
        } catch (const picture::ArrayTextError&) {
            throw imageError;
        }
    };
    try {
        return readImage(bytes, rules.image);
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
                           const FrameChoice& choice) {
    if (bytes.isEmpty())
        throw std::runtime_error("empty: holds no image and no array text");
    const QByteArray format = imageFormat(bytes);
    if (format.isEmpty())
        return setFromText(bytes, rules.text, choice);
    try {
        return readImageFrames(bytes, rules.image, choice);
    } catch (const ImageError& error) {
        // An image past a limit (an ASCII PBM is text-like too) is reported as one.
        if (!reportsAsImage(bytes, format) && dynamic_cast<const ImageTooLarge*>(&error) == nullptr)
            return setFromText(bytes, rules.text, choice);
        try {
            return setFromText(bytes, rules.text, choice);
        } catch (const picture::ArrayTextError&) {
            throw error;
        }
    }
}

ImportedSet readPictureOrSet(const QByteArray& bytes, const ReadRules& rules) {
    if (bytes.isEmpty())
        throw std::runtime_error("empty: holds no image and no array text");
    const auto firstFrame = [&bytes, &rules] {
        ImportedImage image = readImage(bytes, rules.image);
        ImportedSet imported;
        imported.inputFrames = imageFrameCount(bytes);
        imported.scaled = image.scaled;
        imported.sourceSize = image.sourceSize;
        imported.fittedSize = image.fittedSize;
        imported.set = picture::PictureSet(std::move(image.picture));
        return imported;
    };
    const QByteArray format = imageFormat(bytes);
    if (format.isEmpty())
        return setFromText(bytes, rules.text, std::nullopt);
    try {
        return firstFrame();
    } catch (const ImageError& error) {
        // An image past a limit (an ASCII PBM is text-like too) is reported as one.
        if (!reportsAsImage(bytes, format) && dynamic_cast<const ImageTooLarge*>(&error) == nullptr)
            return setFromText(bytes, rules.text, std::nullopt);
        try {
            return setFromText(bytes, rules.text, std::nullopt);
        } catch (const picture::ArrayTextError&) {
            throw error;
        }
    }
}

ImportedImage readPicture(QIODevice& device, const ReadRules& rules) {
    return readPicture(readContent(device), rules);
}

ImportedImage readFile(const QByteArray& name, const ReadRules& rules) {
    try {
        QFile file;
        openRegular(file, name);
        return readPicture(file, rules);
    } catch (const std::exception& error) {
        throw std::runtime_error(shownName(name) + ": " + error.what());
    }
}

std::string shownName(const QByteArray& name) {
    // As a terminal shows the bytes of a name: what is no UTF-8 becomes U+FFFD.
    return QString::fromUtf8(name).toStdString();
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
            return readFile(localName(url), rules);
    }
    if (!urls.isEmpty())
        onlyLocalFiles(urls.front().toString());
    if (data.hasText()) {
        const QString text = data.text();
        const QByteArray file = localFileIn(text);
        if (!file.isEmpty())
            return readFile(file, rules);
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
