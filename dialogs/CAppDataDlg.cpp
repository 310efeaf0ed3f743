/*
 * Shows the application's data and log folders in a dialog, lets the user open each or move it to
 * the trash, and saves a copy of the machine settings to a chosen file. The constructor builds one
 * row per folder, OnInitDialog fills in the paths, and a changed text or placement frame refits
 * the width of the fields. The row number links folder, control ids and button handlers. The
 * folders are copied at construction, but the settings are only pointed to, so they must outlive
 * the dialog's use of them.
 */
#include "dialogs/CAppDataDlg.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryFile>

#include "app/CCorvaneApp.h"
#include "app/MachineParamFile.h"
#include "dialogs/AppMessage.h"
#include "dialogs/NoticeLayout.h"
#include "dialogs/ServiceTexts.h"
#include "platform/ControlMap.h"
#include "platform/DesktopOpener.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::FindControl;
using platform::LoadString;

namespace {

// The width at which the edit shows the text whole: the text in the edit's font, its text
// margins and frame, and an average character for the edit's inner margins and cursor.
int FieldWidthFor(const QLineEdit* field, const QString& text) {
    // The option is filled by hand because QLineEdit's own initStyleOption is protected. The frame
    // width must be in it before the style computes the size.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    const QFontMetrics metrics(field->font());
    const QMargins margins = field->textMargins();
    const QSize contents(metrics.horizontalAdvance(text) + metrics.averageCharWidth() +
                             margins.left() + margins.right(),
                         field->sizeHint().height());
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, field).width();
}

// Whether the folder is, or holds, the folder of the machine in use.
bool HoldsMachineInUse(const QString& folder) {
    CCorvaneApp* app = CCorvaneApp::Get();
    if (!app || app->Folders().GetMachineDataFolder().empty()) {
        return false;
    }
    // Canonical paths resolve links and "..", so different spellings of one folder compare equal.
    // A path that does not exist comes back empty and counts as not in use.
    const QString machine = QFileInfo(QString::fromStdString(app->Folders().GetMachineDataFolder()))
                                .canonicalFilePath();
    const QString candidate = QFileInfo(folder).canonicalFilePath();
    // The added slash keeps the match to whole folder names: "/d/m1" does not hold "/d/m10", but
    // "/d" does.
    return !machine.isEmpty() && !candidate.isEmpty() &&
           (machine == candidate || machine.startsWith(candidate + QLatin1Char('/')));
}

// The order must match the labels and id arrays, as only the row number ties them together.
// Without an application the paths are empty.
CAppDataDlg::Folders ApplicationFolders() {
    CCorvaneApp* app = CCorvaneApp::Get();
    if (!app) {
        return {};
    }
    const CAppFolders& folders = app->Folders();
    return {QString::fromStdString(folders.GetMachineDataFolder()),
            QString::fromStdString(folders.GetDataFolder()),
            QString::fromStdString(folders.GetProcessLogFolder())};
}

}  // namespace

CAppDataDlg::CAppDataDlg(MachineParam* settings, QWidget* parent)
    : CAppDataDlg(settings, ApplicationFolders(), parent) {}

CAppDataDlg::CAppDataDlg(MachineParam* settings, Folders folders, QWidget* parent)
    : platform::ExchangeDialog(parent), m_settings(settings), m_folders(std::move(folders)) {
    using namespace service_ids;
    setWindowTitle(LoadString(kAppDataCaption));

    const unsigned labels[kRows] = {kCurrentMachineData, kAllMachineData, kProcessLog};
    auto* grid = new QGridLayout(this);
    for (int row = 0; row < kRows; ++row) {
        auto* folder = platform::RegisterControl(new QLineEdit, kFolderIds[row]);
        folder->setReadOnly(true);
        // No text may be set before all rows exist, because FitFolderFields looks up the field of
        // each row and the layout.
        connect(folder, &QLineEdit::textChanged, this, &CAppDataDlg::FitFolderFields);
        QPushButton* open = MakeButton(kOpenIds[row], LoadString(kOpen));
        QPushButton* trash = MakeButton(kDeleteIds[row], LoadString(kDelete));
        grid->addWidget(new QLabel(LoadString(labels[row])), row, 0);
        grid->addWidget(folder, row, 1);
        grid->addWidget(open, row, 2);
        grid->addWidget(trash, row, 3);
        connect(open, &QPushButton::clicked, this, [this, row] { OnOpen(row); });
        connect(trash, &QPushButton::clicked, this, [this, row] { OnDelete(row); });
    }
    QPushButton* copy = MakeButton(kCopyId, LoadString(kCopy));
    grid->addWidget(copy, 0, 4);
    connect(copy, &QPushButton::clicked, this, &CAppDataDlg::OnCopy);

    QPushButton* exit = MakeButton(platform::kIdCancel, LoadString(kExit));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exit);
    grid->addLayout(buttons, kRows, 0, 1, 5);
    // Ties the dialog to the layout's size hint, so that wider fields also widen the dialog.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(exit, &QPushButton::clicked, this, &CAppDataDlg::reject);
}

