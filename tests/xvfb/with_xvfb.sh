#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: Xvfb picks a free display number itself and
# reports it once it accepts clients, so runs side by side never share a display. Xvfb ends with
# the command.
#   with_xvfb.sh COMMAND [ARG...]
set -euo pipefail
server='' numbers=''
stop_display() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  if [ -n "$numbers" ]; then rm -f "$numbers"; fi
  server='' numbers=''
}
trap stop_display EXIT

# A display whose number another server let go of a moment ago can lose its socket to that
# server's clean-up, so a display no client can open is given up for a new one, a few times.
start_display() {
  numbers=$(mktemp -u)
  mkfifo "$numbers"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$numbers" 2>/dev/null &
  server=$!
  local number=
  read -r number < "$numbers" || true
  [ -n "$number" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$number
  xdotool getdisplaygeometry >/dev/null 2>&1
}

for attempt in 1 2 3 4 5; do
  if start_display; then
    "$@"
    exit
  fi
  stop_display
done
echo "no display of its own could be opened in $attempt attempts" >&2
exit 1
