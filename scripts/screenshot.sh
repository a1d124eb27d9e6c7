#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture: Tessarin on a private Xvfb, 40 cells wide,
# with "Hi" and a smiley painted in, the window alone captured with ImageMagick's import.
#
#   scripts/screenshot.sh [BUILD_DIR]    BUILD_DIR defaults to $TESSARIN_BUILD_DIR or build
#
# Builds the program when it is missing and installs the few Debian packages it needs when any
# is missing, as scripts/setup.sh does.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
build_dir=${1:-${TESSARIN_BUILD_DIR:-build}}
output=$root/docs/screenshot.png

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

# 40 x 16 cells; "#" is black.
picture=(
    '....................######..............'
    '..................##......##............'
    '.................#..........#...........'
    '................#............#..........'
    '..#...#..#.....#...##....##...#.........'
    '..#...#........#...##....##...#.........'
    '..#...#..#....#................#........'
    '..#####..#....#................#........'
    '..#...#..#....#..#..........#..#........'
    '..#...#..#....#...#........#...#........'
    '..#...#..#.....#...########...#.........'
    '...............#..............#.........'
    '................#............#..........'
    '.................#..........#...........'
    '..................##......##............'
    '....................######..............'
)

launch
click_at "${WIDTH_AT[@]}"
keys ctrl+a
type_text 40
expect_width 40

cells=()
for ((row = 0; row < ${#picture[@]}; row++)); do
    line=${picture[row]}
    for ((column = 0; column < ${#line}; column++)); do
        [[ ${line:column:1} == '#' ]] && cells+=("$column,$row")
    done
done
# One stroke per run of black cells in a row, each cell checked before the pointer moves on.
for ((row = 0; row < ${#picture[@]}; row++)); do
    line=${picture[row]}
    held=0
    for ((column = 0; column <= ${#line}; column++)); do
        if [[ ${line:column:1} == '#' ]]; then
            move_cell "$column" "$row"
            ((held)) || press 1
            held=1
            wait_cell "$column" "$row" "$BLACK"
        elif ((held)); then
            release 1
            held=0
        fi
    done
done
expected_file "$work/expected.txt" "const char out" 40 16 hex "${cells[@]}"
expect_out "$work/expected.txt"

# The caret at the start of the text and the pointer off the window.
keys ctrl+Home
xdo mousemove 5 5
sleep 0.5
mkdir -p "$(dirname "$output")"
timeout 30 import -window "$WIN" "$output"
echo "screenshot: wrote $output"
