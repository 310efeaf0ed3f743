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

protected:
    // Moves the data; false when a value taken from a control is refused (the control then
    // has the focus). The default has nothing to move.
    virtual bool Exchange(bool save);
    // Runs once, before the dialog is first shown: fills the controls.
    virtual void OnInitDialog();

    // The dialog opens with its frame centred on the point (inside the available area), placed
    // once, after it has been filled and its layout has settled; without a point it is centred
    // on the window it belongs to, or on the screen when it belongs to none on screen.
    void PlaceAtCentre(QPoint centre) { m_centre = centre; }
    // The centre of the frame around the client area, measured with the frame the placement
    // used, so that a dialog reopened at that centre opens exactly where it is now, whenever
    // and however the window manager frames it.
    QPoint CentreOfFrame() const;

    void showEvent(QShowEvent* event) override;
    // A dialog that grows once shown (a field filled later, a text that wraps) stays inside the
    // available area.
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_initialised = false;
    std::optional<QPoint> m_centre;
    QMargins m_frame;
};

}  // namespace platform

#endif
