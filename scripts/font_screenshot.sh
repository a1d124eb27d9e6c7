#!/usr/bin/env bash
# Makes docs/font_window.png, docs/fonts.md's picture of a font in the window: DejaVu Sans opened
# at 12 pixels (its characters 32-126) on a private Xvfb, the strip showing the glyphs, "g" current
# with its baseline and advance drawn over the cells, the window alone captured with
# ImageMagick's import.
#
#   scripts/font_screenshot.sh [BUILD_DIR]    BUILD_DIR defaults to $TESSARIN_BUILD_DIR or build
#
# Builds the program when it is missing and installs the few Debian packages it needs when any
# is missing, as scripts/setup.sh does.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
output=$PWD/docs/font_window.png
# shellcheck source=SCRIPTDIR/screenshot_lib.sh
source scripts/screenshot_lib.sh

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[[ -f $font ]] || e2e_fail "no $font (Debian's fonts-dejavu-core)"

launch "$font"
# The window asks the size and the characters of a TrueType font.
wait_until "the font's question" bash -c "xdotool search --onlyvisible --name '^Open DejaVuSans' >/dev/null"
dialog=$(xdo search --onlyvisible --name '^Open DejaVuSans' | head -n 1)
xdo windowfocus --sync "$dialog"
keys ctrl+a
type_text 12
keys Return
wait_until "the font to open" bash -c "xdotool getwindowname $WIN | grep -q '^DejaVuSans\.ttf'"
xdo windowfocus --sync "$WIN"
# From the space (0x20) to "g" (0x67).
for ((i = 0; i < 0x67 - 0x20; i++)); do
    keys ctrl+Next
done
sleep 0.5
take_screenshot
