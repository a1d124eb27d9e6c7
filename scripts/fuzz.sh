#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each one in turn on a copy of its
# seed corpus (so the committed corpus never changes). Fails when any target finds a fault; the
# input that shows it is left in build-fuzz/artifacts/<target>/.
#
#   scripts/fuzz.sh [seconds-per-target]    default 20
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-20}
if [[ ! $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz.sh [seconds-per-target]" >&2
    exit 2
fi
build_dir=build-fuzz
targets=(fuzz_spin_read fuzz_array_text fuzz_array_read fuzz_paint_cell fuzz_codepage fuzz_font_file
    fuzz_pixel_text fuzz_png fuzz_gif)

# The fuzz build needs the project's build tools and Qt, clang, and the libFuzzer and sanitizer
# runtimes.
source scripts/packages.sh
ensure_packages fuzz cmake make pkg-config qt6-base-dev libgl-dev clang libclang-rt-14-dev

cmake -S fuzz -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build_dir" --parallel "$(nproc)"

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

failed=()
for target in "${targets[@]}"; do
    corpus=$build_dir/corpus-run/$target
    artifacts=$build_dir/artifacts/$target
    log=$build_dir/corpus-run/$target.log
    rm -rf "$corpus"
    mkdir -p "$corpus" "$artifacts"
    cp fuzz/corpus/"$target"/* "$corpus"/

    # -timeout: an input that runs this long counts as a hang, which is a fault too.
    result=0
    "$build_dir/$target" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 || result=$?

    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    coverage=$(grep -E '[[:space:]]cov: [0-9]+' "$log" | tail -n 1 |
        sed -E 's/.*(cov: [0-9]+ ft: [0-9]+ corp: [^ ]+).*/\1/' || true)
    if ((result == 0)); then
        echo "fuzz: $target ok: ${executions:-?} executions, ${coverage:-no coverage figure}"
    else
        failed+=("$target")
        echo "fuzz: $target FAILED (exit $result) after ${executions:-?} executions," \
            "${coverage:-no coverage figure}; log: $log"
        grep -E '^(fuzz_[a-z_]+: |==[0-9]+==ERROR|SUMMARY|[[:space:]]+(UTF-16|bytes|operations|fallback|width)|artifact_prefix)' \
            "$log" | head -n 12 | sed 's/^/    /' || true
    fi
done

if ((${#failed[@]})); then
    echo "fuzz: faults found by ${failed[*]}" >&2
    exit 1
fi
