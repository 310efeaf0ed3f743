/*
 * Lays out a table of tool offsets and edits it on a private copy. The values go from the settings
 * into m_values when the dialog starts, between m_values and the edits through Exchange, and back
 * to the settings in accept once the whole table has passed. The kind passed to the constructor
 * fixes the row count, the limit and which ToolComp field is edited, so the twins share this code.
 * Two flags keep focus changes during closing or a refusal from starting another check.
 */
#include "dialogs/CToolOffsetDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/CImageStatic.h"
#include "dialogs/ToolDialogLayout.h"
#include "dialogs/ToolDialogTexts.h"
#include "machine/MachineParam.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::FindControl;
using platform::LoadString;
using namespace tool_ids;

CToolOffsetDlg::CToolOffsetDlg(const Kind& kind, MachineParam* settings, MachineStatus* status,
                               QWidget* parent)
    : CMachineDialog(kind.templateId, parent), m_kind(kind), m_values(kind.unitIds.size(), 0.0) {
    m_settings = settings;
    m_status = status;
    setWindowTitle(LoadString(kind.captionId));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(LoadString(kNumberHead)), 0, 0, Qt::AlignCenter);
    grid->addWidget(new QLabel(LoadString(kOffsetHead)), 0, 1, Qt::AlignCenter);
    grid->addWidget(MakeEtchedLine(true), 1, 0, 1, 3);
    for (int row = 0; row < Rows(); ++row) {
        auto* number = new QLabel(QString::number(row + 1));
        number->setAlignment(Qt::AlignCenter);
        // Edit ids run on from kFirstEditId, so row 2 gets 1138; Exchange and the destructor find
        // the edits by the same sum. Grid rows 0 and 1 hold the heads and the line, hence the 2 +
        // row.
        auto* edit = platform::RegisterControl(new QLineEdit, kFirstEditId + row);
        edit->setAlignment(Qt::AlignRight);
        grid->addWidget(number, 2 + row, 0);
        grid->addWidget(edit, 2 + row, 1);
        grid->addWidget(
            platform::RegisterControl(new QLabel, kind.unitIds[static_cast<std::size_t>(row)]),
            2 + row, 2);
        connect(edit, &QLineEdit::editingFinished, this, &CToolOffsetDlg::OnEditLeft);
    }
    grid->setColumnStretch(1, 1);

    QDialogButtonBox* buttons = MakeOkCancel(this, Qt::Vertical);

    auto* side = new QVBoxLayout;
    side->addWidget(platform::RegisterControl(new CImageStatic, kPictureId));
    side->addStretch(1);
    side->addWidget(buttons);
    auto* main = new QHBoxLayout(this);
    main->addLayout(grid, 1);
    main->addLayout(side);
}

CToolOffsetDlg::~CToolOffsetDlg() {
    // The edits lose the focus while the window goes; nothing is checked then.
    for (int row = 0; row < Rows(); ++row) {
        // The edits are children deleted by the QWidget destructor, after this class's members are
        // gone, so their connections must be cut here.
        FindControl<QLineEdit>(this, kFirstEditId + row)->disconnect(this);
    }
}

void CToolOffsetDlg::OnInitDialog() {
    FindControl<CImageStatic>(this, kPictureId)->Holder().SetBitmapPlain(m_kind.bitmapId, 0);
    for (int row = 0; row < Rows(); ++row) {
        // The member pointer picks the field of the kind; without settings the rows start at 0.
        m_values[static_cast<std::size_t>(row)] =
            m_settings ? m_settings->toolComp[static_cast<std::size_t>(row)].*m_kind.field : 0.0;
    }
    const QString unit = LoadString(m_inch ? kInch : kMillimetre);
    for (int id : m_kind.unitIds) {
        FindControl<QLabel>(this, id)->setText(unit);
    }
    CMachineDialog::OnInitDialog();
}

bool CToolOffsetDlg::Exchange(bool save) {
    for (int row = 0; row < Rows(); ++row) {
        double& value = m_values[static_cast<std::size_t>(row)];
        double typed = value;
        // A refused row keeps its old value, but the rows before it have already taken theirs.
        // That is harmless to the settings, which accept writes after a full pass.
        if (!DdxLength(save, kFirstEditId + row, typed) ||
            !DdvLength(save, typed, -m_kind.limit, m_kind.limit)) {
            return false;
        }
        value = typed;
    }
    return true;
}

void CToolOffsetDlg::OnEditLeft() {
    // Leaving an edit for Cancel checks nothing: the dialog is about to close unchanged.
    const QWidget* next = QApplication::focusWidget();
    // A refusal gives the focus back to the edit while the focus is still leaving it; that
    // second leave is the same one.
    if (m_closing || m_leavingEdit || next == FindControl<QWidget>(this, platform::kIdCancel)) {
        return;
    }
    m_leavingEdit = true;
    Exchange(true);
    m_leavingEdit = false;
}

void CToolOffsetDlg::accept() {
    RememberCentre();
    if (!Exchange(true)) {
        return;
    }
    if (m_settings) {
        for (int row = 0; row < Rows(); ++row) {
            m_settings->toolComp[static_cast<std::size_t>(row)].*m_kind.field =
                m_values[static_cast<std::size_t>(row)];
        }
    }
    // The hook runs while the dialog is still open, and also when there are no settings to write.
    OnStored();
    EndDialog(platform::kIdOk);
}

void CToolOffsetDlg::reject() {
    // Set before the base class closes the window, so that an edit losing the focus on the way out
    // is not checked.
    m_closing = 1;
    CMachineDialog::reject();
}
