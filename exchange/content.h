#pragma once

#include <QByteArray>
#include <string>

class QIODevice;

// An input's bytes, a device's or a file's whole content, never more than the largest input read
// (MaxDecodeBytes).
namespace exchange {

// A device's content from its current position to its end, read until the end even from a pipe
// that delivers it in parts. Throws std::runtime_error when the device reports an error ("cannot
// read: ...") or holds more than MaxDecodeBytes: no input is larger than the largest image read.
QByteArray readContent(QIODevice& device);

// The whole content of the file named by `name`, the bytes the system knows it by, so that a name
// that is no UTF-8 is found. Only a regular file is read: a folder, a pipe, a socket or a device
// is refused before it is opened, and nothing here waits for a writer. Every error names the
// file, as "name: message" (shownName()), and is a std::runtime_error.
QByteArray readFileContent(const QByteArray& name);

// A file's name for a message: its bytes as UTF-8, with U+FFFD for what is no UTF-8.
std::string shownName(const QByteArray& name);

} // namespace exchange
