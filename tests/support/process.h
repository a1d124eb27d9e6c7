#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The built program run as a user runs it, for the command line's tests: TESSARIN_PROGRAM names
// it (a compile definition of the test).
namespace testprocess {

struct Result {
    // The exit status; -1 when the program did not start, crashed or ran past a minute.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` in `folder` without a display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM
// removed) and with the built program as $TESSARIN, feeds it `input`, closes its standard input
// and waits for its end; one that runs past a minute is killed.
inline Result finished(const QString& folder, const QString& program, const QStringList& arguments,
                       const QByteArray& input = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("TESSARIN"), QStringLiteral(TESSARIN_PROGRAM));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Result result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// `tessarin <command> <arguments>`.
inline Result run(const QString& folder, const QString& command, const QStringList& arguments,
                  const QByteArray& input = {}) {
    return finished(folder, QStringLiteral(TESSARIN_PROGRAM), QStringList{command} + arguments,
                    input);
}

// A bash script, with pipefail set: for what QProcess cannot arrange (a pipe written in parts, a
// closed or redirected standard input, a named pipe, a file name that is no UTF-8).
inline Result script(const QString& folder, const QString& text) {
    return finished(folder, QStringLiteral("/bin/bash"),
                    {QStringLiteral("-c"), QStringLiteral("set -o pipefail\n") + text});
}

} // namespace testprocess
