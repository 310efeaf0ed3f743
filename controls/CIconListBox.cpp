#include "controls/CIconListBox.h"

#include <QMouseEvent>

#include "platform/BitmapStore.h"

namespace {

constexpr int kBitmapRole = Qt::UserRole + 1;

void Fill(QListWidgetItem* item, const QString& text, QColor textColour, int bitmapId) {
    item->setText(text);
    item->setForeground(textColour);
    item->setIcon(QIcon(platform::LoadBitmap(bitmapId)));
    item->setData(kBitmapRole, bitmapId);
}

}  // namespace

CIconListBox::CIconListBox(QWidget* parent) : QListWidget(parent) {
    setIconSize(QSize(16, 16));
}

CIconListBox::~CIconListBox() = default;

int CIconListBox::AddItem(const QString& text, QColor textColour, int bitmapId) {
    auto* item = new QListWidgetItem;
    Fill(item, text, textColour, bitmapId);
    addItem(item);
    return row(item);
}

void CIconListBox::SetItem(int index, const QString& text, QColor textColour, int bitmapId) {
    if (QListWidgetItem* entry = item(index)) {
        Fill(entry, text, textColour, bitmapId);
    }
}

QString CIconListBox::GetItemText(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

int CIconListBox::ItemBitmap(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(kBitmapRole).toInt() : 0;
}

void CIconListBox::mousePressEvent(QMouseEvent* event) {
    if (selectable) {
        QListWidget::mousePressEvent(event);
    }
}

void CIconListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (selectable) {
        QListWidget::mouseDoubleClickEvent(event);
    }
}
