#!/usr/bin/env bash
# Runs a command on a virtual X display of its own with a screen of the given size, under the
# given window manager ("none" for none); the window manager is running before the command starts.
# twm reads the twmrc beside this script: it places new windows itself instead of asking for a click.
#   with_xvfb_screen.sh WIDTHxHEIGHT WINDOW_MANAGER WM_CHECK COMMAND [ARG...]
set -euo pipefail
size=$1 manager=$2 check=$3
shift 3
numbers=$(mktemp -u)
mkfifo "$numbers"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$numbers" 2>/dev/null &
server=$!
wm=
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; kill "$server" 2>/dev/null; wait 2>/dev/null; rm -f "$numbers"' EXIT
number=
read -r number < "$numbers" || true
[ -n "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number
if [ "$manager" != none ]; then
  if [ "$manager" = twm ]; then
    twm -f "$(dirname "$0")/twmrc" >/dev/null 2>&1 &
  else
    "$manager" >/dev/null 2>&1 &
  fi
  wm=$!
  [ -x "$check" ] || { echo "$check is not built" >&2; exit 1; }
  until "$check"; do
    kill -0 "$wm" 2>/dev/null || { echo "$manager did not start" >&2; exit 1; }
    sleep 0.05
  done
fi
"$@"
