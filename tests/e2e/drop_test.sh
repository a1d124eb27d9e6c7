#!/usr/bin/env bash
# Text dragged from another program's editor onto the canvas: the canvas takes it as a copy, so
# the editor keeps its text, whether the drop is imported or refused with an error box.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
[[ -x ${E2E_DRAG_SOURCE:-} ]] || e2e_fail "no drag source program in E2E_DRAG_SOURCE"
launch

SOURCE_PID='' SOURCE_WIN=''
stop_source() {
    if [[ -n $SOURCE_PID ]]; then
        kill "$SOURCE_PID" 2>/dev/null || true
        wait "$SOURCE_PID" 2>/dev/null || true
        SOURCE_PID=''
    fi
}
trap 'stop_source; e2e_cleanup' EXIT

# Starts the editor with the content of FILE and waits for its window.
start_source() {
    stop_source
    env QT_QPA_PLATFORM=xcb "$E2E_DRAG_SOURCE" "$1" >>"$E2E_WORK/source.log" 2>&1 &
    SOURCE_PID=$!
    local deadline=$((SECONDS + WAIT_S))
    until SOURCE_WIN=$(xdo search --onlyvisible --name '^drag source$' 2>/dev/null | head -n 1) &&
        [[ -n $SOURCE_WIN ]]; do
        ((SECONDS < deadline)) || e2e_fail "the drag source's window did not appear"
        sleep 0.1
    done
}

# Selects all in the editor and drags the selection onto the canvas's cell 1,1.
drag_to_canvas() {
    xdo windowfocus --sync "$SOURCE_WIN"
    keys ctrl+a
    move_screen 30 12
    press 1
    local step
    for step in 1 2 3 4 5 6 7 8; do
        move_screen $((30 + step * 3)) $((12 + step * 3))
        sleep 0.05
    done
    move_cell 1 1
    sleep 0.2
    move_cell 1 2
    sleep 0.2
    move_cell 1 1
    sleep 0.2
    release 1
}

# The editor's whole text, through the clipboard.
expect_source_kept() {
    xdo windowfocus --sync "$SOURCE_WIN"
    expect_focused "the drag source's text" "$1"
}

e2e_step "an array text dropped on the canvas is imported, and the editor keeps it"
expected_file "$E2E_WORK/array.txt" "const char out" 4 8 hex 1,1
start_source "$E2E_WORK/array.txt"
drag_to_canvas
wait_cell 1 1 "$BLACK"
expect_source_kept "$E2E_WORK/array.txt"
xdo windowfocus --sync "$WIN"
expect_out "$E2E_WORK/array.txt"

e2e_step "a text that is no array is refused in an error box, and the editor keeps it"
printf '%s' "BMP_icon is no array" >"$E2E_WORK/prose.txt"
start_source "$E2E_WORK/prose.txt"
drag_to_canvas
wait_until "the error box" error_box_shown
xdo windowfocus --sync "$(error_box)"
keys Return
wait_until "the error box to close" error_box_gone
expect_source_kept "$E2E_WORK/prose.txt"
xdo windowfocus --sync "$WIN"
expect_out "$E2E_WORK/array.txt"
stop_source

e2e_step "out's own text dragged onto the canvas: out still holds the picture's text"
xdo windowfocus --sync "$WIN"
click_at 40 14
keys ctrl+a
move_to 40 14
press 1
for step in 1 2 3 4 5 6; do
    move_to $((40 + step * 4)) $((14 + step * 4))
    sleep 0.05
done
move_cell 2 2
sleep 0.2
move_cell 2 3
sleep 0.2
release 1
sleep 0.5
expect_out "$E2E_WORK/array.txt"
