/*
 * Keeps thirteen button pointers in one array and hands each setting on to the buttons. Create has
 * to run before the other methods, since until then the array holds null pointers. Buttons,
 * pictures and hit rectangles are matched by array position alone, so the three lists must keep
 * the same order.
 */
#include "controls/CJogPad.h"

#include "controls/CJogButton.h"
#include "controls/DialogBackground.h"
#include "controls/FormatConstants.h"

namespace {

struct ImagePair {
    int normal;
    int pressed;
};

// Normal and pressed pictures of the buttons, in the pad's order.
constexpr std::array<ImagePair, CJogPad::kButtons> kImages{{
    {369, 382},
    {375, 387},
    {372, 385},
    {367, 380},
    {366, 366},
    {370, 383},
    {368, 381},
    {374, 386},
    {371, 384},
    {226, 379},
    {225, 378},
    {228, 377},
    {227, 376},
}};

constexpr int kAMinusDisabled = 389;
constexpr int kAPlusDisabled = 388;

}  // namespace

void CJogPad::Create(const std::array<CJogButton*, kButtons>& buttons) {
    m_buttons = buttons;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        // One index picks all three: i = 11 is the A- button, with pictures 228 and 377 and the
        // rectangle 8, 56, 56, 104.
        const formats::LayoutRect& r = formats::kJogPadRects[i];
        m_buttons[i]->SetImages(kImages[i].normal, 0, kImages[i].pressed, 0, kDialogBackground,
                                r.left, r.top, r.right, r.bottom);
        m_buttons[i]->SetStepMode(CJogButton::kLowSpeed);
    }
    // Only the rotary buttons get a disabled picture, as they are the only ones the pad can
    // disable.
    Button(kAMinusButton)->LoadDisabledImage(kAMinusDisabled, kDialogBackground);
    Button(kAPlusButton)->LoadDisabledImage(kAPlusDisabled, kDialogBackground);
}

void CJogPad::EnableRotaryButtons(int flag) {
    Button(kAMinusButton)->Enable(flag);
    Button(kAPlusButton)->Enable(flag);
}

void CJogPad::Attach(const MachineRecords& records, int* movedFlag) {
    for (CJogButton* button : m_buttons) {
        button->Attach(records, movedFlag);
    }
}

void CJogPad::SetStepMode(int mode) {
    for (CJogButton* button : m_buttons) {
        button->SetStepMode(mode);
    }
}

void CJogPad::SetActive(int flag) {
    for (CJogButton* button : m_buttons) {
        button->SetActive(flag);
    }
}
