#ifndef CONTROLS_CELIDEDLABEL_H
#define CONTROLS_CELIDEDLABEL_H

#include <QLabel>

// A one-line label for a name or a path: it never asks for more room than a few characters, so
// a long text cannot widen its window; a text longer than the label is cut at the end with an
// ellipsis, and its tooltip shows the whole text (unless a tooltip of its own is set).
class CElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit CElidedLabel(QWidget* parent = nullptr);
    ~CElidedLabel() override;

    QSize minimumSizeHint() const override;
    // The text as it fits the label now.
    QString ShownText() const;
    bool IsElided() const { return ShownText() != text(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

#endif
