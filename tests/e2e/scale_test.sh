#!/usr/bin/env bash
# The window at scale factor 2: the canvas and its cells are twice the size in screen pixels,
# drawn crisp, and a click on any screen pixel of a cell paints that cell: the last pixel of a
# cell, the canvas's last column and row, and nothing one pixel beside the canvas.
E2E_SCALE=2
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
launch

# Screen pixels of the canvas, relative to the client area.
left=$((CANVAS_X * SCALE)) top=$((CANVAS_Y * SCALE))
side=$((CELL * SCALE))
right=$((left + 24 * side - 1)) bottom=$((top + 16 * side - 1))

device_click() {
    move_device "$1" "$2" click 1
}

device_pixel_is() {
    [[ $(device_pixel "$1" "$2") == "$3" ]]
}

wait_device() {
    wait_until "screen pixel $1,$2 to turn $3" device_pixel_is "$1" "$2" "$3"
}

e2e_step "the last screen pixel of cell 0,0 paints it, 16 x 16 screen pixels"
device_click $((left + side - 1)) $((top + side - 1))
wait_device "$left" "$top" "$BLACK"
wait_device $((left + side - 1)) $((top + side - 1)) "$BLACK"
device_pixel_is $((left + side)) "$top" "$WHITE" || e2e_fail "cell 1,0 is not white"
device_pixel_is "$left" $((top + side)) "$WHITE" || e2e_fail "cell 0,1 is not white"
device_pixel_is $((left - 1)) "$top" "$BLACK" && e2e_fail "black left of the canvas"

e2e_step "one screen pixel left of, right of and below the canvas: nothing"
device_click $((left - 1)) $((top + 2 * side + 3))
device_click $((right + 1)) $((top + 4 * side + 3))
device_click $((left + 10 * side + 3)) $((bottom + 1))

e2e_step "the canvas's last column and last row"
device_click "$right" $((top + 4 * side + 3))
wait_device "$right" $((top + 4 * side + 3)) "$BLACK"
device_click $((left + 10 * side + 3)) "$bottom"
wait_device $((left + 10 * side + 3)) "$bottom" "$BLACK"

expected_file "$E2E_WORK/expected.txt" "const char out" 24 16 hex 0,0 23,4 10,15
expect_out "$E2E_WORK/expected.txt"
