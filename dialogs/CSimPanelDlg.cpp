#include "dialogs/CSimPanelDlg.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "dialogs/ConnectionTexts.h"
#include "dialogs/NoticeLayout.h"
#include "dialogs/SwallowEnterEscape.h"
#include "machine/CCG770Sim.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/StringTable.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPlacement.h"

using platform::LoadString;

namespace {

constexpr int kSensorInOrder = 0;
const QPoint kScreenPosition(300, 600);

// The rectangle moved inside the area as far as it needs; one larger than the area keeps to its
// top left corner.
QRect Inside(QRect rect, const QRect& area) {
    rect.moveLeft(std::max(area.left(), std::min(rect.left(), area.right() - rect.width() + 1)));
    rect.moveTop(std::max(area.top(), std::min(rect.top(), area.bottom() - rect.height() + 1)));
    return rect;
}

// The main window, shown or not yet.
QWidget* AnyMainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window)) {
            return window;
        }
    }
    return nullptr;
}

// The visible main window, which the panel keeps clear of where it can.
const QWidget* MainWindow() {
    const QWidget* window = AnyMainWindow();
    return window && window->isVisible() ? window : nullptr;
}

bool Ticked(const QWidget* window, int id) {
    return platform::FindControl<QCheckBox>(window, id)->isChecked();
}

}  // namespace

CSimPanelDlg::CSimPanelDlg() {
    // Owned by no window, it must not keep the program running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(LoadString(connect_ids::kSimPanelCaption));
    RemoveCloseBox(this);
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    new SwallowEnterEscape(this);

    auto* stockers = platform::RegisterControl(
        new QGroupBox(LoadString(connect_ids::kStockerState)), kStockerGroupId);
    auto* stockerColumn = new QVBoxLayout(stockers);
    for (int i = 0; i < 4; ++i) {
        auto* box = platform::RegisterControl(
            new QCheckBox(LoadString(connect_ids::kStocker1 + static_cast<unsigned>(i))),
            kStockerIds[i]);
        stockerColumn->addWidget(box);
        connect(box, &QCheckBox::clicked, this, &CSimPanelDlg::OnStockerClicked);
    }
    stockerColumn->addStretch(1);

    auto* sensors = new QGroupBox(LoadString(connect_ids::kSensor));
    auto* sensorColumn = new QVBoxLayout(sensors);
    auto* toolSensor = platform::RegisterControl(
        new QCheckBox(LoadString(connect_ids::kToolSensor)), kToolSensorId);
    auto* spindleCover = platform::RegisterControl(
        new QCheckBox(LoadString(connect_ids::kSpindleCover)), kSpindleCoverId);
    auto* airPressure = platform::RegisterControl(
        new QCheckBox(LoadString(connect_ids::kAirPressure)), kAirPressureId);
    airPressure->setEnabled(false);
    sensorColumn->addWidget(toolSensor);
    sensorColumn->addWidget(spindleCover);
    sensorColumn->addWidget(airPressure);
    sensorColumn->addStretch(1);
    connect(toolSensor, &QCheckBox::clicked, this, &CSimPanelDlg::OnToolSensorClicked);
    connect(spindleCover, &QCheckBox::clicked, this, &CSimPanelDlg::OnSpindleCoverClicked);

    auto* normal = MakeButton(kNormalErrorId, LoadString(connect_ids::kNormalError));
    auto* fatal = MakeButton(kFatalErrorId, LoadString(connect_ids::kFatalError));
    auto* clear = MakeButton(kClearErrorId, LoadString(connect_ids::kClearError));
    fatal->setEnabled(false);
    connect(normal, &QPushButton::clicked, this, &CSimPanelDlg::OnNormalError);
    connect(clear, &QPushButton::clicked, this, &CSimPanelDlg::OnClearError);

    auto* grid = new QGridLayout(this);
    grid->addWidget(stockers, 0, 0);
    grid->addWidget(sensors, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(normal);
    buttons->addWidget(fatal);
    buttons->addWidget(clear);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void CSimPanelDlg::Start(MachineParam* settings, MachineStatus* status, CCG770Sim* machine) {
    m_settings = settings;
    m_status = status;
    m_machine = machine;
    const bool atc = m_settings && m_settings->bUseATC != 0;
    platform::FindControl<QWidget>(this, kStockerGroupId)->setEnabled(atc);
    for (int id : kStockerIds) {
        auto* box = platform::FindControl<QCheckBox>(this, id);
        box->setChecked(false);
        box->setEnabled(atc);
    }
    for (int id : {kToolSensorId, kSpindleCoverId, kAirPressureId}) {
        platform::FindControl<QCheckBox>(this, id)->setChecked(true);
    }
    if (m_status) {
        m_status->portWords[kStockerPortWord] &= static_cast<std::uint16_t>(~0xFu);
        m_status->toolSensorState = kSensorInOrder;
        m_status->spindleCover = kCoverClosed;
        m_status->airPressure = 1;
    }
    // The size the polished, settled layout asks for: the style's own sizes come with polishing.
    ensurePolished();
    QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    adjustSize();
    platform::FollowFrame(*this);
    PlaceOnScreen();
    WatchMainWindow();
    show();
    raise();
    // Shown before any window is framed, it is placed by the rule again with the frame it has.
    platform::WhenFramed(*this, [this] { PlaceOnScreen(); });
}

void CSimPanelDlg::WatchMainWindow() {
    QWidget* main = AnyMainWindow();
    if (!main || main == m_mainWindow) {
        return;
    }
    main->winId();
    if (!main->windowHandle()) {
        return;
    }
    m_mainWindow = main;
    m_mainExposed = main->windowHandle()->isExposed();
    main->installEventFilter(this);
    main->windowHandle()->installEventFilter(this);
}

// The main window mapped after the panel is stacked over it; it is then placed beside the main
// window where there is room, as its frame is known only now.
bool CSimPanelDlg::eventFilter(QObject* watched, QEvent* event) {
    if (m_mainWindow && watched == m_mainWindow->windowHandle() &&
        event->type() == QEvent::Expose) {
        const bool exposed = m_mainWindow->windowHandle()->isExposed();
        if (exposed && !m_mainExposed && isVisible()) {
            PlaceOnScreen();
            platform::KeepOnScreen(*this);
            raise();
        }
        m_mainExposed = exposed;
    } else if (m_mainWindow && watched == m_mainWindow && isVisible() &&
               event->type() == QEvent::WindowActivate) {
        raise();
    }
    return QDialog::eventFilter(watched, event);
}

QPoint CSimPanelDlg::PlacedPosition(const QSize& frame, const QRect& available,
                                    const QRect& mainFrame) {
    const QRect own(kScreenPosition, frame);
    if (available.contains(own)) {
        return kScreenPosition;
    }
    if (mainFrame.isValid()) {
        // Right and left of it slide along its side, below and above along its edge.
        struct Beside {
            QRect place;
            bool sideways;
        };
        const Beside places[] = {
            {QRect(QPoint(mainFrame.right() + 1, mainFrame.top()), frame), true},
            {QRect(QPoint(mainFrame.left() - frame.width(), mainFrame.top()), frame), true},
            {QRect(QPoint(own.left(), mainFrame.bottom() + 1), frame), false},
            {QRect(QPoint(own.left(), mainFrame.top() - frame.height()), frame), false},
        };
        for (const auto& [place, sideways] : places) {
            const QRect fitted = Inside(place, available);
            const bool stillBeside =
                sideways ? fitted.left() == place.left() : fitted.top() == place.top();
            if (stillBeside && available.contains(fitted) && !fitted.intersects(mainFrame)) {
                return fitted.topLeft();
            }
        }
    }
    return Inside(own, available).topLeft();
}

void CSimPanelDlg::PlaceOnScreen() {
    const QWidget* main = MainWindow();
    QScreen* screen = main ? main->screen() : QGuiApplication::screenAt(kScreenPosition);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        move(kScreenPosition);
        return;
    }
    // The frame is placed by the rule; the client area is put inside it, so that a window
    // manager keeps it there whenever it frames the panel.
    const QMargins frame = platform::FrameMarginsOf(*this);
    const QPoint outer = PlacedPosition(size().grownBy(frame), screen->availableGeometry(),
                                        main ? platform::FrameGeometryOf(*main) : QRect());
    setGeometry(QRect(outer + QPoint(frame.left(), frame.top()), size()));
}

// Shown by Start, the panel may know its own frame: placed again by it, and kept inside the screen
// by a frame the window manager reports later still.
void CSimPanelDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        PlaceOnScreen();
        platform::KeepOnScreen(*this);
    }
}

