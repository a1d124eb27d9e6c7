#!/usr/bin/env bash
# Builds the page, build-web/web/index.html (or DIR/web/index.html), with Debian's emscripten: a
# CMake build of picture/ and web/ only. Prints the page's path.
#
#   scripts/build_web.sh [DIR]
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build_dir=${1:-build-web}

# emscripten 3.1.6 runs its JavaScript optimizer with the machine's node, which finds Debian's
# acorn only here when that node is not Debian's own.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

if [[ ! -f $build_dir/CMakeCache.txt ]]; then
    generator=()
    command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
    emcmake cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DTESSARIN_BUILD_TESTS=OFF -DTESSARIN_BUILD_BENCH=OFF >&2
fi
cmake --build "$build_dir" --parallel "$(nproc)" >&2
page=$build_dir/web/index.html
[[ -f $page ]] || { echo "build_web: $page was not built" >&2; exit 1; }
realpath "$page"
