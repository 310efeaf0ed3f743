#!/usr/bin/env bash
# Runs a command on a virtual X display of its own with a screen of the given size, under the
# given window manager ("none" for none); the window manager is running before the command starts.
# twm reads the twmrc beside this script: it places new windows itself instead of asking for a click.
#   with_xvfb_screen.sh WIDTHxHEIGHT WINDOW_MANAGER WM_CHECK COMMAND [ARG...]
set -euo pipefail
size=$1 manager=$2 check=$3
shift 3
[ "$manager" = none ] || [ -x "$check" ] || { echo "$check is not built" >&2; exit 1; }
server= wm= numbers=
stop_display() {
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  if [ -n "$numbers" ]; then rm -f "$numbers"; fi
  server= wm= numbers=
}
trap stop_display EXIT

# A display whose number another server let go of a moment ago can lose its socket to that
# server's clean-up, so a display that no client or window manager can open is given up for a new
# one, a few times.
start_display() {
  numbers=$(mktemp -u)
  mkfifo "$numbers"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$numbers" 2>/dev/null &
  server=$!
  local number=
  read -r number < "$numbers" || true
  [ -n "$number" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$number
  xdotool getdisplaygeometry >/dev/null 2>&1 || return 1
  [ "$manager" != none ] || return 0
  if [ "$manager" = twm ]; then
    twm -f "$(dirname "$0")/twmrc" >/dev/null 2>&1 &
  else
    "$manager" >/dev/null 2>&1 &
  fi
  wm=$!
  until "$check"; do
    kill -0 "$wm" 2>/dev/null || return 1
    sleep 0.05
  done
}

for attempt in 1 2 3 4 5; do
  if start_display; then
    "$@"
    exit
  fi
  stop_display
done
echo "$manager did not start on a display of its own in $attempt attempts" >&2
exit 1
