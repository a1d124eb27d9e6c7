#!/usr/bin/env bash
# The copied text is C: gcc compiles it in each radix, and a program that includes it finds
# exactly the painted cells in its bits.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
command -v gcc >/dev/null || e2e_fail "gcc is missing"
readonly RES_AT_BIN=(40 341) RES_AT_DEC=(40 357)
launch

# The band edges of both bands, the first and last columns, and a few cells between.
cells=("0,0" "0,7" "1,8" "23,15" "23,0" "10,3" "10,4" "11,12" "12,6")
e2e_step "paint ${cells[*]}"
for cell in "${cells[@]}"; do
    click_at "$(cell_x "${cell%,*}")" "$(cell_y "${cell#*,}")"
    wait_cell "${cell%,*}" "${cell#*,}" "$BLACK"
done
printf '%s\n' "${cells[@]}" | sort >"$E2E_WORK/painted.txt"

# decode RADIX: compiles the copied text into a program that lists the black cells as C,R.
decode() {
    local radix=$1 dir=$E2E_WORK/$1
    mkdir -p "$dir"
    copy_control "${OUT_AT[@]}" "$dir/array.inc"
    cat >"$dir/decode.c" <<'C'
#include <stdio.h>

#include "array.inc"

int main(void) {
    const int pages = sizeof out / sizeof out[0];
    const int columns = sizeof out[0] / sizeof out[0][0];
    if (pages != 2 || columns != 24) {
        printf("size %dx%d\n", pages, columns);
        return 1;
    }
    for (int p = 0; p < pages; ++p)
        for (int c = 0; c < columns; ++c)
            for (int bit = 0; bit < 8; ++bit)
                if ((unsigned char)out[p][c] >> bit & 1)
                    printf("%d,%d\n", c, p * 8 + bit);
    return 0;
}
C
    # GNU C: binary constants are a GCC extension before C23, and -pedantic would also object to
    # values of 128 and more in a plain (signed) char, which is what "const char out" declares.
    gcc -std=gnu11 -Wall -Wextra -Werror -o "$dir/decode" "$dir/decode.c" 2>"$dir/gcc.log" || {
        cat "$dir/gcc.log" >&2
        e2e_fail "gcc rejects the $radix text"
    }
    timeout 10 "$dir/decode" | sort >"$dir/decoded.txt"
    expect_same "cells decoded from the $radix text" "$E2E_WORK/painted.txt" "$dir/decoded.txt"
}

e2e_step "hex"
decode hex
e2e_step "bin"
click_at "${RES_AT_BIN[@]}"
decode bin
e2e_step "dec"
click_at "${RES_AT_DEC[@]}"
decode dec
