// Preloaded into the real program (LD_PRELOAD) on a virtual X display, this plays an operator
// who cuts one NC program on the simulated machine: at the no-machine dialog it presses the
// hidden keys that start the simulated machine, picks NC code in the command-set dialog, and once
// the simulation's main window is up opens the Cut dialog with the toolbar's Output button, adds
// the program named by CUT_PROGRAM through Add and its file dialog and presses Output. It reads
// the panel's X, Y and Z readouts until they differ from where the job started, then stops the
// job with the panel's Stop Cutting (unless it has ended by then) and closes the main window.
// Every other question takes its default button. Each step is reported on stderr.
//
// It acts on what it sees at each look of its timer, never on elapsed time: an action that the
// program did not take (a window not yet active, a command refused while the machine was busy)
// is taken again at a later look while its window is still up. After kMaxLooks looks it gives
// up and ends the program with status 3, so a run that goes wrong cannot hang.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/CommandIds.h"
#include "app/PanelIds.h"
#include "dialogs/CCommandSetDlg.h"
#include "dialogs/CCutDlg.h"
#include "platform/MessageBoxCodes.h"
#include "tests/xvfb/program_operator.h"

namespace {

constexpr int kLookMs = 200;
constexpr int kMaxLooks = 500;
// A window still up this many looks after it was acted on did not take the action.
constexpr int kRetryLooks = 5;

enum class Step { WaitForMainWindow, OpenCut, Cutting, Ended, Close };

struct Operator {
    int look = 0;
    Step step = Step::WaitForMainWindow;
    QString program;
    QString startPosition;
    QString lastReported;
    bool positionChanged = false;
    bool outputCommandRunning = false;
    bool stopClickRunning = false;
    bool stopDialogSeen = false;
    int outputClicks = 0;
    // The window last answered or closed, and at which look.
    QPointer<QWidget> actedOn;
    int actedAt = 0;
};

Operator& State() {
    static Operator state;
    return state;
}

void Report(const QString& text) {
    std::fprintf(stderr, "operator: %s\n", qPrintable(text));
}

// Whether the window is to be acted on at this look: it was not acted on just before. Noted as
// acted on now when it is.
bool Due(QWidget* window) {
    Operator& s = State();
    if (window == s.actedOn && s.look - s.actedAt < kRetryLooks) {
        return false;
    }
    s.actedOn = window;
    s.actedAt = s.look;
    return true;
}

// Controls are named "c<id>" after their control id.
template <class Widget>
Widget* Control(const QWidget* window, int id) {
    return window->findChild<Widget*>(QStringLiteral("c%1").arg(id));
}

bool IsA(const QWidget* window, const char* className) {
    return qstrcmp(window->metaObject()->className(), className) == 0;
}

// A close may ask a question first.
void CloseLater(QWidget* window) {
    Report(QStringLiteral("closing %1").arg(Describe(window)));
    QTimer::singleShot(0, window, [window] { window->close(); });
}

// Clicks go from an event of their own, as keys do (PressLater). done runs once the click has
// returned, and with it whatever the click started.
void ClickLater(QWidget* button, std::function<void()> done = {}) {
    QTimer::singleShot(0, qApp, [target = QPointer<QWidget>(button), done = std::move(done)] {
        if (target && target->isVisible() && target->isEnabled()) {
            QTest::mouseClick(target, Qt::LeftButton);
        }
        if (done) {
            done();
        }
    });
}

// The panel's X, Y and Z readouts as the operator reads them.
QString Position(const QMainWindow* main) {
    QStringList values;
    for (int id : {panel_ids::kXValue, panel_ids::kYValue, panel_ids::kZValue}) {
        const auto* label = Control<QLabel>(main, id);
        values.append(label ? label->text() : QStringLiteral("?"));
    }
    return values.join(QLatin1Char(' '));
}

QToolButton* OutputButton(const QMainWindow* main) {
    for (const QToolBar* toolBar : main->findChildren<QToolBar*>()) {
        for (QAction* action : toolBar->actions()) {
            if (action->objectName() == QStringLiteral("cmd%1").arg(cmd::kOutput)) {
                return qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
            }
        }
    }
    return nullptr;
}

void AnswerCutDialog(QWidget* cut) {
    Operator& s = State();
    const auto* names = Control<QListWidget>(cut, CCutDlg::kNameListId);
    if (!names || names->count() == 0) {
        Report(QStringLiteral("adding %1 in %2").arg(s.program, Describe(cut)));
        ClickLater(Control<QWidget>(cut, CCutDlg::kAddId));
        return;
    }
    if (const QMainWindow* main = SimulationWindow()) {
        s.startPosition = Position(main);
        s.lastReported = s.startPosition;
        Report(QStringLiteral("position at start: %1").arg(s.startPosition));
    }
    Report(QStringLiteral("pressing Output in %1").arg(Describe(cut)));
    s.step = Step::Cutting;
    ClickLater(Control<QWidget>(cut, platform::kIdOk));
}

// The program is NC code: the operator picks it before pressing Set. False while it is not
// picked yet.
bool ChooseNcCode(QWidget* dialog) {
    auto* nc = Control<QRadioButton>(dialog, CCommandSetDlg::kNcCodeId);
    if (!nc || nc->isChecked()) {
        return true;
    }
    Report(QStringLiteral("choosing NC code in %1").arg(Describe(dialog)));
    // On the button's circle or text: a radio button takes no click beside them.
    QStyleOptionButton option;
    option.initFrom(nc);
    option.text = nc->text();
    const QRect clickable =
        nc->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, nc);
    QTest::mouseClick(nc, Qt::LeftButton, {}, clickable.center());
    return nc->isChecked();
}

