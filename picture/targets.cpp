/*
 * Answers questions about drawing targets from one constant table, in which each row fixes a
 * target's formats, packing, C declaration and drawing call. A caller finds a row with
 * targetNamed() or walks targets(), and takesFormat(), targetLanguageFault() and targetPacking()
 * then judge or describe that row alone. framebufFormat() needs no row: it works from a format and
 * a packing, and framebufLine() turns its result, empty or not, into a line of the Python module.
 * The table is never changed, so the calls need no order among themselves.
 */
#include "picture/targets.h"

#include "picture/namelist.h"

#include <array>

namespace picture {

namespace {

// Takes Packing's defaults as they are, so a change of those defaults changes the bytes of each
// row that uses this. The helpers below start from the same defaults and change one field each.
constexpr Packing rowsMsb() {
    return Packing{};
}

constexpr Packing withLayout(Layout layout) {
    Packing packing;
    packing.layout = layout;
    return packing;
}

constexpr Packing withOrder(PixelOrder order) {
    Packing packing;
    packing.order = order;
    return packing;
}

// For panels whose bitmaps have a bit clear where the ink is: the set bit then means bare paper.
constexpr Packing paperSet() {
    Packing packing;
    packing.setBit = SetBit::Paper;
    return packing;
}

// For displays that count grey from white: level 0 is white and the highest level is black.
constexpr Packing darkLevels() {
    Packing packing;
    packing.darkLevels = true;
    return packing;
}

// The lists of formats stand at namespace scope because a Target holds only a span over its list;
// a list with a shorter life would leave that span dangling.
constexpr std::array<PixelFormat, 1> Mono = {PixelFormat::Mono};
constexpr std::array<PixelFormat, 1> Gray2 = {PixelFormat::Gray2};
constexpr std::array<PixelFormat, 1> Gray4 = {PixelFormat::Gray4};
constexpr std::array<PixelFormat, 1> Gray8 = {PixelFormat::Gray8};
constexpr std::array<PixelFormat, 1> Rgb565 = {PixelFormat::Rgb565};
constexpr std::array<PixelFormat, 1> Planes = {PixelFormat::Planes};
constexpr std::array<PixelFormat, 1> Index4 = {PixelFormat::Index4};

// The two LVGL lists differ: this one has Rgb888 and Gray8, which Lvgl8 lacks, and Lvgl8 has
// Rgb332, which this one lacks. The order here is the order in which targetListText() prints the
// formats after the default.
constexpr std::array<PixelFormat, 11> Lvgl9 = {
    PixelFormat::Rgb565,   PixelFormat::Rgb565A8, PixelFormat::Rgb888, PixelFormat::Argb8888,
    PixelFormat::Xrgb8888, PixelFormat::Gray8,    PixelFormat::Alpha8, PixelFormat::Index1,
    PixelFormat::Index2,   PixelFormat::Index4,   PixelFormat::Index8,
};
constexpr std::array<PixelFormat, 10> Lvgl8 = {
    PixelFormat::Rgb565,   PixelFormat::Rgb565A8, PixelFormat::Rgb332, PixelFormat::Xrgb8888,
    PixelFormat::Argb8888, PixelFormat::Alpha8,   PixelFormat::Index1, PixelFormat::Index2,
    PixelFormat::Index4,   PixelFormat::Index8,
};

constexpr std::string_view Progmem8 = "const uint8_t PROGMEM";
// Goes with the rows whose words flag is true, where one array element is a whole 16-bit pixel.
// The type, the declaration and the flag of a row must change together.
constexpr std::string_view Progmem16 = "const uint16_t PROGMEM";

// The rows are filled by position in the order of Target's fields, so two neighbouring flags or
// strings put in the wrong order still compile. The array size must equal the number of rows: with
// a larger size the remaining entries would be targets with empty names. A row's default format
// must also stand in its list, since takesFormat() looks only there. The framebuf name at the end
// of a MicroPython row is written by hand, so a change to the row's format or packing has to be
// carried into it.
const std::array<Target, 22> Targets = {{
    {"adafruit-gfx-bitmap", "Adafruit GFX", PixelFormat::Mono, Mono, withLayout(Layout::Rows),
     false, false, "", "uint8_t", Progmem8,
     "display.drawBitmap(x, y, {name}, {width}, {height}, color);", "", TargetLanguage::C, ""},
    {"adafruit-gfx-xbitmap", "Adafruit GFX", PixelFormat::Mono, Mono, withLayout(Layout::Xbm),
     false, false, "", "uint8_t", Progmem8,
     "display.drawXBitmap(x, y, {name}, {width}, {height}, color);", "", TargetLanguage::C, ""},
    {"adafruit-gfx-grayscale", "Adafruit GFX", PixelFormat::Gray8, Gray8, rowsMsb(), false, false,
     "", "uint8_t", Progmem8, "display.drawGrayscaleBitmap(x, y, {name}, {width}, {height});",
     "on a GFXcanvas8 or an 8-bit display", TargetLanguage::C, ""},
    {"adafruit-gfx-rgb", "Adafruit GFX", PixelFormat::Rgb565, Rgb565, rowsMsb(), true, false, "",
     "uint16_t", Progmem16, "display.drawRGBBitmap(x, y, {name}, {width}, {height});", "",
     TargetLanguage::C, ""},
    {"adafruit-gfx-rgb-mask", "Adafruit GFX", PixelFormat::Rgb565, Rgb565, rowsMsb(), true, true,
     "", "uint16_t", Progmem16,
     "display.drawRGBBitmap(x, y, {name}, {name}_mask, {width}, {height});",
     "the mask's bit is set where the pixel is drawn (alpha 128 or more)", TargetLanguage::C, ""},
    {"tft-espi-pushimage", "TFT_eSPI", PixelFormat::Rgb565, Rgb565, rowsMsb(), true, false, "",
     "uint16_t", Progmem16, "tft.pushImage(x, y, {width}, {height}, {name});",
     "call tft.setSwapBytes(true) first: the words are stored least significant byte first, and "
     "the panel takes the most significant first",
     TargetLanguage::C, ""},
    {"u8g2-xbmp", "u8g2", PixelFormat::Mono, Mono, withLayout(Layout::Xbm), false, false, "",
     "uint8_t", Progmem8, "u8g2.drawXBMP(x, y, {width}, {height}, {name});", "", TargetLanguage::C,
     ""},
    {"ssd1306-buffer", "SSD1306 memory", PixelFormat::Mono, Mono, withLayout(Layout::Pages), false,
     false, "", "uint8_t", "const uint8_t", "memcpy(display.getBuffer(), {name}, sizeof {name});",
     "the whole frame buffer of a {width} x {height} panel, page by page", TargetLanguage::C, ""},
    {"ssd1327-gray4", "SSD1327 memory", PixelFormat::Gray4, Gray4, rowsMsb(), false, false, "",
     "uint8_t", "const uint8_t", "memcpy(display.getBuffer(), {name}, sizeof {name});",
     "two pixels a byte, the left one in the high nibble, 15 the brightest (Adafruit_SSD1327's "
     "buffer)",
     TargetLanguage::C, ""},
    {"ssd1322-gray4", "SSD1322 memory", PixelFormat::Gray4, Gray4, rowsMsb(), false, false, "",
     "uint8_t", "const uint8_t", "oledWriteData({name}, sizeof {name});",
     "after the Write RAM command 0x5C over the window's columns and rows: two pixels a byte, the "
     "left one in the high nibble, 15 the brightest",
     TargetLanguage::C, ""},
    {"gxepd2-3c", "GxEPD2", PixelFormat::Planes, Planes, paperSet(), false, false, "bwr", "uint8_t",
     Progmem8,
     "display.drawImage({name}, {name} + {plane}, x, y, {width}, {height}, false, false, true);",
     "the black plane, then the colour plane, each bit clear where its ink is, as GxEPD2's "
     "bitmaps hold them",
     TargetLanguage::C, ""},
    {"gxepd2-7c", "GxEPD2", PixelFormat::Index4, Index4, rowsMsb(), false, false, "acep7",
     "uint8_t", Progmem8,
     "display.drawNative({name}, 0, x, y, {width}, {height}, false, false, true);",
     "4-bit indices in the panel's colour order, the left pixel in the high nibble",
     TargetLanguage::C, ""},
    {"waveshare-4gray", "Waveshare e-paper", PixelFormat::Gray2, Gray2, darkLevels(), false, false,
     "", "UBYTE", "const UBYTE", "EPD_4IN2_4GrayDisplay({name});",
     "2 bits a pixel, 0 white to 3 black, the left pixel in the high bits", TargetLanguage::C, ""},
    {"micropython-mono-vlsb", "MicroPython framebuf", PixelFormat::Mono, Mono,
     withLayout(Layout::Pages), false, false, "", "", "",
     "framebuf.FrameBuffer(bytearray({name}), {width}, {height}, framebuf.MONO_VLSB)", "",
     TargetLanguage::MicroPython, "MONO_VLSB"},
    {"micropython-mono-hlsb", "MicroPython framebuf", PixelFormat::Mono, Mono,
     withLayout(Layout::Rows), false, false, "", "", "",
     "framebuf.FrameBuffer(bytearray({name}), {width}, {height}, framebuf.MONO_HLSB)", "",
     TargetLanguage::MicroPython, "MONO_HLSB"},
    {"micropython-mono-hmsb", "MicroPython framebuf", PixelFormat::Mono, Mono,
     withLayout(Layout::Xbm), false, false, "", "", "",
     "framebuf.FrameBuffer(bytearray({name}), {width}, {height}, framebuf.MONO_HMSB)", "",
     TargetLanguage::MicroPython, "MONO_HMSB"},
    {"micropython-gs2-hmsb", "MicroPython framebuf", PixelFormat::Gray2, Gray2,
     withOrder(PixelOrder::Lsb), false, false, "", "", "",
     "framebuf.FrameBuffer(bytearray({name}), {width}, {height}, framebuf.GS2_HMSB)",
     "the left pixel in the low bits", TargetLanguage::MicroPython, "GS2_HMSB"},
    {"micropython-gs4-hmsb", "MicroPython framebuf", PixelFormat::Gray4, Gray4, rowsMsb(), false,
     false, "", "", "",
     "framebuf.FrameBuffer(bytearray({name}), {width}, {height}, framebuf.GS4_HMSB)",
     "the left pixel in the high nibble", TargetLanguage::MicroPython, "GS4_HMSB"},
    {"micropython-gs8", "MicroPython framebuf", PixelFormat::Gray8, Gray8, rowsMsb(), false, false,
     "", "", "", "framebuf.FrameBuffer(bytearray({name}), {width}, {height}, framebuf.GS8)", "",
     TargetLanguage::MicroPython, "GS8"},
    {"micropython-rgb565", "MicroPython framebuf", PixelFormat::Rgb565, Rgb565, rowsMsb(), false,
     false, "", "", "",
     "framebuf.FrameBuffer(bytearray({name}), {width}, {height}, framebuf.RGB565)",
     "little-endian words, as the boards hold them", TargetLanguage::MicroPython, "RGB565"},
    {"lvgl9", "LVGL 9", PixelFormat::Rgb565, Lvgl9, rowsMsb(), false, false, "", "uint8_t",
     "const LV_ATTRIBUTE_MEM_ALIGN uint8_t", "lv_image_set_src(img, &{name});",
     "an lv_image_dsc_t {name} over the bytes {name}_map, in LVGL's byte order", TargetLanguage::C,
     ""},
    {"lvgl8", "LVGL 8", PixelFormat::Rgb565, Lvgl8, rowsMsb(), false, false, "", "uint8_t",
     "const LV_ATTRIBUTE_MEM_ALIGN uint8_t", "lv_img_set_src(img, &{name});",
     "an lv_img_dsc_t {name} over the bytes {name}_map; rgb565 --bytes big for LV_COLOR_16_SWAP",
     TargetLanguage::C, ""},
}};

} // namespace

std::string targetPacking(const Target& target) {
    const Packing& packing = target.packing;
    std::string text;
    // Mono is described by its layout alone, which is enough while the mono rows differ from the
    // default packing in nothing but the layout. A mono row with another pixel order or set bit
    // would need more text here.
    if (target.format == PixelFormat::Mono) {
        text = std::string(layoutName(packing.layout));
    } else {
        // The other formats have no choice of layout in this text; what sets them apart is the
        // order of pixels and bytes and the meaning of the values.
        text = "rows";
        if (hasPixelOrder(target.format))
            text += ", " + std::string(pixelOrderName(packing.order)) + " first";
        // Byte order is named only when the values are written as bytes. With words the C source
        // holds whole numbers, and their order in memory is that of the machine the source is
        // compiled for.
        if (wordBytes(target.format) > 1)
            text += target.words ? ", words"
                                 : ", " + std::string(byteOrderName(packing.bytes)) + "-endian";
        if (target.format == PixelFormat::Planes)
            text += ", set bit " + std::string(setBitName(packing.setBit));
        if (packing.darkLevels)
            text += ", 0 white";
    }
    return text;
}

// The span and the pointers from targetNamed() refer to the static table, so they stay valid while
// the program runs and nobody has to free them.
std::span<const Target> targets() {
    return Targets;
}

// The match is exact, including case, and the first row wins, so a second row of the same name
// could never be reached. An unknown name gives nullptr, which the caller must test for.
const Target* targetNamed(std::string_view name) {
    for (const Target& target : Targets) {
        if (target.name == name)
            return &target;
    }
    return nullptr;
}

std::string targetNameList() {
    return nameList(Targets, [](const Target& target) { return target.name; });
}

bool takesFormat(const Target& target, PixelFormat format) {
    for (const PixelFormat taken : target.formats) {
        if (taken == format)
            return true;
    }
    return false;
}

// Language and TargetLanguage are separate enums, so both are reduced to the question "MicroPython
// or not" and the answers compared. For lvgl9 with Language::MicroPython they are true and false,
// which gives "--target lvgl9 writes C: not with --language micropython". A language added to
// either enum would count as C here.
std::string targetLanguageFault(const Target& target, Language language) {
    const bool python = target.language == TargetLanguage::MicroPython;
    if ((language == Language::MicroPython) == python)
        return {};
    return "--target " + std::string(target.name) + " writes " + (python ? "MicroPython" : "C") +
           ": not with --language " + std::string(languageName(language));
}

// The views returned are string literals, so they outlive the call. Empty means that no framebuf
// format reads these bytes as they are, and framebufLine() writes it as None.
std::string_view framebufFormat(PixelFormat format, const Packing& packing) {
    switch (format) {
    case PixelFormat::Mono:
        // Rows with the first pixel in the lowest bit are the same bytes as the xbm layout, so
        // that pair is looked up as Xbm and gives MONO_HMSB instead of MONO_HLSB. For the other
        // layouts the pixel order is not consulted.
        switch (packing.layout == Layout::Rows && packing.order == PixelOrder::Lsb
                    ? Layout::Xbm
                    : packing.layout) {
        case Layout::Pages:
            return "MONO_VLSB";
        case Layout::Rows:
            return "MONO_HLSB";
        case Layout::Xbm:
            return "MONO_HMSB";
        default:
            return "";
        }
    case PixelFormat::Gray2:
        // GS2_HMSB has the left pixel in the low bits, while GS4_HMSB below has it in the high
        // nibble, hence the opposite tests. Levels counted from white have no framebuf format, so
        // the packing of waveshare-4gray gives an empty name here.
        return packing.order == PixelOrder::Lsb && !packing.darkLevels ? "GS2_HMSB" : "";
    case PixelFormat::Gray4:
        return packing.order == PixelOrder::Msb && !packing.darkLevels ? "GS4_HMSB" : "";
    case PixelFormat::Gray8:
        return packing.darkLevels ? "" : "GS8";
    case PixelFormat::Rgb565:
        return packing.bytes == ByteOrder::Little ? "RGB565" : "";
    default:
        return "";
    }
}

// The name is copied as it is, so a caller whose name may be a Python keyword has to pass it
// through pythonName() first.
std::string framebufLine(std::string_view name, std::string_view format) {
    std::string line(name);
    line += "_format = ";
    if (format.empty()) {
        line += "None";
    } else {
        line += "framebuf.";
        line += format;
    }
    return line;
}

std::string targetListText() {
    std::string text;
    for (const Target& target : Targets) {
        text += target.name;
        text += "\n    ";
        text += target.library;
        text += ": ";
        text += pixelFormatName(target.format);
        for (const PixelFormat format : target.formats) {
            // The default has already been printed in first place, so it is skipped here: lvgl9
            // shows Rgb565 and then its ten other formats.
            if (format != target.format) {
                text += ", ";
                text += pixelFormatName(format);
            }
        }
        text += ", " + targetPacking(target);
        if (!target.palette.empty())
            text += ", palette " + std::string(target.palette);
        // The MicroPython rows have no C type, and without this test their line would end in a
        // bare comma.
        if (!target.type.empty())
            text += ", " + std::string(target.type);
        text += "\n    ";
        // The call and the note are printed with {name}, {width} and the other placeholders
        // unfilled, since the list describes targets and has no picture to take values from.
        text += target.call;
        text += '\n';
        if (!target.note.empty()) {
            text += "    (";
            text += target.note;
            text += ")\n";
        }
    }
    return text;
}

} // namespace picture
