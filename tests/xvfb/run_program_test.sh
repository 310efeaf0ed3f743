#!/usr/bin/env bash
# Starts the real program on a virtual X display of its own with a fresh HOME and no machine, and
# plays the operator until the program has ended: each question is answered as it comes up (the
# no-machine dialog's hidden keys ask for the simulated machine, every other question takes its
# default button), and once the main window with the simulation title and the Simulation Panel
# are all that is up, the main window is closed. A clean exit is then checked with the process
# log's start and exit lines, and the log must not show the converter missing.
#
# Every step waits on what the display and the process log show, never on time: an answer that
# the program did not take (a window that could not take keys yet) is given again while its window
# is still there, so a busy machine only makes the run slower. The idle main window ends the
# program when it is asked to close: a close is asked again only while the window is still up ten
# looks later, and a run that needs more than three close requests fails.
# The program's exit waits for Qt's threads before the leak check (the preloaded library).
#   run_program_test.sh PROGRAM CLOSE_WINDOW QT_THREADS_AT_EXIT_PRELOAD
set -euo pipefail
here=$(dirname "$0")
source "$here/check_program_log.sh"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run"
chmod 700 "$home/run"
export HOME=$home XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
unset XDG_CONFIG_HOME XDG_DATA_HOME
logs="$home/.local/share/Trelmar Corporation/CV_KT316/ProcessLog"

"$here/with_xvfb.sh" bash -c '
  set -u
  program=$1 close_window=$2 logs=$3 preload=$4
  main_title="KT-316[TQL-1] (Simulation Mode) - Corvane"
  logged() { cat "$logs"/*.txt 2>/dev/null | grep -qF "$1"; }
  # The visible top-level windows as "id title", stacked lowest first.
  windows() {
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      echo "$id $(xdotool getwindowname "$id" 2>/dev/null)"
    done
  }
  # Per window id: how often it was answered, and at which look last.
  declare -A answers answered_at
  answer() {
    local id=$1 title=$2 keys=Return n=${answers[$1]:-0}
    answers[$id]=$((n + 1))
    answered_at[$id]=$look
    # Until the simulated machine has started, a question titled "Corvane" may be the
    # no-machine dialog: its hidden keys first (the other boxes take no such keys), then its
    # default button, which looks for a machine again and so brings the dialog back.
    if [ "$title" = Corvane ] && [ $((n % 2)) -eq 0 ] && ! logged "CCG770Sim::Initialize()"; then
      keys=ctrl+shift+alt+s
    fi
    xdotool windowfocus --sync "$id" key --window "$id" --clearmodifiers "$keys" 2>/dev/null || true
  }
  LD_PRELOAD=$preload "$program" & pid=$!
  look=0 closes=0 closed_at=-10
  while kill -0 "$pid" 2>/dev/null; do
    if [ $((look += 1)) -gt 400 ]; then
      echo "the program has not ended; windows up:" >&2
      windows >&2
      kill "$pid"
      exit 1
    fi
    up=$(windows)
    # Every window but the two that stay is a question; the newest, stacked last, is the one
    # that takes keys while the others wait under it.
    question=$(awk -v main="$main_title" '"'"'{ title = $0; sub(/^[0-9]+ /, "", title) }
      title != main && title != "Simulation Panel"'"'"' <<<"$up" | tail -n1)
    if [ -n "$question" ]; then
      id=${question%% *}
      # A question still up five looks after its answer did not take it: it is answered again.
      if [ $((look - ${answered_at[$id]:--5})) -ge 5 ]; then
        answer "$id" "${question#* }"
      fi
    elif grep -q "^[0-9]* Simulation Panel\$" <<<"$up" && [ $((look - closed_at)) -ge 10 ]; then
      if "$close_window" "$main_title" > /dev/null; then
        closes=$((closes + 1)) closed_at=$look
      fi
    fi
    sleep 0.2
  done
  status=0
  wait "$pid" || status=$?
  if [ "$closes" -gt 3 ]; then
    echo "the main window took $closes close requests to end the program (at most 3)" >&2
    exit 1
  fi
  exit "$status"
' _ "$1" "$2" "$logs" "$3"

log=$(ls "$logs"/*.txt)
fail() {
  echo "FAIL: $*" >&2
  cat "$log" >&2
  exit 1
}
check_program_log "$log"
test -f "$home/.config/Trelmar Corporation/Corvane.ini" || fail "no Corvane.ini written"
