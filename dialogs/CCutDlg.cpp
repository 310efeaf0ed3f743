/*
 * Edits an ordered list of at most 50 files and passes it to the machine object for cutting,
 * testing or export. Two list widgets hold the entries row for row, the visible one with file
 * names and the hidden one with full paths, so a change has to reach both. UpdateButtons then
 * derives the buttons and the preview from the selection, and HandOver copies the rows to
 * m_pathArray and the machine object. While an export runs, m_controlsEnabled is 0 and the
 * handlers that could disturb it return early. An empty list-file label marks a list that no
 * longer matches a list file.
 */
#include "dialogs/CCutDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "app/StringIds.h"
#include "controls/CElidedLabel.h"
#include "controls/CImagePushButton.h"
#include "controls/DialogBackground.h"
#include "dialogs/CExportProgressDlg.h"
#include "dialogs/CuttingShared.h"
#include "dialogs/CuttingTexts.h"
#include "dialogs/SimulatedDestination.h"
#include "machine/CCGBase.h"
#include "machine/CDataFileReader.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxCodes.h"
#include "platform/MessageBoxService.h"
#include "platform/StringTable.h"
#include "platform/printers/printer_list.h"

using platform::FindControl;
using platform::LoadString;

namespace {

// The preview stays below this many UTF-16 units, with two units counted for the end of each line.
constexpr int kPreviewLimit = 32768;
// A path of this system is shorter; a longer line makes the file no list file.
constexpr std::size_t kLongestListLine = 4096;
// A UTF-8 byte gives at most one UTF-16 unit, and three bytes at least one.
constexpr std::size_t kBytesPerUnit = 3;
constexpr unsigned kFileNotFoundId = 61729;  // "%1\nCannot find this file..."

// One row of the picture-button table: the control id, the bitmap numbers for the normal and the
// disabled look, and the string id of the tip.
struct PictureButton {
    int id;
    int normal;
    int disabled;
    unsigned tip;
};

constexpr PictureButton kPictureButtons[] = {
    {CCutDlg::kAddId, 194, 454, cut_ids::kAddTip},
    {CCutDlg::kDeleteId, 355, 354, cut_ids::kDeleteTip},
    {CCutDlg::kUpId, 196, 357, cut_ids::kUpTip},
    {CCutDlg::kDownId, 197, 356, cut_ids::kDownTip},
    {CCutDlg::kExportId, 352, 359, cut_ids::kExportTip},
    {CCutDlg::kDeleteAllId, 353, 358, cut_ids::kDeleteAllTip},
};

QPushButton* TextButton(int id, unsigned textId) {
    return platform::RegisterControl(new QPushButton(LoadString(textId)), id);
}

bool IsChecked(const QWidget* window, int id) {
    return FindControl<QCheckBox>(window, id)->isChecked();
}

// The file dialogs of the output-list files.
platform::FileDialogRequest ListFileRequest() {
    platform::FileDialogRequest request;
    request.defaultSuffix = LoadString(cut_ids::kListExtension);
    // Both places take the suffix, as text shown and as pattern: a suffix "abc" gives
    // "*.abc|*.abc||", where the double bar ends the filter.
    request.filter = QStringLiteral("*.%1|*.%1||").arg(request.defaultSuffix);
    return request;
}

void Warn(QWidget* owner, const QString& text) {
    CuttingMessage(owner, text, platform::kMbOk | platform::kMbIconExclamation);
}

}  // namespace

CCutDlg::CCutDlg(const MachineRecords& records, QString& dataFolder,
                 platform::PrinterList* printers, QWidget* parent)
    : CMachineDialog(kTemplateId, records, parent), m_dataFolder(dataFolder), m_printers(printers) {
    setWindowTitle(LoadString(cut_ids::kCutCaption));
    setAcceptDrops(true);

    // The hidden list is the one that holds full paths. It is in no layout, so it gets the dialog
    // as its parent here, which also lets FindControl and the dialog's destruction reach it.
    m_paths = platform::RegisterControl(new QListWidget(this), kPathListId);
    m_paths->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_paths->hide();
    QLayout* top = BuildDestinationRow();
    auto* middle = new QHBoxLayout;
    middle->addLayout(BuildListColumn(), 2);
    middle->addLayout(BuildPreviewColumn(), 3);
    QLayout* bottom = BuildButtonRow();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    // This has to come last: it looks the buttons up by id among the dialog's children, and they
    // become children when the layout above takes them over. It also needs m_names, which
    // BuildListColumn creates.
    ConnectControls();
}

