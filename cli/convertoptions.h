#pragma once

// `tessarin convert`'s options: what they ask for, their descriptions, and the reading of a
// command line into them (convertoptions.cpp). The pixel options are cli/pixelconvert.h's.
#include "cli/pixelconvert.h"
#include "exchange/imported.h"
#include "picture/canvas.h"
#include "picture/layout.h"
#include "picture/lvglimage.h"
#include "picture/settext.h"
#include "picture/tone.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace exchange {
struct ImageFunctions;
} // namespace exchange

namespace cli {

// What `tessarin convert` is asked to do.
struct ConvertOptions {
    picture::Layout layout = picture::Layout::Pages;
    // Whether --layout was given; else a set's text is written again in the layout it names.
    bool layoutGiven = false;
    picture::Radix radix = picture::Hex;
    QString prefix;
    int width = 0;
    QSize fit;
    // --canvas, --scale, --background and --rotate.
    picture::Canvas canvas;
    picture::Tone tone;
    bool crlf = false;
    QString output;
    QByteArray imageFormat; // of the output, when it is a picture
    QStringList inputs;
    // Sets: --frames (all when it holds no list), --tile, --compress, and -o NAME.bin.
    std::optional<exchange::FrameChoice> frames;
    QSize tile;
    std::optional<picture::Compression> compression;
    picture::LvglCompression lvglCompression = picture::LvglCompression::None;
    bool raw = false;
    picture::Language language = picture::Language::C;
};

// Every option with its description, written once: the parser reads them, and --help prints
// them.
struct ConvertOptionSet {
    QCommandLineOption layout;
    QCommandLineOption radix;
    QCommandLineOption prefix;
    QCommandLineOption width;
    QCommandLineOption fit;
    QCommandLineOption canvas;
    QCommandLineOption scale;
    QCommandLineOption background;
    QCommandLineOption rotate;
    QCommandLineOption threshold;
    QCommandLineOption invert;
    QCommandLineOption dither;
    QCommandLineOption crlf;
    QCommandLineOption output;
    QCommandLineOption frames;
    QCommandLineOption tile;
    QCommandLineOption compress;
    QCommandLineOption language;
    PixelOptionSet pixel;
    ConvertOptionSet();
    QList<QCommandLineOption> all() const;
};

// The options the parser found among set's; throws UsageError (cli/commandline.h) for options
// that are no usage of the command.
ConvertOptions parseConvertOptions(const QCommandLineParser& parser, const ConvertOptionSet& set,
                                   const exchange::ImageFunctions& images);

// Whether each input is written as a set: asked for by --frames, --tile, --compress or -o NAME.bin.
bool asSets(const ConvertOptions& options);

// What the pixel path takes of the options convert shares with it.
PixelJob pixelJob(const QCommandLineParser& parser, const ConvertOptionSet& set,
                  const ConvertOptions& options);
;

} // namespace cli
