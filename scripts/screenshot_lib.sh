# shellcheck shell=bash
# Sourced by the screenshot scripts, from the repository root, after setting `output`:
# builds the program when it is missing (installing the Debian packages it needs, as
# scripts/setup.sh does), starts a private Xvfb, loads the real-window tests' helpers (launch,
# pointer, keys and cell checks) and cleans up on exit. Defines `work`, a scratch folder, and
# take_screenshot, which captures the window alone into $output.
root=$PWD
build_dir=${1:-${TESSARIN_BUILD_DIR:-build}}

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

# The caret at the start of the text and the pointer off the window, then the window alone.
take_screenshot() {
    keys ctrl+Home
    xdo mousemove 5 5
    sleep 0.5
    mkdir -p "$(dirname "$output")"
    timeout 30 import -window "$WIN" "$output"
    echo "screenshot: wrote $output"
}
