#!/usr/bin/env bash
# Takes a screenshot of the app with the headless host, from a fresh data directory: the home
# screen with its cloud introduction closed, or (with --editor) the sample map opened.
# Usage: tools/screenshot.sh [--editor] OUT.png [BUILD-DIR]   (default build/, holding a built ideaweave)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
editor=0
if [ "${1:-}" = "--editor" ]; then
  editor=1
  shift
fi
if [ $# -lt 1 ]; then
  echo "usage: tools/screenshot.sh [--editor] OUT.png [BUILD-DIR]" >&2
  exit 2
fi
out="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
build="${2:-$root/build}"
bin="$build/ideaweave"
if [ ! -x "$bin" ]; then
  echo "screenshot: no $bin; build first (tools/run.sh or cmake --build build)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
{
  echo "wait 2"
  echo "# close the cloud introduction over the home screen"
  echo "tap 1018 573"
  echo "wait 0.5"
  if [ "$editor" -eq 1 ]; then
    echo "# open the sample map"
    echo "tap 629 500"
    echo "wait 2"
  fi
  echo "shot $out"
  echo "quit"
} >"$work/shot.txt"
"$bin" --headless --data-dir "$work/data" --window 1200x670 --seed 1 --lang en --script "$work/shot.txt" >/dev/null
echo "wrote $out"
