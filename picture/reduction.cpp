/*
 * Turns 8-bit RGBA pixels into the values of a pixel format, and scales RGBA images by averaging
 * boxes. reduced() picks a path by the format's kind: mono goes through toned(), grey, alpha and
 * colour through levelled(), and the palette formats through indexed(). The last two work on a
 * Prepared, whose values are already composed, inverted where asked and scaled by 16. Diffusion
 * writes its errors into that same buffer, ahead of the pixel being read, so whatever needs the
 * undisturbed colours must read them first.
 */
#include "picture/reduction.h"

#include "picture/colourboxes.h"
#include "picture/luminance.h"
#include "picture/palette.h"

#include <algorithm>
#include <array>

namespace picture {

namespace {

// Values are held in sixteenths of 0 to 255, so that diffused errors stay integers.
constexpr int Scale = 16;
constexpr int Full = 255 * Scale;

// The white behind the pixel shows through by 255 - alpha: an opaque pixel gets nothing added, a
// pixel of alpha 55 gets 200.
std::uint32_t overWhite(std::uint32_t channel, std::uint32_t alpha) {
    return premultiplied(channel, alpha) + (255 - alpha);
}

std::uint32_t luminanceOf(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (299 * red + 587 * green + 114 * blue + 500) / 1000;
}

// The channels of one pixel to be levelled, 1 (grey, alpha) or 3 (colour), each 0 to 255.
struct Prepared {
    int channels = 1;
    std::vector<int> values; // channels per pixel, in sixteenths
    std::vector<std::uint32_t> alpha;
};

// The 127 is half of 255 rounded down, which makes the division round to the nearest level. For
// 128 and top 3: (2048 * 3 + 2032) / 4080 = 2. The clamp keeps the result within 0 to top whatever
// errors were added.
int levelOf(int value16, int top) {
    return (std::clamp(value16, 0, Full) * top + 127 * Scale) / Full;
}

// The inverse of levelOf(), in sixteenths and rounded: level 1 of 3 is (4080 + 1) / 3 = 1360,
// which is 85 * 16. Level top gives exactly Full, so white carries no error. The top must not be
// 0.
int levelValue(int level, int top) {
    return (level * Full + top / 2) / top;
}

// Error diffusion of each channel to 0 to tops[c], the shares and divisor known to the compiler.
template <std::size_t N, int Divisor>
void diffused(Prepared& prepared, int width, int height, const std::array<int, 3>& tops,
              const std::array<DiffusionShare, N>& shares, std::vector<int>& levels) {
    const auto channels = std::size_t(prepared.channels);
    // The value of each level, per channel.
    std::array<std::vector<int>, 3> values;
    for (std::size_t c = 0; c < channels; ++c) {
        for (int level = 0; level <= tops[c]; ++level)
            values[c].push_back(levelValue(level, tops[c]));
    }
    int* data = prepared.values.data();
    const auto stride = std::ptrdiff_t(width) * std::ptrdiff_t(channels);
    // Where each share lands from a pixel, in values, once for every channel.
    std::array<std::ptrdiff_t, N> offsets{};
    // With 3 channels and a width of 10 the stride is 30, so a share at dx -1, dy 1 lands 30 - 3 =
    // 27 values on, at the same channel.
    for (std::size_t s = 0; s < N; ++s)
        offsets[s] = shares[s].dy * stride + shares[s].dx * std::ptrdiff_t(channels);
    for (int y = 0; y < height; ++y) {
        int* row = data + std::ptrdiff_t(y) * stride;
        int* levelRow = levels.data() + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            // Tested once per pixel, as it does not depend on the channel. Shares beyond the left,
            // right or bottom edge are dropped, not handed to other neighbours. Rows above are not
            // tested for, so a share's dy must not be negative.
            std::array<bool, N> inside{};
            for (std::size_t s = 0; s < N; ++s) {
                const int nx = x + shares[s].dx;
                inside[s] = nx >= 0 && nx < width && y + shares[s].dy < height;
            }
            int* pixel = row + std::ptrdiff_t(x) * std::ptrdiff_t(channels);
            for (std::size_t c = 0; c < channels; ++c) {
                // The errors gathered so far are in the value by now; what exceeds the range is
                // cut off before the new error is measured, so that it is not passed on.
                const int value = std::clamp(pixel[c], 0, Full);
                const int level = levelOf(value, tops[c]);
                levelRow[std::ptrdiff_t(x) * std::ptrdiff_t(channels) + std::ptrdiff_t(c)] = level;
                // With top 1, 128 is held as 2048, becomes level 1 and leaves 2048 - 4080 = -2032.
                // A share of weight 7 with divisor 16 then passes on -2032 * 7 / 16 = -889,
                // truncated toward zero.
                const int error = value - values[c][std::size_t(level)];
                for (std::size_t s = 0; s < N; ++s) {
                    if (inside[s])
                        pixel[offsets[s] + std::ptrdiff_t(c)] += error * shares[s].weight / Divisor;
                }
            }
        }
    }
}

// Each channel levelled to 0 to tops[c] by the dither.
std::vector<int> levelled(Prepared& prepared, int width, int height, const std::array<int, 3>& tops,
                          Dither dither) {
    const int channels = prepared.channels;
    std::vector<int> levels(prepared.values.size());
    if (dither == Dither::FloydSteinberg) {
        diffused<FloydSteinbergShares.size(), FloydSteinbergDivisor>(prepared, width, height, tops,
                                                                     FloydSteinbergShares, levels);
        return levels;
    }
    if (dither == Dither::Atkinson) {
        diffused<AtkinsonShares.size(), AtkinsonDivisor>(prepared, width, height, tops,
                                                         AtkinsonShares, levels);
        return levels;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t pixel = std::size_t(y) * std::size_t(width) + std::size_t(x);
            for (int c = 0; c < channels; ++c) {
                const std::size_t i = pixel * std::size_t(channels) + std::size_t(c);
                const int top = tops[std::size_t(c)];
                if (dither == Dither::Bayer) {
                    const int v = prepared.values[i] / Scale;
                    const int k = bayerIndex(x, y);
                    // This is v * top / 255 plus (k + 1/2) / 64, rounded down. For v 100 and top 1
                    // the level is 1 from k = 39 on, which is 25 of the 64 cells, close to 100 /
                    // 255.
                    levels[i] = std::min(top, (v * top * 128 + (2 * k + 1) * 255) / (255 * 128));
                } else {
                    levels[i] = levelOf(prepared.values[i], top);
                }
            }
        }
    }
    return levels;
}

