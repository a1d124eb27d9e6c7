#pragma once

#include "exchange/imageclaim.h"
#include "exchange/imagefunctions.h"
#include "exchange/imagewriter.h"
#include "exchange/imported.h"
#include "picture/picture.h"

#include <QByteArray>
#include <QSize>
#include <optional>

class QIODevice;
class QImage;

// Images to pictures and back, on Qt Gui (the exchange_images library). The parts on Qt Core alone
// reach these functions through exchange/imagefunctions.h.
namespace exchange {

// Alpha composed over white, each cell's luminance (the average of its pixels, rounded to 0 to
// 255) toned by the rules: by default a cell darker than half is set.
ImportedImage pictureFromImage(const QImage& image, const ImageRules& rules);

// The number of cells an image of this size becomes before the height is rounded up: the size
// itself when it fits the box (or the box is invalid), else the largest size of the same aspect
// ratio that does (at least one cell each way).
QSize fittedSize(QSize imageSize, QSize box);

// Decodes an image by its content (not its name) and makes its picture as above: the whole image
// is decoded and its boxes averaged, so a fitted image gives the page's cells, except a JPEG or
// PNG turned a quarter by its orientation whose turned copy would not fit beside it within
// MaxDecodeBytes, which is scaled while it is read as Qt scales it. Throws
// ImageError with a plain message when the data is no image Qt reads, is cut short or corrupt
// (the structure checks of inspectImage(), and any warning the decoder gives while it decodes),
// or needs more than MaxDecodeBytes. The same data gives the same picture every time.
ImportedImage readImage(const QByteArray& bytes, const ImageRules& rules);

// The same for a device's content from its current position, read to its end first.
ImportedImage readImage(QIODevice& device, const ImageRules& rules);

// The name of the image format the content starts like ("png", "jpeg", ...), or empty when it
// starts like no image Qt reads: a claim to be checked by decoding.
QByteArray imageFormat(const QByteArray& bytes);

// The same for a device's content; the device's position is kept.
QByteArray imageFormat(QIODevice& device);

// The functions above as the parts on Qt Core take them.
const ImageFunctions& imageFunctions();

// The chosen frames of an image, each composed as it is shown (Qt's readers apply a GIF's
// disposal and partial frames, a WebP's blending; a TIFF's pages are its frames), made into
// pictures by the rules as readImage() does, with their delays when the format animates: a GIF's
// as its file gives them (0 stays 0, a frame without a Graphic Control Extension has none, and a
// delay beyond picture::MaxDelay is refused), a WebP's as Qt's reader gives them. Frames are
// decoded in order up to the last one chosen. Every frame must have the first one's size, and
// every frame the image counts must decode: a GIF cut short or corrupt in any frame is refused
// whichever frames are chosen (inspectImage()).
//
// Bounded before and while it decodes: the frames decoded times the image's size may hold at most
// picture::MaxSetCells pixels, the set's pictures as many cells, and the set at most
// picture::MaxFrames frames, so a hostile image (65,535 frames of 4096 x 4096) is refused at
// once. Throws ImageError as readImage() does, and std::out_of_range for a frame past the end
// (picture::selectFrames()'s message).
ImportedSet readImageFrames(const QByteArray& bytes, const ImageRules& rules,
                            const FrameChoice& choice);

// The number of frames of an image (a GIF's, a WebP's, a TIFF's pages), 1 for a still image,
// 0 for data that is no image.
int imageFrameCount(const QByteArray& bytes);

// The image opened once: with `frames`, every frame by those rules as readImageFrames() reads
// them when the image has two or more and its structure shows no fault; else its first frame by
// `rules` as readImage() reads it, inputFrames giving the count. `format` receives the format's
// name first: for content that is no image Qt reads it is empty, and the answer none.
std::optional<ImportedSet> readImageOrFrames(const QByteArray& bytes, const ImageRules& rules,
                                             const ImageRules* frames, QByteArray& format);

} // namespace exchange
