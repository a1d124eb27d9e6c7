#!/usr/bin/env bash
# The layout picked from out's context menu with the keyboard: the menu key opens it, Up reaches
# its last entry, Layout, Right opens the submenu on pages, three times Down reaches rows. The
# text follows in rows, and a new start keeps the layout.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
launch

cells=("0,0" "23,15")
e2e_step "paint ${cells[*]}"
for cell in "${cells[@]}"; do
    click_at "$(cell_x "${cell%,*}")" "$(cell_y "${cell#*,}")"
    wait_cell "${cell%,*}" "${cell#*,}" "$BLACK"
done

# 24 x 16 in rows: 16 lines of three bytes, the left cell in bit 7.
rows_text() {
    local row
    printf 'const char out[16][3]={\n'
    for ((row = 0; row < 16; row++)); do
        case $row in
        0) printf '{ 0x80, 0x0, 0x0 }' ;;
        15) printf '{ 0x0, 0x0, 0x1 }' ;;
        *) printf '{ 0x0, 0x0, 0x0 }' ;;
        esac
        ((row < 15)) && printf ', '
        printf '\n'
    done
    printf '};'
}
rows_text >"$E2E_WORK/rows.txt"

e2e_step "the menu key in out, Up, Right, Down Down Down, Return picks rows"
click_at "${OUT_AT[@]}"
keys Menu
wait_until "the context menu" windows_shown 2
keys Up Right
wait_until "the Layout submenu" windows_shown 3
keys Down Down Down Return
wait_until "the menus to close" windows_shown 1
expect_focused "out in rows" "$E2E_WORK/rows.txt"

e2e_step "a new start shows rows"
kill "$APP_PID" 2>/dev/null || true
wait "$APP_PID" 2>/dev/null || true
launch
click_at "${OUT_AT[@]}"
printf 'const char out[16][3]={\n' >"$E2E_WORK/blank.txt"
for ((row = 0; row < 16; row++)); do
    printf '{ 0x0, 0x0, 0x0 }' >>"$E2E_WORK/blank.txt"
    ((row < 15)) && printf ', ' >>"$E2E_WORK/blank.txt"
    printf '\n' >>"$E2E_WORK/blank.txt"
done
printf '};' >>"$E2E_WORK/blank.txt"
expect_focused "out in rows after a new start" "$E2E_WORK/blank.txt"
