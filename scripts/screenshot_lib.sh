# shellcheck shell=bash
# Sourced by the screenshot scripts, from the repository root, after setting `output`:
# builds the program when it is missing (installing the Debian packages it needs, as
# scripts/setup.sh does), loads the real-window tests' helpers (a private Xvfb, launch, pointer,
# keys and cell checks) and cleans up on exit. Defines `work`, a scratch folder, and
# take_screenshot, which captures the window alone into $output.
build_dir=${1:-${TESSARIN_BUILD_DIR:-build}}

source scripts/packages.sh
ensure_packages screenshot "${project_packages[@]}"

if [[ ! -f $build_dir/CMakeCache.txt ]]; then
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --target tessarin e2e_screenpixels --parallel "$(nproc)"
program=$(cd "$build_dir" && pwd)/ui/tessarin
E2E_SCREENPIXELS=$(cd "$build_dir" && pwd)/tests/e2e/e2e_screenpixels
export E2E_SCREENPIXELS

work=$(mktemp -d)

# shellcheck source=SCRIPTDIR/../tests/e2e/lib.sh
source tests/e2e/lib.sh
finish() {
    local status=$?
    e2e_stop
    rm -rf "$work"
    exit "$status"
}
e2e_init "$program" "$work/run"
trap finish EXIT

# The caret at the start of the text and the pointer off the window, then the window alone.
take_screenshot() {
    keys ctrl+Home
    move_screen 5 5
    sleep 0.5
    mkdir -p "$(dirname "$output")"
    timeout 30 import -window "$WIN" "$output"
    echo "screenshot: wrote $output"
}
