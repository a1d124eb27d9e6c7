#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer (the
# TESSARIN_SANITIZE option) and runs every test but the real-window ones (label "e2e") and the
# layer check (label "lint", which reads sources only). Fails on any build error, sanitizer report
# or failing test.
#
#   scripts/sanitize.sh [build-dir]    default build-asan
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build_dir=${1:-build-asan}

source scripts/packages.sh
ensure_packages sanitize "${project_packages[@]}"

# Qt keeps some memory until the process ends on purpose (font, plugin and code page converter
# caches, the application's statics), which LeakSanitizer would report as leaks in every Qt
# test; so leak detection is off. Set before the build too: the build lists each test program's
# cases by running it. Every other ASan and UBSan finding stops the test that hit it.
export ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The benchmarks are left out: they are not run here.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_SANITIZE=ON \
    -DTESSARIN_BUILD_BENCH=OFF
cmake --build "$build_dir" --parallel "$(nproc)"
ctest --test-dir "$build_dir" --label-exclude 'e2e|lint' --no-tests=error --output-on-failure \
    --parallel "$(nproc)"
