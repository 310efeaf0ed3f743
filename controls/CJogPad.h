#ifndef CONTROLS_CJOGPAD_H
#define CONTROLS_CJOGPAD_H

#include <array>

#include "controls/MachineRecords.h"

class CJogButton;

// The thirteen jog buttons of one dialog, set up and switched together. The dialog owns the
// buttons; the pad only points at them.
class CJogPad final {
public:
    static constexpr int kButtons = 13;
    // The rotary buttons A- and A+, the 12th and 13th.
    static constexpr int kAMinusButton = 11;
    static constexpr int kAPlusButton = 12;

    // Pictures, hit ellipses and step mode 3 for the buttons, in the dialog's order.
    void Create(const std::array<CJogButton*, kButtons>& buttons);
    void EnableRotaryButtons(int flag);
    void Attach(const MachineRecords& records, int* movedFlag);
    void SetStepMode(int mode);
    void SetActive(int flag);

    CJogButton* Button(int index) const { return m_buttons[static_cast<std::size_t>(index)]; }

private:
    std::array<CJogButton*, kButtons> m_buttons{};
};

#endif
