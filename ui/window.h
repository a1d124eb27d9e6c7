#pragma once

// The window's part of the program: everything `tessarin` does that is not a command of the
// command line (the window, and the program's own --help and --version). It is built as a
// library of its own, which the program loads only when no command is named, so that a command
// never pays for loading Qt Widgets.

// The name of the entry below, for dlsym.
inline constexpr const char* WindowEntryName = "tessarin_window_main";

// main() for the window, given the program's arguments unchanged.
extern "C" __attribute__((visibility("default"))) int tessarin_window_main(int argc, char** argv);
