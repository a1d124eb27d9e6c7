#pragma once

// A pixel format's job as the page's options ask for it, which one picture's output and a set's
// share.
#include "picture/layout.h"
#include "picture/palette.h"
#include "picture/pixelformat.h"
#include "picture/pixeltext.h"
#include "picture/reduction.h"
#include "picture/targets.h"

#include <emscripten/val.h>
#include <string>
#include <vector>

namespace web {

// A pixel format's output, as `tessarin convert` writes it for one input with --target, --pixels,
// --palette, --pixel-order and --bytes. The options name everything from the tables rules()
// gives; an empty name is the option not given. The colours are the image's own (straight RGBA at
// the picture's size) when the page has them, else the picture's cells, black and white.
struct PixelJob {
    const picture::Target* target = nullptr;
    picture::PixelFormat format = picture::PixelFormat::Mono;
    picture::Packing packing;
    std::vector<picture::Rgb> palette;
    std::string paletteName;
    bool words = true;
};

// The job of the options, each fixed by the target where it has one: what the command line
// takes for the same options, or (thrown) the message of its refusal.
PixelJob pixelJob(const emscripten::val& options);
// The reduced picture of the colours (null or undefined for none) or the cells, as the command
// line reduces an image's.
picture::PixelPicture pixelPicture(const PixelJob& job, const emscripten::val& options, int width,
                                   int height, const emscripten::val& cells,
                                   const emscripten::val& rgbaArray);
// The C text's form of the job and the options' radix.
picture::PixelTextForm pixelTextForm(const PixelJob& job, const emscripten::val& options);
// The output of one picture in a pixel format, the binding pixelOutput.
emscripten::val pixelOutput(int width, int height, const emscripten::val& cells,
                            const emscripten::val& rgba, const emscripten::val& options);

} // namespace web
