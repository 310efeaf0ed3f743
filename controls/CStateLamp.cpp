/*
 * Shows one of four pictures. State 0 is the base class's normal picture, so only three are held
 * here. SetBitmaps has to load them before SetState can show them.
 */
#include "controls/CStateLamp.h"

CStateLamp::CStateLamp(QWidget* parent) : CImageStatic(parent) {}

CStateLamp::~CStateLamp() = default;

void CStateLamp::SetBitmaps(int id0, int second0, int id1, int second1, int id2, int second2,
                            int id3, int second3, QColor colour) {
    SetBitmap(id0, second0, colour);
    m_states[0].LoadMasked(id1, second1, colour);
    m_states[1].LoadMasked(id2, second2, colour);
    m_states[2].LoadMasked(id3, second3, colour);
}

void CStateLamp::SetState(int state) {
    if (state == 0) {
        Holder().ApplyNormal();
    } else if (state > 0 && state < kStates) {
        // The array starts at state 1, so state 3 takes place 2.
        Holder().ApplyImage(m_states[static_cast<std::size_t>(state - 1)].Pixmap());
    } else {
        Holder().ApplyImage(Holder().Current());
    }
}
