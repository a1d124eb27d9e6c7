#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer (the
# TESSARIN_SANITIZE option) and runs every test but the real-window ones (label "e2e").
# Fails on any build error, sanitizer report or failing test.
#
#   scripts/sanitize.sh [build-dir]    default build-asan
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build_dir=${1:-build-asan}

# The packages scripts/setup.sh installs; the real-window tools stay in the list because the
# test tree is configured as a whole.
packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool xclip x11-utils fonts-wine
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
    echo "sanitize: installing ${missing[*]}"
    if [[ $(id -u) -eq 0 ]]; then
        apt_get=(apt-get)
    elif command -v sudo >/dev/null 2>&1; then
        apt_get=(sudo apt-get)
    else
        echo "sanitize: these Debian packages are missing: ${missing[*]}" >&2
        echo "sanitize: run this script as root or install sudo, or install them yourself." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${apt_get[@]}" update
    "${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"
fi

# Qt keeps some memory until the process ends on purpose (font, plugin and code page converter
# caches, the application's statics), which LeakSanitizer would report as leaks in every Qt
# test; so leak detection is off. Set before the build too: test discovery runs the test
# executables. Every other ASan and UBSan finding stops the test that hit it.
export ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The benchmarks are left out: they are not run here.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_SANITIZE=ON \
    -DTESSARIN_BUILD_BENCH=OFF
cmake --build "$build_dir" --parallel "$(nproc)"
ctest --test-dir "$build_dir" --label-exclude 'e2e|lint' --no-tests=error --output-on-failure \
    --parallel "$(nproc)"
