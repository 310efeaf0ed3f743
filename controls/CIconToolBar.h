#pragma once

#include <QToolBar>

// The main frame's toolbar: large pictures with their captions beneath, every button the same
// size. Each button is a control registered under its command id.
class CIconToolBar final : public QToolBar {
    Q_OBJECT

public:
    explicit CIconToolBar(QWidget* parent = nullptr);

    // Picture i of the bitmap ids, drawn at 54 x 46, goes to button i.
    void LoadImages(const int* bitmapIds, int count);
    // Caption i (a string id) goes to button i (also its tooltip and status text); then every
    // button takes the size of the largest, so that the longest caption fits.
    void SetButtonTexts(const unsigned* stringIds, int count);

    static constexpr QSize kImageSize{54, 46};

private:
    QList<QAction*> ButtonActions() const;
};
