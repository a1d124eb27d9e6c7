#pragma once

#include <functional>

namespace toolkit {
class Application;
}

// The program's start-up: initialise the application, put the main form on the task bar,
// create it with `createMainForm`, and run the event loop. An exception that escapes any of
// these is shown in the standard error box. Returns 0 after a normal close and 1 after a
// start-up failure, so whatever launched the program can tell the two apart.
int runApplication(toolkit::Application& app, const std::function<void()>& createMainForm);

// False, with a message on stderr, when there is plainly no display to open a window on: none in
// the environment and no platform named by Qt's own -platform option among the arguments.
bool checkDisplay(int argc, const char* const* argv);

// Makes a missing or unreachable display a clear message and exit status 1 instead of an abort.
void installDisplayFailureHandler();

// Registers the metric-compatible Tahoma of Debian's fonts-wine when it is installed.
void registerLayoutFont();
