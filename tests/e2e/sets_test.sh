#!/usr/bin/env bash
# `tessarin anim.gif` opens the three frames of an animated GIF as a set: Ctrl+PgDown makes the
# second one current, a stroke paints it, `out` shows the whole set, and Ctrl+Z takes the stroke
# back; Ctrl+S writes the set to a three-dimensional array text that opens again as the set, and
# what a save writes (a declaration typed, a comment typed in out) marks the title first.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

stop_app() {
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=''
}

e2e_step "a 3-frame GIF, each frame 10 x 8 with the cell (i, i) black"
for i in 0 1 2; do
    convert -size 10x8 xc:white -fill black -draw "point $i,$i" "$E2E_WORK/f$i.png"
done
convert -delay 10 -dispose None "$E2E_WORK"/f{0,1,2}.png "$E2E_WORK/anim.gif"
E2E_TITLE='^anim\.gif' launch "$E2E_WORK/anim.gif"
wait_cell 0 0 "$BLACK"
copy_control "${OUT_AT[@]}" "$E2E_WORK/opened.txt"
head -n 2 "$E2E_WORK/opened.txt" | tr -d '\r' | tr '\n' '|' |
    grep -qxF '/* out: 3 frames of 10 x 8 cells in the layout pages */|const char out[3][1][10]={|' ||
    e2e_fail "out does not start as a set of 3 frames: $(head -n 2 "$E2E_WORK/opened.txt")"
grep -qF 'out_delays[3]={ 100, 100, 100 };' "$E2E_WORK/opened.txt" ||
    e2e_fail "out has no delays of 100 ms"

e2e_step "Ctrl+PgDown: the second frame; a click paints its cell 5,5"
keys ctrl+Next
wait_cell 1 1 "$BLACK"
wait_cell 0 0 "$WHITE"
click_at "$(cell_x 5)" "$(cell_y 5)"
wait_cell 5 5 "$BLACK"
copy_control "${OUT_AT[@]}" "$E2E_WORK/painted.txt"
grep -qxF '{ 0x0, 0x2, 0x0, 0x0, 0x0, 0x20, 0x0, 0x0, 0x0, 0x0 }' "$E2E_WORK/painted.txt" ||
    e2e_fail "out does not show the painted second frame"
[[ $(grep -c '0x20' "$E2E_WORK/painted.txt") == 1 ]] || e2e_fail "the stroke reached another frame"

e2e_step "Ctrl+Z takes the stroke back"
keys ctrl+z
wait_cell 5 5 "$WHITE"
expect_focused "out after the undo" "$E2E_WORK/opened.txt"

stop_app

e2e_step "the set's text as a file: Ctrl+PgDown, a click, Ctrl+S writes it back"
cp "$E2E_WORK/opened.txt" "$E2E_WORK/anim.h"
E2E_TITLE='^anim\.h' launch "$E2E_WORK/anim.h"
wait_cell 0 0 "$BLACK"
keys ctrl+Next
wait_cell 1 1 "$BLACK"
click_at "$(cell_x 5)" "$(cell_y 5)"
wait_cell 5 5 "$BLACK"
wait_until "the title to mark the change" bash -c "xdotool getwindowname $WIN | grep -qF 'anim.h *'"
keys ctrl+s
wait_until "the title to lose its mark" bash -c "! xdotool getwindowname $WIN | grep -qF '*'"
# The file's last line ends, after the "};" that out shows with no line end.
expect_file_is_out() {
    printf '\n' >>"$1"
    tr -d '\r' <"$E2E_WORK/anim.h" >"$E2E_WORK/saved.txt"
    expect_same "the saved file" "$1" "$E2E_WORK/saved.txt"
    [[ $(tail -c 2 "$E2E_WORK/anim.h" | od -An -tx1 | tr -d ' ') == 0d0a ]] ||
        e2e_fail "the saved file does not end with CR LF"
}
expect_file_is_out "$E2E_WORK/painted.txt"

title_marked() { xdotool getwindowname "$WIN" | grep -qF 'anim.h *'; }
title_clean() { ! xdotool getwindowname "$WIN" | grep -qF '*'; }

e2e_step "a declaration typed marks the set; Ctrl+S writes it"
click_at "${FUNCTION_AT[@]}"
keys End
type_text "s"
wait_until "the title to mark the declaration" title_marked
keys ctrl+s
wait_until "the title to lose its mark" title_clean
sed -n 2p "$E2E_WORK/anim.h" | grep -qF 'const char outs[3][1][10]={' ||
    e2e_fail "the saved file lacks the declaration typed: $(sed -n 2p "$E2E_WORK/anim.h")"

e2e_step "a comment typed in out marks the set; Ctrl+S writes out as it shows"
click_at "${OUT_AT[@]}"
keys ctrl+End Return
type_text "/* three frames */"
wait_until "the title to mark the typing" title_marked
keys ctrl+s
wait_until "the title to lose its mark" title_clean
copy_focused "$E2E_WORK/typed.txt"
grep -qxF '/* three frames */' "$E2E_WORK/typed.txt" || e2e_fail "out lost the comment typed"
expect_file_is_out "$E2E_WORK/typed.txt"
stop_app
