/*
 * Stateless helpers that read the running QApplication's windows afresh on each call and queue key
 * presses for a later pass of its event loop.
 */
#include "tests/xvfb/program_operator.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

QString Describe(const QWidget* window) {
    const auto* box = qobject_cast<const QMessageBox*>(window);
    // One arg() call fills all three places, so a title containing "%1" stays as it is.
    return QStringLiteral("%1 \"%2\"%3")
        .arg(QLatin1String(window->metaObject()->className()), window->windowTitle(),
             box ? QStringLiteral(": ") + box->text() : QString());
}

bool Activated(QWidget* window) {
    // Only a request to the window system, so the check below may fail now and succeed on a later
    // call.
    window->activateWindow();
    return QApplication::activeWindow() == window;
}

void PressLater(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // With the window as context, the press is dropped if the window is destroyed first.
    QTimer::singleShot(0, window, [window, key, modifiers] {
        if (QApplication::activeModalWidget() == window) {
            QTest::keyClick(window, key, modifiers);
        }
    });
}

QMainWindow* SimulationWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(window);
        if (main && main->isVisible() &&
            main->windowTitle().contains(QLatin1String("(Simulation Mode)"))) {
            return main;
        }
    }
    return nullptr;
}
