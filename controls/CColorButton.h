#ifndef CONTROLS_CCOLORBUTTON_H
#define CONTROLS_CCOLORBUTTON_H

#include <QColor>
#include <QPushButton>

// A push button in its own colours: white text centred on red (the panel's "Stop Cutting..."
// button). Quick successive clicks count as separate clicks.
class CColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit CColorButton(QWidget* parent = nullptr);
    ~CColorButton() override;

    QColor TextColour() const { return m_text; }
    QColor BackgroundColour() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_text{255, 255, 255};
    QColor m_background{255, 0, 0};
};

#endif
