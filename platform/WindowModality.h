#ifndef PLATFORM_WINDOWMODALITY_H
#define PLATFORM_WINDOWMODALITY_H

#include <QPointer>
#include <QWidget>

namespace platform {

// For the run of one modal dialog: the dialog is modal to the main window (and the windows
// that own it) instead of to the whole application, so that a window owned by no other, such
// as the Simulation Panel, stays usable. A dialog without an owner is given the main window
// as its owner for the run and none again afterwards. Without a main window on screen the
// dialog runs as Qt would run it.
class ModalToMainWindow final {
public:
    explicit ModalToMainWindow(QWidget& dialog);
    ~ModalToMainWindow();
    ModalToMainWindow(const ModalToMainWindow&) = delete;
    ModalToMainWindow& operator=(const ModalToMainWindow&) = delete;

private:
    QPointer<QWidget> m_dialog;
    bool m_madeModal = false;
    bool m_ownerLent = false;
};

}  // namespace platform

#endif
