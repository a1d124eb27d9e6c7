#!/usr/bin/env bash
# Painting: a left-button drag blackens the cells under the pointer, a right click whitens one;
# out follows at each release.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
launch

e2e_step "left drag from cell 2,3 right to 7,3, then down through page 1 to 7,10"
path=("2,3" "3,3" "4,3" "5,3" "6,3" "7,3" "7,4" "7,5" "7,6" "7,7" "7,8" "7,9" "7,10")
move_cell 2 3
press 1
for cell in "${path[@]}"; do
    move_cell "${cell%,*}" "${cell#*,}"
    wait_cell "${cell%,*}" "${cell#*,}" "$BLACK"
done
# The keyboard is still in out: during the stroke it shows the picture as it was before.
array_text "const char out" 24 16 hex >"$E2E_WORK/blank.txt"
expect_focused "out during the stroke" "$E2E_WORK/blank.txt"
release 1
expected_file "$E2E_WORK/drag.txt" "const char out" 24 16 hex "${path[@]}"
expect_out "$E2E_WORK/drag.txt"

e2e_step "the drag painted nothing beside its path"
wait_cell 1 3 "$WHITE"
wait_cell 8 3 "$WHITE"
wait_cell 7 11 "$WHITE"

e2e_step "a right click on 5,3 makes it white again"
click_at "$(cell_x 5)" "$(cell_y 3)" 3
wait_cell 5 3 "$WHITE"
expected_file "$E2E_WORK/cleared.txt" "const char out" 24 16 hex 2,3 3,3 4,3 6,3 7,3 7,4 7,5 7,6 7,7 7,8 7,9 7,10
expect_out "$E2E_WORK/cleared.txt"

e2e_step "a left click on the bottom-right cell, at its last pixel"
click_at $((CANVAS_X + 191)) $((CANVAS_Y + 127))
wait_cell 23 15 "$BLACK"
expected_file "$E2E_WORK/corner.txt" "const char out" 24 16 hex 2,3 3,3 4,3 6,3 7,3 7,4 7,5 7,6 7,7 7,8 7,9 7,10 23,15
expect_out "$E2E_WORK/corner.txt"

e2e_step "a right stroke that leaves the canvas and ends below it still updates out"
move_cell 23 15
press 3
wait_cell 23 15 "$WHITE"
move_to "$(cell_x 23)" $((CANVAS_Y + 200))
release 3
expected_file "$E2E_WORK/right-outside.txt" "const char out" 24 16 hex 2,3 3,3 4,3 6,3 7,3 7,4 7,5 7,6 7,7 7,8 7,9 7,10
expect_out "$E2E_WORK/right-outside.txt"
