#pragma once

// `tessarin convert`: images and array texts to array texts (or one picture to an image file)
// for build pipelines. Runs on a QCoreApplication only, so it needs no display.
//
//     tessarin convert [--radix hex|bin|dec] [--prefix TEXT] [--width N] [--crlf] [-o FILE]
//     INPUT...
//
// Exit status: 0 when every input converted, 1 when an input could not be read or the output
// not written (nothing is written then), 2 for a usage error.
namespace cli {

// The command line's own limits on a picture, each side in cells: any picture from MinSide to
// MaxSide a side converts at its own size.
inline constexpr int MinSide = 1;
inline constexpr int MaxSide = 4096;

inline constexpr int ExitConverted = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

// argv[0] is the program and argv[1] "convert".
int convert(int argc, char** argv);

} // namespace cli
