#ifndef CONTROLS_CIMAGEPUSHBUTTON_H
#define CONTROLS_CIMAGEPUSHBUTTON_H

#include <QPushButton>

#include "controls/CImageHolder.h"

// A push button that shows a picture and no text, with a picture of its own while disabled.
class CImagePushButton : public QPushButton {
    Q_OBJECT

public:
    explicit CImagePushButton(QWidget* parent = nullptr);
    ~CImagePushButton() override;

    void SetBitmaps(int normalId, int normalSecondId, int disabledId, int disabledSecondId,
                    QColor colour);
    // Shows the normal picture, or the disabled one when there is one, and enables or
    // disables the button.
    void Enable(int flag);

    const QPixmap& Picture() const { return m_holder.Current(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose(const QPixmap& picture);

    CImageHolder m_holder;
    CMaskedBitmap m_disabled;
    QSize m_pictureSize;
};

#endif
