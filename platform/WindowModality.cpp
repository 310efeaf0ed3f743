#include "platform/WindowModality.h"

#include <QApplication>
#include <QMainWindow>

namespace platform {
namespace {

QWidget* MainWindowOnScreen() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

ModalToMainWindow::ModalToMainWindow(QWidget& dialog) : m_dialog(&dialog) {
    QWidget* main = MainWindowOnScreen();
    if (!main || dialog.windowModality() != Qt::NonModal) {
        return;
    }
    if (!dialog.parentWidget()) {
        dialog.setParent(main, dialog.windowFlags());
        m_ownerLent = true;
    }
    dialog.setWindowModality(Qt::WindowModal);
}

// The lent owner is taken back, so that the dialog's own owner still decides its life.
ModalToMainWindow::~ModalToMainWindow() {
    if (m_dialog && m_ownerLent) {
        m_dialog->setParent(nullptr, m_dialog->windowFlags());
    }
}

}  // namespace platform
