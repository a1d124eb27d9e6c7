#!/usr/bin/env bash
# A fresh window: the blank 24 x 16 picture in hex, the keyboard in out, the start values.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

# Written out in full, so that the text builder the other tests use is checked as well.
blank='const char out[2][24]={
{ 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0 }, 
{ 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0 }
};'
[[ $(array_text "const char out" 24 16 hex) == "$blank" ]] || e2e_fail "array_text disagrees with the blank text"
printf '%s' "$blank" >"$E2E_WORK/blank.txt"

launch

e2e_step "the keyboard starts in out: select all and copy without a click"
expect_focused "out at start, copied with the start focus" "$E2E_WORK/blank.txt"

e2e_step "out, width, height and function hold their start values"
expect_out "$E2E_WORK/blank.txt"
expect_width 24
expect_height 16
expect_control_text "function box" "${FUNCTION_AT[@]}" "const char out"

e2e_step "the canvas is 192 x 128 and white, the background shows around it"
wait_pixel "$CANVAS_X" "$CANVAS_Y" "$WHITE"
wait_pixel $((CANVAS_X + 191)) $((CANVAS_Y + 127)) "$WHITE"
[[ $(pixel $((CANVAS_X + 192)) $((CANVAS_Y + 60))) != "$WHITE" ]] || e2e_fail "canvas wider than 192"
[[ $(pixel $((CANVAS_X + 60)) $((CANVAS_Y + 128))) != "$WHITE" ]] || e2e_fail "canvas higher than 128"