// The path typed into the file name box, then Open, the default button (disabled while no such
// file is there).
void SelectProgram(QFileDialog* files) {
    const QString& program = State().program;
    Report(QStringLiteral("selecting %1 in %2").arg(program, Describe(files)));
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) {
        Report(QStringLiteral("no file name box in %1").arg(Describe(files)));
        return;
    }
    name->setText(program);
    PressLater(files, Qt::Key_Return);
}

void AnswerQuestion(QWidget* modal) {
    Operator& s = State();
    if (IsA(modal, "CNoMachineDlg")) {
        Report(QStringLiteral("starting the simulated machine from %1").arg(Describe(modal)));
        PressLater(modal, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        return;
    }
    if (IsA(modal, "CCommandSetDlg") && !ChooseNcCode(modal)) {
        return;
    }
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        SelectProgram(files);
        return;
    }
    if (IsA(modal, "CCutDlg")) {
        AnswerCutDialog(modal);
        return;
    }
    if (IsA(modal, "CStopCuttingDlg")) {
        s.stopDialogSeen = true;
    }
    Report(QStringLiteral("answering %1").arg(Describe(modal)));
    PressLater(modal, Qt::Key_Return);
}

void OnOutputCommandReturned() {
    Operator& s = State();
    s.outputCommandRunning = false;
    if (s.step == Step::Cutting) {
        Report(s.stopDialogSeen ? QStringLiteral("the job was stopped with Stop Cutting")
                                : QStringLiteral("the job has ended"));
        s.step = Step::Ended;
    }
}

void WatchTheJob(QMainWindow* main) {
    Operator& s = State();
    const QString position = Position(main);
    if (position != s.lastReported) {
        s.lastReported = position;
        s.positionChanged = s.positionChanged || position != s.startPosition;
        Report(QStringLiteral("position changed: %1").arg(position));
    }
    if (!s.positionChanged || s.stopDialogSeen || s.stopClickRunning) {
        return;
    }
    Report(QStringLiteral("pressing the panel's Stop Cutting"));
    s.stopClickRunning = true;
    ClickLater(Control<QWidget>(main, panel_ids::kStopCuttingButton),
               [] { State().stopClickRunning = false; });
}

void ActOnMainWindow(QMainWindow* main) {
    Operator& s = State();
    switch (s.step) {
        case Step::WaitForMainWindow:
            Report(QStringLiteral("the main window is up: %1").arg(Describe(main)));
            s.step = Step::OpenCut;
            [[fallthrough]];
        case Step::OpenCut:
            // Refused until the machine is ready after its first moves.
            if (!s.outputCommandRunning) {
                if (++s.outputClicks == 1) {
                    Report(QStringLiteral("opening the Cut dialog with the toolbar's Output"));
                }
                s.outputCommandRunning = true;
                ClickLater(OutputButton(main), &OnOutputCommandReturned);
            }
            break;
        case Step::Cutting:
            WatchTheJob(main);
            break;
        case Step::Ended:
            Report(QStringLiteral("position at the end: %1, at look %2 of at most %3")
                       .arg(Position(main))
                       .arg(s.look)
                       .arg(kMaxLooks));
            Report(s.positionChanged ? QStringLiteral("the position changed during the job")
                                     : QStringLiteral("the position did not change"));
            s.step = Step::Close;
            [[fallthrough]];
        case Step::Close:
            if (Due(main)) {
                CloseLater(main);
            }
            break;
    }
}

void Look() {
    Operator& s = State();
    if (++s.look > kMaxLooks) {
        Report(QStringLiteral("giving up after %1 looks").arg(kMaxLooks));
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                Report(QStringLiteral("still up: %1").arg(Describe(window)));
            }
        }
        std::fflush(stderr);
        std::_Exit(3);
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (!Activated(modal)) {
            return;
        }
        if (Due(modal)) {
            AnswerQuestion(modal);
        }
        return;
    }
    if (QMainWindow* main = SimulationWindow()) {
        ActOnMainWindow(main);
        return;
    }
    if (s.step == Step::Close) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                if (Due(window)) {
                    CloseLater(window);
                }
                return;
            }
        }
    }
}

void StartActing() {
    State().program = qEnvironmentVariable("CUT_PROGRAM");
    Report(QStringLiteral("cutting %1").arg(State().program));
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, &Look);
    timer->start(kLookMs);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartActing)
