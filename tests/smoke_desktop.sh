#!/usr/bin/env bash
# The real desktop host under a virtual X server: a script waits, shoots the window and quits;
# the shot must be the window's size and not blank. Without a display the host refuses to start
# and points to --headless.
# Usage: smoke_desktop.sh PATH-TO-IDEAWEAVE BUILD-DIR
set -uo pipefail
# Absolute paths: the runs below change directory.
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
build="$(cd "$2" && pwd)"
pngstat="$build/iw_pngstat"
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
  echo "SKIP: xvfb-run and xauth are needed (tools/install-deps.sh installs them)"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The X and SDL libraries keep allocations until exit; they are not ours to report.
cat >"$work/lsan.supp" <<'SUPP'
leak:libX11.so
leak:libxcb.so
leak:libSDL2
leak:libdbus
leak:libGLX
leak:libGL.so
leak:swrast_dri
SUPP
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0"
# The window is a plain blit target; the software renderer needs no GL driver.
export SDL_RENDER_DRIVER=software
export SDL_VIDEODRIVER=x11

printf 'wait 1\nshot desktop.png\nquit\n' >"$work/s.txt"
if (cd "$work" && timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" \
      "$bin" --data-dir "$work/data" --seed 1 --script s.txt) >"$work/out" 2>"$work/err"; then
  if stat="$("$pngstat" "$work/desktop.png" 2>&1)"; then
    read -r w h colours <<<"$stat"
    [ "${w}x${h}" = "1200x670" ] || fail "desktop shot is ${w}x${h}, not 1200x670"
    [ "$colours" -gt 1 ] || fail "desktop shot is blank"
  else
    fail "no readable desktop shot: $stat"
  fi
else
  fail "desktop run exited $?: $(cat "$work/err")"
fi

# No display: a one-line hint at --headless and a non-zero status.
if (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$bin" --data-dir "$work/data" \
      --script s.txt) >"$work/out" 2>"$work/err"; then
  fail "started without a display"
elif ! grep -q -- "--headless" "$work/err"; then
  fail "no hint at --headless without a display: $(cat "$work/err")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "desktop smoke test passed"
