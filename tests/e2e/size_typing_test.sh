#!/usr/bin/env bash
# Typing and pasting into the width and height boxes: each change is corrected in the box when it
# breaks the size rules, and the canvas and out follow.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
launch

# select_all_in BOX: click into the box and select its whole text.
select_all_in() {
    local -n at=$1
    click_at "${at[@]}"
    keys ctrl+a
}

e2e_step "paint 0,0 and 20,12"
click_at "$(cell_x 0)" "$(cell_y 0)"
click_at "$(cell_x 20)" "$(cell_y 12)"
wait_cell 0 0 "$BLACK"
wait_cell 20 12 "$BLACK"
expected_file "$E2E_WORK/painted.txt" "const char out" 24 16 hex 0,0 20,12
expect_out "$E2E_WORK/painted.txt"

e2e_step "height: 5 typed over the whole text becomes 8"
select_all_in HEIGHT_AT
type_text 5
expect_height 8
expected_file "$E2E_WORK/h8.txt" "const char out" 24 8 hex 0,0
expect_out "$E2E_WORK/h8.txt"

e2e_step "height: 26 pasted becomes 24; the rows cut off come back white"
clipboard_put 26
select_all_in HEIGHT_AT
keys ctrl+v
expect_height 24
expected_file "$E2E_WORK/h24.txt" "const char out" 24 24 hex 0,0
expect_out "$E2E_WORK/h24.txt"
wait_cell 20 12 "$WHITE"

e2e_step "width: 150 typed digit by digit ends as 1"
select_all_in WIDTH_AT
type_text 150
expect_width 1
expected_file "$E2E_WORK/w1.txt" "const char out" 1 24 hex 0,0
expect_out "$E2E_WORK/w1.txt"

e2e_step "width: 12, then a + typed in front of it stays"
select_all_in WIDTH_AT
type_text 12
keys Home
type_text +
expect_width +12
expected_file "$E2E_WORK/w12.txt" "const char out" 12 24 hex 0,0
expect_out "$E2E_WORK/w12.txt"

e2e_step "width: letters and a blank typed are dropped"
select_all_in WIDTH_AT
keys End
type_text "a b"
expect_width +12

e2e_step "height: a word pasted reads as no number and becomes 8"
clipboard_put many
select_all_in HEIGHT_AT
keys ctrl+v
expect_height 8
expected_file "$E2E_WORK/w12h8.txt" "const char out" 12 8 hex 0,0
expect_out "$E2E_WORK/w12h8.txt"
