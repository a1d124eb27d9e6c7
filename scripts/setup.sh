#!/usr/bin/env bash
# Set-up for a Debian 12 machine: installs the Debian packages the project needs when any is
# missing, configures and builds, then either opens the window (run) or runs every test (test).
#
#   scripts/setup.sh run     build and open Tessarin
#   scripts/setup.sh test    build and run the whole test suite through CTest
#   scripts/setup.sh build   build only
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build_dir=${TESSARIN_BUILD_DIR:-build}

source scripts/packages.sh
ensure_packages setup "${project_packages[@]}"

if [[ ! -f $build_dir/CMakeCache.txt ]]; then
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --parallel "$(nproc)"

case ${1:-run} in
run)
    if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
        echo "setup: built $build_dir/ui/tessarin, but there is no display to open it on." >&2
        exit 1
    fi
    exec "$build_dir/ui/tessarin"
    ;;
test)
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
    ;;
build) ;;
*)
    echo "usage: scripts/setup.sh [run|test|build]" >&2
    exit 2
    ;;
esac
