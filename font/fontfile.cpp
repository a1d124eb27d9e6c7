#include "font/fontfile.h"

#include "font/fonterror.h"

namespace font {

std::optional<FontForm> fontFormOf(std::string_view) {
    return std::nullopt;
}

FontFile readFontFile(std::string_view, const std::string& name) {
    throw FontError(name + ": not read yet");
}

std::string fontFileText(const FontFile&) {
    throw FontError("not written yet");
}

} // namespace font
