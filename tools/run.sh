#!/usr/bin/env bash
# Installs what is missing, builds a release build in build/ and starts the app.
# Arguments are passed to ideaweave (see: tools/run.sh --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" -j"$jobs" --target ideaweave
exec "$root/build/ideaweave" "$@"