QLayout* CCutDlg::BuildDestinationRow() {
    auto* destination = platform::RegisterControl(new QLineEdit, kDestinationId);
    auto* port = platform::RegisterControl(new QLineEdit, kPortId);
    destination->setReadOnly(true);
    port->setReadOnly(true);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(LoadString(cut_ids::kOutputDestination)), 0, 0, Qt::AlignRight);
    top->addWidget(destination, 0, 1);
    top->addWidget(new QLabel(LoadString(cut_ids::kPort)), 0, 2, Qt::AlignRight);
    top->addWidget(port, 0, 3);
    top->setColumnStretch(1, 2);
    top->setColumnStretch(3, 2);
    return top;
}

QLayout* CCutDlg::BuildListColumn() {
    auto* listFile = platform::RegisterControl(new CElidedLabel, kListFileLabelId);
    listFile->setTextFormat(Qt::PlainText);
    m_names = platform::RegisterControl(new QListWidget, kNameListId);
    m_names->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_names->setMinimumWidth(220);
    auto* pictures = new QHBoxLayout;
    for (const PictureButton& b : kPictureButtons) {
        auto* button = platform::RegisterControl(new CImagePushButton, b.id);
        button->SetBitmaps(b.normal, 0, b.disabled, 0, kDialogBackground);
        button->setToolTip(LoadString(b.tip));
        // The button shows a picture and no text, so the tip also serves as its name for screen
        // readers.
        button->setAccessibleName(LoadString(b.tip));
        pictures->addWidget(button);
    }
    pictures->addStretch(1);
    auto* pause = platform::RegisterControl(new QCheckBox(LoadString(cut_ids::kPauseAtEachFile)),
                                            kPauseAtEachFileId);
    auto* listHeader = new QHBoxLayout;
    listHeader->addWidget(new QLabel(LoadString(cut_ids::kOutputFileList)));
    listHeader->addWidget(listFile, 1);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(TextButton(kOpenId, cut_ids::kOpen));
    fileRow->addWidget(TextButton(kSaveId, cut_ids::kSave));
    fileRow->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(listHeader);
    left->addWidget(m_names, 1);
    left->addLayout(pictures);
    left->addLayout(fileRow);
    left->addWidget(pause);
    return left;
}

QLayout* CCutDlg::BuildPreviewColumn() {
    auto* preview = platform::RegisterControl(new QPlainTextEdit, kPreviewId);
    preview->setReadOnly(true);
    preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview->setMinimumSize(360, 260);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(LoadString(cut_ids::kPreview)));
    right->addWidget(preview, 1);
    return right;
}

QLayout* CCutDlg::BuildButtonRow() {
    auto* length = TextButton(kWorkpieceLengthId, cut_ids::kWorkpieceLength);
    length->hide();
    auto* output = TextButton(platform::kIdOk, cut_ids::kOutput);
    // Makes Enter trigger Output when no other button takes the key.
    output->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(TextButton(kTestId, cut_ids::kTest));
    bottom->addWidget(TextButton(kDrillWorkpieceId, cut_ids::kDrillWorkpiece));
    bottom->addWidget(length);
    bottom->addStretch(1);
    bottom->addWidget(output);
    bottom->addWidget(TextButton(kApplyId, cut_ids::kApply));
    bottom->addWidget(TextButton(platform::kIdCancel, cut_ids::kCancel));
    return bottom;
}

