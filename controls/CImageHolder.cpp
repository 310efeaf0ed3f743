/*
 * Loads a control's normal image and pushes it out at once, storing it as current before the
 * callback runs.
 */
#include "controls/CImageHolder.h"

void CImageHolder::SetBitmap(int bitmapId, int secondId, QColor colour) {
    m_normal.LoadMasked(bitmapId, secondId, colour);
    ApplyNormal();
}

void CImageHolder::SetBitmapPlain(int bitmapId, int secondId) {
    m_normal.LoadPlain(bitmapId, secondId);
    ApplyNormal();
}

void CImageHolder::ApplyImage(const QPixmap& image) {
    m_current = image;
    m_apply(m_current);
}