// The nearest palette index of every pixel, diffusing the error against the palette's colours.
std::vector<int> indexed(Prepared& prepared, int width, int height, const std::vector<Rgb>& palette,
                         Dither dither) {
    std::vector<int> indices(std::size_t(width) * std::size_t(height));
    const auto shares = diffusionShares(dither);
    const int divisor = diffusionDivisor(dither);
    // Bayer's step: one level of the palette's colours per channel, as if they were a cube.
    int perChannel = 2;
    // Finds the smallest cube that holds the palette: 16 colours need 3 per channel, since 2 * 2 *
    // 2 is 8 and 3 * 3 * 3 is 27, and the step becomes 255 / 2 = 127. Starting at 2 keeps the
    // step's divisor above zero.
    while (std::size_t(perChannel) * std::size_t(perChannel) * std::size_t(perChannel) <
           palette.size())
        ++perChannel;
    const int step = 255 / (perChannel - 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t pixel = std::size_t(y) * std::size_t(width) + std::size_t(x);
            int* value = prepared.values.data() + pixel * 3;
            std::array<int, 3> channel{};
            for (std::size_t c = 0; c < 3; ++c) {
                int v = std::clamp(value[c], 0, Full);
                // The offset runs evenly about zero: with a step of 255, k = 0 takes away 63 * 255
                // * 16 / 128 = 2008 sixteenths and k = 63 adds as much.
                if (dither == Dither::Bayer)
                    v = std::clamp(v + (2 * bayerIndex(x, y) + 1 - 64) * step * Scale / 128, 0,
                                   Full);
                // Written back so that the error below is measured from the clamped value, not
                // from the raw sum.
                value[c] = v;
                channel[c] = (v + Scale / 2) / Scale;
            }
            const int index = nearestColour(palette, channel[0], channel[1], channel[2]);
            indices[pixel] = index;
            if (shares.empty())
                continue;
            // With an empty palette there is no entry to read, so the index is not used and the
            // error is taken against black.
            const Rgb chosen = palette.empty() ? Black : palette[std::size_t(index)];
            for (std::size_t c = 0; c < 3; ++c) {
                const int error = value[c] - int(chosen >> (16 - 8 * c) & 0xFF) * Scale;
                for (const DiffusionShare& share : shares) {
                    const int nx = x + share.dx;
                    const int ny = y + share.dy;
                    if (nx < 0 || nx >= width || ny >= height)
                        continue;
                    prepared
                        .values[(std::size_t(ny) * std::size_t(width) + std::size_t(nx)) * 3 + c] +=
                        error * share.weight / divisor;
                }
            }
        }
    }
    return indices;
}

