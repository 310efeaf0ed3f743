// Preloaded into the unpacked program (LD_PRELOAD), this does what an operator at the screen would
// do to end it: close whatever window is up, the modal one first, as the close box does (or, for a
// dialog without one, as its Cancel or Quit button does), until the program has ended. Each window
// it closes is reported on stderr, a message box with its text, so the caller sees every message
// the program showed on the way.
#include <QAbstractButton>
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

// A dialog without a close box that ignores Escape ends by its own button.
void ClickQuitOrCancel(QWidget* dialog) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        const QString text = button->text().remove(QLatin1Char('&'));
        if (button->isVisible() &&
            (text == QLatin1String("Quit") || text == QLatin1String("Cancel"))) {
            button->click();
            return;
        }
    }
}

void CloseTopWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        Report(modal);
        modal->close();
        if (modal->isVisible()) {
            ClickQuitOrCancel(modal);
        }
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