void CCutDlg::ConnectControls() {
    // Each id here must belong to a button registered by one of the Build methods. OK and Cancel
    // go to the overridden accept and reject, so they obey the same lock as the other handlers.
    const std::pair<int, void (CCutDlg::*)()> clicks[] = {
        {kAddId, &CCutDlg::OnAdd},
        {kDeleteId, &CCutDlg::OnDelete},
        {kUpId, &CCutDlg::OnUp},
        {kDownId, &CCutDlg::OnDown},
        {kDeleteAllId, &CCutDlg::OnDeleteAll},
        {kExportId, &CCutDlg::OnExport},
        {kTestId, &CCutDlg::OnTest},
        {kDrillWorkpieceId, &CCutDlg::OnDrillWorkpiece},
        {kApplyId, &CCutDlg::OnApply},
        {kSaveId, &CCutDlg::OnSave},
        {kOpenId, &CCutDlg::OnOpen},
        {platform::kIdOk, &CCutDlg::accept},
        {platform::kIdCancel, &CCutDlg::reject}};
    for (const auto& [id, handler] : clicks) {
        connect(FindControl<QPushButton>(this, id), &QPushButton::clicked, this, handler);
    }
    connect(m_names, &QListWidget::itemSelectionChanged, this, &CCutDlg::OnNameSelectionChanged);
}

CCutDlg::~CCutDlg() = default;

// Examples: "/a/b.x" gives "/a", while "/b.x" (separator at 0) and "b.x" (no separator, -1) both
// give an empty string.
QString CCutDlg::FolderPart(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? path.left(slash) : QString();
}

// Without machine settings the answer is false, which hides Test and keeps Export disabled.
bool CCutDlg::NcMode() const {
    return m_settings && m_settings->dwCommandSet == kNcCommandSet;
}

void CCutDlg::OnInitDialog() {
    CMachineDialog::OnInitDialog();
    auto* test = FindControl<QPushButton>(this, kTestId);
    test->setVisible(NcMode());
    test->setEnabled(NcMode());

    m_names->clear();
    m_paths->clear();
    m_pathArray.clear();
    QStringList stored;
    if (m_machine) {
        m_machine->GetOutputFileList(stored);
    }
    for (const QString& path : stored) {
        // Files that have gone since the list was stored are dropped, and so is whatever exceeds
        // the limit of 50. Skipped files don't count towards the limit.
        if (QFileInfo::exists(path) && m_pathArray.size() < kMaxFiles) {
            m_pathArray.append(path);
            AppendEntry(path);
        }
    }
    if (m_machine) {
        // The filtered list goes straight back, so the machine object holds the same entries as
        // the dialog shows. That is why Apply starts disabled below.
        m_machine->SetOutputFileList(m_pathArray, PauseChecked());
    }
    if (Count() > 0) {
        SelectOnly(0);
    }
    ShowListFileName();
    if (m_settings) {
        FindControl<QLineEdit>(this, kDestinationId)
            ->setText(QString::fromStdString(m_settings->szDriverName));
    }
    // Called after the driver name is set, because for a simulated machine it replaces that text.
    ShowPort();
    // Runs UpdateButtons, which SelectOnly above has not triggered since it blocks the selection
    // signal. Apply and Drill Workpiece are outside its rule and are set separately afterwards.
    EnableControls(true);
    EnableControl(this, kApplyId, false);
    m_drillRequested = 0;
    m_testRequested = 0;
    EnableDrillWorkpiece();
    FindControl<QPlainTextEdit>(this, kPreviewId)->setFont(PreviewFont());
}

int CCutDlg::PauseChecked() const {
    return IsChecked(this, kPauseAtEachFileId) ? 1 : 0;
}

bool CCutDlg::Exchange(bool save) {
    auto* box = FindControl<QCheckBox>(this, kPauseAtEachFileId);
    if (save) {
        m_pauseAtEachFile = box->isChecked() ? 1 : 0;
    } else {
        box->setChecked(m_pauseAtEachFile != 0);
    }
    return true;
}

// Looks the port up by the driver name in the settings. A missing printer list, missing settings,
// a failed enumeration and an unknown name all leave printer null and end in the same warning,
// with the port field untouched.
void CCutDlg::ShowPort() {
    if (IsSimulatedMachine(m_machine)) {
        FindControl<QLineEdit>(this, kDestinationId)->setText(SimulatedDestination());
        return;
    }
    std::vector<platform::PrinterInfo> printers;
    const platform::PrinterInfo* printer = nullptr;
    if (m_printers && m_settings && m_printers->Enumerate(printers)) {
        printer = platform::FindPrinter(printers, m_settings->szDriverName);
    }
    if (!printer) {
        Warn(this, LoadString(cut_ids::kNoDriverInfo));
        return;
    }
    auto* port = FindControl<QLineEdit>(this, kPortId);
    port->setText(QString::fromStdString(printer->portName));
    // Shows the start of a long port name, as setText leaves the cursor at the end.
    port->setCursorPosition(0);
}

