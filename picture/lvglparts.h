#pragma once

#include "picture/lvglimage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The pieces the parts of LVGL's images share (picture/lvglimage.h: the formats and the data in
// lvglimage.cpp, the compressions in lvglcompression.cpp, the .bin file in lvglfile.cpp, the C
// source in lvgltext.cpp): the header's numbers, the refusal, the data's size and its
// little-endian words.
namespace picture::detail {

// The .bin header's first byte (LVGL 9), its compressed flag, and the compressed data's header.
inline constexpr std::uint8_t LvglMagic = 0x19;
inline constexpr std::uint16_t LvglCompressedFlag = 0x08;
inline constexpr std::size_t LvglCompressionHeaderBytes = 12;

[[noreturn]] void refuseLvgl(const std::string& message);

bool lvglIndexed(PixelFormat format);
// The bytes of the data: the palette, the rows, and rgb565a8's alpha plane in LVGL 9.
std::size_t lvglDataSize(LvglVersion version, PixelFormat format, int width, int height);
// The format of a colour format number, `preferred` where it has that number (LVGL 8's
// TRUE_COLOR stands for several); none for a number Tessarin does not read.
std::optional<PixelFormat> lvglFormatOf(LvglVersion version, int colorFormat,
                                        PixelFormat preferred);

void putWord16(std::vector<std::uint8_t>& bytes, std::uint32_t value);
void putWord32(std::vector<std::uint8_t>& bytes, std::uint32_t value);
std::uint32_t word16(const std::uint8_t* bytes);
std::uint32_t word32(const std::uint8_t* bytes);

} // namespace picture::detail
