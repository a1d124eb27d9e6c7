#pragma once

#include "font/fonterror.h"

#include <functional>
#include <string>

namespace fontmessage {

// The message of the FontError the action throws, or "(no error)".
inline std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const font::FontError& error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace fontmessage
