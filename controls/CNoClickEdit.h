#ifndef CONTROLS_CNOCLICKEDIT_H
#define CONTROLS_CNOCLICKEDIT_H

#include <QLineEdit>

// An edit box that mouse clicks do not reach: no caret moves, no focus is taken. The keyboard
// and text set by the program work as in any edit box.
class CNoClickEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CNoClickEdit(QWidget* parent = nullptr);
    ~CNoClickEdit() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

#endif
