#ifndef CONTROLS_CIMAGESTATIC_H
#define CONTROLS_CIMAGESTATIC_H

#include <QLabel>

#include "controls/CImageHolder.h"

// A static that shows a picture at its own size, transparently over the dialog's background.
class CImageStatic : public QLabel {
    Q_OBJECT

public:
    explicit CImageStatic(QWidget* parent = nullptr);
    ~CImageStatic() override;

    CImageHolder& Holder() { return m_holder; }
    void SetBitmap(int bitmapId, int secondId, QColor colour) {
        m_holder.SetBitmap(bitmapId, secondId, colour);
    }

private:
    void Show(const QPixmap& image);

    CImageHolder m_holder;
};

#endif
