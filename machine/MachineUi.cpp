/*
 * Keeps one process-wide pointer that is never null, so Get can dereference it without a check.
 */
#include "machine/MachineUi.h"

#include "machine/NoOperatorUi.h"

namespace {

NoOperatorUi g_noOperator;
MachineUi* g_ui = &g_noOperator;

}  // namespace

MachineUi& MachineUi::Get() {
    return *g_ui;
}

MachineUi* MachineUi::Set(MachineUi* ui) {
    MachineUi* previous = g_ui;
    g_ui = ui ? ui : &g_noOperator;
    return previous;
}
