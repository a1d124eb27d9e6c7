#!/usr/bin/env bash
# Right strokes begun off the canvas: pressed on the window's background beside it, on the group
# box or on function, then moved over black cells, they whiten them, and the release over the
# canvas regenerates. No context menu gets in the way of the stroke from function.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
launch

e2e_step "paint 0,0 to 3,0"
for column in 0 1 2 3; do
    click_at "$(cell_x "$column")" "$(cell_y 0)"
    wait_cell "$column" 0 "$BLACK"
done

# START_X START_Y COLUMN: a right stroke from the start point over the cell COLUMN,0, released
# there; the cells from COLUMN on stay as they are.
stroke_from() {
    move_to "$1" "$2"
    press 3
    move_cell 6 2
    move_cell "$3" 0
    wait_cell "$3" 0 "$WHITE"
    release 3
}

e2e_step "from the background beside the canvas"
stroke_from $((CANVAS_X - 3)) 250 0
expected_file "$E2E_WORK/one.txt" "const char out" 24 16 hex 1,0 2,0 3,0
expect_out "$E2E_WORK/one.txt"

e2e_step "from the group box"
stroke_from 130 250 1
expected_file "$E2E_WORK/two.txt" "const char out" 24 16 hex 2,0 3,0
expect_out "$E2E_WORK/two.txt"

e2e_step "from function"
stroke_from "${FUNCTION_AT[@]}" 2
expected_file "$E2E_WORK/three.txt" "const char out" 24 16 hex 3,0
expect_out "$E2E_WORK/three.txt"
wait_cell 3 0 "$BLACK"

e2e_step "a left drag along row 1, a right stroke from out over part of it, then undo and redo"
move_cell 0 1
press 1
for column in 1 2 3; do
    move_cell "$column" 1
    wait_cell "$column" 1 "$BLACK"
done
release 1
move_to "${OUT_AT[@]}"
press 3
move_cell 6 2
# Each cell of the stroke is waited for before the next move: a busy window reads two moves
# queued together as one (Qt merges motion events), and 1,1 would never be passed over.
move_cell 1 1
wait_cell 1 1 "$WHITE"
move_cell 2 1
wait_cell 2 1 "$WHITE"
release 3
expected_file "$E2E_WORK/whitened.txt" "const char out" 24 16 hex 3,0 0,1 3,1
expect_out "$E2E_WORK/whitened.txt"
keys ctrl+z
wait_cell 1 1 "$BLACK"
wait_cell 2 1 "$BLACK"
expected_file "$E2E_WORK/row.txt" "const char out" 24 16 hex 3,0 0,1 1,1 2,1 3,1
expect_focused "out after undoing the right stroke" "$E2E_WORK/row.txt"
keys ctrl+shift+z
wait_cell 1 1 "$WHITE"
expect_focused "out after redoing it" "$E2E_WORK/whitened.txt"
