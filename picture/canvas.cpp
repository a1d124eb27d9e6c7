/*
 * Turns, scales and centres an RGBA image on a canvas, and converts scales, rotations and colours
 * to and from their text. arranged() does the picture work: turnedSize() gives the sides after
 * rotation, canvasSize() the target and scaledSize() the image's size on it. One Axis for each
 * direction then maps canvas pixels back to turned pixels, which are read straight from the
 * source, so no turned or scaled copy is stored. Uncovered pixels stay transparent until a
 * background is blended under the whole result.
 */
#include "picture/canvas.h"

#include "picture/namelist.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace picture {

namespace {

// scaleName() indexes this table by the enumerator's value, so the order must follow Scale and a
// new scale needs its entry here.
constexpr std::array<std::string_view, 4> ScaleNames = {"none", "fit", "fill", "stretch"};

struct RotationName {
    Rotation rotation;
    std::string_view name;
};
// Rotation::None has no entry: rotationName() falls through to "0" for it, while rotationNamed()
// gives nothing for "0".
constexpr std::array<RotationName, 3> RotationNames = {
    {{Rotation::Quarter, "90"}, {Rotation::Half, "180"}, {Rotation::ThreeQuarters, "270"}}};

bool turnsSides(Rotation rotation) {
    return rotation == Rotation::Quarter || rotation == Rotation::ThreeQuarters;
}

// Sides are raised to at least 1 because scaledSize() and Axis divide by them. A 30 x 20 image
// turned by a quarter becomes 20 x 30.
Extent turnedSize(Extent image, Rotation rotation) {
    const Extent sides{std::max(1, image.width), std::max(1, image.height)};
    return turnsSides(rotation) ? Extent{sides.height, sides.width} : sides;
}

std::int64_t floorHalf(std::int64_t value) {
    // Plain division rounds towards zero, which would centre overhanging images by a different
    // rule from smaller ones. Here 3 gives 1 and -3 gives -2.
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

// The nearest whole number to numerator / denominator, both positive, halves up.
std::int64_t roundedRatio(std::int64_t numerator, std::int64_t denominator) {
    // Adding half the denominator before dividing rounds without floating point: 5 / 2 becomes 12
    // / 4, which is 3.
    return (2 * numerator + denominator) / (2 * denominator);
}

struct Scaled {
    std::int64_t width;
    std::int64_t height;
};

Scaled scaledSize(Extent turned, Extent canvas, Scale scale) {
    const std::int64_t w = turned.width;
    const std::int64_t h = turned.height;
    const std::int64_t cw = canvas.width;
    const std::int64_t ch = canvas.height;
    // The canvas's width binds when cw / w <= ch / h (fit) or >= (fill).
    const bool widthBinds = cw * h <= ch * w;
    Scaled scaled{w, h};
    switch (scale) {
    case Scale::None:
        break;
    case Scale::Stretch:
        scaled = {cw, ch};
        break;
    case Scale::Fit:
        // The binding side fills the canvas and the other follows the aspect ratio: 200 x 100 on
        // 100 x 100 becomes 100 x 50. The lower bound of 1 keeps a very thin image visible, as
        // 1000 x 1 would otherwise round to a height of 0.
        scaled = widthBinds ? Scaled{cw, std::clamp<std::int64_t>(roundedRatio(h * cw, w), 1, ch)}
                            : Scaled{std::clamp<std::int64_t>(roundedRatio(w * ch, h), 1, cw), ch};
        break;
    case Scale::Fill:
        // Fill gives the other side the full canvas: 200 x 100 on 100 x 100 stays 200 x 100 and
        // loses 50 columns at each end. The lower bound keeps rounding from leaving an uncovered
        // edge.
        scaled = widthBinds ? Scaled{std::max<std::int64_t>(roundedRatio(w * ch, h), cw), ch}
                            : Scaled{cw, std::max<std::int64_t>(roundedRatio(h * cw, w), ch)};
        break;
    }
    // Fill can stretch the free side far past the canvas: 1 x 1000 filling 1000 x 1 would be
    // 1000000 high. The check follows the switch, so it applies to every scale.
    if (scaled.width > MaxScaledSide || scaled.height > MaxScaledSide)
        throw std::length_error("the image is " + std::to_string(w) + " x " + std::to_string(h) +
                                " pixels, too narrow to fill " + std::to_string(cw) + " x " +
                                std::to_string(ch));
    return scaled;
}

// One side: which turned pixels each canvas pixel takes.
struct Axis {
    std::int64_t turned;
    std::int64_t scaled;
    std::int64_t offset; // where the scaled image's first pixel lies on the canvas

    // The turned pixels [first, last) under canvas pixel at; empty where the image leaves the
    // canvas uncovered.
    std::pair<std::int64_t, std::int64_t> span(std::int64_t at) const {
        // A negative offset starts inside the image: at -50, canvas pixel 0 shows scaled pixel 50.
        const std::int64_t s = at - offset;
        if (s < 0 || s >= scaled)
            return {0, 0};
        // Enlarging takes the one turned pixel under the scaled pixel's centre: 2 pixels spread
        // over 5 are read as 0, 0, 1, 1, 1. Otherwise the spans are boxes that meet without gap or
        // overlap: 5 pixels over 2 give [0, 3) and [3, 5), and equal sides give one pixel each.
        if (scaled > turned) {
            const std::int64_t nearest = (2 * s + 1) * turned / (2 * scaled);
            return {nearest, nearest + 1};
        }
        // The pixels x with x * scaled / turned == s.
        return {(s * turned + scaled - 1) / scaled, ((s + 1) * turned + scaled - 1) / scaled};
    }
};

} // namespace

std::string_view scaleName(Scale scale) {
    return ScaleNames[std::size_t(scale)];
}

std::optional<Scale> scaleNamed(std::string_view name) {
    for (const Scale scale : Scales) {
        if (scaleName(scale) == name)
            return scale;
    }
    return std::nullopt;
}

std::string scaleNameList() {
    return nameList(Scales, scaleName);
}

std::string_view rotationName(Rotation rotation) {
    for (const RotationName& entry : RotationNames) {
        if (entry.rotation == rotation)
            return entry.name;
    }
    return "0";
}

std::optional<Rotation> rotationNamed(std::string_view name) {
    for (const RotationName& entry : RotationNames) {
        if (entry.name == name)
            return entry.rotation;
    }
    return std::nullopt;
}

std::string rotationNameList() {
    return nameList(Rotations, rotationName);
}

std::optional<Rgb> colourNamed(std::string_view text) {
    // Exactly "#" and six hex digits are accepted, in either case; short forms and other lengths
    // give nothing.
    if (text.size() != 7 || text.front() != '#')
        return std::nullopt;
    Rgb colour = 0;
    for (const char c : text.substr(1)) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // Each digit pushes the earlier ones up four bits, so red ends in bits 16 to 23, where
        // arranged() looks for it.
        colour = colour << 4 | Rgb(digit);
    }
    return colour;
}

