#pragma once

#include "exchange/imported.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

namespace exchange {

// The image functions as the parts on Qt Core alone take them (the readers of exchange/source.h
// and the command line), each as exchange/image.h describes it: the program gives them, so that
// one that links Qt Gui calls them directly and one that does not can load them when it first
// meets an image.
struct ImageFunctions {
    QByteArray (*imageFormat)(const QByteArray& bytes);
    ImportedImage (*readImage)(const QByteArray& bytes, const ImageRules& rules);
    ImportedSet (*readImageFrames)(const QByteArray& bytes, const ImageRules& rules,
                                   const FrameChoice& choice);
    std::optional<ImportedSet> (*readImageOrFrames)(const QByteArray& bytes,
                                                    const ImageRules& rules,
                                                    const ImageRules* frames, QByteArray& format);
    QByteArray (*encodeImage)(const picture::Picture& picture, const QByteArray& format,
                              const QByteArray& name);
    bool (*isImageFormat)(const QByteArray& name);
    QByteArray (*encodeColourImage)(const std::vector<std::uint8_t>& rgba, int width, int height,
                                    const QByteArray& format);
};

} // namespace exchange
