#ifndef PLATFORM_EXCHANGEDIALOG_H
#define PLATFORM_EXCHANGEDIALOG_H

#include <optional>

#include <QDialog>
#include <QMargins>

namespace platform {

// A dialog that moves its data between its members and its controls in one place, Exchange:
// with save false the controls are filled (once, when the dialog is first shown), with save true
// the members are taken from the controls (when OK is pressed; the dialog stays open when that
// fails). exec() returns the message-box result values: kIdOk after OK, kIdCancel after Cancel,
// Escape or the close box, or whatever EndDialog was given. It opens at the size its layout asks
// for and inside the available area of the screen.
class ExchangeDialog : public QDialog {
    Q_OBJECT

public:
    explicit ExchangeDialog(QWidget* parent = nullptr);

    // Ends the dialog with the result.
    void EndDialog(int result);

    void accept() override;
    void reject() override;
    // Runs modal to the main window, not to the whole application (ModalToMainWindow).
    int exec() override;
    // The first showing fills, sizes and places the dialog before its native window is made.
    void setVisible(bool visible) override;

protected:
    // Moves the data; false when a value taken from a control is refused (the control then
    // has the focus). The default has nothing to move.
    virtual bool Exchange(bool save);
    // Runs once, before the dialog is first shown (it is not visible yet and has no native
    // window): fills the controls.
    virtual void OnInitDialog();
    // Runs when the native window, once made, tells a frame other than the one assumed while the
    // dialog was filled (before it is shown): controls fitted to the screen are fitted again.
    // The default has none.
    virtual void OnPlacementFrameChanged();

    // The dialog opens with its frame centred on the point (inside the available area), placed
    // once, after it has been filled and its layout has settled; without a point it is centred
    // on the window it belongs to, or on the screen when it belongs to none on screen.
    void PlaceAtCentre(QPoint centre) { m_centre = centre; }
    // The centre of the frame around the client area, measured with the frame the placement
    // used, so that a dialog reopened at that centre opens exactly where it is now, whenever
    // and however the window manager frames it.
    QPoint CentreOfFrame() const;
    // The frame the dialog is placed with: the one assumed before it is mapped, the measured one
    // once it has been framed.
    const QMargins& PlacementFrame() const { return m_frame; }
    // The available area of the screen at the centre the dialog opens, or opened, on.
    QRect PlacementArea() const;

    void showEvent(QShowEvent* event) override;
    // A dialog that grows once shown (a field filled later, a text that wraps) stays inside the
    // available area.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Content, frame, size and place, in that order, before the native window is made.
    void Settle();
    // Size (a scroll area where the layout cannot shrink enough) and place, for the frame
    // assumed.
    void SizeAndPlace();
    // Once framed, with the frame measured.
    void OnFramed();
    QPoint OpeningCentre() const;

    bool m_initialised = false;
    std::optional<QPoint> m_centre;
    QMargins m_frame;
    // The size the dialog set itself (settled, or grown since); never one the window system
    // reported back.
    QSize m_size;
};

}  // namespace platform

#endif
