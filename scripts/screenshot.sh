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
output=$PWD/docs/screenshot.png
# shellcheck source=SCRIPTDIR/screenshot_lib.sh
source scripts/screenshot_lib.sh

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

take_screenshot