bool hasTransparency(const std::uint8_t* rgba, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        if (rgba[4 * i + 3] != 255)
            return true;
    }
    return false;
}

// The image's colours, over white unless straight, reversed when inverted.
Prepared colours(const std::uint8_t* rgba, std::size_t pixels, bool straight, bool invert) {
    Prepared prepared;
    prepared.channels = 3;
    prepared.values.resize(pixels * 3);
    prepared.alpha.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t alpha = rgba[4 * i + 3];
        prepared.alpha[i] = alpha;
        for (std::size_t c = 0; c < 3; ++c) {
            std::uint32_t v = rgba[4 * i + c];
            if (!straight)
                v = overWhite(v, alpha);
            // Inversion comes after composing over white, so a fully transparent pixel counts as
            // white and turns black. The alpha itself is never inverted here.
            if (invert)
                v = 255 - v;
            prepared.values[3 * i + c] = int(v) * Scale;
        }
    }
    return prepared;
}

// Takes the values as colours() left them, whole multiples of Scale up to Full. Diffused sums,
// which can be negative or above Full, would spill into the neighbouring channel's bits.
std::vector<Rgb> rgbOf(const Prepared& prepared) {
    std::vector<Rgb> pixels(prepared.values.size() / 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Rgb(prepared.values[3 * i] / Scale) << 16 |
                    Rgb(prepared.values[3 * i + 1] / Scale) << 8 |
                    Rgb(prepared.values[3 * i + 2] / Scale);
    return pixels;
}

std::array<int, 3> colourBits(PixelFormat format) {
    switch (format) {
    case PixelFormat::Rgb332:
        return {3, 3, 2};
    case PixelFormat::Rgb565:
    case PixelFormat::Rgb565A8:
        return {5, 6, 5};
    default:
        return {8, 8, 8};
    }
}

} // namespace

