/*
 * Picks a fill and a text colour from the palette at each paint, then draws the elided text over
 * the fill. The two flags behind the choice are the label's own, apart from the widget's enabled
 * state, and setting one does not itself repaint.
 */
#include "controls/CColorLabel.h"

#include <QPainter>

CColorLabel::CColorLabel(QWidget* parent) : CElidedLabel(parent) {}

CColorLabel::~CColorLabel() = default;

void CColorLabel::paintEvent(QPaintEvent*) {
    const QPalette& colours = palette();
    if (!m_enabled) {
        // The Active group is named outright, so the label looks the same when its window loses
        // focus.
        m_fillColour = colours.color(QPalette::Active, QPalette::Button);
        m_textColour = colours.color(QPalette::Disabled, QPalette::WindowText);
    } else if (m_highlighted) {
        m_fillColour = colours.color(QPalette::Active, QPalette::Highlight);
        m_textColour = colours.color(QPalette::Active, QPalette::HighlightedText);
    } else {
        m_fillColour = colours.color(QPalette::Active, QPalette::Button);
        m_textColour = colours.color(QPalette::Active, QPalette::ButtonText);
    }
    QPainter painter(this);
    painter.fillRect(rect(), m_fillColour);
    painter.setFont(font());
    painter.setPen(m_textColour);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ShownText());
}
