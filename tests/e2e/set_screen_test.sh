#!/usr/bin/env bash
# A set of the largest pictures on the test's 1280 x 1024 screen: the window grows by the strip,
# but never past the screen, moving up as far as it needs; the strip's thumbnails shrink.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

e2e_step "a 2-frame GIF of 100 x 96"
for i in 0 1; do
    convert -size 100x96 xc:white -fill black -draw "point $i,$i" "$E2E_WORK/f$i.png"
done
convert -delay 10 -dispose None "$E2E_WORK"/f{0,1}.png "$E2E_WORK/big.gif"
E2E_TITLE='^big\.gif' launch "$E2E_WORK/big.gif"
wait_cell 0 0 "$BLACK"

e2e_step "the window lies within the screen"
inside() {
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdo getwindowgeometry --shell "$WIN")"
    ((Y >= 0 && Y + HEIGHT <= 1024 && HEIGHT > WINDOW_H))
}
wait_until "the window to fit the screen" inside
