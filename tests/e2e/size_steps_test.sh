#!/usr/bin/env bash
# Stepping the sizes: the Up key in height and the up arrow button of width, with the wrap past
# the largest size.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
launch

e2e_step "height 96 (pasted), Up steps to 104, which wraps to 8"
clipboard_put 96
click_at "${HEIGHT_AT[@]}"
keys ctrl+a ctrl+v
expect_height 96
expected_file "$E2E_WORK/h96.txt" "const char out" 24 96 hex
expect_out "$E2E_WORK/h96.txt"
click_at "${HEIGHT_AT[@]}"
keys Up
expect_height 8
expected_file "$E2E_WORK/h8.txt" "const char out" 24 8 hex
expect_out "$E2E_WORK/h8.txt"

e2e_step "height 8, Down steps to 0, which stays 8"
click_at "${HEIGHT_AT[@]}"
keys Down
expect_height 8

e2e_step "one click on the up arrow of width steps once"
click_at "${WIDTH_UP_AT[@]}"
expect_width 25
expected_file "$E2E_WORK/w25.txt" "const char out" 25 8 hex
expect_out "$E2E_WORK/w25.txt"

e2e_step "width 100 (pasted), the up arrow steps to 101, which wraps to 1"
clipboard_put 100
click_at "${WIDTH_AT[@]}"
keys ctrl+a ctrl+v
expect_width 100
click_at "${WIDTH_UP_AT[@]}"
expect_width 1
expected_file "$E2E_WORK/w1.txt" "const char out" 1 8 hex
expect_out "$E2E_WORK/w1.txt"
