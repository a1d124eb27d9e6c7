#!/usr/bin/env bash
# Set-up for a Debian 12 machine: installs the Debian packages the project needs when any is
# missing, configures and builds, then opens the window (run), runs every test (test), runs the
# static analysers (lint), builds the benchmarks (bench) or makes the Debian package (package).
#
#   scripts/setup.sh run       build and open Tessarin
#   scripts/setup.sh test      build and run the whole test suite through CTest
#   scripts/setup.sh lint      build and run clang-tidy and cppcheck over the program's sources
#   scripts/setup.sh bench     build with the benchmarks (build/bench/; see bench/README.md)
#   scripts/setup.sh build     build only
#   scripts/setup.sh package   build and make the Debian package in the build folder
#   scripts/setup.sh web       build the page, build-web/web/index.html, and print its path
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build_dir=${TESSARIN_BUILD_DIR:-build}
mode=${1:-run}

case $mode in
run | test | lint | bench | build | package | web) ;;
*)
    echo "usage: scripts/setup.sh [run|test|lint|bench|build|package|web]" >&2
    exit 2
    ;;
esac

source scripts/packages.sh
if [[ $mode == web ]]; then
    ensure_packages setup "${web_packages[@]}"
    exec scripts/build_web.sh
fi
ensure_packages setup "${project_packages[@]}"

# The benchmarks are built only when asked for; a build folder that has them keeps them.
if [[ $mode == bench ]]; then
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_BUILD_BENCH=ON
elif [[ ! -f $build_dir/CMakeCache.txt ]]; then
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --parallel "$(nproc)"

case $mode in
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
lint)
    # Over this build's compile commands, so both tools see the flags the build uses.
    build_path=$(realpath "$build_dir")
    for tool in clang-tidy cppcheck; do
        cmake -D TOOL="$tool" -D SOURCE_DIR="$(pwd -P)" \
            -D COMPILE_COMMANDS="$build_path/compile_commands.json" \
            -D WORK_DIR="$build_path/lint/$tool" -D JOBS="$(nproc)" -P scripts/lint.cmake
    done
    ;;
bench | build) ;;
package)
    cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$build_dir" | tee "$build_dir/cpack.log"
    deb=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$build_dir/cpack.log")
    shown=$(realpath --relative-to=. "$deb")
    [[ $shown == ../* ]] && shown=$deb || shown=./$shown
    echo "setup: install it with: sudo apt install $shown"
    ;;
esac