int CCutDlg::Count() const {
    return m_names->count();
}

QList<int> CCutDlg::SelectedRows() const {
    QList<int> rows;
    for (int i = 0; i < m_names->count(); ++i) {
        if (m_names->item(i)->isSelected()) {
            rows.append(i);
        }
    }
    return rows;
}

void CCutDlg::AppendEntry(const QString& path) {
    InsertEntry(Count(), path);
}

// Inserts the same row into both lists. An insertion into one of them alone would pair names with
// the wrong paths from that row on.
void CCutDlg::InsertEntry(int row, const QString& path) {
    m_names->insertItem(row, FileNamePart(path));
    m_paths->insertItem(row, path);
}

void CCutDlg::RemoveEntry(int row) {
    // takeItem gives up ownership of the item, so it has to be deleted here. Callers block the
    // signals of m_names, because between these two lines the lists differ in length and
    // OnNameSelectionChanged would pair the wrong rows.
    delete m_names->takeItem(row);
    delete m_paths->takeItem(row);
}

// Selects one row in both lists, or none if row is out of range, such as -1 for an empty list. The
// signal is blocked, so the caller has to run UpdateButtons itself.
void CCutDlg::SelectOnly(int row) {
    const QSignalBlocker blocker(m_names);
    m_names->clearSelection();
    m_paths->clearSelection();
    if (row >= 0 && row < Count()) {
        m_names->item(row)->setSelected(true);
        m_paths->item(row)->setSelected(true);
        // NoUpdate moves the current row, from which the keyboard continues, without changing the
        // selection just made.
        m_names->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    }
}

QStringList CCutDlg::PathsOfList() const {
    QStringList paths;
    for (int i = 0; i < m_paths->count(); ++i) {
        paths.append(m_paths->item(i)->text());
    }
    return paths;
}

// The controls that start or change an export or the list stay disabled while an export runs,
// whatever asks for the rule meanwhile: the conversion dispatches events.
void CCutDlg::UpdateButtons() {
    const int n = Count();
    const QList<int> selected = SelectedRows();
    const qsizetype s = selected.size();
    // m_controlsEnabled is part of nearly every rule below, so a call from the timer or a
    // selection change during an export can't switch a button back on.
    const bool on = m_controlsEnabled != 0;
    EnableControl(this, kDeleteId, on && s > 0);
    EnableControl(this, kDeleteAllId, on && s > 0);
    EnableControl(this, kExportId, on && s > 0 && NcMode());
    // selected[0] is read after s == 1 has been tested, so an empty selection is never indexed.
    // With three files and row 2 selected, Up is on (2 > 0) and Down is off (2 < 2 fails).
    EnableControl(this, kUpId, on && s == 1 && selected[0] > 0);
    EnableControl(this, kDownId, on && s == 1 && selected[0] < n - 1);
    FindControl<QWidget>(this, kPreviewId)->setEnabled(s == 1);
    EnableControl(this, kTestId, on && n > 0 && NcMode());
    // An open cover blocks Output here too, so that changing the list or finishing an export
    // doesn't enable it again.
    EnableControl(this, platform::kIdOk, on && n > 0 && m_coverOpenSeen == 0);
    EnableControl(this, kSaveId, on && n > 0);
    EnableControl(this, kAddId, on && n < kMaxFiles);
    // Each call reads the selected file again and may show a warning if it can't be opened, so
    // this method is not free to call often.
    ShowPreview();
}

