# shellcheck shell=bash disable=SC2034  # the layout constants are for the sourcing tests
# Shared helpers of the real-window tests, sourced by each test script:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#   e2e_init "$@"      # arguments from CTest: PROGRAM WORKDIR
#
# Each test starts an Xvfb of its own (xvfb.sh) and stops it at the end, so tests that run side by
# side never share a pointer, a keyboard focus or a clipboard. The program is driven the way a
# person drives it: pointer and keys through xdotool, text read back by selecting all in a
# control, copying it and asking the clipboard with xclip; pixels are read with the
# e2e_screenpixels program named in E2E_SCREENPIXELS. Every wait is bounded; a test that cannot
# reach the state it expects fails.
set -Eeuo pipefail

# The scale factor the program runs at (a whole number): a test sets E2E_SCALE before sourcing.
# Positions below are logical client coordinates; move_to and pixel turn them into screen pixels.
readonly SCALE=${E2E_SCALE:-1}

# Layout of the window in logical client coordinates; cells are 8 x 8 logical pixels.
readonly WINDOW_W=742 WINDOW_H=373
readonly CANVAS_X=151 CANVAS_Y=201 CELL=8
readonly OUT_AT=(300 120)
readonly WIDTH_AT=(73 218) HEIGHT_AT=(73 246)
readonly WIDTH_UP_AT=(93 211)
readonly FUNCTION_AT=(76 283)
readonly DIAGRAM_AT=(640 310)
readonly CREDIT_AT=(703 358)
readonly BLACK='#000000' WHITE='#FFFFFF'
readonly WAIT_S=15

E2E_EXE='' E2E_WORK='' E2E_SERVER_STATE='' APP_PID='' WIN='' WIN_X=0 WIN_Y=0 POINTER=''
CLIPBOARD_ROUND=0
E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_step() {
    echo "-- $*"
}

e2e_init() {
    (($# == 2)) || e2e_fail "usage: $0 PROGRAM WORKDIR"
    E2E_EXE=$1
    E2E_WORK=$2
    local tool
    for tool in Xvfb xdotool xclip identify timeout; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/setup.sh installs it)"
    done
    [[ -x $E2E_EXE ]] || e2e_fail "no program at $E2E_EXE"
    [[ -x ${E2E_SCREENPIXELS:-} ]] ||
        e2e_fail "no screen reader program in E2E_SCREENPIXELS: run through ctest"

    # A run that was killed (a CTest timeout) left its server running: stop it before its state
    # goes with the folder.
    if [[ -f $E2E_WORK/xvfb.state ]]; then
        bash "$E2E_LIB_DIR/xvfb.sh" stop "$E2E_WORK/xvfb.state" >/dev/null || true
    fi
    rm -rf "$E2E_WORK"
    mkdir -p "$E2E_WORK/bin" "$E2E_WORK/runtime"
    chmod 700 "$E2E_WORK/runtime"
    # The desktop opener: the program asks for a web page through xdg-open found on PATH.
    cat >"$E2E_WORK/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>'$E2E_WORK/opened.log'
EOF
    chmod +x "$E2E_WORK/bin/xdg-open"
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    trap 'echo "FAIL: status $? from: $BASH_COMMAND (line $LINENO of ${BASH_SOURCE[0]##*/})" >&2' ERR

    E2E_SERVER_STATE=$E2E_WORK/xvfb.state
    bash "$E2E_LIB_DIR/xvfb.sh" start "$E2E_SERVER_STATE" "$E2E_WORK/xvfb.log" >/dev/null ||
        e2e_fail "no X server for the test (see $E2E_WORK/xvfb.log)"
    DISPLAY=$(sed -n 's/^display=//p' "$E2E_SERVER_STATE")
    export DISPLAY
}

# Ends the program and the test's X server; the EXIT trap calls it.
e2e_stop() {
    if [[ -n $APP_PID ]] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null || true
        local i
        for ((i = 0; i < 100; i++)); do
            kill -0 "$APP_PID" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL "$APP_PID" 2>/dev/null || true
    fi
    if [[ -n $E2E_SERVER_STATE ]]; then
        bash "$E2E_LIB_DIR/xvfb.sh" stop "$E2E_SERVER_STATE" >/dev/null || true
        E2E_SERVER_STATE=''
    fi
}

e2e_cleanup() {
    local status=$?
    e2e_stop
    if ((status != 0)) && [[ -s $E2E_WORK/app.log ]]; then
        echo "program output:" >&2
        tail -n 20 "$E2E_WORK/app.log" >&2
    fi
    if ((status == 0)); then
        echo "PASS: $(basename "$0" .sh)"
    fi
    exit "$status"
}

xdo() {
    timeout 10 xdotool "$@"
}

# Polls CONDITION (a command) until it succeeds; fails with WHAT after WAIT_S seconds.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + WAIT_S))
    until "$@"; do
        ((SECONDS < deadline)) || e2e_fail "timed out waiting for $what"
        sleep 0.1
    done
}

