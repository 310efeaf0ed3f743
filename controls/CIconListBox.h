#ifndef CONTROLS_CICONLISTBOX_H
#define CONTROLS_CICONLISTBOX_H

#include <QColor>
#include <QListWidget>

// A list whose items show a picture, then their text in a colour of their own. An item is as
// high as its picture (26 pixels without one). While not selectable, clicks are ignored and
// the selection stays where the program put it.
class CIconListBox : public QListWidget {
    Q_OBJECT

public:
    static constexpr int kDefaultItemHeight = 26;
    static constexpr int kTextGap = 5;

    explicit CIconListBox(QWidget* parent = nullptr);
    ~CIconListBox() override;

    // The new item's index.
    int AddItem(const QString& text, QColor textColour, int bitmapId);
    // Replaces the item's text, colour and picture; the picture is loaded again when drawn.
    void SetItem(int index, const QString& text, QColor textColour, int bitmapId);
    QString GetItemText(int index) const;
    // The bitmap id an entry shows, 0 for none.
    int ItemBitmap(int index) const;

    void SetSelectable(int selectable) { m_selectable = selectable; }
    int Selectable() const { return m_selectable; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_selectable = 1;
};

#endif
