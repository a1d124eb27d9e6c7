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
root=$PWD
build_dir=${1:-${TESSARIN_BUILD_DIR:-build}}
output=$root/docs/roundtrip.png

source scripts/packages.sh
ensure_packages screenshot "${project_packages[@]}"

if [[ ! -f $build_dir/CMakeCache.txt ]]; then
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --target tessarin --parallel "$(nproc)"
program=$(cd "$build_dir" && pwd)/ui/tessarin

work=$(mktemp -d)
state=$work/xvfb.state
tests/e2e/xvfb.sh start "$state" "$work/xvfb.log" >/dev/null

# The real-window tests' helpers: launch, pointer, keys and cell checks.
# shellcheck source=SCRIPTDIR/../tests/e2e/lib.sh
source tests/e2e/lib.sh
finish() {
    local status=$?
    if [[ -n $APP_PID ]]; then
        kill "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
    fi
    "$root/tests/e2e/xvfb.sh" stop "$state" >/dev/null || true
    rm -rf "$work"
    exit "$status"
}
e2e_init "$program" "$state" "$work/run"
trap finish EXIT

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

# The caret at the start of the text and the pointer off the window.
keys ctrl+Home
xdo mousemove 5 5
sleep 0.5
mkdir -p "$(dirname "$output")"
timeout 30 import -window "$WIN" "$output"
echo "screenshot: wrote $output"
