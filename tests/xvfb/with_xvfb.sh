#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, of 1920 x 1080 and without a window manager:
# Xvfb picks a free display number itself and reports it once it accepts clients, so runs side by
# side never share a display. Xvfb ends with the command.
#   with_xvfb.sh COMMAND [ARG...]
exec "$(dirname "$0")/with_xvfb_screen.sh" 1920x1080 none - "$@"
