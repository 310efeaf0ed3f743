/*
 * Holds up to four lamp pointers and passes states on to the places that are filled.
 */
#include "controls/CLampGroup.h"

#include "controls/CStateLamp.h"

int CLampGroup::AddLamp(int index, CStateLamp* lamp) {
    if (index < 0 || index >= kLamps) {
        return -1;
    }
    CStateLamp*& place = m_lamps[static_cast<std::size_t>(index)];
    // The first lamp stored stays; a later one is dropped, though the index is still returned.
    if (!place) {
        place = lamp;
    }
    return index;
}

void CLampGroup::SetLamp(int index, int state) {
    if (index < 0 || index >= kLamps) {
        return;
    }
    if (CStateLamp* lamp = m_lamps[static_cast<std::size_t>(index)]) {
        lamp->SetState(state);
    }
}

void CLampGroup::SetAllOff() {
    for (CStateLamp* lamp : m_lamps) {
        if (lamp) {
            lamp->SetState(kOffState);
        }
    }
}
