#ifndef CONTROLS_CCOLORLABEL_H
#define CONTROLS_CCOLORLABEL_H

#include <QColor>

#include "controls/CElidedLabel.h"

// A label painted in the system colours: button-face background with button text, the
// highlight colours while highlighted, or grey text on the button face while not enabled
// (whatever its highlight). The stocker labels switch these flags. A name longer than the label
// is cut with an ellipsis and shown whole in the tooltip.
class CColorLabel : public CElidedLabel {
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