PixelPicture reduced(const std::uint8_t* rgba, std::size_t size, int width, int height,
                     const Reduction& reduction) {
    const PixelFormat format = reduction.format;
    PixelPicture picture(format, width, height);
    const std::size_t pixels = picture.values.size();
    // Divides the size instead of multiplying the pixel count, which cannot overflow. Too few
    // bytes return the picture as constructed.
    if (rgba == nullptr || size / 4 < pixels)
        return picture;
    // From here on the picture's own size counts, because pixels was taken from its values; loops
    // over a different width or height could run past them.
    width = picture.width;
    height = picture.height;
    switch (pixelKind(format)) {
    case PixelKind::Mono: {
        std::vector<std::uint8_t> luminance(pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint32_t alpha = rgba[4 * i + 3];
            luminance[i] = std::uint8_t(luminanceOf(overWhite(rgba[4 * i], alpha),
                                                    overWhite(rgba[4 * i + 1], alpha),
                                                    overWhite(rgba[4 * i + 2], alpha)));
        }
        return pixelPictureOf(toned(luminance, width, height,
                                    Tone{reduction.threshold, reduction.invert, reduction.dither}));
    }
    case PixelKind::Grey:
    case PixelKind::Alpha: {
        Prepared prepared;
        prepared.values.resize(pixels);
        const bool coverage = pixelKind(format) == PixelKind::Alpha;
        // Decided for the whole image before the loop: one pixel that is not opaque makes all
        // pixels give their alpha. In an opaque image black gives 255 - 0 = 255, full coverage.
        const bool alphaIsCoverage = coverage && hasTransparency(rgba, pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint32_t alpha = rgba[4 * i + 3];
            std::uint32_t v =
                luminanceOf(overWhite(rgba[4 * i], alpha), overWhite(rgba[4 * i + 1], alpha),
                            overWhite(rgba[4 * i + 2], alpha));
            if (coverage)
                v = alphaIsCoverage ? alpha : 255 - v;
            if (reduction.invert)
                v = 255 - v;
            prepared.values[i] = int(v) * Scale;
        }
        const int top = (1 << pixelBits(format)) - 1;
        const std::vector<int> levels =
            levelled(prepared, width, height, {top, top, top}, reduction.dither);
        std::copy(levels.begin(), levels.end(), picture.values.begin());
        return picture;
    }
    case PixelKind::Colour: {
        const bool straight = format == PixelFormat::Argb8888 || format == PixelFormat::Rgb565A8;
        Prepared prepared = colours(rgba, pixels, straight, reduction.invert);
        const std::array<int, 3> bits = colourBits(format);
        const std::array<int, 3> tops = {(1 << bits[0]) - 1, (1 << bits[1]) - 1,
                                         (1 << bits[2]) - 1};
        const std::vector<int> levels = levelled(prepared, width, height, tops, reduction.dither);
        for (std::size_t i = 0; i < pixels; ++i) {
            const auto r = std::uint32_t(levels[3 * i]);
            const auto g = std::uint32_t(levels[3 * i + 1]);
            const auto b = std::uint32_t(levels[3 * i + 2]);
            // For Rgb565 the shifts are 11 and 5, so pure red, level 31, packs to 0xF800.
            const std::uint32_t packed = r << (bits[1] + bits[2]) | g << bits[2] | b;
            // Alpha goes above the colour bits, 24 of them for Argb8888 and 16 for Rgb565A8, and
            // comes straight from the source without dithering.
            switch (format) {
            case PixelFormat::Argb8888:
                picture.values[i] = prepared.alpha[i] << 24 | packed;
                break;
            case PixelFormat::Xrgb8888:
                picture.values[i] = 0xFF000000u | packed;
                break;
            case PixelFormat::Rgb565A8:
                picture.values[i] = prepared.alpha[i] << 16 | packed;
                break;
            default:
                picture.values[i] = packed;
                break;
            }
        }
        return picture;
    }
    case PixelKind::Index:
    case PixelKind::Planes:
    default: {
        Prepared prepared = colours(rgba, pixels, false, reduction.invert);
        std::vector<Rgb> palette = reduction.palette;
        // The palette is chosen before indexed() runs, since that call writes diffused errors into
        // prepared.
        if (palette.empty())
            palette = format == PixelFormat::Planes
                          ? *paletteNamed("bwr")
                          : quantized(rgbOf(prepared), std::size_t(paletteCapacity(format)));
        const std::vector<int> indices =
            indexed(prepared, width, height, palette, reduction.dither);
        std::copy(indices.begin(), indices.end(), picture.values.begin());
        picture.palette = std::move(palette);
        return picture;
    }
    }
}

std::vector<std::uint8_t> averagedRgba(const std::uint8_t* rgba, std::size_t size, int sourceWidth,
                                       int sourceHeight, int width, int height) {
    sourceWidth = std::max(1, sourceWidth);
    sourceHeight = std::max(1, sourceHeight);
    ColourBoxes boxes(sourceWidth, sourceHeight, width, height);
    const std::size_t pixels = std::size_t(sourceWidth) * std::size_t(sourceHeight);
    if (rgba != nullptr && size / 4 >= pixels) {
        std::vector<int> columns(static_cast<std::size_t>(sourceWidth));
        for (int x = 0; x < sourceWidth; ++x)
            columns[std::size_t(x)] = boxes.column(x);
        const std::uint8_t* pixel = rgba;
        for (int y = 0; y < sourceHeight; ++y) {
            // add() gets only the column, so the row has to be set first.
            boxes.startRow(y);
            for (int x = 0; x < sourceWidth; ++x, pixel += 4)
                boxes.add(columns[std::size_t(x)], pixel);
        }
    }
    return boxes.averaged();
}

} // namespace picture
