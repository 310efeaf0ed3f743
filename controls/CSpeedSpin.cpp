#include "controls/CSpeedSpin.h"

#include <QKeyEvent>
#include <QLineEdit>

CSpeedSpin::CSpeedSpin(QWidget* parent) : QSpinBox(parent) {
    // Keys typed change nothing until the entry is complete.
    setKeyboardTracking(false);
}

bool CSpeedSpin::InProgress() const {
    return lineEdit()->isModified();
}

void CSpeedSpin::stepBy(int steps) {
    Complete();
    setValue(Held(value() + steps * StepSize()));
}

void CSpeedSpin::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Complete();
    }
    QSpinBox::keyPressEvent(event);
}

// Leaving the spin is no entry unless told so: the text goes back to the speed in force before
// the spin would take it.
void CSpeedSpin::focusOutEvent(QFocusEvent* event) {
    if (m_leavingEnters) {
        Complete();
    } else if (InProgress()) {
        setValue(value());
        lineEdit()->setModified(false);
    }
    QSpinBox::focusOutEvent(event);
}

void CSpeedSpin::Complete() {
    if (!InProgress()) {
        return;
    }
    bool number = false;
    const int typed = cleanText().toInt(&number);
    setValue(number ? Held(typed) : value());
    // Setting the speed shown rewrites the text only when it differs.
    lineEdit()->setModified(false);
}

int CSpeedSpin::Held(int wanted) const {
    if (!m_hold) {
        return wanted;
    }
    return m_hold(wanted).value_or(value());
}
