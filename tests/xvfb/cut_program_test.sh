#!/usr/bin/env bash
# Starts the real program on a virtual X display of its own with a fresh HOME and no machine,
# with the operator library preloaded that starts the simulated machine, cuts the NC program from
# the Cut dialog, stops the job once the panel's position has changed and closes the program
# (tests/xvfb/cut_pocket_operator.cpp). Checks the operator's report (the position changed during
# the job, the job stopped or ended, the main window closed with at most three closes), the clean
# exit and the process log.
#
# The operator acts on what it sees and gives up after a bounded number of looks, ending the
# program with status 3, so the run ends however it goes. Its report goes out as it comes.
# The program's exit waits for Qt's threads before the leak check (the other preloaded library).
#   cut_program_test.sh PROGRAM OPERATOR_LIBRARY QT_THREADS_AT_EXIT_PRELOAD NC_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/check_program_log.sh"
program=$1
operator=$2
threads=$3
nc_program=$4
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run"
chmod 700 "$home/run"
report=$home/operator.log
logs="$home/.local/share/Trelmar Corporation/CV_KT316/ProcessLog"

fail() {
  echo "FAIL: $*" >&2
  echo "--- process log" >&2
  cat "$logs"/*.txt >&2 2>/dev/null || true
  exit 1
}

# Without a desktop session Qt uses its own file dialog, the one the operator answers.
status=0
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION \
  -u QT_QPA_PLATFORMTHEME HOME="$home" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb \
  ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  CUT_PROGRAM="$nc_program" \
  "$here/with_xvfb.sh" env LD_PRELOAD="$threads $operator" "$program" 2>&1 | tee "$report" ||
  status=$?

[ "$status" -eq 0 ] || fail "the program ended with status $status"
reported() { grep -qF "operator: $1" "$report"; }
reported "pressing Output in CCutDlg" || fail "Output was not pressed in the Cut dialog"
# Positions are the panel's X, Y and Z readouts; the job moved the machine off its start.
number='-?[0-9]+\.[0-9]+'
start=$(sed -n 's/^operator: position at start: //p' "$report" | tail -n1)
grep -Eqx -e "$number $number $number" <<<"$start" || fail "no position at the start of the job"
moved=$(sed -n 's/^operator: position changed: //p' "$report" | grep -vxF "$start" | head -n1 || true)
[ -n "$moved" ] && reported "the position changed during the job" ||
  fail "the position stayed at $start"
reported "the job was stopped with Stop Cutting" || reported "the job has ended" ||
  fail "the job did not end"
reported "closing CMainFrame" || fail "the main window was not closed"
# The idle main window ends the program when it is closed; a close is asked again only while
# the window is still up five looks later.
closes=$(grep -cF "operator: closing CMainFrame" "$report")
[ "$closes" -le 3 ] || fail "the main window took $closes closes to end the program (at most 3)"
! grep -q "was not found" "$report" || fail "the program missed one of its files"

log=$(ls "$logs"/*.txt)
check_program_log "$log"
