#include "app/CMainFrame.h"

#include <algorithm>

#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include "app/CDocumentBase.h"
#include "app/CommandIds.h"
#include "app/StringIds.h"
#include "controls/CIconToolBar.h"
#include "platform/PowerService.h"
#include "platform/StringTable.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPlacement.h"

namespace {

// One entry of a menu: the command and its text (string id); a command of 0 is a separator.
struct MenuEntry {
    int command;
    unsigned text;
    QKeySequence shortcut;
};

struct Menu {
    unsigned title;
    std::vector<MenuEntry> entries;
};

const std::vector<Menu>& Menus() {
    using namespace cmd;
    const unsigned t = ids::kMenuTexts;
    static const std::vector<Menu> menus = {
        {t + 0,
         {{kOutput, t + 10, QKeySequence(Qt::CTRL | Qt::Key_P)},
          {kMachineSetup, t + 11, {}},
          {kPreferences, t + 12, {}},
          {0, 0, {}},
          {kStopCutting, t + 13, {}},
          {0, 0, {}},
          {kAppExit, t + 14, {}}}},
        {t + 1,
         {{kSetBasePoint, t + 20, {}},
          {kOperationSetup, t + 21, {}},
          {kMagazineSettings, t + 22, {}},
          {kToolLengthOffset, t + 23, {}},
          {kToolDiameterOffset, t + 24, {}}}},
        {t + 2,
         {{kMoveTool, t + 30, {}},
          {kAddRemoveTool, t + 31, {}},
          {kChangeTool, t + 32, {}},
          {0, 0, {}},
          {kDrillWorkpiece, t + 33, {}},
          {kAdjustAtcHeight, t + 34, {}},
          {kDetectCenterOfRotation, t + 35, {}}}},
        {t + 3, {{kHelpContents, t + 40, {}}, {0, 0, {}}, {kAppAbout, t + 41, {}}}},
    };
    return menus;
}

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainframe"));
    setCentralWidget(new QWidget);
}

void CMainFrame::PreCreateWindow(const QRect& windowRect) {
    if (!windowRect.isEmpty()) {
        // No larger than the screen that shows it, so that every part can be reached; the origin
        // is the application's, which holds it on the screen. The frame is not known before the
        // window is framed, and the native window is made only once its size is settled.
        const QMargins frame = platform::FrameMarginsOf(*this);
        const QRect area = platform::AvailableAreaAt(windowRect.center());
        const QRect placed = area.isValid()
                                 ? QRect(windowRect.topLeft(),
                                         windowRect.size().boundedTo(area.size().shrunkBy(frame)))
                                 : windowRect;
        move(placed.topLeft());
        setFixedSize(placed.size());
    } else {
        // The window system's default size, still not for the operator to change.
        setFixedSize(sizeHint());
    }
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

// Made at its settled size and at its origin before it is mapped, so that no window manager
// places it first. A manager that reports no frame before mapping takes the origin as the client
// area's, so the title bar of a window at 0,0 would be above the screen.
void CMainFrame::ShowAt(QPoint origin) {
    platform::FollowFrame(*this);
    winId();
    move(origin);
    show();
    platform::WhenFramed(*this, [this] {
        FitFrameToScreen();
        platform::KeepOnScreen(*this);
    });
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    FitFrameToScreen();
}

void CMainFrame::FitFrameToScreen() {
    const QMargins frame = platform::FrameMarginsOf(*this);
    const QRect area = platform::AvailableAreaAt(geometry().marginsAdded(frame).center());
    if (frame.isNull() || !area.isValid()) {
        return;
    }
    const QSize room = area.size().shrunkBy(frame);
    if (width() > room.width() || height() > room.height()) {
        setFixedSize(size().boundedTo(room));
    }
}

void CMainFrame::OnCreate() {
    BuildMenus();
    m_toolBar = new CIconToolBar(this);
    for (int command : kToolbarCommands) {
        m_toolBar->addAction(m_router.Action(command));
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_toolBar->LoadImages(kToolbarBitmaps, 10);
    unsigned captions[10];
    for (unsigned i = 0; i < 10; ++i) {
        captions[i] = ids::kToolbarCaptions + i;
    }
    m_toolBar->SetButtonTexts(captions, 10);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->showMessage(platform::LoadString(ids::kIdleMessage));
    m_toolBar->show();
}

void CMainFrame::BuildMenus() {
    for (const Menu& menu : Menus()) {
        QMenu* popup = menuBar()->addMenu(platform::LoadString(menu.title));
        m_router.WatchMenu(popup);
        for (const MenuEntry& entry : menu.entries) {
            if (entry.command == 0) {
                popup->addSeparator();
                continue;
            }
            QAction* action = m_router.Action(entry.command);
            action->setText(platform::LoadString(entry.text));
            action->setShortcut(entry.shortcut);
            popup->addAction(action);
        }
    }
    // Commands reached by keys alone.
    const struct {
        int command;
        QKeySequence keys;
    } keys[] = {{cmd::kFileNew, QKeySequence(Qt::CTRL | Qt::Key_N)},
                {cmd::kFileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
                {cmd::kServiceMode, ServiceModeKeys()}};
    for (const auto& key : keys) {
        QAction* action = m_router.Action(key.command);
        action->setShortcut(key.keys);
        addAction(action);
    }
}

QKeySequence CMainFrame::ServiceModeKeys() {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_S);
}

long CMainFrame::OnPowerBroadcast(unsigned event) {
    switch (event) {
        case platform::kPowerQuerySuspend:
            return platform::kBroadcastQueryDeny;
        case platform::kPowerSuspend:
            m_suspended = true;
            return 1;
        case platform::kPowerResumeSuspend:
        case platform::kPowerResumeAutomatic:
            m_suspended = false;
            return 1;
        default:
            return 1;
    }
}

void CMainFrame::SetView(QWidget* view) {
    setCentralWidget(view);
}

void CMainFrame::SetDocument(CDocumentBase* document) {
    m_document = document;
    document->SetFrameNotices([this] { UpdateTitle(); },
                              [this] { QTimer::singleShot(0, this, &QWidget::close); });
    UpdateTitle();
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(
        QStringLiteral("%1 - %2").arg(m_document->GetTitle(), platform::LoadString(ids::kAppName)));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_closeEnabled && event->spontaneous()) {
        event->ignore();
        return;
    }
    if (m_document && !m_document->IsClosed()) {
        m_document->OnCloseDocument();
    }
    if (m_document && !m_document->IsClosed()) {
        // The document completes its close later and closes the window then.
        event->ignore();
        return;
    }
    event->accept();
}