void CCutDlg::ShowPreview() {
    auto* preview = FindControl<QPlainTextEdit>(this, kPreviewId);
    const QList<int> selected = SelectedRows();
    // With none or several files selected there is no single file to show.
    if (selected.size() != 1) {
        preview->clear();
        return;
    }
    const QString path = m_paths->item(selected[0])->text();
    CDataFileReader reader;
    if (!reader.Open(path)) {
        Warn(this, LoadString(kFileNotFoundId).arg(path));
        preview->clear();
        return;
    }
    QString text;
    qsizetype counted = 0;
    std::string line;
    const std::int64_t length = reader.GetLength();
    while (reader.GetCount() < length) {
        const std::int64_t before = reader.GetCount();
        // Each line counts with its CR LF: a line fits when it is shorter than room. One that
        // fills what is read of it has room characters at least: it is never read whole.
        const qsizetype room = kPreviewLimit - counted - 2;
        // Example: with nothing counted yet, room is 32768 - 0 - 2 = 32766. After a line of 100
        // units, counted is 102 and room is 32664. Once no room is left the preview ends.
        if (room <= 0) {
            break;
        }
        const std::size_t bytes = static_cast<std::size_t>(room) * kBytesPerUnit;
        const bool more = reader.ReadLine(line, bytes);
        // An unchanged count means that nothing more could be read, and stopping then keeps the
        // loop from running forever. A line that fills the whole buffer, 98298 bytes at the start,
        // holds at least room units and can't fit.
        if (reader.GetCount() == before || line.size() == bytes) {
            break;
        }
        const QString shown = QString::fromUtf8(line);
        if (shown.size() + counted + 2 >= kPreviewLimit) {
            break;
        }
        // Two units are counted although one newline is appended, so the limit applies to the text
        // with CR LF line ends.
        counted += shown.size() + 2;
        text += shown + QLatin1Char('\n');
        if (!more) {
            break;
        }
    }
    preview->setPlainText(text);
}

// Off also takes Open, Save and Apply: they would replace the machine object's list under the
// running export.
void CCutDlg::EnableControls(bool on) {
    // Set first, because UpdateButtons reads it.
    m_controlsEnabled = on ? 1 : 0;
    if (on) {
        UpdateButtons();
        // Apply is not switched on again here, since it depends on whether the list has changed,
        // and Drill Workpiece needs a call of EnableDrillWorkpiece after this.
        EnableControl(this, kOpenId, true);
    } else {
        for (int id : {kAddId, kDeleteId, kDeleteAllId, kUpId, kDownId, kExportId, kTestId,
                       kDrillWorkpieceId, int(platform::kIdOk), kOpenId, kSaveId, kApplyId}) {
            EnableControl(this, id, false);
        }
    }
    EnableControl(this, kPauseAtEachFileId, on);
    EnableControl(this, platform::kIdCancel, on);
}

void CCutDlg::EnableDrillWorkpiece() {
    EnableControl(this, kDrillWorkpieceId,
                  m_controlsEnabled && m_settings && m_settings->nRotAxis > 0);
}

// To be called after an edit of the list. Apply becomes available, and the cleared label records
// that the list no longer matches the list file it came from; ForgetUnsavedListFile acts on that
// later.
void CCutDlg::ListChangedHere() {
    UpdateButtons();
    EnableControl(this, kApplyId, m_controlsEnabled != 0);
    FindControl<QLabel>(this, kListFileLabelId)->clear();
}

void CCutDlg::ShowListFileName() {
    const QString name =
        m_settings ? QString::fromStdString(m_settings->szOutputFileListName) : QString();
    FindControl<QLabel>(this, kListFileLabelId)->setText(FileNamePart(name));
}

// Clears the stored list-file name if the label is empty. This happens when the list is handed
// over and not at the edit itself, so Cancel after an edit keeps the stored name.
void CCutDlg::ForgetUnsavedListFile() {
    if (m_settings && FindControl<QLabel>(this, kListFileLabelId)->text().isEmpty()) {
        m_settings->szOutputFileListName.clear();
    }
}

// m_pathArray is a snapshot: it follows the rows at a hand-over or save, not at each edit. An
// empty list is handed over as well.
void CCutDlg::HandOver() {
    m_pathArray = PathsOfList();
    if (m_machine) {
        m_machine->SetOutputFileList(m_pathArray, PauseChecked());
    }
}

// Before the list is cut or exported: the machine object takes it, with the converter's own
// Z speed.
void CCutDlg::HandOverForJob() {
    // An empty list is not handed over here, so the machine object keeps the one it has. OnApply
    // has no such test.
    if (Count() > 0) {
        HandOver();
    }
    if (m_machine) {
        m_machine->SetZSpeedOverride(0);
    }
    EnableControl(this, kApplyId, false);
}

