#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

namespace toolkit {
class Application;
}

// The program's start-up: initialise the application, put the main form on the task bar,
// create it with `createMainForm`, and run the event loop. An exception that escapes any of
// these is shown in the standard error box. Returns 0 after a normal close and 1 after a
// start-up failure, so whatever launched the program can tell the two apart. `whenShown`, if
// given, runs once the window is on screen and painted, as an event handler, with the busy cursor
// up: what it throws is shown in the error box over the window, which stays open.
int runApplication(toolkit::Application& app, const std::function<void()>& createMainForm,
                   const std::function<void()>& whenShown = {});

// The window's command line: at most one FILE to open, and --help and --version, which are
// answered without a window.
struct WindowArguments {
    bool help = false;
    bool version = false;
    QString file;
    // Set for a usage error: an unknown option, or more than one file.
    QString error;
};
WindowArguments parseWindowArguments(const QStringList& arguments);

// The command line's commands as the program's usage and help show them: a usage line each
// ("       tessarin convert [OPTION]... INPUT...\n") and their summaries.
struct CommandHelp {
    std::string usageLines;
    std::string summaries;
};

// "Usage: tessarin [FILE]\n", the commands' lines, and the --help | --version line.
std::string programUsage(const CommandHelp& commands);

// Answers --help and --version on standard output before any display is needed, and returns the
// exit status; nothing when the window is to open. Qt's own options are not known yet here and
// pass unnoticed.
std::optional<int> answerWithoutWindow(int argc, const char* const* argv,
                                       const CommandHelp& commands);

// The bytes of the file named on the command line (argc and argv once QApplication has taken
// Qt's own options out of them), empty for none;
// nothing, with a message on stderr, for a usage error.
std::optional<QByteArray> fileToOpen(int argc, const char* const* argv,
                                     const CommandHelp& commands);

// False, with a message on stderr, when there is plainly no display to open a window on: none in
// the environment and no platform named by Qt's own -platform option among the arguments.
bool checkDisplay(int argc, const char* const* argv);

// Makes a missing or unreachable display a clear message and exit status 1 instead of an abort.
void installDisplayFailureHandler();

// Registers the metric-compatible Tahoma of Debian's fonts-wine when it is installed.
void registerLayoutFont();
