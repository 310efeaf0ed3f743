/*
 * Keeps two parallel arrays of label pointers, so a stocker's name and time share one index.
 * Places may stay empty and are skipped when labels are changed. Indices count from 0, while the
 * captions count from 1.
 */
#include "controls/CStockerLabels.h"

#include <QFont>

#include "controls/CColorLabel.h"
#include "controls/FormatConstants.h"
#include "platform/CLocaleText.h"

namespace {

constexpr double kSecondsPerHour = 3600.0;

bool InRange(int index) {
    return index >= 0 && index < CStockerLabels::kStockers;
}

// Index 0 gives number 1; the blanks at the end of the format separate it from the tool name that
// SetName appends.
QString Caption(int index) {
    return QString::fromStdString(ctext::Format(formats::kStockerCaption, index + 1));
}

template <typename Fn>
void ForEachLabel(std::array<CColorLabel*, CStockerLabels::kStockers>& names,
                  std::array<CColorLabel*, CStockerLabels::kStockers>& times, Fn fn) {
    // Loops over pointers to the two arrays, so neither is copied.
    for (auto* group : {&names, &times}) {
        for (CColorLabel* label : *group) {
            if (label) {
                fn(*label);
            }
        }
    }
}

}  // namespace

void CStockerLabels::AddPair(int index, CColorLabel* name, CColorLabel* time) {
    if (!InRange(index)) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    if (!m_names[i] && name) {
        m_names[i] = name;
        name->setText(Caption(index));
    }
    // A null time leaves the place empty, so a later call can still fill it.
    if (!m_times[i]) {
        m_times[i] = time;
    }
}

void CStockerLabels::SetName(int index, const QString& name) {
    if (InRange(index) && m_names[static_cast<std::size_t>(index)]) {
        m_names[static_cast<std::size_t>(index)]->setText(Caption(index) + name);
    }
}

void CStockerLabels::SetHours(int index, double seconds) {
    if (!InRange(index) || !m_times[static_cast<std::size_t>(index)]) {
        return;
    }
    // 5400 seconds are 1.5 hours; the format pads the number to five characters, and trimming
    // removes those leading blanks.
    const QString hours =
        QString::fromStdString(ctext::Format(formats::kToolHours, seconds / kSecondsPerHour));
    m_times[static_cast<std::size_t>(index)]->setText(hours.trimmed());
}

void CStockerLabels::Highlight(int index) {
    // All labels are cleared first, so the earlier pair does not stay lit and an index out of
    // range leaves none highlighted.
    ForEachLabel(m_names, m_times, [](CColorLabel& label) {
        label.SetHighlighted(0);
        label.update();
    });
    if (!InRange(index)) {
        return;
    }
    for (CColorLabel* label :
         {m_names[static_cast<std::size_t>(index)], m_times[static_cast<std::size_t>(index)]}) {
        if (label) {
            label->SetHighlighted(1);
            label->update();
        }
    }
}

void CStockerLabels::SetFont(const QFont& font) {
    ForEachLabel(m_names, m_times, [&font](CColorLabel& label) { label.setFont(font); });
}

void CStockerLabels::ShowAll(int flag) {
    ForEachLabel(m_names, m_times, [flag](CColorLabel& label) { label.setVisible(flag != 0); });
}
