#pragma once

#include "picture/pictureset.h"
#include "tests/support/drawn.h"

#include <ostream>
#include <string>

// The pictures and the set the set tests share.

namespace picture {

// A set as its size, frames and delays, for failures.
inline void PrintTo(const PictureSet& set, std::ostream* out) {
    *out << set.size() << " frames of " << set.width() << " x " << set.height() << ", delays";
    for (const Frame& frame : set.frames())
        *out << ' ' << (frame.delay ? std::to_string(*frame.delay) : std::string("-"));
}

} // namespace picture

namespace examplesets {

inline const picture::Picture Example = drawn({
    "#........#",
    ".#......#.",
    "##########",
});
inline const picture::Picture Clear = drawn({"..........", "..........", ".........."});
inline const picture::Picture Full = drawn({"##########", "##########", "##########"});

// The example, a clear and a full picture, the second one shown without a delay.
inline picture::PictureSet threeFrames() {
    picture::PictureSet set;
    set.append(Example, 100);
    set.append(Clear);
    set.append(Full, 250);
    return set;
}

} // namespace examplesets
