#pragma once

// The code page conversion lives in exchange/, where the command line can use it without Qt
// Widgets; these names stay for the window's existing callers. A target that includes this
// header links exchange.
#include "exchange/codepage.h"

namespace toolkit {

using exchange::fromAnsi;
using exchange::toAnsi;

} // namespace toolkit
