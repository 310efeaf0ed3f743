// Preloaded into the unpacked program (LD_PRELOAD), this plays an operator at the screen: at the
// no-machine dialog it presses the hidden keys that start the simulated machine, answers every
// question after that with its default button, and once the simulated machine's main window is
// up with no question left, closes it as the close box does. Whatever else is up is closed, the
// modal window first, so the program always ends. Each window it acts on is reported on stderr, a
// message box with its text, so the caller sees every message the program showed on the way.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void Report(const char* what, const QWidget* window) {
    const auto* box = qobject_cast<const QMessageBox*>(window);
    std::fprintf(stderr, "%s %s \"%s\"%s%s\n", what, window->metaObject()->className(),
                 qPrintable(window->windowTitle()), box ? ": " : "",
                 box ? qPrintable(box->text()) : "");
}

// A window takes keys once it is the active one; until then the next look tries again.
bool Activated(QWidget* window) {
    window->activateWindow();
    return QApplication::activeWindow() == window;
}

// Pressed from an event of its own: what the key starts may run a nested event loop, inside which
// this timer must go on acting (a timer does not fire again while its handler runs).
void PressLater(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTimer::singleShot(0, window, [window, key, modifiers] {
        if (QApplication::activeModalWidget() == window) {
            QTest::keyClick(window, key, modifiers);
        }
    });
}

bool IsSimulationWindow(const QWidget* window) {
    return window->isVisible() &&
           window->windowTitle().contains(QLatin1String("(Simulation Mode)"));
}

void ActOnTopWindow() {
    static bool simulationAsked = false;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (!Activated(modal)) {
            return;
        }
        if (!simulationAsked &&
            modal->metaObject()->className() == QByteArrayLiteral("CNoMachineDlg")) {
            Report("starting the simulated machine from", modal);
            simulationAsked = true;
            PressLater(modal, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
            return;
        }
        Report("answering", modal);
        PressLater(modal, Qt::Key_Return, Qt::NoModifier);
        return;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (IsSimulationWindow(window)) {
            Report("closing", window);
            window->close();
            return;
        }
    }
    for (QWidget* window : windows) {
        if (window->isVisible()) {
            Report("closing", window);
            window->close();
            return;
        }
    }
}

void StartActing() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, &ActOnTopWindow);
    timer->start(300);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartActing)
