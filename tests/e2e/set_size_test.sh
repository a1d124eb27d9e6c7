#!/usr/bin/env bash
# A set's size change keeps to the cells an opening allows: 200 pictures of 50 x 96 take a width
# of 6, but 60 would pass 1,048,576 cells, and is refused in an error box with nothing changed.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

e2e_step "a text of 200 blank pictures of 50 x 96"
row=$(printf '0x0, %.0s' {1..49})
{
    printf 'const char out[200][12][50]={\n'
    for ((frame = 0; frame < 200; frame++)); do
        printf '{\n'
        for ((page = 0; page < 12; page++)); do
            printf '{ %s0x0 }%s\n' "$row" "$( ((page < 11)) && echo ,)"
        done
        printf '}%s\n' "$( ((frame < 199)) && echo ,)"
    done
    printf '};'
} >"$E2E_WORK/many.h"
E2E_TITLE='^many\.h' launch "$E2E_WORK/many.h"
expect_width 50

e2e_step "width 6 is taken, 60 refused"
click_at "${WIDTH_AT[@]}"
keys ctrl+a
type_text 6
expect_width 6
click_at "${WIDTH_AT[@]}"
keys End
type_text 0
wait_until "the error box" error_box_shown
xdo windowfocus --sync "$(error_box)"
keys Return
wait_until "the error box to close" error_box_gone
xdo windowfocus --sync "$WIN"
expect_width 6
copy_control "${OUT_AT[@]}" "$E2E_WORK/out.txt"
sed -n 2p "$E2E_WORK/out.txt" | grep -qxF 'const char out[200][12][6]={' ||
    e2e_fail "out does not show 200 pictures 6 wide: $(sed -n 2p "$E2E_WORK/out.txt")"
