#!/usr/bin/env bash
# Ctrl+Shift+V takes the clipboard as the new picture: an array text as another program offers
# it, a PNG image, a file named by its URL; a text that is no array shows the error box and
# changes nothing.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
launch

e2e_step "an array text from the clipboard, pasted with the keyboard in out"
cells=("0,0" "1,1" "2,2" "9,7" "4,12" "9,15")
array_text "static const unsigned char glyph" 10 16 bin "${cells[@]}" >"$E2E_WORK/source.h"
timeout 5 xclip -i -selection clipboard "$E2E_WORK/source.h" >/dev/null 2>&1
wait_until "the clipboard to hold the array" clipboard_holds "$(<"$E2E_WORK/source.h")"
click_at "${OUT_AT[@]}"
keys ctrl+shift+v
wait_cell 9 15 "$BLACK"
wait_cell 9 14 "$WHITE"
# The size and the cells come from the text; the radix and the prefix stay the window's.
expected_file "$E2E_WORK/array.txt" "const char out" 10 16 hex "${cells[@]}"
expect_out "$E2E_WORK/array.txt"
expect_width 10
expect_height 16

e2e_step "a PNG image from the clipboard, pasted with the keyboard in function"
# 6 x 5 pixels, black where 1; the height becomes one page of 8 rows.
printf 'P1\n6 5\n1 0 0 0 0 1\n0 1 0 0 1 0\n0 0 1 1 0 0\n0 1 0 0 1 0\n1 0 0 0 0 1\n' |
    convert pbm:- png:"$E2E_WORK/cross.png"
timeout 5 xclip -i -selection clipboard -t image/png "$E2E_WORK/cross.png" >/dev/null 2>&1
wait_until "the clipboard to offer image/png" clipboard_offers image/png
click_at "${FUNCTION_AT[@]}"
keys ctrl+shift+v
wait_cell 5 4 "$BLACK"
cross=("0,0" "5,0" "1,1" "4,1" "2,2" "3,2" "1,3" "4,3" "0,4" "5,4")
expected_file "$E2E_WORK/image.txt" "const char out" 6 8 hex "${cross[@]}"
expect_out "$E2E_WORK/image.txt"

e2e_step "a file named by the clipboard, as a file manager copies it"
array_text "const uint8_t PROGMEM dot" 7 8 dec "3,3" >"$E2E_WORK/dot.h"
printf 'file://%s\r\n' "$E2E_WORK/dot.h" |
    timeout 5 xclip -i -selection clipboard -t text/uri-list >/dev/null 2>&1
wait_until "the clipboard to offer text/uri-list" clipboard_offers text/uri-list
click_at "${OUT_AT[@]}"
keys ctrl+shift+v
wait_cell 3 3 "$BLACK"
expected_file "$E2E_WORK/file.txt" "const char out" 7 8 hex "3,3"
expect_out "$E2E_WORK/file.txt"

e2e_step "a text that is no array: the error box, and nothing changes"
clipboard_put "no array here"
click_at "${OUT_AT[@]}"
keys ctrl+shift+v
wait_until "the error box" error_box_shown
# No window manager hands the keyboard to a new window here: give it to the box, as a click would.
xdo windowfocus --sync "$(error_box)"
keys Return
wait_until "the error box to close" error_box_gone
xdo windowfocus --sync "$WIN"
expect_out "$E2E_WORK/file.txt"