void CCutDlg::OnNameSelectionChanged() {
    // Copies the selection row by row from the visible list to the hidden one, with the hidden
    // list's signals held back meanwhile.
    const QSignalBlocker blocker(m_paths);
    for (int i = 0; i < Count(); ++i) {
        m_paths->item(i)->setSelected(m_names->item(i)->isSelected());
    }
    UpdateButtons();
}

void CCutDlg::OnAdd() {
    if (!m_controlsEnabled || Count() >= kMaxFiles) {
        return;
    }
    platform::FileDialogRequest request;
    request.folder = m_dataFolder;
    const QStringList paths = platform::FileDialogs().OpenFiles(this, request);
    if (paths.isEmpty()) {
        return;
    }
    for (const QString& path : paths) {
        if (Count() < kMaxFiles) {
            AppendEntry(path);
        }
    }
    // The last entry is selected, so the preview shows the file added last. UpdateButtons must
    // follow, as SelectOnly sends no signal.
    SelectOnly(Count() - 1);
    UpdateButtons();
    // Taken from the last chosen file even if the limit kept it out of the list. m_dataFolder is a
    // reference, so the caller's folder changes too and outlives the dialog, even after Cancel.
    m_dataFolder = FolderPart(paths.last());
    EnableControl(this, kApplyId, true);
    FindControl<QLabel>(this, kListFileLabelId)->clear();
}

void CCutDlg::AddDroppedFiles(const QStringList& paths) {
    if (!m_controlsEnabled || paths.isEmpty()) {
        return;
    }
    // A drop usually comes from another program's window, so the dialog brings itself to the
    // front.
    raise();
    activateWindow();
    QString last;
    for (const QString& dropped : paths) {
        // A link adds the file it points to.
        const QFileInfo info(dropped);
        // canonicalFilePath is empty for a link whose target doesn't exist; the dropped path is
        // kept then. last is also set for files beyond the limit, because the folder below is
        // taken from it.
        last = info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath()
                                                                       : dropped;
        if (Count() < kMaxFiles) {
            AppendEntry(last);
        }
    }
    SelectOnly(Count() - 1);
    UpdateButtons();
    m_dataFolder = FolderPart(last);
    EnableControl(this, kApplyId, true);
    FindControl<QLabel>(this, kListFileLabelId)->clear();
}

void CCutDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CCutDlg::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // URLs that name no local file are skipped. If none remains, AddDroppedFiles does nothing
        // with the empty list.
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    AddDroppedFiles(paths);
    event->acceptProposedAction();
}

void CCutDlg::OnDelete() {
    int last = -1;
    // The selection is read afresh after each removal, because later rows move up by one. With
    // rows 1 and 3 of five selected, row 1 goes first, the old row 3 is then found at 2, and last
    // ends as 2.
    for (QList<int> selected = SelectedRows(); !selected.isEmpty(); selected = SelectedRows()) {
        last = selected.first();
        const QSignalBlocker blocker(m_names);
        RemoveEntry(last);
    }
    if (Count() > 0 && last >= 0) {
        // Selects the entry that moved into the last gap, or the new final row if the gap was at
        // the end. In the example above three rows remain, so min(2, 2) selects what was row 4.
        SelectOnly(std::min(last, Count() - 1));
    }
    ListChangedHere();
}

void CCutDlg::OnDeleteAll() {
    {
        const QSignalBlocker blocker(m_names);
        // Goes from the end, so the remaining row numbers stay valid.
        for (int i = Count() - 1; i >= 0; --i) {
            RemoveEntry(i);
        }
    }
    ListChangedHere();
}

void CCutDlg::OnUp() {
    const QList<int> selected = SelectedRows();
    if (selected.size() != 1 || selected[0] <= 0) {
        return;
    }
    const int i = selected[0];
    {
        const QSignalBlocker blocker(m_names);
        // The path is copied before RemoveEntry deletes its item. It must come from m_paths, as
        // the visible list has the file name alone. With A, B, C and B selected (i = 1), B is
        // removed and put in at 0, giving B, A, C.
        const QString path = m_paths->item(i)->text();
        RemoveEntry(i);
        InsertEntry(i - 1, path);
    }
    SelectOnly(i - 1);
    ListChangedHere();
}