// Once the main window has gone the program is ending, and its quit closes every window.
void CSimPanelDlg::closeEvent(QCloseEvent* event) {
    if (MainWindow()) {
        event->ignore();
    } else {
        QDialog::closeEvent(event);
    }
}

void CSimPanelDlg::Detach() {
    hide();
    m_settings = nullptr;
    m_status = nullptr;
    m_machine = nullptr;
}

void CSimPanelDlg::OnStockerClicked() {
    if (!m_status) {
        return;
    }
    std::uint16_t word = m_status->portWords[kStockerPortWord] & static_cast<std::uint16_t>(~0xFu);
    for (int i = 0; i < 4; ++i) {
        if (Ticked(this, kStockerIds[i])) {
            word |= static_cast<std::uint16_t>(1u << i);
        }
    }
    m_status->portWords[kStockerPortWord] = word;
}

void CSimPanelDlg::OnToolSensorClicked() {
    if (m_status) {
        m_status->toolSensorState = Ticked(this, kToolSensorId) ? kSensorInOrder : kSensorFault;
    }
}

void CSimPanelDlg::OnSpindleCoverClicked() {
    if (m_status) {
        m_status->spindleCover = Ticked(this, kSpindleCoverId) ? kCoverClosed : kCoverOpen;
    }
}

void CSimPanelDlg::OnNormalError() {
    if (m_status) {
        m_status->stateFlags[kErrorFlag] = 1;
        m_status->errorIds.append(kErrorId);
        m_status->errorTexts.append(LoadString(kErrorId));
    }
}

void CSimPanelDlg::OnClearError() {
    if (m_status) {
        m_status->stateFlags[kErrorFlag] = 0;
        m_status->errorIds.clear();
        m_status->errorTexts.clear();
    }
    if (m_machine) {
        m_machine->SetConnected(1);
    }
}
