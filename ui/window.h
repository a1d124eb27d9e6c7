#pragma once

// The window's part of the program: everything `tessarin` does that is not a command of the
// command line (the window, and the program's own --help and --version). It lives in a library
// of its own, which the program loads only when no command is named, so that a command never
// pays for loading Qt Widgets.
extern "C" {
// The name the library gives the entry below, for dlsym.
inline constexpr const char* WindowEntryName = "tessarin_window_main";
// main() for the window: the arguments as the program was given them.
__attribute__((visibility("default"))) int tessarin_window_main(int argc, char** argv);
}
