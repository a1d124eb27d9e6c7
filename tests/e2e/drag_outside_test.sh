#!/usr/bin/env bash
# A left-button drag that leaves the canvas and the window to the top left: the canvas keeps the
# mouse, points left of or above it still paint the first column or row when they lie less than
# a cell away, points further out paint nothing, and the release outside the window regenerates.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
launch
array_text "const char out" 24 16 hex >"$E2E_WORK/blank.txt"

# Canvas pixel coordinates: the pointer goes left along row 2, into the strip just left of the
# canvas, up along it, and out of the window.
e2e_step "press on 3,2 and drag left across the canvas edge"
move_canvas 28 20
press 1
wait_cell 3 2 "$BLACK"
move_canvas 20 20
wait_cell 2 2 "$BLACK"
move_canvas 12 20
wait_cell 1 2 "$BLACK"
move_canvas -9 36 # a full cell left of the canvas: nothing
move_canvas -3 20 # x -3 still belongs to column 0
wait_cell 0 2 "$BLACK"
move_canvas -3 12
wait_cell 0 1 "$BLACK"
move_canvas -7 -1 # both just outside: cell 0,0
wait_cell 0 0 "$BLACK"

e2e_step "out of the window: a copy by keyboard still shows the old text until the release"
move_canvas -12 -12
move_canvas -100 -150
move_canvas -300 -400
read -r x y <<<"$(pointer_at)"
((x < WIN_X && y < WIN_Y)) || e2e_fail "the pointer did not leave the window: $x,$y"
expect_focused "out during the stroke" "$E2E_WORK/blank.txt"
release 1

e2e_step "the release outside regenerated the text"
expected_file "$E2E_WORK/stroke.txt" "const char out" 24 16 hex 3,2 2,2 1,2 0,2 0,1 0,0
expect_focused "out after the release outside the window" "$E2E_WORK/stroke.txt"
wait_cell 0 4 "$WHITE"
wait_cell 0 3 "$WHITE"
