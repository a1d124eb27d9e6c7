#include "cli/commands.h"
#include "exchange/imagefunctions.h"
#include "ui/window.h"

#include <cstdio>

#ifdef TESSARIN_PROGRAM_LIBRARIES
#include "ui/imagelibrary.h"
#include "ui/programlibrary.h"

#include <stdexcept>
#include <string>
#else
#include "exchange/image.h"
#endif

namespace {

#ifdef TESSARIN_PROGRAM_LIBRARIES
// The image library's functions, loaded the first time a command needs one.
const exchange::ImageFunctions& imageLibrary() {
    static const exchange::ImageFunctions* const functions = [] {
        try {
            // What dlsym found is the entry, a function of this type.
            const auto entry = reinterpret_cast<const exchange::ImageFunctions* (*)()>(
                programLibraryEntry(TESSARIN_IMAGE_LIBRARY, ImageLibraryEntryName));
            return entry();
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(std::string("cannot load the image library: ") + error.what());
        }
    }();
    return *functions;
}

// The commands' image functions: each loads the image library at its first call, so that a
// command that meets no image never loads Qt Gui.
constexpr exchange::ImageFunctions LoadedImages = {
    [](const QByteArray& bytes) { return imageLibrary().imageFormat(bytes); },
    [](const QByteArray& bytes, const exchange::ImageRules& rules) {
        return imageLibrary().readImage(bytes, rules);
    },
    [](const QByteArray& bytes, const exchange::ImageRules& rules,
       const exchange::FrameChoice& choice) {
        return imageLibrary().readImageFrames(bytes, rules, choice);
    },
    [](const QByteArray& bytes, const exchange::ImageRules& rules,
       const exchange::ImageRules* frames, QByteArray& format) {
        return imageLibrary().readImageOrFrames(bytes, rules, frames, format);
    },
    [](const picture::Picture& picture, const QByteArray& format, const QByteArray& name) {
        return imageLibrary().encodeImage(picture, format, name);
    },
    [](const QByteArray& name) { return imageLibrary().isImageFormat(name); },
    [](const std::vector<std::uint8_t>& rgba, int width, int height, const QByteArray& format) {
        return imageLibrary().encodeColourImage(rgba, width, height, format);
    },
};
#endif

const exchange::ImageFunctions& commandImages() {
#ifdef TESSARIN_PROGRAM_LIBRARIES
    return LoadedImages;
#else
    return exchange::imageFunctions();
#endif
}

// Runs the window's part of the program, a library of its own where the program is built so.
int runWindow(int argc, char** argv) {
#ifdef TESSARIN_PROGRAM_LIBRARIES
    void* entry = nullptr;
    try {
        entry = programLibraryEntry(TESSARIN_WINDOW_LIBRARY, WindowEntryName);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "tessarin: cannot load the window: %s\n", error.what());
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
            return command->run(argc, argv, commandImages());
    }
    return runWindow(argc, argv);
}