void CCutDlg::OnDown() {
    const QList<int> selected = SelectedRows();
    if (selected.size() != 1 || selected[0] >= Count() - 1) {
        return;
    }
    const int i = selected[0];
    {
        const QSignalBlocker blocker(m_names);
        // Moves the lower neighbour up instead of the selected entry down. With A, B, C and A
        // selected (i = 0), B is taken from row 1 and put in at 0, so A is now at row 1, the row
        // selected below.
        const QString path = m_paths->item(i + 1)->text();
        RemoveEntry(i + 1);
        InsertEntry(i, path);
    }
    SelectOnly(i + 1);
    ListChangedHere();
}

void CCutDlg::OnApply() {
    if (!m_controlsEnabled) {
        return;
    }
    HandOver();
    EnableControl(this, kApplyId, false);
    // Comes after the hand-over: a list that was edited but not saved must not keep the name of
    // its old file in the settings.
    ForgetUnsavedListFile();
}

void CCutDlg::accept() {
    if (!m_controlsEnabled) {
        return;
    }
    HandOverForJob();
    ForgetUnsavedListFile();
    CMachineDialog::accept();
}

// Also covers the Escape key, which QDialog turns into reject. Closing during an export would take
// the dialog away while ConvertInto still works with it.
void CCutDlg::reject() {
    if (m_controlsEnabled) {
        CMachineDialog::reject();
    }
}

void CCutDlg::OnTest() {
    if (!m_controlsEnabled) {
        return;
    }
    if (Count() > 0) {
        HandOver();
    }
    EnableControl(this, kApplyId, false);
    ForgetUnsavedListFile();
    m_drillRequested = 0;
    // The dialog closes through reject, as with Cancel, so this flag is what sets a test request
    // apart. The two request flags exclude each other.
    m_testRequested = 1;
    reject();
}

void CCutDlg::OnDrillWorkpiece() {
    if (!m_controlsEnabled) {
        return;
    }
    // Unlike OnTest, this hands no list over, so edits made since the last hand-over are not
    // passed to the machine object.
    m_drillRequested = 1;
    m_testRequested = 0;
    reject();
}

bool CCutDlg::ExportTargetIsSource(const QString& target) const {
    const QFileInfo targetInfo(target);
    for (const QString& path : PathsOfList()) {
        const QFileInfo source(path);
        // The absolute paths catch a target that doesn't exist yet; the canonical ones catch links
        // to the same file. Both files must exist for the second test, since canonicalFilePath is
        // empty for a missing file and two empty results would count as equal.
        if (source.absoluteFilePath() == targetInfo.absoluteFilePath() ||
            (source.exists() && targetInfo.exists() &&
             source.canonicalFilePath() == targetInfo.canonicalFilePath())) {
            return true;
        }
    }
    return false;
}

void CCutDlg::OnExport() {
    if (!m_controlsEnabled) {
        return;
    }
    platform::FileDialogRequest request;
    request.filter = QStringLiteral("*.*|*.*||");
    const std::optional<QString> target = platform::FileDialogs().SaveFile(this, request);
    if (!target) {
        return;
    }
    // The sources are read while the target is written: one of them may not be the target.
    if (ExportTargetIsSource(*target)) {
        Warn(this, LoadString(cut_ids::kTargetIsSource));
        return;
    }
    // Written beside the target and renamed over it at the end.
    QSaveFile file(*target);
    if (!file.open(QIODevice::WriteOnly)) {
        Warn(this, LoadString(cut_ids::kCannotSave));
        return;
    }
    // The list is handed over once the target is open, so a cancelled file dialog or a target that
    // can't be opened leaves the machine object's list as it was.
    HandOverForJob();
    ConvertInto(file);
    if (!file.commit()) {
        Warn(this, LoadString(cut_ids::kWriteFailed));
    }
    ForgetUnsavedListFile();
}

