#!/usr/bin/env bash
# `tessarin font.bdf` opens a BDF's glyphs as a set: Ctrl+PgDown makes "B" current, a click paints
# a cell of it, the title marks the change, Ctrl+S writes the BDF back, and tessarin font reads
# the saved file: "B" has the painted pixel, "A" and "C" are as they were.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[[ -f $font ]] || e2e_fail "no $font (Debian's fonts-dejavu-core)"

# The glyph table of one character of a BDF, its comment lines left out.
glyph_of() {
    "$E2E_EXE" font "$1" --chars "$2" --format table --name glyph | grep -v '^/\*' ||
        e2e_fail "tessarin font cannot read $1"
}

e2e_step "a BDF of DejaVu Sans at 12 px, A to C, written by tessarin font"
"$E2E_EXE" font "$font" --size 12 --chars A-C --format bdf -o "$E2E_WORK/abc.bdf" ||
    e2e_fail "tessarin font wrote no BDF"
cp "$E2E_WORK/abc.bdf" "$E2E_WORK/original.bdf"
E2E_TITLE='^abc\.bdf' launch "$E2E_WORK/abc.bdf"
copy_control "${OUT_AT[@]}" "$E2E_WORK/opened.txt"
# Named as tessarin font names it: the file's name and the size.
grep -qF 'const GFXfont abc12px PROGMEM' "$E2E_WORK/opened.txt" ||
    e2e_fail "out does not show the font as a GFX header: $(head -n 3 "$E2E_WORK/opened.txt")"

e2e_step "Ctrl+PgDown: B; a click paints its top-left cell"
keys ctrl+Next
wait_cell 0 0 "$WHITE"
click_at "$(cell_x 0)" "$(cell_y 0)"
wait_cell 0 0 "$BLACK"
wait_until "the title to mark the change" bash -c "xdotool getwindowname $WIN | grep -qF 'abc.bdf *'"

e2e_step "Ctrl+S writes the BDF back; tessarin font reads the painted B"
keys ctrl+s
wait_until "the title to lose its mark" bash -c "! xdotool getwindowname $WIN | grep -qF '*'"
head -n 1 "$E2E_WORK/abc.bdf" | grep -qx 'STARTFONT 2.1' || e2e_fail "the saved file is no BDF"
for c in A C; do
    glyph_of "$E2E_WORK/original.bdf" "$c" >"$E2E_WORK/before_$c.txt"
    glyph_of "$E2E_WORK/abc.bdf" "$c" >"$E2E_WORK/after_$c.txt"
    expect_same "the glyph $c" "$E2E_WORK/before_$c.txt" "$E2E_WORK/after_$c.txt"
done
glyph_of "$E2E_WORK/original.bdf" B >"$E2E_WORK/before_B.txt"
glyph_of "$E2E_WORK/abc.bdf" B >"$E2E_WORK/after_B.txt"
cmp -s "$E2E_WORK/before_B.txt" "$E2E_WORK/after_B.txt" && e2e_fail "the saved B is as it was"

e2e_step "Ctrl+Z takes the stroke back, and the title marks the change again"
keys ctrl+z
wait_cell 0 0 "$WHITE"
wait_until "the title to mark the change" bash -c "xdotool getwindowname $WIN | grep -qF 'abc.bdf *'"
