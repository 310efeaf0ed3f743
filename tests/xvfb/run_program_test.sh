#!/usr/bin/env bash
# Starts the real program on a virtual X display with a fresh HOME and no machine: the
# operator's answers are typed into the windows as they appear (the no-machine dialog's hidden
# keys ask for the simulated machine), then the main window with the simulation title and the
# Simulation Panel must be shown; the main window is closed and a clean exit is checked with the
# process log's start and exit lines.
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
  set -u
  handled=" "
  # Waits for a visible window of that exact title not answered yet and leaves its id in
  # "found" (not printed: a command substitution would run it in a subshell, which forgets
  # the windows already answered).
  next_window() {
    for _ in $(seq 600); do
      for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        [ "$(xdotool getwindowname "$id")" = "Simulation Panel" ] && [ "$1" != "Simulation Panel" ] && continue
        case "$handled" in *" $id "*) ;; *) handled="$handled$id "; found=$id; return 0;; esac
      done
      sleep 0.1
    done
    echo "no window $1" >&2
    return 1
  }
  answer() {
    next_window "$1" || return 1
    sleep 0.3
    xdotool windowfocus --sync "$found" key --clearmodifiers "$2"
  }
  "$1" & pid=$!
  {
    # No printer answers: the driver notice, then the no-machine dialog and its hidden keys.
    answer Corvane Return &&
    answer Corvane ctrl+shift+alt+s &&
    # Every question the simulated machine asks at its start is answered with its default button
    # until the main window shows: it appears only once the start-up has asked its last question
    # (the Simulation Panel comes up earlier, so it says nothing about the questions left).
    for _ in $(seq 300); do
      if xdotool search --onlyvisible --name "^(Corvane|Command-set Selection)\$" > /dev/null 2>&1; then
        answer "(Corvane|Command-set Selection)" Return || break
      elif xdotool search --onlyvisible --name "Simulation Mode\) - Corvane\$" > /dev/null 2>&1; then
        break
      else
        sleep 0.2
      fi
    done &&
    next_window "Simulation Panel" &&
    "$2" "KT-316[TQL-1] (Simulation Mode) - Corvane" 30
  } || { kill $pid; exit 1; }
  wait $pid' _ "$program" "$close_window"
log=$(ls "$home/.local/share/Trelmar Corporation/CV_KT316/ProcessLog/"*.txt)
grep -q "CCorvaneApp::Start Corvane" "$log"
grep -q "CCG770Sim::Initialize()" "$log"
grep -q "CCorvaneApp::Exit Corvane" "$log"
test -f "$home/.config/Trelmar Corporation/Corvane.ini"
