#include "exchange/content.h"

#include "exchange/imported.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QString>
#include <algorithm>
#include <stdexcept>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace exchange {

namespace {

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

} // namespace

QByteArray readFileContent(const QByteArray& name) {
    try {
        QFile file;
        openRegular(file, name);
        return readContent(file);
    } catch (const std::exception& error) {
        throw std::runtime_error(shownName(name) + ": " + error.what());
    }
}

std::string shownName(const QByteArray& name) {
    // As a terminal shows the bytes of a name: what is no UTF-8 becomes U+FFFD.
    return QString::fromUtf8(name).toStdString();
}

QByteArray readContent(QIODevice& device) {
    // Read in parts until the end: one read of a pipe returns only what is in it so far.
    constexpr qint64 Part = qint64(1) << 16;
    QByteArray content;
    for (;;) {
        const qint64 room = MaxDecodeBytes + 1 - content.size();
        if (room <= 0)
            throw std::runtime_error("more than " + std::to_string(MaxDecodeBytes / 1024 / 1024) +
                                     " MiB, more than Tessarin reads");
        const qsizetype size = content.size();
        if (content.capacity() < size + Part)
            content.reserve(
                qsizetype(std::min(std::max(2 * qint64(size), Part), MaxDecodeBytes + 1)));
        content.resize(size + qsizetype(std::min(Part, room)));
        const qint64 got = device.read(content.data() + size, content.size() - size);
        if (got < 0)
            throw std::runtime_error("cannot read: " + device.errorString().toStdString());
        content.resize(size + qsizetype(got));
        if (got == 0)
            return content;
    }
}

} // namespace exchange
