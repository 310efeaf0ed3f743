/*
 * Hands out pictures and captions to the toolbar's buttons by position, so the actions must
 * already be in the bar: either call reaches only the buttons present at that moment.
 */
#include "controls/CIconToolBar.h"

#include <QAction>
#include <QToolButton>

#include "platform/BitmapStore.h"
#include "platform/ControlMap.h"
#include "platform/StringTable.h"

CIconToolBar::CIconToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("toolbar"));
    setIconSize(kImageSize);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(false);
}

// Separators take no index: for A, separator, B, entry 1 of a caller's table goes to B.
QList<QAction*> CIconToolBar::ButtonActions() const {
    QList<QAction*> buttons;
    for (QAction* action : actions()) {
        if (!action->isSeparator()) {
            buttons << action;
        }
    }
    return buttons;
}

void CIconToolBar::LoadImages(const int* bitmapIds, int count) {
    const QList<QAction*> buttons = ButtonActions();
    for (int i = 0; i < count && i < buttons.size(); ++i) {
        buttons[i]->setIcon(QIcon(platform::LoadBitmap(bitmapIds[i], kImageSize)));
    }
}

void CIconToolBar::SetButtonTexts(const unsigned* stringIds, int count) {
    const QList<QAction*> buttons = ButtonActions();
    // The common size is known only once the captions are set, hence the second loop. Size hints
    // of 60 x 70 and 80 x 66 give 80 x 70.
    QSize size;
    for (int i = 0; i < count && i < buttons.size(); ++i) {
        const QString caption = platform::LoadString(stringIds[i]);
        // The icon text is the caption; the action's own text stays the menu's.
        buttons[i]->setIconText(caption);
        buttons[i]->setToolTip(caption);
        buttons[i]->setStatusTip(caption);
        auto* button = qobject_cast<QToolButton*>(widgetForAction(buttons[i]));
        // The action's data holds the command id.
        platform::RegisterControl(button, buttons[i]->data().toInt());
        size = size.expandedTo(button->sizeHint());
    }
    for (QAction* action : buttons) {
        widgetForAction(action)->setFixedSize(size);
    }
}
