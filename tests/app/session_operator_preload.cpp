// Preloaded into the built program (LD_PRELOAD), this is the operator of a session that ends by
// a signal: the start-up's questions are answered with their default buttons (the no-machine
// dialog with its hidden keys, which start the simulated machine), then the main window is moved
// and its frame's new position reported on stderr as "moved LEFT,TOP". With CORVANE_TEST_HOLD_BOX
// set, a modal box that no close sequence closes is then left open, as a question the operator has
// not answered; "held" is reported once it is up.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

// Answered from the event loop, not from the timer's tick: what the answer starts may wait,
// pumping events, and the timer does not tick again inside its own tick.
void Answer(QWidget* modal) {
    // The no-machine dialog asks for the simulated machine by its hidden keys.
    if (QLatin1String(modal->metaObject()->className()) == QLatin1String("CNoMachineDlg")) {
        if (auto* keys = modal->findChild<QShortcut*>()) {
            QMetaObject::invokeMethod(keys, &QShortcut::activated, Qt::QueuedConnection);
        }
        return;
    }
    // The default button, as Return gives it.
    for (QPushButton* button : modal->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
            QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
            return;
        }
    }
    QWidget* focus = modal->focusWidget() ? modal->focusWidget() : modal;
    QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
}

QWidget* MainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Moved once it is on screen, as an operator can only move a window that is shown.
        if (window->objectName() == QLatin1String("mainframe") && window->isVisible() &&
            window->windowHandle() && window->windowHandle()->isExposed() &&
            window->windowTitle().contains(QLatin1String("Simulation Mode"))) {
            return window;
        }
    }
    return nullptr;
}

void Step(QTimer* timer) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        Answer(modal);
        return;
    }
    QWidget* frame = MainWindow();
    if (!frame) {
        return;
    }
    timer->stop();
    frame->move(321, 123);
    std::fprintf(stderr, "moved %d,%d\n", frame->frameGeometry().left(),
                 frame->frameGeometry().top());
    if (std::getenv("CORVANE_TEST_HOLD_BOX")) {
        auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Held"),
                                    QStringLiteral("Not answered"), QMessageBox::Ok, frame);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        std::fprintf(stderr, "held\n");
    }
}

void StartOperating() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer] { Step(timer); });
    timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartOperating)
