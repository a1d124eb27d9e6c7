// The font writers on the same glyphs, in one process: DejaVu Sans at 16 pixels rendered once,
// the 95 printable ASCII characters and 32-0x24F (Latin Extended, through u8g2's Unicode
// table), written as a GFX header and as a u8g2 header (its run-field search included).
//
//   fontwriter_bench [benchmark flags]

#include "font/characterset.h"
#include "font/encoding.h"
#include "font/face.h"
#include "font/fontwriter.h"
#include "font/u8g2writer.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

font::GlyphSet glyphsOf(std::u32string_view list) {
    font::Face face(DEJAVU_FONT, "DejaVuSans.ttf");
    face.setPixelSize(16);
    font::CharacterSet set;
    set.addList(list);
    return font::renderGlyphs(face, set.characters(), font::CodeMap(font::Encoding::Unicode));
}

font::HeaderOptions options() {
    font::HeaderOptions header;
    header.name = "DejaVuSans16px";
    header.commandLine = "fontwriter_bench";
    return header;
}

template <bool U8g2> void writeFont(benchmark::State& state, std::u32string_view list) {
    const font::GlyphSet glyphs = glyphsOf(list);
    const font::HeaderOptions header = options();
    for (auto _ : state) {
        std::string text =
            U8g2 ? font::u8g2FontText(glyphs, header) : font::gfxFontText(glyphs, header);
        benchmark::DoNotOptimize(text);
    }
}

void BM_Gfx95(benchmark::State& state) {
    writeFont<false>(state, U"32-126");
}
void BM_U8g2_95(benchmark::State& state) {
    writeFont<true>(state, U"32-126");
}
void BM_GfxTo0x24F(benchmark::State& state) {
    writeFont<false>(state, U"32-0x24F");
}
void BM_U8g2To0x24F(benchmark::State& state) {
    writeFont<true>(state, U"32-0x24F");
}
BENCHMARK(BM_Gfx95)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_U8g2_95)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GfxTo0x24F)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_U8g2To0x24F)->Unit(benchmark::kMicrosecond);

} // namespace
