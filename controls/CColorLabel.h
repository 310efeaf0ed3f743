#ifndef CONTROLS_CCOLORLABEL_H
#define CONTROLS_CCOLORLABEL_H

#include <QColor>
#include <QLabel>

// A label painted in the system colours: button-face background with button text, the
// highlight colours while highlighted, or grey text on the button face while not enabled
// (whatever its highlight). The stocker labels switch these flags.
class CColorLabel : public QLabel {
    Q_OBJECT

public:
    explicit CColorLabel(QWidget* parent = nullptr);
    ~CColorLabel() override;

    void SetHighlighted(int highlighted) { m_highlighted = highlighted; }
    void SetLabelEnabled(int enabled) { m_enabled = enabled; }
    bool IsHighlighted() const { return m_highlighted != 0; }
    bool IsLabelEnabled() const { return m_enabled != 0; }

    // The colours of the last paint.
    QColor TextColour() const { return m_textColour; }
    QColor FillColour() const { return m_fillColour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_textColour;
    QColor m_fillColour;
    int m_highlighted = 0;
    int m_enabled = 1;
};

#endif
