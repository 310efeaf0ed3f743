#ifndef CONTROLS_CICONBUTTON_H
#define CONTROLS_CICONBUTTON_H

#include <QIcon>
#include <QPushButton>

// A push button showing an icon made from a picture, magenta being transparent.
class CIconButton : public QPushButton {
    Q_OBJECT

public:
    explicit CIconButton(QWidget* parent = nullptr);
    ~CIconButton() override;

    void SetIconBitmap(int bitmapId);
    void SetIcon(const QIcon& icon);
};

#endif
