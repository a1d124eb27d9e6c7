#include "toolkit/shell.h"

#include <QDesktopServices>
#include <QUrl>
#include <utility>

namespace toolkit {

namespace {

ShellOpener& shellOpener() {
    static ShellOpener opener;
    return opener;
}

} // namespace

void shellOpen(const QString& address) {
    // Whether the desktop managed to open the address is none of the caller's business: no
    // browser, no network or a refused address all leave the program as it was.
    try {
        if (const ShellOpener opener = shellOpener())
            opener(address);
        else
            QDesktopServices::openUrl(QUrl(address));
    } catch (...) {
    }
}

void setShellOpener(ShellOpener opener) {
    shellOpener() = std::move(opener);
}

} // namespace toolkit
