/*
 * Switches between two pictures: the base class has the on picture as its normal one, and the off
 * picture is held here.
 */
#include "controls/COnOffLamp.h"

COnOffLamp::COnOffLamp(QWidget* parent) : CImageStatic(parent) {}

COnOffLamp::~COnOffLamp() = default;

void COnOffLamp::SetBitmaps(int onId, int onSecondId, int offId, int offSecondId, QColor colour) {
    SetBitmap(onId, onSecondId, colour);
    m_off.LoadMasked(offId, offSecondId, colour);
}

int COnOffLamp::SetOn(int flag) {
    if (flag) {
        Holder().ApplyNormal();
        m_on = 1;
    } else {
        // Needs SetBitmaps first; until then the off pixmap is null.
        Holder().ApplyImage(m_off.Pixmap());
        m_on = 0;
    }
    return m_on;
}
