#ifndef CONTROLS_CSTOCKERLABELS_H
#define CONTROLS_CSTOCKERLABELS_H

#include <QString>
#include <array>

class CColorLabel;
class QFont;

// The name and time labels of the four magazine stockers, owned by the view. Stocker indices
// outside 0..3 are ignored.
class CStockerLabels final {
public:
    static constexpr int kStockers = 4;

    // Stores each label when its place is empty; a new name label shows "No.<n>  ".
    void AddPair(int index, CColorLabel* name, CColorLabel* time);
    void SetName(int index, const QString& name);
    // The time in use, in hours with one decimal ("1.5h").
    void SetHours(int index, double seconds);
    // Highlights the pair of the index alone; a negative index highlights none.
    void Highlight(int index);
    void SetFont(const QFont& font);
    void ShowAll(int flag);

private:
    std::array<CColorLabel*, kStockers> m_names{};
    std::array<CColorLabel*, kStockers> m_times{};
};

#endif
