#include "controls/CNoClickEdit.h"

#include <QMouseEvent>

CNoClickEdit::CNoClickEdit(QWidget* parent) : QLineEdit(parent) {
    // A click would give the focus before the press event arrives.
    setFocusPolicy(Qt::TabFocus);
}

CNoClickEdit::~CNoClickEdit() = default;

void CNoClickEdit::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void CNoClickEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}
