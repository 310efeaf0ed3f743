/*
 * Keeps Return, Enter and Escape from the widgets of one window, through an event filter on the
 * whole application that lasts as long as this object. The window is its parent and deletes it.
 */
#include "dialogs/SwallowEnterEscape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

SwallowEnterEscape::SwallowEnterEscape(QWidget* window) : QObject(window), m_window(window) {
    qApp->installEventFilter(this);
}

SwallowEnterEscape::~SwallowEnterEscape() {
    qApp->removeEventFilter(this);
}

bool SwallowEnterEscape::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees the events of the entire program, so keys meant for other windows, including
    // dialogs opened from this one, must pass through.
    if (!widget || widget->window() != m_window) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool swallowed = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    if (swallowed && event->type() == QEvent::ShortcutOverride) {
        // Taken as a plain key press, which the filter then consumes: no shortcut fires.
        event->accept();
        return true;
    }
    return swallowed;
}
