#!/usr/bin/env bash
# Starts the real program on a virtual X display with a fresh HOME, waits for its main window,
# closes it and checks a clean exit and the process log's start and exit lines.
#   run_program_test.sh PROGRAM CLOSE_WINDOW
set -euo pipefail
program=$1
close_window=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run"
chmod 700 "$home/run"
export HOME=$home XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
unset XDG_CONFIG_HOME XDG_DATA_HOME
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$1" & pid=$!
  "$2" "- Corvane" 30 || { kill $pid; exit 1; }
  wait $pid' _ "$program" "$close_window"
log=$(ls "$home/.local/share/Trelmar Corporation/CV_KT316/ProcessLog/"*.txt)
grep -q "CCorvaneApp::Start Corvane" "$log"
grep -q "CCorvaneApp::Exit Corvane" "$log"
test -f "$home/.config/Trelmar Corporation/Corvane.ini"
