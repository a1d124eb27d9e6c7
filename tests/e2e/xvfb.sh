#!/usr/bin/env bash
# A private X server for the real-window tests.
#
#   xvfb.sh start STATE LOG   start Xvfb, write "display=:N" and "pid=P" to STATE
#   xvfb.sh stop STATE        stop the server named in STATE and remove STATE
#
# The server is detached from the caller (own session, no terminal, every stream in LOG), so
# CTest does not wait on it. Xvfb's -displayfd alone hands out the lowest free number, which is
# :0 on a machine without a desktop; the script offers it numbers from :20 up instead and uses
# -displayfd only to learn when the server is ready. Xvfb refuses a number whose lock another
# server holds, so tests that start side by side end up on different displays.
set -euo pipefail

first_display=20
last_display=199
ready_timeout_s=20

die() {
    echo "xvfb.sh: $*" >&2
    exit 1
}

# A zombie counts as gone: in a container nobody may reap it soon.
is_xvfb() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    [[ $stat == "$1 (Xvfb) "[^Z]* ]]
}

start() {
    local state=$1 log=$2
    command -v Xvfb >/dev/null || die "Xvfb is missing (scripts/setup.sh installs it)"
    mkdir -p "$(dirname "$state")"
    # A server left by an earlier start with this state (a killed run never reached stop) is the
    # caller's own: stop it first.
    [[ ! -f $state ]] || stop "$state"
    : >"$log"
    ready=$(mktemp "${state}.ready.XXXXXX")
    trap 'rm -f "$ready"' EXIT

    local display pid deadline
    for ((display = first_display; display <= last_display; display++)); do
        : >"$ready"
        echo "xvfb.sh: trying :$display" >>"$log"
        setsid Xvfb ":$display" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
            </dev/null >>"$log" 2>&1 3>"$ready" &
        pid=$!
        deadline=$((SECONDS + ready_timeout_s))
        while [[ ! -s $ready ]] && kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
            sleep 0.05
        done
        if [[ -s $ready ]] && is_xvfb "$pid"; then
            printf 'display=:%s\npid=%s\n' "$(tr -dc 0-9 <"$ready")" "$pid" >"$state"
            echo "xvfb.sh: Xvfb $pid serves :$display"
            return 0
        fi
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            die "Xvfb on :$display did not get ready within ${ready_timeout_s}s (see $log)"
        fi
        wait "$pid" 2>/dev/null || true
    done
    die "no free display from :$first_display to :$last_display (see $log)"
}

stop() {
    local state=$1
    if [[ ! -f $state ]]; then
        echo "xvfb.sh: no server to stop ($state is gone)"
        return 0
    fi
    local pid display
    pid=$(sed -n 's/^pid=//p' "$state")
    display=$(sed -n 's/^display=//p' "$state")
    rm -f "$state"
    [[ $pid =~ ^[0-9]+$ && $display =~ ^:[0-9]+$ ]] || die "no pid or display in $state"
    # The pid may have been reused since; only an Xvfb serving that display is ours.
    if ! is_xvfb "$pid" || ! tr '\0' '\n' <"/proc/$pid/cmdline" | grep -qx -- "$display"; then
        echo "xvfb.sh: Xvfb $pid on $display is already gone"
        return 0
    fi
    kill "$pid"
    local i
    for ((i = 0; i < 100; i++)); do
        is_xvfb "$pid" || {
            echo "xvfb.sh: stopped Xvfb $pid"
            return 0
        }
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    echo "xvfb.sh: killed Xvfb $pid"
}

case ${1:-} in
start) (($# == 3)) || die "usage: xvfb.sh start STATE LOG"; start "$2" "$3" ;;
stop) (($# == 2)) || die "usage: xvfb.sh stop STATE"; stop "$2" ;;
*) die "usage: xvfb.sh start STATE LOG | xvfb.sh stop STATE" ;;
esac
