/*
 * Shows a level as a row of lit lamps, and touches the lamps only when the level changes.
 */
#include "controls/CLampBar.h"

#include "controls/COnOffLamp.h"
#include "controls/DialogBackground.h"

namespace {}  // namespace

void CLampBar::AddLamp(int onId, int offId, COnOffLamp* lamp, int index) {
    if (index < 0 || index >= kLamps || !lamp) {
        return;
    }
    m_lamps[static_cast<std::size_t>(index)] = lamp;
    lamp->SetBitmaps(onId, 0, offId, 0, kDialogBackground);
}

void CLampBar::SetLevel(int n) {
    if (n == m_level) {
        return;
    }
    m_level = n;
    for (int i = 0; i < kLamps; ++i) {
        if (COnOffLamp* lamp = m_lamps[static_cast<std::size_t>(i)]) {
            // Level 3 lights lamps 0 to 2 and turns off 3 to 7; empty places are skipped.
            lamp->SetOn(i < n ? 1 : 0);
        }
    }
}
