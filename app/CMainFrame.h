#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <QRect>

#include "platform/CommandRouter.h"

class CDocumentBase;
class CIconToolBar;

// The program's one top-level window: the panel view inside, the menus, the icon toolbar and a
// status bar with one message pane. It cannot be resized or maximised, it refuses every request
// to suspend and notes a suspend that happens anyway (the view's timers do nothing meanwhile).
class CMainFrame final : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);

    // Places the window: at (left, top) with the rectangle's size when it is not empty, else
    // where the window system puts it; either way without sizing border or maximise button.
    void PreCreateWindow(const QRect& windowRect);
    // Shows the window with its frame at the origin; once the window manager has framed it, the
    // whole frame, title bar included, is on the screen.
    void ShowAt(QPoint origin);
    // Builds the menus, the toolbar (commands and pictures in their order, captions 470-479)
    // and the status bar.
    void OnCreate();

    // The answer to a power event: a query to suspend is refused; a suspend sets the suspended
    // flag, either resume clears it; every other event is acknowledged.
    long OnPowerBroadcast(unsigned event);
    bool IsSuspended() const { return m_suspended; }
    // The close box and Alt+F4 are refused while disabled (the machine skips data).
    void SetCloseEnabled(bool enabled) { m_closeEnabled = enabled; }

    // The panel view, the window's content.
    void SetView(QWidget* view);
    // The document whose title the window shows and that a close of the window closes.
    void SetDocument(CDocumentBase* document);

    platform::CommandRouter& Router() { return m_router; }
    // The hidden keys of the service-mode command; the no-machine dialog answers them too.
    static QKeySequence ServiceModeKeys();
    CIconToolBar* ToolBar() const { return m_toolBar; }

    // The toolbar's commands and pictures, button by button.
    static constexpr int kToolbarCommands[10] = {32772, 32778, 32828, 32779, 32776,
                                                 32823, 32824, 32825, 32785, 32781};
    static constexpr int kToolbarBitmaps[10] = {262, 260, 266, 258, 256, 272, 268, 270, 264, 271};

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Once the window manager has framed the window, the frame is no larger than the screen.
    void FitFrameToScreen();
    void BuildMenus();
    void UpdateTitle();

    bool m_suspended = false;
    bool m_closeEnabled = true;
    platform::CommandRouter m_router;
    CIconToolBar* m_toolBar = nullptr;
    CDocumentBase* m_document = nullptr;
};
