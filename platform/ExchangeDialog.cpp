#include "platform/ExchangeDialog.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QWindow>

#include "platform/MessageBoxCodes.h"
#include "platform/WindowFrame.h"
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

void ExchangeDialog::OnPlacementFrameChanged() {}

QPoint ExchangeDialog::CentreOfFrame() const {
    return FrameCentre(*this, m_frame);
}

QRect ExchangeDialog::PlacementArea() const {
    return AvailableAreaAt(OpeningCentre());
}

QPoint ExchangeDialog::OpeningCentre() const {
    return m_centre ? *m_centre : DefaultCentre(*this);
}

void ExchangeDialog::setVisible(bool visible) {
    const QWindow* shownIn = windowHandle();
    const bool first = visible && !m_initialised;
    if (first) {
        m_initialised = true;
        Settle();
    }
    QDialog::setVisible(visible);
    // The frame belongs to the native window: one made anew (for a dialog given another owner)
    // is measured anew.
    if (visible && (first || windowHandle() != shownIn)) {
        WhenFramed(*this, [this] { OnFramed(); });
    }
}

// The controls are filled before the size is settled, so the dialog opens at the size its
// filled layout asks for; wherever it was placed, it opens inside the screen.
void ExchangeDialog::Settle() {
    // Followed from before its native window is made, so that no size the window system reports
    // back is missed.
    FollowFrame(*this);
    // Assumed before the controls are filled: a control that fits itself to the screen leaves
    // room for it.
    m_frame = FrameMarginsOf(*this);
    // Polished and at the size its layout asks for, as Qt's own showing would have it, so that
    // the filling finds its controls laid out at that size.
    adjustSize();
    OnInitDialog();
    ensurePolished();
    // Every layout, the controls' own too: one that grows after the placement would push the
    // dialog off its centre. Posted requests first (a tab widget sets itself up on one), then the
    // layouts themselves, which take no requests while the dialog is hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    SettleLayouts(*this);
    // Placed by us in every case: a window manager may otherwise put it anywhere, past the
    // screen's edge too, and Qt's own placement is given up once the size has been set.
    m_centre = OpeningCentre();
    SizeAndPlace();
    // Made only now, at its settled size and place. A platform that knows the frame of a window
    // it has made, before mapping it, has it counted in.
    winId();
    const QMargins frame = FrameMarginsOf(*this);
    if (frame != m_frame) {
        m_frame = frame;
        OnPlacementFrameChanged();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        SettleLayouts(*this);
        SizeAndPlace();
    }
}

void ExchangeDialog::SizeAndPlace() {
    const QRect area = AvailableAreaAt(*m_centre);
    ScrollWhenLargerThanScreen(*this, area, m_frame);
    FitToLayout(*this, area, m_frame);
    m_size = size();
    PlaceCentred(*this, m_size, *m_centre, m_frame);
}

// A dialog shown before any other window is framed, or decorated unlike the window it belongs
// to, is centred again with the frame it really has, read while it stood at the size it set
// itself.
void ExchangeDialog::OnFramed() {
    const QMargins frame = FrameMarginsOf(*this);
    if (frame != m_frame) {
        m_frame = frame;
        PlaceCentred(*this, m_size, *m_centre, m_frame);
    }
}

void ExchangeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    KeepOnScreen(*this, m_frame);
}

// Only a size the dialog set itself counts: one the window system reports may be one it has not
// caught up with, and moving the dialog now would set that size again.
void ExchangeDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (event->spontaneous()) {
        return;
    }
    m_size = event->size();
    if (isVisible()) {
        KeepOnScreen(*this, m_frame);
    }
}

}  // namespace platform
