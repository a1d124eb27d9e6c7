#!/usr/bin/env bash
# The declaration prefix: whatever is typed into function stands verbatim in front of the
# dimensions, characters the 8-bit code page lacks become "?", and an empty prefix is allowed.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
launch

e2e_step "select all in function and type a new prefix"
click_at "${FUNCTION_AT[@]}"
keys ctrl+a
type_text "static const uint8_t img"
expected_file "$E2E_WORK/typed.txt" "static const uint8_t img" 24 16 hex
expect_out "$E2E_WORK/typed.txt"
expect_control_text "function box" "${FUNCTION_AT[@]}" "static const uint8_t img"

e2e_step "a Cyrillic letter is kept, a letter outside the code page becomes ?"
click_at "${FUNCTION_AT[@]}"
keys End
type_text " жŝ"
expected_file "$E2E_WORK/cyrillic.txt" "static const uint8_t img ж?" 24 16 hex
expect_out "$E2E_WORK/cyrillic.txt"

e2e_step "an empty prefix: the text begins with ["
click_at "${FUNCTION_AT[@]}"
keys ctrl+a BackSpace
expected_file "$E2E_WORK/empty.txt" "" 24 16 hex
expect_out "$E2E_WORK/empty.txt"
