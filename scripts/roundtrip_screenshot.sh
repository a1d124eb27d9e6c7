#!/usr/bin/env bash
# Makes docs/roundtrip.png, the picture of the README's walk-through: an array as it sits in
# firmware source, pasted into Tessarin with Ctrl+Shift+V on a private Xvfb, the window alone
# captured with ImageMagick's import.
#
#   scripts/roundtrip_screenshot.sh [BUILD_DIR]    BUILD_DIR defaults to $TESSARIN_BUILD_DIR or build
#
# Builds the program when it is missing and installs the few Debian packages it needs when any
# is missing, as scripts/setup.sh does.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
output=$PWD/docs/roundtrip.png
# shellcheck source=SCRIPTDIR/screenshot_lib.sh
source scripts/screenshot_lib.sh

# A battery symbol, 32 x 16 cells; "#" is black.
picture=(
    '................................'
    '................................'
    '...########################.....'
    '...#......................#.....'
    '...#.###.###.###.###......####..'
    '...#.###.###.###.###......#..#..'
    '...#.###.###.###.###......#..#..'
    '...#.###.###.###.###......#..#..'
    '...#.###.###.###.###......#..#..'
    '...#.###.###.###.###......#..#..'
    '...#.###.###.###.###......####..'
    '...#......................#.....'
    '...########################.....'
    '................................'
    '................................'
    '................................'
)

# The array as firmware would hold it: its own declaration, PROGMEM, comments, one brace list
# per page of eight rows.
{
    printf '// Status bar: battery, 32 x 16\n'
    printf 'static const uint8_t battery[2][32] PROGMEM = {\n'
    for page in 0 1; do
        printf '    {'
        for ((column = 0; column < 32; column++)); do
            value=0
            for ((bit = 0; bit < 8; bit++)); do
                line=${picture[page * 8 + bit]}
                [[ ${line:column:1} == '#' ]] && value=$((value | 1 << bit))
            done
            printf '0x%02X' "$value"
            ((column < 31)) && printf ','
        done
        printf '},\n'
    done
    printf '};\n'
} >"$work/battery.h"

cells=()
for ((row = 0; row < ${#picture[@]}; row++)); do
    line=${picture[row]}
    for ((column = 0; column < ${#line}; column++)); do
        [[ ${line:column:1} == '#' ]] && cells+=("$column,$row")
    done
done

launch
# The declaration of the firmware goes into function; the array comes from the clipboard.
click_at "${FUNCTION_AT[@]}"
keys ctrl+a
type_text "static const uint8_t battery"
timeout 5 xclip -i -selection clipboard "$work/battery.h" >/dev/null 2>&1
wait_until "the clipboard to hold the array" clipboard_holds "$(<"$work/battery.h")"
keys ctrl+shift+v
wait_cell 3 2 "$BLACK"
expected_file "$work/expected.txt" "static const uint8_t battery" 32 16 hex "${cells[@]}"
expect_out "$work/expected.txt"

take_screenshot
