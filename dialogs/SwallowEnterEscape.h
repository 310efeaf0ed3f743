#pragma once

#include <QObject>

class QWidget;

// Keeps Enter and Escape away from one window: a key press of either, wherever the focus is
// inside the window, is consumed, so Enter presses no default button and Escape cancels
// nothing. Installed on the application for as long as it lives.
class SwallowEnterEscape final : public QObject {
public:
    explicit SwallowEnterEscape(QWidget* window);
    ~SwallowEnterEscape() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};
