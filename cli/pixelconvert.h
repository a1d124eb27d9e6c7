#pragma once

// `tessarin convert`'s pixels of more than one bit: the options --pixels, --palette,
// --pixel-order, --set-bit, --bytes and --target, and the conversion of inputs to any pixel
// format's C text, bytes, MicroPython module or preview image. convert.cpp parses the options it
// shares and hands over here when a picture is not today's mono one; pixelchoice.cpp holds the
// options and the choice they make, pixelconvert.cpp the conversion.
#include "exchange/imported.h"
#include "picture/canvas.h"
#include "picture/layout.h"
#include "picture/lvglimage.h"
#include "picture/pixelformat.h"
#include "picture/settext.h"
#include "picture/targets.h"
#include "picture/tone.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QCommandLineParser;

namespace exchange {
struct ImageFunctions;
} // namespace exchange

namespace cli {

struct PixelOptionSet {
    QCommandLineOption pixels;
    QCommandLineOption palette;
    QCommandLineOption pixelOrder;
    QCommandLineOption setBit;
    QCommandLineOption bytes;
    QCommandLineOption target;
    PixelOptionSet();
    QList<QCommandLineOption> all() const;
};

// What the rest of convert's command line says, as the pixel path takes it.
struct PixelJob {
    QStringList inputs;
    QString output;
    QByteArray imageFormat; // of the output, when it is a picture
    bool raw = false;       // -o NAME.bin
    QString prefix;
    bool prefixGiven = false;
    picture::Radix radix = picture::Hex;
    bool radixGiven = false;
    bool crlf = false;
    int width = 0;
    QSize fit;
    picture::Canvas canvas;
    picture::Tone tone;
    std::optional<picture::Layout> layout; // when given
    std::optional<picture::Language> language;
    // The sets: --frames (all when it holds no list), --tile and --compress packbits.
    std::optional<exchange::FrameChoice> frames;
    QSize tile;
    bool packBits = false;
    // --compress rle or lz4, for LVGL 9's images.
    picture::LvglCompression lvglCompression = picture::LvglCompression::None;
};

// The pixel options, checked against each other and the job.
struct PixelChoice {
    picture::PixelFormat format = picture::PixelFormat::Mono;
    bool formatGiven = false;
    std::vector<picture::Rgb> palette;
    picture::Packing packing;
    bool bytesGiven = false;
    const picture::Target* target = nullptr;
};

// True for `--target list`, which is answered before anything else.
bool listsTargets(const QCommandLineParser& parser, const PixelOptionSet& set);

// The choice, or none when the command line asks for nothing but today's mono pictures and no
// input file starts with a pixel text's first comment: then convert goes on as it always has, with
// the layout given back (rows with --pixel-order lsb is xbm). Throws UsageError for an unknown
// name or options that contradict each other or a target.
std::optional<PixelChoice> pixelChoice(const QCommandLineParser& parser, const PixelOptionSet& set,
                                       const PixelJob& job, picture::Layout& monoLayout);

// Converts every input, exit status as convert's.
int convertPixels(const PixelJob& job, const PixelChoice& choice,
                  const exchange::ImageFunctions& images);

// Whether the bytes start with a pixel text's first comment, blanks before it allowed.
bool startsWithPixelHeader(const QByteArray& bytes);

// convert.cpp's reading of an input's bytes: a file by the bytes of its name, or standard input
// for "-".
QByteArray readInputBytes(const QString& input);

} // namespace cli
