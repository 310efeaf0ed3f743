// Preloaded into the unpacked program (LD_PRELOAD), this plays an operator at the screen: at the
// no-machine dialog it presses the hidden keys that start the simulated machine, answers every
// question after that with its default button, and once the simulated machine's main window is
// up with no question left, closes it as the close box does. Whatever else is up is closed, the
// modal window first, so the program always ends. Each window it acts on is reported on stderr, a
// message box with its text, so the caller sees every message the program showed on the way.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "tests/xvfb/program_operator.h"

namespace {

void Report(const char* what, const QWidget* window) {
    std::fprintf(stderr, "%s %s\n", what, qPrintable(Describe(window)));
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
        PressLater(modal, Qt::Key_Return);
        return;
    }
    if (QMainWindow* main = SimulationWindow()) {
        Report("closing", main);
        main->close();
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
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
