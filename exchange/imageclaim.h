#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace exchange {

// An image whose data Tessarin refuses to decode, or that did not decode.
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An image that decodes, or whose header gives its size, but that is larger than a limit: the
// data is an image, never to be read again as anything else.
class ImageTooLarge : public ImageError {
public:
    using ImageError::ImageError;
};

// The most scans a JPEG may have. Each scan passes over the whole image again, so a small file
// of thousands of scans takes minutes; real progressive JPEGs have about ten, and jpegtran's own
// scan scripts stop at 100.
inline constexpr int MaxJpegScans = 100;

// What an encoded image's own structure promises, read before anything is decoded.
struct ImageClaim {
    // The size of the image the decoder makes (for an icon, of the image its first entry holds);
    // invalid when the format's structure is not inspected.
    QSize size;
    // What the decoder holds beside the image it returns, in bytes: a progressive or
    // multi-scan JPEG keeps every coefficient of the whole image until its last scan.
    qint64 decoderBytes = 0;
    // A PNG stored in passes is decoded whole before it can be scaled.
    bool interlaced = false;
    // The frames of a GIF, every one of them walked to its end and its pixel data checked; 0 when
    // the format's frames are not inspected.
    int frames = 0;
    // A GIF's delay of each frame in milliseconds as its Graphic Control Extension gives it (0
    // stays 0), none for a frame without one.
    std::vector<std::optional<int>> delays;
    // Why the data cannot be decoded whole (it ends before its structure says it does, or it
    // breaks a limit above); empty when nothing was found.
    std::string fault;
};

// Walks the structure of the data as the named format (Qt's name: "png", "jpeg", "bmp", "gif",
// "ico", "cur", "xbm", "pbm"/"pgm"/"ppm", "tga", "wbmp"; other formats are left to their
// decoder and give an empty claim). The size is found before the fault, so that a huge claim is
// reported as such even when the data is cut short. A GIF is walked (picture/gifstructure.h, the
// page's walk too) through every frame to its trailer, each frame's LZW codes checked to give the
// frame's every pixel, so that a GIF cut short or corrupt anywhere is a fault, whichever frame is
// asked for (without its trailer too: data cut right after a frame looks the same). Time is linear
// in the data's length.
ImageClaim inspectImage(QByteArrayView data, const QByteArray& format);

// True when the data holds a control character other than the blanks (tab, line feed, vertical
// tab, form feed, carriage return): binary data, which no text is.
bool isBinary(QByteArrayView data);

// False only when no image format Qt reads can decode the data, told from its bytes alone,
// without Qt Gui: the data is no binary (every binary format's signature or fixed header fields
// hold a control character), starts like none of the formats whose signatures are written in
// text characters (BMP, GIF, JPEG, Netpbm, XPM, WebP, ICNS) nor, after blanks, with a tag (SVG),
// and its first line that starts with '#' is no "#define" (an XBM: Qt takes the first such line,
// wherever it is, for the width). This holds for Qt's own formats and those of Debian's Qt image
// plugins (qt6-image-formats-plugins, qt6-svg). Time is linear in the data's length.
bool mayBeImage(QByteArrayView data);

} // namespace exchange
