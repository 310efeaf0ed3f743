#include "controls/CImageStatic.h"

CImageStatic::CImageStatic(QWidget* parent)
    : QLabel(parent), m_holder([this](const QPixmap& image) { Show(image); }) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

CImageStatic::~CImageStatic() = default;

// A picture static takes the size of its picture; switching pictures of one size keeps it.
void CImageStatic::Show(const QPixmap& image) {
    setPixmap(image);
    if (!image.isNull()) {
        setFixedSize(image.deviceIndependentSize().toSize());
    }
    update();
}
