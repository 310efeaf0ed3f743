#ifndef CONTROLS_COVERRIDEENTRY_H
#define CONTROLS_COVERRIDEENTRY_H

#include <functional>
#include <optional>

#include <QObject>

class QLineEdit;
class QString;
class CRepeatArrow;

// The percentage an override text stands for, held to [low, high]; nothing when the text (blanks
// around it aside) is not a whole number.
std::optional<int> OverridePercent(const QString& text, int low, int high);

// An override percentage typed into its edit. What the operator types is an entry in progress
// until it is complete: Return, the edit losing the focus, or a press on one of the edit's arrows.
// The complete entry is held to its range; an empty or unreadable one shows the override in force
// again. A text set by the program is complete as it stands.
class COverrideEntry final : public QObject {
    Q_OBJECT

public:
    COverrideEntry(QLineEdit* edit, int low, int high, std::function<int()> inForce,
                   QObject* parent = nullptr);

    // A press on the arrow completes the entry before the arrow steps it.
    void WatchArrow(CRepeatArrow* arrow);
    // The operator has typed since the text was last set.
    bool InProgress() const;
    void Complete();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    int m_low;
    int m_high;
    std::function<int()> m_inForce;
};

#endif
