#!/usr/bin/env bash
# A stroke belongs to the picture where it began: Ctrl+PgDown pressed while the left button is
# held waits for the release, the drag goes on painting the first frame, and one Ctrl+Z gives
# every frame back as it was opened.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

e2e_step "a 3-frame GIF, each frame 10 x 8 with the cell (i, i) black"
for i in 0 1 2; do
    convert -size 10x8 xc:white -fill black -draw "point $i,$i" "$E2E_WORK/f$i.png"
done
convert -delay 10 -dispose None "$E2E_WORK"/f{0,1,2}.png "$E2E_WORK/anim.gif"
E2E_TITLE='^anim\.gif' launch "$E2E_WORK/anim.gif"
wait_cell 0 0 "$BLACK"
copy_control "${OUT_AT[@]}" "$E2E_WORK/opened.txt"

e2e_step "a drag along row 4 with Ctrl+PgDown pressed halfway"
move_cell 4 4
press 1
move_cell 5 4
wait_cell 5 4 "$BLACK"
keys ctrl+Next
# Each cell is waited for before the next move: Qt merges motion events that queue up together.
move_cell 6 4
wait_cell 6 4 "$BLACK"
move_cell 7 4
wait_cell 7 4 "$BLACK"
# Still the first frame under the button: its own cell, and the whole stroke.
for cell in 0,0 4,4 5,4 6,4; do
    pixel_is "$(cell_x "${cell%,*}")" "$(cell_y "${cell#*,}")" "$BLACK" ||
        e2e_fail "cell $cell of the stroke's frame is not black while the button is held"
done
pixel_is "$(cell_x 1)" "$(cell_y 1)" "$WHITE" || e2e_fail "another frame came up during the stroke"
release 1

e2e_step "the release brings the second frame, untouched by the stroke"
wait_cell 1 1 "$BLACK"
wait_cell 0 0 "$WHITE"
for c in 4 5 6 7; do
    pixel_is "$(cell_x "$c")" "$(cell_y 4)" "$WHITE" || e2e_fail "the stroke reached frame 1 at cell $c"
done
copy_control "${OUT_AT[@]}" "$E2E_WORK/stroked.txt"
grep -qxF '{ 0x1, 0x0, 0x0, 0x0, 0x10, 0x10, 0x10, 0x10, 0x0, 0x0 }' "$E2E_WORK/stroked.txt" ||
    e2e_fail "out does not show the stroke on the first frame"
[[ $(grep -c '0x10' "$E2E_WORK/stroked.txt") == 1 ]] || e2e_fail "the stroke reached another frame"

e2e_step "one Ctrl+Z gives every frame back"
keys ctrl+z
wait_cell 0 0 "$BLACK"
wait_cell 4 4 "$WHITE"
expect_focused "out after one undo" "$E2E_WORK/opened.txt"