# A program started again in the same test finds every button and modifier up.
release_all() {
    xdo mouseup 1 mouseup 2 mouseup 3 keyup ctrl shift alt 2>/dev/null || true
}

# Starts the program with ARGUMENTS, waits for its window, gives it the keyboard and waits until
# it shows.
launch() {
    release_all
    env -u WAYLAND_DISPLAY -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI \
        -u QT_ENABLE_HIGHDPI_SCALING -u QT_AUTO_SCREEN_SCALE_FACTOR \
        QT_SCALE_FACTOR="$SCALE" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_WORK/runtime" XDG_CONFIG_HOME="$E2E_WORK/config" PATH="$E2E_WORK/bin:$PATH" \
        "$E2E_EXE" "$@" </dev/null >"$E2E_WORK/app.log" 2>&1 &
    APP_PID=$!
    local deadline=$((SECONDS + WAIT_S))
    while :; do
        kill -0 "$APP_PID" 2>/dev/null || e2e_fail "the program ended at start"
        WIN=$(xdo search --onlyvisible --name "${E2E_TITLE:-^Tessarin\$}" 2>/dev/null | head -n 1) || true
        [[ -n $WIN ]] && break
        ((SECONDS < deadline)) || e2e_fail "no window titled ${E2E_TITLE:-Tessarin} appeared"
        sleep 0.1
    done
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdo getwindowgeometry --shell "$WIN")"
    WIN_X=$X WIN_Y=$Y
    # A window that opened a set (E2E_TITLE names it) has grown by the set's strip.
    [[ -n ${E2E_TITLE:-} || ${WIDTH}x$HEIGHT == "$((WINDOW_W * SCALE))x$((WINDOW_H * SCALE))" ]] ||
        e2e_fail "window is ${WIDTH}x$HEIGHT, the tests expect $((WINDOW_W * SCALE))x$((WINDOW_H * SCALE))"
    xdo windowfocus --sync "$WIN"
    [[ -n ${E2E_TITLE:-} ]] || wait_cell 0 0 "$WHITE"
}

# Colour of the screen pixel at logical client X Y (its top-left device pixel), as #RRGGBB.
pixel() {
    device_pixel $(($1 * SCALE)) $(($2 * SCALE))
}

# Colour of the screen pixel at device client X Y.
device_pixel() {
    timeout 10 "$E2E_SCREENPIXELS" $((WIN_X + $1)) $((WIN_Y + $2))
}

# Number of colours in the rectangle at device client X Y, W x H pixels.
device_colours() {
    timeout 10 "$E2E_SCREENPIXELS" $((WIN_X + $1)) $((WIN_Y + $2)) "$3" "$4"
}

pixel_is() {
    [[ $(pixel "$1" "$2") == "$3" ]]
}

pixel_is_not() {
    [[ $(pixel "$1" "$2") != "$3" ]]
}

wait_pixel() {
    wait_until "pixel $1,$2 to turn $3" pixel_is "$1" "$2" "$3"
}

# Client coordinates of the middle of cell C R.
cell_x() { echo $((CANVAS_X + $1 * CELL + CELL / 2)); }
cell_y() { echo $((CANVAS_Y + $1 * CELL + CELL / 2)); }

wait_cell() {
    wait_until "cell $1,$2 to turn $3" pixel_is "$(cell_x "$1")" "$(cell_y "$2")" "$3"
}

# Pointer to logical client X Y (may lie outside the window), then the xdotool COMMANDS that
# follow, if any.
move_to() {
    move_device $(($1 * SCALE)) $(($2 * SCALE)) "${@:3}"
}