// The folder fields are as wide as the longest path, as far as the screen leaves room beside
// the labels and buttons; a longer path scrolls and shows its start.
void CAppDataDlg::FitFolderFields() {
    int wanted = 0;
    int current = 0;
    for (const int id : kFolderIds) {
        const auto* field = FindControl<QLineEdit>(this, id);
        wanted = std::max(wanted, FieldWidthFor(field, field->text()));
        current = std::max({current, field->minimumWidth(), field->sizeHint().width()});
    }
    // What the layout needs apart from the fields. If it wants 700 with fields of 300, 400 lie
    // beside them; an area of 1000 with frame sides of 5 then leaves room for 590.
    const int beside = layout()->sizeHint().width() - current;
    // The frame and the screen the dialog is placed with: a frame measured while the dialog
    // changes size would mix its old and new sizes.
    const QMargins& frame = PlacementFrame();
    const int room = PlacementArea().width() - frame.left() - frame.right() - beside;
    for (const int id : kFolderIds) {
        auto* field = FindControl<QLineEdit>(this, id);
        // The size hint is the lower bound and is applied last, so a narrow screen, or even a
        // negative room, still gives a usable field.
        field->setMinimumWidth(std::max(std::min(wanted, room), field->sizeHint().width()));
        field->setCursorPosition(0);
    }
}

QString CAppDataDlg::Folder(int row) const {
    // A row out of range yields an empty path, which the handlers treat as no folder.
    return row >= 0 && row < kRows ? m_folders[static_cast<std::size_t>(row)] : QString();
}

void CAppDataDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    for (int row = 0; row < kRows; ++row) {
        // A text that changes triggers the refit through textChanged, so the last one to change is
        // fitted with all paths in place.
        FindControl<QLineEdit>(this, kFolderIds[row])->setText(Folder(row));
    }
}

void CAppDataDlg::OnPlacementFrameChanged() {
    FitFolderFields();
}

void CAppDataDlg::keyPressEvent(QKeyEvent* event) {
    // Enter accepts the dialog and stops here; QDialog's own handling would press a default button
    // if there is one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    platform::ExchangeDialog::keyPressEvent(event);
}

void CAppDataDlg::OnOpen(int row) {
    const QString folder = Folder(row);
    // Captures nothing and looks up the application when called, so the opener may use it after
    // this method has returned.
    const auto notOpened = [] {
        if (CCorvaneApp* app = CCorvaneApp::Get()) {
            app->MessageBoxText(QStringLiteral("Explorer was not opened."));
        }
    };
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        notOpened();
        return;
    }
    // The file manager's start alone says nothing; an opener that found none is reported.
    platform::OpenLocalFile(folder, notOpened);
}

void CAppDataDlg::OnDelete(int row) {
    CCorvaneApp* app = CCorvaneApp::Get();
    const QString folder = Folder(row);
    if (!app || folder.isEmpty()) {
        return;
    }
    // Tested before the question, so the user is not asked to confirm something that is then
    // refused.
    if (HoldsMachineInUse(folder)) {
        AppMessageId(service_ids::kFolderInUse, platform::kMbIconExclamation);
        return;
    }
    // The second button, Cancel, is the default, so a hasty Enter does not move the folder.
    if (app->MessageBoxTextType(LoadString(service_ids::kConfirmTrash).arg(folder),
                                platform::kMbOkCancel | platform::kMbIconExclamation |
                                    platform::kMbDefButton2) != platform::kIdOk) {
        return;
    }
    // Looked at again after the question, since the folder may be gone by then. Success shows no
    // message, and the row keeps its path.
    if (!QFileInfo(folder).isDir() || !QFile::moveToTrash(folder)) {
        AppMessageId(service_ids::kNotTrashed, platform::kMbIconExclamation);
    }
}

void CAppDataDlg::OnCopy() {
    if (!m_settings) {
        return;
    }
    const std::optional<QString> path = platform::FileDialogs().SaveFile(
        this, {QString(), QString(), QString(), QStringLiteral("*.*|*.*||"), QString()});
    if (!path) {
        return;
    }
    // A fresh file beside the chosen one takes the whole record; it then replaces the chosen
    // file in one step, so nothing of an older file remains and a failed write leaves it whole.
    QTemporaryFile fresh(*path + QStringLiteral(".XXXXXX"));
    if (!fresh.open()) {
        AppMessageId(service_ids::kUnableToSave, platform::kMbOk);
        return;
    }
    // From here on the file is written by name. If a later step fails, fresh removes it on
    // destruction; after the rename that name no longer exists, so the saved copy stays.
    fresh.close();
    const QByteArray freshName = QFile::encodeName(fresh.fileName());
    // The rename is tried only after a successful write. Both names lie in the same folder, so it
    // replaces the target without copying across file systems.
    if (!WriteMachineParam(*m_settings, freshName.toStdString()) ||
        std::rename(freshName.constData(), QFile::encodeName(*path).constData()) != 0) {
        AppMessageId(service_ids::kFileNotWritten, platform::kMbIconExclamation);
        return;
    }
    AppMessageId(service_ids::kSaveCompleted, platform::kMbIconInformation);
}
