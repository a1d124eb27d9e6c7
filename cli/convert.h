#pragma once

// `tessarin convert`: images and array texts to array texts (or one picture to an image file)
// for build pipelines. Runs on a QCoreApplication only, so it needs no display. Its options are
// listed by `tessarin convert --help`; the exit status is cli/commandline.h's.
namespace exchange {
struct ImageFunctions;
}

namespace cli {

// The command line's own limits on a picture, each side in cells: any picture from MinSide to
// MaxSide a side converts at its own size.
inline constexpr int MinSide = 1;
inline constexpr int MaxSide = 4096;

// argv[0] is the program and argv[1] "convert"; images are read and written with the functions
// given.
int convert(int argc, char** argv, const exchange::ImageFunctions& images);

} // namespace cli
