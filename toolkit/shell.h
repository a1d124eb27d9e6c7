#pragma once

#include <QString>
#include <functional>

namespace toolkit {

// Asks the desktop to open an address (a web page in the default browser). A failure is
// ignored: nothing is reported and nothing changes.
void shellOpen(const QString& address);

// Tests replace the opener to count requests; an empty one restores the desktop's.
using ShellOpener = std::function<bool(const QString& address)>;
void setShellOpener(ShellOpener opener);

} // namespace toolkit
