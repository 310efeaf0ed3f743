#ifndef CONTROLS_CIMAGEHOLDER_H
#define CONTROLS_CIMAGEHOLDER_H

#include <functional>

#include <QColor>
#include <QPixmap>

#include "controls/CMaskedBitmap.h"

// The picture of one image control: its normal image and the image it shows now. Applying
// hands the current image to the control's window.
class CImageHolder final {
public:
    using Apply = std::function<void(const QPixmap&)>;

    explicit CImageHolder(Apply apply) : m_apply(std::move(apply)) {}

    // Loads the normal image and shows it.
    void SetBitmap(int bitmapId, int secondId, QColor colour);
    void SetBitmapPlain(int bitmapId, int secondId);
    // Shows the image (the normal one, a pressed or a state picture).
    void ApplyImage(const QPixmap& image);
    void ApplyNormal() { ApplyImage(m_normal.Pixmap()); }

    const CMaskedBitmap& Normal() const { return m_normal; }
    const QPixmap& Current() const { return m_current; }

private:
    Apply m_apply;
    QPixmap m_current;
    CMaskedBitmap m_normal;
};

#endif
