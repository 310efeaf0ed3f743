// Preloaded into the unpacked program (LD_PRELOAD), this does what an operator at the screen would
// do to end it: close whatever window is up, the modal one first, as the close box does, until the
// program has ended. Each window it closes is reported on stderr, a message box with its text,
// so the caller sees every message the program showed on the way.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void Report(const QWidget* window) {
    const auto* box = qobject_cast<const QMessageBox*>(window);
    std::fprintf(stderr, "closing %s \"%s\"%s%s\n", window->metaObject()->className(),
                 qPrintable(window->windowTitle()), box ? ": " : "",
                 box ? qPrintable(box->text()) : "");
}

void CloseTopWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        Report(modal);
        modal->close();
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            Report(window);
            window->close();
            return;
        }
    }
}

void StartClosingWindows() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, &CloseTopWindow);
    timer->start(300);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartClosingWindows)
