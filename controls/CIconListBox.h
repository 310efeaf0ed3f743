#ifndef CONTROLS_CICONLISTBOX_H
#define CONTROLS_CICONLISTBOX_H

#include <QColor>
#include <QListWidget>

// A list whose items show a picture, a text and a text colour of their own. While selectable
// is 0 it ignores mouse clicks and keeps its selection.
class CIconListBox : public QListWidget {
    Q_OBJECT

public:
    explicit CIconListBox(QWidget* parent = nullptr);
    ~CIconListBox() override;

    // The new item's index.
    int AddItem(const QString& text, QColor textColour, int bitmapId);
    void SetItem(int index, const QString& text, QColor textColour, int bitmapId);
    QString GetItemText(int index) const;
    // The bitmap the item shows, 0 for an index that is not an item.
    int ItemBitmap(int index) const;

    int selectable = 1;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

#endif
