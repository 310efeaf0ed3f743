#include "platform/ExchangeDialog.h"

#include <QCoreApplication>

#include "platform/MessageBoxCodes.h"
#include "platform/WindowModality.h"
#include "platform/WindowPlacement.h"

namespace platform {

ExchangeDialog::ExchangeDialog(QWidget* parent) : QDialog(parent) {}

void ExchangeDialog::EndDialog(int result) {
    done(result);
}

int ExchangeDialog::exec() {
    const ModalToMainWindow modality(*this);
    return QDialog::exec();
}

void ExchangeDialog::accept() {
    if (Exchange(true)) {
        EndDialog(kIdOk);
    }
}

void ExchangeDialog::reject() {
    EndDialog(kIdCancel);
}

bool ExchangeDialog::Exchange(bool) {
    return true;
}

void ExchangeDialog::OnInitDialog() {
    Exchange(false);
}

QPoint ExchangeDialog::CentreOfFrame() const {
    return FrameCentre(*this, m_frame);
}

// The controls are filled before the size is settled, so the dialog opens at the size its
// filled layout asks for; wherever it was placed, it opens inside the screen.
void ExchangeDialog::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
        QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
        ScrollWhenLargerThanScreen(*this);
        FitToLayout(*this);
        m_frame = FrameMarginsOf(*this);
        // Without a remembered centre the dialog keeps the centre Qt gave it, but as a position
        // of its own: a window manager may otherwise place it anywhere, past the screen's edge too.
        PlaceCentred(*this, m_centre ? *m_centre : FrameCentre(*this, m_frame), m_frame);
    }
    QDialog::showEvent(event);
    KeepOnScreen(*this);
}

}  // namespace platform
