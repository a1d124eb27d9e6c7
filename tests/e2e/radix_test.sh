#!/usr/bin/env bash
# The radix chosen with the keyboard: Tab goes from out to function to res, the arrow keys pick
# the next radix, and Tab from res comes back to out (the size boxes are no tab stops).
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
launch

# Top and bottom cell of a column (bits 0 and 7), and one cell in the second band.
cells=("0,0" "1,7" "2,9" "23,15")
e2e_step "paint ${cells[*]}"
for cell in "${cells[@]}"; do
    click_at "$(cell_x "${cell%,*}")" "$(cell_y "${cell#*,}")"
    wait_cell "${cell%,*}" "${cell#*,}" "$BLACK"
done
expected_file "$E2E_WORK/hex.txt" "const char out" 24 16 hex "${cells[@]}"
expect_out "$E2E_WORK/hex.txt"

e2e_step "Tab from out reaches function"
click_at "${OUT_AT[@]}"
keys Tab
expect_focused_text "function, reached with Tab" "const char out"

e2e_step "Tab to res, Down picks bin, Tab comes back to out"
keys Tab Down Tab
expected_file "$E2E_WORK/bin.txt" "const char out" 24 16 bin "${cells[@]}"
expect_focused "out in bin, reached with Tab" "$E2E_WORK/bin.txt"

e2e_step "Tab Tab Down picks dec"
keys Tab Tab Down Tab
expected_file "$E2E_WORK/dec.txt" "const char out" 24 16 dec "${cells[@]}"
expect_focused "out in dec" "$E2E_WORK/dec.txt"

e2e_step "Tab Tab Up Up goes back to hex"
keys Tab Tab Up Up Tab
expect_focused "out back in hex" "$E2E_WORK/hex.txt"
