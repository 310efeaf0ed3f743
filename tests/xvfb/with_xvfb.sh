#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: Xvfb picks a free display number itself and
# reports it once it accepts clients, so runs side by side never share or race for a display.
# Xvfb ends with the command.
#   with_xvfb.sh COMMAND [ARG...]
set -euo pipefail
numbers=$(mktemp -u)
mkfifo "$numbers"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$numbers" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$numbers"' EXIT
number=
read -r number < "$numbers" || true
[ -n "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=:$number "$@"
