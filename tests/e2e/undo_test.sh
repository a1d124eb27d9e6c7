#!/usr/bin/env bash
# Undo and redo of strokes with Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; function undoes its own typing
# first; a picture command is one more step; Ctrl+Shift+C puts the picture on the clipboard.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
launch
prefix="const char out"
array_text "$prefix" 24 16 hex >"$E2E_WORK/blank.txt"

e2e_step "two strokes: a left drag from 2,3 to 5,3, a right click on 3,3"
move_cell 2 3
press 1
for column in 3 4 5; do
    move_cell "$column" 3
    wait_cell "$column" 3 "$BLACK"
done
release 1
click_at "$(cell_x 3)" "$(cell_y 3)" 3
wait_cell 3 3 "$WHITE"
expected_file "$E2E_WORK/both.txt" "$prefix" 24 16 hex 2,3 4,3 5,3
expected_file "$E2E_WORK/drag.txt" "$prefix" 24 16 hex 2,3 3,3 4,3 5,3
expect_out "$E2E_WORK/both.txt"

e2e_step "Ctrl+Z twice: the right click, then the drag"
keys ctrl+z
wait_cell 3 3 "$BLACK"
expect_focused "out after one undo" "$E2E_WORK/drag.txt"
keys ctrl+z
wait_cell 2 3 "$WHITE"
expect_focused "out after two undos" "$E2E_WORK/blank.txt"

e2e_step "Ctrl+Shift+Z and Ctrl+Y redo them"
keys ctrl+shift+z
wait_cell 5 3 "$BLACK"
expect_focused "out after one redo" "$E2E_WORK/drag.txt"
keys ctrl+y
wait_cell 3 3 "$WHITE"
expect_focused "out after two redos" "$E2E_WORK/both.txt"

e2e_step "in function, Ctrl+Z undoes the typing first, then the picture"
click_at "${FUNCTION_AT[@]}"
keys End
type_text "1"
keys ctrl+z
expect_control_text "function box" "${FUNCTION_AT[@]}" "$prefix"
keys ctrl+z
wait_cell 3 3 "$BLACK"
expect_out "$E2E_WORK/drag.txt"

e2e_step "typing in function, then a stroke: Ctrl+Z in function takes back the stroke first"
click_at "${FUNCTION_AT[@]}"
keys End
type_text "2"
click_at "$(cell_x 9)" "$(cell_y 9)"
wait_cell 9 9 "$BLACK"
keys ctrl+z
wait_cell 9 9 "$WHITE"
keys ctrl+z
expect_control_text "function box" "${FUNCTION_AT[@]}" "$prefix"
expect_out "$E2E_WORK/drag.txt"

e2e_step "Alt+Right shifts the picture one cell; Ctrl+Z shifts it back"
keys alt+Right
wait_cell 6 3 "$BLACK"
wait_cell 2 3 "$WHITE"
expected_file "$E2E_WORK/shifted.txt" "$prefix" 24 16 hex 3,3 4,3 5,3 6,3
expect_out "$E2E_WORK/shifted.txt"
keys ctrl+z
wait_cell 2 3 "$BLACK"
expect_focused "out after undoing the shift" "$E2E_WORK/drag.txt"

e2e_step "Ctrl+Shift+C: the picture as an image on the clipboard"
clipboard_put "tessarin-e2e-before-copy"
keys ctrl+shift+c
wait_until "the clipboard to offer image/png" clipboard_offers image/png
timeout 5 xclip -o -selection clipboard -t image/png >"$E2E_WORK/copy.png"
[[ $(identify -format '%wx%h' "$E2E_WORK/copy.png") == 24x16 ]] ||
    e2e_fail "the copied image is $(identify -format '%wx%h' "$E2E_WORK/copy.png"), not 24x16"
