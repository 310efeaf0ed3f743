/*
 * Turns typed text into a percentage within a range. The edit's own modified flag is the only
 * record of an entry in progress: typing sets it and setText clears it, so a second Complete for
 * the same entry does nothing.
 */
#include "controls/COverrideEntry.h"

#include <algorithm>

#include <QEvent>
#include <QLineEdit>

#include "controls/CRepeatArrow.h"

std::optional<int> OverridePercent(const QString& text, int low, int high) {
    bool number = false;
    // The flag tells a typed 0 from text that is empty, fractional or too large for an int, which
    // toInt also returns as 0.
    const int value = text.trimmed().toInt(&number);
    if (!number) {
        return std::nullopt;
    }
    return std::clamp(value, low, high);
}

COverrideEntry::COverrideEntry(QLineEdit* edit, int low, int high, std::function<int()> inForce,
                               QObject* parent)
    : QObject(parent), m_edit(edit), m_low(low), m_high(high), m_inForce(std::move(inForce)) {
    connect(edit, &QLineEdit::editingFinished, this, &COverrideEntry::Complete);
}

void COverrideEntry::WatchArrow(CRepeatArrow* arrow) {
    arrow->installEventFilter(this);
}

bool COverrideEntry::InProgress() const {
    return m_edit->isModified();
}

// Setting the text ends the entry: the edit's modified flag goes back to false.
void COverrideEntry::Complete() {
    if (!InProgress()) {
        return;
    }
    const std::optional<int> value = OverridePercent(m_edit->text(), m_low, m_high);
    // The override in force is asked for only when the text gives no number.
    m_edit->setText(QString::number(value ? *value : m_inForce()));
}

bool COverrideEntry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        Complete();
    }
    return QObject::eventFilter(watched, event);
}
