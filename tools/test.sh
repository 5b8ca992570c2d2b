#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: in a normal build
# (build/, which also builds the benchmarks) and with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), halting on the first error; then fuzzes the hierarchy text parser for a minute
# and the outline XML readers for half a minute (build-fuzz/, with clang). Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
# Test processes run one at a time unless asked otherwise.
test_jobs="${IW_TEST_JOBS:-1}"

step() { printf '\n=== %s (%dm%02ds)\n' "$*" $((SECONDS / 60)) $((SECONDS % 60)); }

step "dependencies"
bash "$root/tools/install-deps.sh"

step "layers: no include points up"
python3 "$root/tools/check-layers.py" "$root"

step "normal build (build/)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DIW_SANITIZE=OFF -DIW_BUILD_TESTS=ON -DIW_BUILD_BENCH=ON
cmake --build "$root/build" -j"$jobs"
step "tests, normal build"
(cd "$root/build" && ctest --output-on-failure -j"$test_jobs")

step "sanitizer build (build-asan/)"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Leaks inside libraries that are not ours, each with its reason in the file.
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DIW_SANITIZE=ON -DIW_BUILD_TESTS=ON -DIW_BUILD_BENCH=OFF
cmake --build "$root/build-asan" -j"$jobs"
step "tests, sanitizer build"
(cd "$root/build-asan" && ctest --output-on-failure -j"$test_jobs")

# libFuzzer needs clang; the readers start from the seed files.
if command -v clang++ >/dev/null 2>&1; then
  step "fuzz build (build-fuzz/)"
  cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIW_FUZZ=ON -DIW_BUILD_TESTS=OFF -DIW_BUILD_BENCH=OFF
  cmake --build "$root/build-fuzz" --target fuzz_hierarchy_text fuzz_outline_xml -j"$jobs"
  # fuzz NAME SECONDS SEEDS: the progress lines go to a log; its end is shown, and all of it says
  # what failed.
  fuzz() {
    local name="$1" seconds="$2" seeds="$3"
    step "fuzzing $name for $seconds s"
    mkdir -p "$root/build-fuzz/corpus-$name" "$root/build-fuzz/artifacts"
    if ! "$root/build-fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$root/build-fuzz/artifacts/" "$root/build-fuzz/corpus-$name" "$seeds" \
      >"$root/build-fuzz/$name.log" 2>&1; then
      tail -n 80 "$root/build-fuzz/$name.log"
      echo "fuzzing found a failure; the input is in build-fuzz/artifacts/" >&2
      exit 1
    fi
    grep -E '^(Done|stat::)' "$root/build-fuzz/$name.log"
  }
  fuzz fuzz_hierarchy_text 60 "$root/fuzz/corpus"
  fuzz fuzz_outline_xml 30 "$root/fuzz/xml-corpus"
else
  step "fuzzing skipped: clang++ not found"
fi

step "all tests passed in both builds"
