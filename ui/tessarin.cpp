#include "cli/commands.h"
#include "ui/window.h"

#include <cstdio>

#ifdef TESSARIN_WINDOW_LIBRARY
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>
#endif

namespace {

// Runs the window's part of the program. Built as a library of its own, it is loaded from the
// program's private library folder, found from where the running program lies, so the build
// tree and an installed copy (wherever its prefix is) work alike.
int runWindow(int argc, char** argv) {
#ifdef TESSARIN_WINDOW_LIBRARY
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "tessarin: cannot tell where the program lies: %s\n",
                     error.message().c_str());
        return 1;
    }
    const std::string library = (program.parent_path() / TESSARIN_WINDOW_LIBRARY).string();
    // The library stays loaded until the process ends: Qt's objects live until exit.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = handle != nullptr ? ::dlsym(handle, WindowEntryName) : nullptr;
    if (entry == nullptr) {
        std::fprintf(stderr, "tessarin: cannot load the window: %s\n", ::dlerror());
        return 1;
    }
    // What dlsym found is the entry, a function of this type.
    return reinterpret_cast<int (*)(int, char**)>(entry)(argc, argv);
#else
    return tessarin_window_main(argc, argv);
#endif
}

} // namespace

int main(int argc, char** argv) {
    // The command line needs no display and pays for nothing the window needs.
    if (argc > 1) {
        if (const cli::Command* command = cli::commandNamed(argv[1]))
            return command->run(argc, argv);
    }
    return runWindow(argc, argv);
}
