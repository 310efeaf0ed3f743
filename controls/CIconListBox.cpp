/*
 * A list whose rows show a picture followed by text in a colour of their own. The list box stores
 * the bitmap id and the colour in each item under private roles, and the delegate reads them back
 * to measure and paint the row. Pictures come from a cache shared by all such lists, filled the
 * first time an id is measured or painted. Mouse presses and double clicks reach the base list
 * only while the box is selectable.
 */
#include "controls/CIconListBox.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/BitmapStore.h"

namespace {

constexpr int kBitmapRole = Qt::UserRole + 1;
constexpr int kColourRole = Qt::UserRole + 2;

// The item's picture with white left transparent, loaded once per bitmap id.
const QPixmap& Picture(int bitmapId) {
    // Entries are never removed, so a bitmap id must keep meaning the same picture while the
    // program runs.
    static QHash<int, QPixmap> pictures;
    auto found = pictures.find(bitmapId);
    if (found == pictures.end()) {
        const QPixmap loaded = platform::LoadBitmap(bitmapId);
        QImage image = loaded.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // The mask leaves out alpha and only exact white matches: 0xFFFFFFFF is cleared,
                // 0xFFFEFEFE stays.
                if ((line[x] & 0xFFFFFFu) == 0xFFFFFFu) {
                    line[x] = 0;
                }
            }
        }
        QPixmap picture = QPixmap::fromImage(image);
        // The conversion through QImage must not lose the pixel ratio, or a high-density picture
        // would be measured and drawn too large.
        picture.setDevicePixelRatio(loaded.devicePixelRatio());
        // A picture that failed to load is stored too, so it is not loaded again at every paint.
        found = pictures.insert(bitmapId, loaded.isNull() ? loaded : picture);
    }
    // The reference points into the hash and may go stale at the next insertion, so use it before
    // asking for another picture.
    return *found;
}

class IconItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QVariant bitmap = index.data(kBitmapRole);
        // The conditional makes a temporary in both cases, kept alive by the reference; copying a
        // pixmap only shares its data.
        const QPixmap& picture = bitmap.isValid() ? Picture(bitmap.toInt()) : QPixmap();
        const int height = picture.isNull() ? CIconListBox::kDefaultItemHeight
                                            : picture.deviceIndependentSize().toSize().height();
        const int textWidth = option.fontMetrics.horizontalAdvance(index.data().toString());
        const int pictureWidth =
            picture.isNull() ? 0 : picture.deviceIndependentSize().toSize().width();
        return {pictureWidth + CIconListBox::kTextGap + textWidth, height};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& colours = option.palette;
        painter->fillRect(option.rect, selected ? colours.highlight() : colours.base());
        const QVariant bitmap = index.data(kBitmapRole);
        // The text starts one gap after the picture, or one gap from the row's edge without one.
        // The width in sizeHint adds up the same parts, so change both together.
        int textLeft = option.rect.left() + CIconListBox::kTextGap;
        if (bitmap.isValid()) {
            const QPixmap& picture = Picture(bitmap.toInt());
            painter->drawPixmap(option.rect.topLeft(), picture);
            textLeft += picture.deviceIndependentSize().toSize().width();
        }
        // A selected row gives up its own colour, which might be unreadable on the highlight.
        painter->setPen(selected ? colours.highlightedText().color()
                                 : index.data(kColourRole).value<QColor>());
        const QString text = index.data().toString();
        const QRect textRect(textLeft, option.rect.top(), option.rect.right() - textLeft,
                             option.rect.height());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.initFrom(option.widget);
            // The focus frame encloses the text alone, not the whole row.
            focus.rect = painter->boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
            option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter,
                                                  option.widget);
        }
    }
};

}  // namespace

CIconListBox::CIconListBox(QWidget* parent) : QListWidget(parent) {
    // The view does not take ownership of a delegate; having the list box as parent gets it
    // deleted.
    setItemDelegate(new IconItemDelegate(this));
    // Row heights follow their pictures, so one row's size cannot stand for the others.
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

CIconListBox::~CIconListBox() = default;

int CIconListBox::AddItem(const QString& text, QColor textColour, int bitmapId) {
    auto* item = new QListWidgetItem(text);
    item->setData(kBitmapRole, bitmapId);
    item->setData(kColourRole, textColour);
    // Both roles are set before the item joins the list, so the row is complete when the view
    // first measures it. The list owns the item from here on.
    addItem(item);
    return count() - 1;
}

void CIconListBox::SetItem(int index, const QString& text, QColor textColour, int bitmapId) {
    // An index out of range yields null, and the call then changes nothing.
    if (QListWidgetItem* it = item(index)) {
        it->setText(text);
        it->setData(kBitmapRole, bitmapId);
        it->setData(kColourRole, textColour);
    }
}

QString CIconListBox::GetItemText(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

int CIconListBox::ItemBitmap(int index) const {
    const QListWidgetItem* it = item(index);
    // 0 is also the answer for a row that does not exist.
    return it ? it->data(kBitmapRole).toInt() : 0;
}

void CIconListBox::mousePressEvent(QMouseEvent* event) {
    if (m_selectable) {
        QListWidget::mousePressEvent(event);
    }
}

// Qt delivers the second press of a double click as this separate event, so blocking
// mousePressEvent alone would let it through.
void CIconListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_selectable) {
        QListWidget::mouseDoubleClickEvent(event);
    }
}