void CCutDlg::ConvertInto(QSaveFile& file) {
    auto* progress = new CExportProgressDlg(m_machine, this);
    progress->show();
    // Must precede the conversion, which dispatches events: a click, drop or close arriving
    // meanwhile then meets the lock.
    EnableControls(false);
    if (m_machine) {
        m_machine->ConvertToFile(&file);
    }
    EnableControls(true);
    // EnableControls(false) switched this button off too, and EnableControls(true) doesn't bring
    // it back.
    EnableDrillWorkpiece();
    delete progress;
}

void CCutDlg::OnSave() {
    if (!m_controlsEnabled) {
        return;
    }
    const std::optional<QString> path = platform::FileDialogs().SaveFile(this, ListFileRequest());
    if (!path) {
        return;
    }
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly)) {
        Warn(this, LoadString(cut_ids::kCannotSave));
        return;
    }
    QByteArray text = LoadString(cut_ids::kListHeader).toUtf8() + "\r\n";
    m_pathArray = PathsOfList();
    for (const QString& entry : m_pathArray) {
        text += entry.toUtf8() + "\r\n";
    }
    if (!m_pathArray.isEmpty() && m_machine) {
        m_machine->SetOutputFileList(m_pathArray, PauseChecked());
    }
    // The old list file stays as it was unless the whole new one is on disk.
    if (file.write(text) != text.size() || !file.commit()) {
        Warn(this, LoadString(cut_ids::kWriteFailed));
        return;
    }
    // The name is stored after OnApply, not before: if the label is still empty from an edit,
    // OnApply clears the stored name. ShowListFileName then fills the label from the new one.
    OnApply();
    if (m_settings) {
        m_settings->szOutputFileListName = path->toStdString();
    }
    ShowListFileName();
}

void CCutDlg::OnOpen() {
    if (!m_controlsEnabled) {
        return;
    }
    const std::optional<QString> path = platform::FileDialogs().OpenFile(this, ListFileRequest());
    if (!path) {
        return;
    }
    CDataFileReader reader;
    if (!reader.Open(*path)) {
        Warn(this, LoadString(kFileNotFoundId).arg(*path));
        return;
    }
    std::string line;
    const QByteArray header = LoadString(cut_ids::kListHeader).toUtf8();
    // The limit is one byte more than the header, so a longer first line that merely begins with
    // the header comes out longer and fails the comparison.
    reader.ReadLine(line, static_cast<std::size_t>(header.size()) + 1);
    if (line != header.toStdString()) {
        Warn(this, LoadString(cut_ids::kWrongListFormat));
        return;
    }
    // Whole lines: a path is never split, and a line longer than any path is no entry.
    QStringList entries;
    // All entries are read before the lists are touched, so a file rejected halfway leaves the
    // current list unchanged. Entries after the fiftieth are not read.
    while (entries.size() < kMaxFiles) {
        const std::int64_t before = reader.GetCount();
        const bool more = reader.ReadLine(line, kLongestListLine);
        if (reader.GetCount() == before) {
            break;
        }
        if (line.size() == kLongestListLine) {
            Warn(this, LoadString(cut_ids::kWrongListFormat));
            return;
        }
        entries.append(QString::fromUtf8(line));
        if (!more) {
            break;
        }
    }
    reader.Close();
    {
        const QSignalBlocker blocker(m_names);
        m_names->clear();
        m_paths->clear();
        for (const QString& entry : entries) {
            AppendEntry(entry);
        }
    }
    // An empty list file is accepted: -1 then selects nothing.
    SelectOnly(Count() > 0 ? 0 : -1);
    UpdateButtons();
    OnApply();
    if (m_settings) {
        m_settings->szOutputFileListName = path->toStdString();
    }
    ShowListFileName();
}

void CCutDlg::OnTimer(int timerId) {
    if (timerId == kTimerId && m_status) {
        const int open = m_status->mainCover == kCoverOpen ? 1 : 0;
        // Acts on a change of the cover state alone. Running UpdateButtons on each tick would
        // reload the preview each time.
        if (open != m_coverOpenSeen) {
            // Stored before UpdateButtons runs, because its rule for Output reads this field.
            m_coverOpenSeen = open;
            if (open) {
                EnableControl(this, platform::kIdOk, false);
            } else {
                UpdateButtons();
            }
        }
    }
    CMachineDialog::OnTimer(timerId);
}
