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
        // Every layout, the controls' own too: one that grows after the placement would push the
        // dialog off its centre.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ScrollWhenLargerThanScreen(*this);
        FitToLayout(*this);
        m_frame = FrameMarginsOf(*this);
        // Placed by us in every case: a window manager may otherwise put it anywhere, past the
        // screen's edge too, and Qt's own placement is given up once the size has been set.
        const QPoint centre = m_centre ? *m_centre : DefaultCentre(*this);
        PlaceCentred(*this, centre, m_frame);
        // A dialog shown before any other window is framed cannot borrow a frame: once the
        // window manager has framed it, it is centred again with the frame it really has.
        WhenFramed(*this, [this, centre] {
            const QMargins frame = FrameMarginsOf(*this);
            if (frame != m_frame) {
                m_frame = frame;
                PlaceCentred(*this, centre, m_frame);
            }
        });
    }
    QDialog::showEvent(event);
    KeepOnScreen(*this);
}

void ExchangeDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isVisible()) {
        KeepOnScreen(*this);
    }
}

}  // namespace platform
