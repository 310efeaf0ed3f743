/*
 * Builds the parts of a notice and fits them together. The Make functions return widgets without a
 * parent; LayOutNotice puts them into layouts installed on the dialog, which then owns them. A
 * widget that is never laid out stays with the caller to delete.
 */
#include "dialogs/NoticeLayout.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ControlMap.h"

namespace {
constexpr int kIconSize = 32;
}

QLabel* MakeIconLabel(int id, QStyle::StandardPixmap icon) {
    auto* label = platform::RegisterControl(new QLabel, id);
    label->setPixmap(QApplication::style()->standardIcon(icon).pixmap(kIconSize, kIconSize));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Four pixels are left on each side across, 40 by 40 in all; the pixmap itself sits at the
    // top.
    label->setFixedSize(kIconSize + 8, kIconSize + 8);
    return label;
}

QLabel* MakeTextLabel(int id, const QString& text) {
    auto* label = new QLabel(text);
    if (id != 0) {
        platform::RegisterControl(label, id);
    }
    label->setTextFormat(Qt::PlainText);
    // The texts break their own lines; wrapping them again split Japanese lines mid-sentence.
    label->setWordWrap(false);
    return label;
}

QPushButton* MakeButton(int id, const QString& text, bool isDefault) {
    auto* button = platform::RegisterControl(new QPushButton(text), id);
    button->setDefault(isDefault);
    // Qt makes push buttons in a dialog auto-default, so a focused one would take Enter. Switching
    // that off leaves Enter to the chosen default button.
    button->setAutoDefault(isDefault);
    return button;
}

void LayOutNotice(QDialog* dialog, QLabel* icon, QWidget* body,
                  std::initializer_list<QPushButton*> buttons) {
    auto* top = new QHBoxLayout;
    if (icon) {
        top->addWidget(icon, 0, Qt::AlignTop);
    }
    top->addWidget(body, 1);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(top, 1);
    // With no buttons the row is left out altogether, so no empty strip remains below the body.
    if (buttons.size() != 0) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        for (QPushButton* button : buttons) {
            row->addWidget(button);
        }
        layout->addLayout(row);
    }
    // The dialog keeps the size its contents ask for: it follows a change of text, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void RemoveCloseBox(QDialog* dialog) {
    // This replaces all the window flags, so call it before setting others. Qt hides a visible
    // window when its flags change, so it belongs before the dialog is shown.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}