std::string colourName(Rgb colour) {
    constexpr std::string_view Digits = "0123456789ABCDEF";
    std::string name = "#";
    // Starting at bit 20 writes the highest digit first and keeps leading zeros, so colourNamed()
    // reads the name back to the same colour.
    for (int shift = 20; shift >= 0; shift -= 4)
        name += Digits[(colour >> shift) & 0xF];
    return name;
}

bool Canvas::active() const {
    // The scale alone does not count, because arranged() uses it only when a size is set. A fit
    // counts only with two positive sides.
    return rotation != Rotation::None || size.has_value() || background.has_value() ||
           (fit.width > 0 && fit.height > 0);
}

Extent canvasSize(Extent image, const Canvas& canvas) {
    // An explicit size is the canvas as it stands and does not turn with the image, whereas the
    // fit is applied to the turned sides.
    if (canvas.size)
        return {std::max(1, canvas.size->width), std::max(1, canvas.size->height)};
    return fittedSize(turnedSize(image, canvas.rotation), canvas.fit);
}

std::vector<std::uint8_t> arranged(const std::uint8_t* rgba, std::size_t size, int width,
                                   int height, const Canvas& canvas) {
    // The same minimum as in turnedSize(), so the pixel steps below agree with the turned sides.
    width = std::max(1, width);
    height = std::max(1, height);
    const Extent turned = turnedSize({width, height}, canvas.rotation);
    const Extent target = canvasSize({width, height}, canvas);
    // Without a canvas of its own the picture is the fitted image: stretched to that size, which
    // has the image's aspect ratio already.
    const Scaled scaled = scaledSize(turned, target, canvas.size ? canvas.scale : Scale::Stretch);
    // Half the difference centres the image; it is negative where the image overhangs, so both
    // ends are cut.
    const Axis across{turned.width, scaled.width, floorHalf(target.width - scaled.width)};
    const Axis down{turned.height, scaled.height, floorHalf(target.height - scaled.height)};
    // A null or short buffer is never read: the result keeps its full size and holds only
    // transparent pixels or the background.
    const bool whole = rgba != nullptr && size / 4 >= std::size_t(width) * std::size_t(height);
    // Boxes are averaged only where a side shrinks; else each canvas pixel is one of the image's.
    const bool shrinks = scaled.width < turned.width || scaled.height < turned.height;

    // Turned pixel (x, y) is source pixel origin + x * across + y * down.
    const std::int64_t w = width;
    const std::int64_t h = height;
    struct Steps {
        std::int64_t origin;
        std::int64_t across;
        std::int64_t down;
    };
    // For a source 3 wide and 2 high, a quarter turn starts at pixel 3, the bottom left, and steps
    // -3 across to pixel 0 and 1 down to pixel 4, which turns the image clockwise. Three quarters
    // start at the top right instead, and a half turn starts at the last pixel and walks
    // backwards.
    Steps steps{0, 1, w};
    if (canvas.rotation == Rotation::Quarter)
        steps = {(h - 1) * w, -w, 1};
    else if (canvas.rotation == Rotation::Half)
        steps = {(h - 1) * w + w - 1, -1, -w};
    else if (canvas.rotation == Rotation::ThreeQuarters)
        steps = {w - 1, w, -1};
    const auto sourcePixel = [&](std::int64_t x, std::int64_t y) {
        return rgba + 4 * (steps.origin + x * steps.across + y * steps.down);
    };

    std::vector<std::uint8_t> result(std::size_t(target.width) * std::size_t(target.height) * 4, 0);
    // The column spans are the same for every row, so they are worked out once.
    std::vector<std::pair<std::int64_t, std::int64_t>> columns(std::size_t(target.width));
    for (int x = 0; x < target.width; ++x)
        columns[std::size_t(x)] = across.span(x);
    for (int y = 0; y < target.height; ++y) {
        const auto [top, bottom] = down.span(y);
        for (int x = 0; x < target.width; ++x) {
            std::uint8_t* out =
                result.data() + 4 * (std::size_t(y) * std::size_t(target.width) + std::size_t(x));
            const auto [left, right] = columns[std::size_t(x)];
            if (!whole || top == bottom || left == right)
                continue;
            // When neither side shrinks, each span holds exactly one pixel, so its four bytes are
            // copied unchanged, alpha included.
            if (!shrinks) {
                std::copy_n(sourcePixel(left, top), 4, out);
                continue;
            }
            // As averagedRgba() averages a box.
            std::array<std::uint64_t, 3> sums{0, 0, 0};
            std::uint64_t alpha = 0;
            std::uint64_t count = 0;
            for (std::int64_t ty = top; ty < bottom; ++ty) {
                for (std::int64_t tx = left; tx < right; ++tx) {
                    const std::uint8_t* pixel = sourcePixel(tx, ty);
                    // Colours are weighted by alpha so that the hidden colour of transparent
                    // pixels does not tint the box.
                    for (std::size_t c = 0; c < 3; ++c)
                        sums[c] += std::uint64_t(pixel[c]) * pixel[3];
                    alpha += pixel[3];
                    ++count;
                }
            }
            // A fully transparent box would divide by zero below, and its pixel is already zero.
            if (alpha == 0)
                continue;
            // An opaque pixel with red 255 beside a transparent one keeps red at 255, since the
            // sum is divided by alpha rather than by the count, while its alpha becomes (255 + 1)
            // / 2 = 128.
            for (std::size_t c = 0; c < 3; ++c)
                out[c] = std::uint8_t((sums[c] + alpha / 2) / alpha);
            out[3] = std::uint8_t((alpha + count / 2) / count);
        }
    }
    if (canvas.background) {
        const Rgb background = *canvas.background;
        for (std::size_t i = 0; i < result.size(); i += 4) {
            // The alpha is read before the loop because it weighs all three channels and is
            // replaced by 255 afterwards. Pixels the image left at zero take their colour from the
            // background alone.
            const std::uint32_t alpha = result[i + 3];
            for (std::size_t c = 0; c < 3; ++c) {
                const std::uint32_t under = (background >> (16 - 8 * c)) & 0xFF;
                result[i + c] = std::uint8_t(premultiplied(result[i + c], alpha) +
                                             premultiplied(under, 255 - alpha));
            }
            result[i + 3] = 255;
        }
    }
    return result;
}

} // namespace picture
