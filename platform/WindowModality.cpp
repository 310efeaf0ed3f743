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
    m_madeModal = true;
}

// The dialog leaves the run as it came: modeless again, so that a later run is made modal to
// the main window afresh, and the lent owner taken back, so that its own owner still decides
// its life.
ModalToMainWindow::~ModalToMainWindow() {
    if (!m_dialog) {
        return;
    }
    if (m_madeModal) {
        m_dialog->setWindowModality(Qt::NonModal);
    }
    if (m_ownerLent) {
        m_dialog->setParent(nullptr, m_dialog->windowFlags());
    }
}

}  // namespace platform