# Pointer to device client X Y, then the xdotool COMMANDS that follow, if any, in the same call.
move_device() {
    move_screen $((WIN_X + $1)) $((WIN_Y + $2)) "${@:3}"
}

# Pointer to screen X Y, then the xdotool COMMANDS that follow. xdotool's --sync waits for a
# motion, so the move is left out when the pointer is there already. Only the test moves the
# pointer of its own X server, so POINTER remembers where it is, once asked.
move_screen() {
    local x=$1 y=$2
    [[ -n $POINTER ]] || POINTER=$(pointer_at)
    if [[ $POINTER == "$x $y" ]]; then
        (($# == 2)) || xdo "${@:3}"
    else
        xdo mousemove --sync "$x" "$y" "${@:3}"
        POINTER="$x $y"
    fi
}

# The pointer's screen position as "X Y".
pointer_at() {
    local X Y SCREEN WINDOW
    eval "$(xdo getmouselocation --shell)"
    echo "$X $Y"
}

# Pointer to canvas pixel X Y, counted from the canvas's top-left corner (may be negative).
move_canvas() {
    move_to $((CANVAS_X + $1)) $((CANVAS_Y + $2))
}

# A stroke over several cells waits for each cell before the next move: Qt merges the motion
# events that queue up while the window is busy, so a cell that is only passed over may be
# skipped.
move_cell() {
    move_to "$(cell_x "$1")" "$(cell_y "$2")"
}

press() { xdo mousedown "$1"; }
release() { xdo mouseup "$1"; }

# Click with BUTTON (default left) at client X Y.
click_at() {
    move_to "$1" "$2" click "${3:-1}"
}

keys() {
    xdo key --delay 40 "$@"
}

# Types TEXT into the control that has the keyboard. Printable ASCII is typed key by key; the
# rest has no key in the server's keymap, and xdotool would map a spare key for it just before the
# press, which a busy window can read with the old mapping. So each run of such characters is
# pasted instead (Ctrl+V, the text controls' own paste).
type_text() {
    local LC_ALL=C # bytes: a character beyond ASCII is a run of bytes outside ' '..'~'
    local text=$1 run
    while [[ -n $text ]]; do
        run=${text%%[^ -~]*}
        if [[ -z $run ]]; then
            run=${text%%[ -~]*}
            paste_text "$run"
        else
            xdo type --delay 40 -- "$run"
        fi
        text=${text:${#run}}
    done
}

# Pastes TEXT with Ctrl+V into the control that has the keyboard, and returns once the window has
# taken it: xclip serves the clipboard for exactly one transfer of its text (asking which types it
# offers does not count), so its end means the window has read the text, and nothing that takes
# the clipboard afterwards can reach this paste.
paste_text() {
    local log=$E2E_WORK/paste.log
    printf '%s' "$1" | timeout $((WAIT_S + 5)) xclip -quiet -i -l 1 -selection clipboard \
        >"$log" 2>&1 &
    local server=$!
    wait_until "xclip to own the clipboard" grep -q "Waiting for a selection request" "$log"
    keys ctrl+v
    wait_until "the window to paste '$1'" process_ended "$server"
    wait "$server" || e2e_fail "xclip failed to serve '$1': $(cat "$log")"
}

process_ended() {
    ! kill -0 "$1" 2>/dev/null
}

clipboard_to() {
    timeout 5 xclip -o -selection clipboard >"$1" 2>/dev/null
}

# Puts a text into the clipboard, as another program would (xclip serves it until someone
# else takes the clipboard; it also ends with the X server).
clipboard_put() {
    printf '%s' "$1" | timeout 5 xclip -i -selection clipboard >/dev/null 2>&1
    wait_until "the clipboard to hold '$1'" clipboard_holds "$1"
}

clipboard_holds() {
    clipboard_to "$E2E_WORK/clip.probe" && [[ $(<"$E2E_WORK/clip.probe") == "$1" ]]
}

# True when the clipboard's owner offers the MIME type TYPE.
clipboard_offers() {
    timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx "$1"
}

# True when the program shows COUNT windows of its own: the main window, each open menu and box.
windows_shown() {
    (($(xdo search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l) == $1))
}

# The window's error box, captioned with the program's name; xdotool's search ignores case, so
# the main window is left out by its id.
error_box() {
    xdo search --onlyvisible --name '^tessarin$' 2>/dev/null | grep -vx "$WIN" | head -n 1
}

error_box_shown() {
    [[ -n $(error_box) ]]
}

error_box_gone() {
    ! error_box_shown
}

# Selects all in the control that has the keyboard, copies, and writes the clipboard's text byte
# for byte to FILE. The clipboard holds a marker first, so an old text cannot pass for the copy.
copy_focused() {
    local file=$1
    CLIPBOARD_ROUND=$((CLIPBOARD_ROUND + 1))
    local marker="tessarin-e2e-clipboard-marker-$CLIPBOARD_ROUND"
    clipboard_put "$marker"
    keys ctrl+a ctrl+c
    wait_until "the copy to reach the clipboard" copied_to "$file" "$marker"
}

# Clicks into the text control at client X Y and copies its whole text to FILE.
copy_control() {
    click_at "$1" "$2"
    copy_focused "$3"
}

copied_to() {
    clipboard_to "$1" && [[ $(<"$1") != "$2" ]]
}

# Fails with a diff when the files EXPECTED and ACTUAL differ; WHAT names the text.
expect_same() {
    local what=$1 expected=$2 actual=$3
    if ! cmp -s "$expected" "$actual"; then
        echo "$what differs from the expected text:" >&2
        diff -u --label expected --label actual "$expected" "$actual" >&2 || true
        e2e_fail "$what"
    fi
}

# Reads the control at client X Y like a person and compares its whole text with the content of
# the file EXPECTED.
expect_control() {
    local what=$1 x=$2 y=$3 expected=$4
    copy_control "$x" "$y" "$E2E_WORK/actual.txt"
    expect_same "$what" "$expected" "$E2E_WORK/actual.txt"
}

# Copies from the control that has the keyboard, without touching the mouse.
expect_focused() {
    local what=$1 expected=$2
    copy_focused "$E2E_WORK/actual.txt"
    expect_same "$what" "$expected" "$E2E_WORK/actual.txt"
}

expect_focused_text() {
    printf '%s' "$2" >"$E2E_WORK/expected.txt"
    expect_focused "$1" "$E2E_WORK/expected.txt"
}

# Same as expect_control with the expected text given as a string.
expect_control_text() {
    local what=$1 x=$2 y=$3 text=$4
    printf '%s' "$text" >"$E2E_WORK/expected.txt"
    expect_control "$what" "$x" "$y" "$E2E_WORK/expected.txt"
}

expect_out() {
    expect_control "out" "${OUT_AT[@]}" "$1"
}

expect_width() { expect_control_text "width box" "${WIDTH_AT[@]}" "$1"; }
expect_height() { expect_control_text "height box" "${HEIGHT_AT[@]}" "$1"; }

# The text the program should show in out, as the clipboard gives it (LF line ends, nothing after
# the closing "};"):
#   array_text PREFIX WIDTH HEIGHT RADIX [C,R ...]   RADIX hex|bin|dec, C,R the black cells
array_text() {
    local prefix=$1 w=$2 h=$3 radix=$4
    shift 4
    local -A black=()
    local cell
    for cell in "$@"; do black[$cell]=1; done
    local pages=$((h / 8)) p c i v bits
    printf '%s[%d][%d]={\n' "$prefix" "$pages" "$w"
    for ((p = 0; p < pages; p++)); do
        printf '{ '
        for ((c = 0; c < w; c++)); do
            v=0
            for ((i = 0; i < 8; i++)); do
                [[ -n ${black[$c,$((p * 8 + i))]:-} ]] && v=$((v | 1 << i))
            done
            case $radix in
            hex) printf '0x%x' "$v" ;;
            dec) printf '%d' "$v" ;;
            bin)
                bits=''
                for ((i = 7; i >= 0; i--)); do bits+=$(((v >> i) & 1)); done
                printf '0b%s' "$bits"
                ;;
            *) e2e_fail "array_text: unknown radix $radix" ;;
            esac
            ((c < w - 1)) && printf ', '
        done
        printf ' }'
        ((p < pages - 1)) && printf ', '
        printf '\n'
    done
    printf '};'
}

# Writes array_text's result to FILE.
expected_file() {
    local file=$1
    shift
    array_text "$@" >"$file"
}
