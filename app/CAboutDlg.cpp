/*
 * Builds a fixed-size box of text lines from the string table and appends one version to each. The
 * constructor creates the labels and registers them under kLineIds; OnInitDialog finds them by
 * those IDs and adds the entry of m_versions at the same index, so both arrays must keep the same
 * order.
 */
#include "app/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/StringIds.h"
#include "platform/BitmapStore.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/MessageBoxService.h"
#include "platform/StringTable.h"

namespace {

constexpr int kProgramIcon = 128;

}  // namespace

CAboutDlg::CAboutDlg(std::array<QString, 5> versions, QWidget* parent)
    : ExchangeDialog(parent), m_versions(std::move(versions)) {
    setWindowTitle(platform::LoadString(ids::kAboutTexts));
    auto* icon = new QLabel;
    icon->setPixmap(platform::LoadBitmap(kProgramIcon));
    icon->setAlignment(Qt::AlignTop);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    for (size_t i = 0; i < kLineIds.size(); ++i) {
        auto* label = platform::RegisterControl(
            new QLabel(platform::LoadString(ids::kAboutTexts + 1 + i)), kLineIds[i]);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(label);
    }

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addWidget(icon);
    body->addLayout(lines, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    auto* ok = platform::RegisterControl(buttons->button(QDialogButtonBox::Ok), platform::kIdOk);
    ok->setText(platform::LoadString(platform::kButtonTextIds + platform::kIdOk));
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 12);
    layout->setSpacing(14);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // Lets the box grow with its labels when their text gets longer, while the operator cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CAboutDlg::OnInitDialog() {
    for (size_t i = 0; i < kLineIds.size(); ++i) {
        auto* label = platform::FindControl<QLabel>(this, kLineIds[i]);
        // Appends to the present text, so a second run would show each version twice.
        label->setText(label->text() + m_versions[i]);
    }
}
