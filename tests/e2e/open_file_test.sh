#!/usr/bin/env bash
# `tessarin FILE` opens the window with FILE imported as Ctrl+Shift+V would; a file that cannot
# be read opens the window as on a fresh start and says why in an error box.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

stop_app() {
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=''
}

e2e_step "an array text named on the command line"
expected_file "$E2E_WORK/glyph.h" "static const uint8_t glyph" 5 8 hex 1,1 4,7
launch "$E2E_WORK/glyph.h"
wait_cell 1 1 "$BLACK"
expected_file "$E2E_WORK/expected.h" "const char out" 5 8 hex 1,1 4,7
expect_out "$E2E_WORK/expected.h"
expect_width 5
stop_app

e2e_step "a file that does not exist: the fresh window and an error box"
launch "$E2E_WORK/missing.png"
wait_until "the error box" error_box_shown
xdo windowfocus --sync "$(error_box)"
keys Return
wait_until "the error box to close" error_box_gone
xdo windowfocus --sync "$WIN"
expected_file "$E2E_WORK/blank.txt" "const char out" 24 16 hex
expect_out "$E2E_WORK/blank.txt"
stop_app

# Waits for the error box, closes it with Return and gives the window the keyboard again.
dismiss_error_box() {
    wait_until "the error box" error_box_shown
    xdo windowfocus --sync "$(error_box)"
    keys Return
    wait_until "the error box to close" error_box_gone
    xdo windowfocus --sync "$WIN"
}

e2e_step "a FIFO named on the command line: an error box over a painted window, never a wait"
mkfifo "$E2E_WORK/fifo"
launch "$E2E_WORK/fifo"
dismiss_error_box
expect_out "$E2E_WORK/blank.txt"

e2e_step "a FIFO named by the clipboard, as a URL and as a bare path: refused, the picture kept"
click_at "$(cell_x 2)" "$(cell_y 3)"
wait_cell 2 3 "$BLACK"
expected_file "$E2E_WORK/painted.txt" "const char out" 24 16 hex 2,3
for name in "file://$E2E_WORK/fifo" "$E2E_WORK/fifo"; do
    clipboard_put "$name"
    keys ctrl+shift+v
    dismiss_error_box
    expect_out "$E2E_WORK/painted.txt"
done
