#!/usr/bin/env bash
# The real binary, headless: a script shoots and dumps the opening screen and then the home
# screen; bad command lines and bad scripts fail with a message naming the problem.
# Usage: smoke_headless.sh PATH-TO-IDEAWEAVE BUILD-DIR
set -uo pipefail
# Absolute paths: the runs below change directory.
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
build="$(cd "$2" && pwd)"
pngstat="$build/iw_pngstat"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs ideaweave in $work with stdout and stderr captured in $work/out and $work/err.
run() {
  (cd "$work" && timeout 120 "$bin" "$@") >"$work/out" 2>"$work/err"
}

cat >"$work/home.txt" <<'SCRIPT'
# opening screen, then the home screen
wait 0.5
shot opening.png
dump opening.json
wait 2
shot home.png
dump home.json
quit
SCRIPT
if run --headless --data-dir "$work/data" --seed 1 --script home.txt; then
  for shot in opening home; do
    stat="$("$pngstat" "$work/$shot.png" 2>&1)" || fail "$shot.png is not a readable PNG: $stat"
    read -r w h colours <<<"$stat"
    [ "${w:-}x${h:-}" = "1200x670" ] || fail "$shot.png is ${w:-?}x${h:-?}, not 1200x670"
    [ "${colours:-0}" -gt 1 ] || fail "$shot.png is blank"
  done
  grep -q '"type": "Loading"' "$work/opening.json" || fail "opening dump shows no Loading layer"
  grep -q '"type": "Splash"' "$work/home.json" || fail "home dump shows no Splash layer"
  [ -f "$work/data/Nodes.db" ] || fail "the home screen did not create Nodes.db in the data directory"
else
  fail "scripted headless run exited $?: $(cat "$work/err")"
fi

# Web pages are reported, never opened: the Register button of the cloud introduction that
# covers the first home screen asks for the registration page.
printf 'wait 2\ntap 847 131\nwait 0.3\nquit\n' >"$work/register.txt"
if run --headless --data-dir "$work/fresh" --seed 1 --script register.txt; then
  [ "$(grep -c '^open-url: https\?://' "$work/out")" = "1" ] ||
    fail "Register did not report one address to open: $(cat "$work/out")"
else
  fail "headless run tapping Register exited $?: $(cat "$work/err")"
fi

# The window size sets the shot's size.
printf 'wait 0.1\nshot small.png\n' >"$work/small.txt"
if run --headless --data-dir "$work/data" --window 640x480 --script small.txt; then
  read -r w h _ <<<"$("$pngstat" "$work/small.png" 2>/dev/null)"
  [ "${w:-}x${h:-}" = "640x480" ] || fail "--window 640x480 gave a ${w:-?}x${h:-?} shot"
else
  fail "headless run with --window exited $?: $(cat "$work/err")"
fi

# Each bad input: exit status non-zero and a message containing the given text.
expect_error() {
  local what="$1" mentions="$2"
  shift 2
  if run "$@"; then
    fail "$what: exited 0"
  elif ! grep -qF -- "$mentions" "$work/err"; then
    fail "$what: message does not mention \"$mentions\": $(cat "$work/err")"
  fi
}
printf 'wait 0.1\n\nfly away\nquit\n' >"$work/bad.txt"
expect_error "unknown command" "bad.txt:3:" --headless --data-dir "$work/data" --script bad.txt
printf 'wait 0.1\ntype hello\n' >"$work/nobox.txt"
expect_error "type with no text box" "nobox.txt:2:" --headless --data-dir "$work/data" --script nobox.txt
printf 'shot no/such/dir/x.png\n' >"$work/badshot.txt"
expect_error "unwritable shot" "badshot.txt:1:" --headless --data-dir "$work/data" --script badshot.txt
expect_error "missing script" "missing.txt" --headless --data-dir "$work/data" --script missing.txt
expect_error "headless without script" "--script" --headless
expect_error "unknown option" "--frobnicate" --frobnicate
expect_error "bad window size" "--window" --window 12by7 --headless --script home.txt

if run --help; then
  grep -q -- "--headless" "$work/out" || fail "--help does not describe --headless"
else
  fail "--help exited non-zero"
fi

[ "$failures" -eq 0 ] || exit 1
echo "headless smoke test passed"
