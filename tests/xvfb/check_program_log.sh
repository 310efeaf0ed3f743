# Sourced by the tests that run the real program on the simulated machine.
#   check_program_log LOG: the program's process log shows its start, the simulated machine's
#   start and the program's exit, and not the converter missing; else the caller's fail.
check_program_log() {
  local log=$1
  grep -q "CCorvaneApp::Start Corvane" "$log" || fail "no start line in the process log"
  grep -q "CCG770Sim::Initialize()" "$log" || fail "the simulated machine did not start"
  ! grep -q "libtolvex.so was not found." "$log" || fail "the program ran without its converter"
  grep -q "CCorvaneApp::Exit Corvane" "$log" || fail "no exit line in the process log"
}
