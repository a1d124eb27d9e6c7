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
