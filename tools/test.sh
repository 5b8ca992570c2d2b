#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: in a normal build
# (build/, which also builds the benchmarks) and with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), halting on the first error. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
# Test processes run one at a time unless asked otherwise.
test_jobs="${IW_TEST_JOBS:-1}"

step() { printf '\n=== %s (%dm%02ds)\n' "$*" $((SECONDS / 60)) $((SECONDS % 60)); }

step "dependencies"
bash "$root/tools/install-deps.sh"

step "normal build (build/)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DIW_SANITIZE=OFF -DIW_BUILD_TESTS=ON -DIW_BUILD_BENCH=ON
cmake --build "$root/build" -j"$jobs"
step "tests, normal build"
(cd "$root/build" && ctest --output-on-failure -j"$test_jobs")

step "sanitizer build (build-asan/)"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DIW_SANITIZE=ON -DIW_BUILD_TESTS=ON -DIW_BUILD_BENCH=OFF
cmake --build "$root/build-asan" -j"$jobs"
step "tests, sanitizer build"
(cd "$root/build-asan" && ctest --output-on-failure -j"$test_jobs")

step "all tests passed in both builds"
