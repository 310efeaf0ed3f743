/*
 * Loads a bitmap by its id and shows it as the button's icon at the picture's own size.
 */
#include "controls/CIconButton.h"

#include "platform/BitmapStore.h"

CIconButton::CIconButton(QWidget* parent) : QPushButton(parent) {}

CIconButton::~CIconButton() = default;

void CIconButton::SetIconBitmap(int bitmapId) {
    const QPixmap picture = platform::LoadBitmap(bitmapId);
    // Without this the style's default icon size would apply and could shrink the picture.
    setIconSize(picture.deviceIndependentSize().toSize());
    SetIcon(QIcon(picture));
}

void CIconButton::SetIcon(const QIcon& icon) {
    setIcon(icon);
}
