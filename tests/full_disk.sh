#!/usr/bin/env bash
# The real binary on a data directory whose disk fills up, and then turns read-only, in the
# middle of a session: nothing is shown that is not stored, the user is told (at most once
# every five seconds), and once there is room again the next edits are stored.
# Needs a small tmpfs, which only root may mount: skipped (77) where that is not allowed.
# Usage: full_disk.sh PATH-TO-IDEAWEAVE BUILD-DIR
set -uo pipefail
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
command -v python3 >/dev/null || { echo "python3 is not installed"; exit 77; }
work="$(mktemp -d)"
mnt="$work/mnt"
mkdir -p "$mnt"
if ! mount -t tmpfs -o size=256k tmpfs "$mnt" 2>/dev/null; then
  rm -rf "$work"
  echo "cannot mount a tmpfs here"
  exit 77
fi
trap 'umount "$mnt" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Opens the sample map, adds $1 children of the root (Tab, a title, Return) and dumps the scene.
script() {
  {
    printf 'wait 2\ntap 1058 598\nwait 0.3\ntap 600 571\nwait 2\n'
    for i in $(seq 1 "$1"); do printf 'key tab\ntype n%s\nkey return\nwait 0.1\n' "$i"; done
    printf 'wait 1\ndump scene.json\nquit\n'
  } >"$work/s.txt"
}
run() {
  (cd "$work" && timeout 300 "$bin" --headless --data-dir "$mnt/data" --window 1280x720 --seed 1 --script s.txt) \
    >"$work/out" 2>"$work/err"
}
# Nodes on screen (sprites of the dump, the root included) and stored (the root is the map row).
shown() { python3 - "$work/scene.json" <<'PY'
import json, sys
n = 0
def walk(x):
    global n
    n += x.get("type") == "SprtNode"
    for c in x.get("children", []): walk(c)
walk(json.load(open(sys.argv[1])))
print(n - 1)
PY
}
stored() { python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('select count(*) from table_node where root_id=1').fetchone()[0])" "$mnt/data/Nodes.db"; }
told() { grep -c '^message-box: Not saved: The change could not be saved: '"$1"'\.$' "$work/out"; }

# A first session makes the store; the rate prompt is answered for good (it would take the keys);
# then the disk is filled to the last few kilobytes.
script 1
run || fail "first session failed: $(tail -3 "$work/err")"
python3 - "$mnt/data/settings.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
s["APP_RATED_1.9"] = True
json.dump(s, open(sys.argv[1], "w"))
PY
dd if=/dev/zero of="$mnt/filler" bs=1k count=100000 2>/dev/null
rm -f "$mnt/filler"
dd if=/dev/zero of="$mnt/filler" bs=1k count=$(( $(df -k --output=avail "$mnt" | tail -1) - 24 )) 2>/dev/null

# Full: many adds, most refused.
before="$(stored)"
script 400
run || fail "full-disk session failed: $(tail -3 "$work/err")"
[ "$(shown)" = "$(stored)" ] || fail "full disk: $(shown) nodes shown, $(stored) stored"
[ "$(stored)" -lt $((before + 400)) ] || fail "full disk: every add was stored; the disk did not fill"
n="$(told "the disk is full")"
[ "$n" -ge 1 ] && [ "$n" -le 17 ] || fail "full disk: told $n times in 80 s"
echo "full disk: $(( $(stored) - before )) of 400 adds stored, the rest refused; told $n times"

# Read-only.
mount -o remount,ro "$mnt" || fail "cannot remount read-only"
before="$(stored)"
script 20
run || fail "read-only session failed: $(tail -3 "$work/err")"
[ "$(stored)" = "$before" ] || fail "read-only: $(stored) stored, $before before"
[ "$(shown)" = "$before" ] || fail "read-only: $(shown) shown, $before stored"
[ "$(told "the data directory is read-only")" -ge 1 ] || fail "read-only: not told $(grep message-box "$work/out" | head -3)"

# Room again: the edits are stored.
mount -o remount,rw "$mnt" && rm -f "$mnt/filler"
before="$(stored)"
script 5
run || fail "session after the disk was freed failed"
[ "$(stored)" = $((before + 5)) ] || fail "room again: $(stored) stored, expected $((before + 5))"
[ "$(shown)" = "$(stored)" ] || fail "room again: $(shown) shown, $(stored) stored"
grep -q 'message-box: Not saved' "$work/out" && fail "room again: still told"
[ "$failures" -eq 0 ] || exit 1
echo "full_disk: ok"
