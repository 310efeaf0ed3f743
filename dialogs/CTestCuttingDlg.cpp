/*
 * Sends the blocks of NC files to the machine one at a time, continuously or as a dry run, while a
 * small window shows the next block among its neighbours. LoadFile fills a ring of lines from the
 * reader; StepBlock and DryRun take the next line from it, pass it to ConvertLine and let
 * ReadAhead refill it. At the end of a file LoadNextFile moves on through the list. The two loops
 * process events while the machine is paused, so button and timer handlers steer them through
 * shared flags such as m_stopRequested and m_running. Every ending during output goes through
 * AbandonTest.
 */
#include "dialogs/CTestCuttingDlg.h"

#include <utility>

#include <algorithm>
#include <iterator>
#include <optional>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

#include "app/StringIds.h"
#include "controls/CIconButton.h"
#include "controls/CIconListBox.h"
#include "controls/CImagePushButton.h"
#include "controls/COverrideEntry.h"
#include "controls/CRepeatArrow.h"
#include "controls/DialogBackground.h"
#include "controls/FormatConstants.h"
#include "dialogs/CStopCuttingDlg.h"
#include "dialogs/CoordSystemRows.h"
#include "dialogs/CuttingShared.h"
#include "dialogs/CuttingTexts.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/MessageBoxService.h"
#include "platform/StringTable.h"

using platform::FindControl;
using platform::LoadString;

namespace {

// Columns of the window, the line number included: 50 less the 9 of the number leave 41 for the
// block. A longer block is cut on screen only; it is sent whole.
constexpr int kShownWidth = 50;
// A longer block goes on in the next line of the window.
constexpr std::size_t kLongestBlock = 4094;
constexpr int kNumberWidth = 9;  // the line number right-aligned in 8 columns, then "|"
constexpr int kSentAbove = 4;    // the window keeps three sent lines above the next block
// ReadAhead fetches another line only while at least this many lines, counted from the next block,
// are still buffered.
constexpr int kReadAheadRoom = 6;

// Test cutting runs NC programs only: G54 to G59, EXOFS and the machine system.
const std::vector<ListRow>& CoordRows() {
    // Built once and shared, so that a row index means the same system when the list is filled,
    // selected and read back.
    static const std::vector<ListRow> rows = CoordSystemRows(1, true);
    return rows;
}

// Ties one override's label, edit and arrows to its range and step in percent; OnOverrideEdited
// finds the row again by editId.
struct OverrideRow {
    unsigned labelId;
    int editId;
    int downId;
    int upId;
    int minimum;
    int maximum;
    int step;
};

// Movement ends at 100 percent, while cutting and spindle speed may be raised to 200.
constexpr OverrideRow kOverrideRows[] = {
    {cut_ids::kCuttingSpeed, CTestCuttingDlg::kCutSpeedEditId, CTestCuttingDlg::kCutDownId,
     CTestCuttingDlg::kCutUpId, 10, 200, 10},
    {cut_ids::kMovementSpeed, CTestCuttingDlg::kMoveSpeedEditId, CTestCuttingDlg::kMoveDownId,
     CTestCuttingDlg::kMoveUpId, 10, 100, 10},
    {cut_ids::kSpindleSpeed, CTestCuttingDlg::kSpindleEditId, CTestCuttingDlg::kSpindleDownId,
     CTestCuttingDlg::kSpindleUpId, 25, 200, 25},
};

// The checkable buttons. Their checked state shows a mode that the handlers set and clear; the
// step button has no such state and is built apart.
struct IconRow {
    int id;
    int bitmapId;
    unsigned tip;
};

constexpr IconRow kIconRows[] = {
    {CTestCuttingDlg::kPauseId, 201, cut_ids::kPauseTip},
    {CTestCuttingDlg::kRunId, 202, cut_ids::kRunTip},
    {CTestCuttingDlg::kDryRunId, 203, cut_ids::kDryRunTip},
};

}  // namespace

// Only builds and connects the controls; the records are read in OnInitDialog. ConnectControls
// comes last because it looks the controls up through this dialog, which becomes their parent when
// the layouts are added to its own.
CTestCuttingDlg::CTestCuttingDlg(const MachineRecords& records, PanelLink panel, QWidget* parent)
    : CMachineDialog(kTemplateId, records, parent), m_panel(std::move(panel)) {
    setWindowTitle(LoadString(cut_ids::kTestCuttingCaption));

    auto* middle = new QHBoxLayout;
    middle->addLayout(BuildFileColumn());
    middle->addLayout(BuildBlockColumn());
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(platform::RegisterControl(new QPushButton(LoadString(cut_ids::kCancelTest)),
                                                kCancelTestId));
    bottom->addWidget(platform::RegisterControl(new QPushButton(LoadString(cut_ids::kQuitCutting)),
                                                kQuitCuttingId));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    ConnectControls();
}

QLayout* CTestCuttingDlg::BuildFileColumn() {
    m_fileList = platform::RegisterControl(new CIconListBox, kFileListId);
    m_fileList->setMinimumWidth(180);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(LoadString(cut_ids::kFileLabel)));
    left->addWidget(m_fileList, 1);
    return left;
}

QLayout* CTestCuttingDlg::BuildBlockColumn() {
    auto* preview = platform::RegisterControl(new QPlainTextEdit, kPreviewId);
    preview->setReadOnly(true);
    preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Clicks cannot move the highlight of the next block.
    preview->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QFont font = PreviewFont();
    preview->setFont(font);
    const QFontMetrics metrics(font);
    // Sized from the font to hold exactly the ring's lines, since both scroll bars are off and a
    // line outside the frame could not be reached. Two spare columns and 16 pixels allow for the
    // margins.
    preview->setFixedSize(
        metrics.horizontalAdvance(QString(kShownWidth + 2, QLatin1Char('0'))) + 16,
        metrics.lineSpacing() * kRingLines + 16);

    auto* coords = platform::RegisterControl(new QComboBox, kCoordSystemId);
    FillList(coords, CoordRows());
    auto* coordRow = new QHBoxLayout;
    coordRow->addWidget(new QLabel(LoadString(cut_ids::kCoordinateSystem)));
    coordRow->addWidget(coords, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(preview);
    right->addLayout(BuildStepButtons());
    right->addLayout(coordRow);
    right->addWidget(BuildOverrideGroup(metrics));
    return right;
}

QLayout* CTestCuttingDlg::BuildStepButtons() {
    auto* step = platform::RegisterControl(new CImagePushButton, kStepId);
    step->SetBitmaps(200, 0, 451, 0, kDialogBackground);
    step->setToolTip(LoadString(cut_ids::kStepTip));
    auto* steps = new QHBoxLayout;
    steps->addWidget(step);
    for (const IconRow& row : kIconRows) {
        auto* button = platform::RegisterControl(new CIconButton, row.id);
        button->SetIconBitmap(row.bitmapId);
        button->setCheckable(true);
        button->setToolTip(LoadString(row.tip));
        steps->addWidget(button);
    }
    steps->addStretch(1);
    return steps;
}

QGroupBox* CTestCuttingDlg::BuildOverrideGroup(const QFontMetrics& metrics) {
    auto* overrides = new QGroupBox(LoadString(cut_ids::kOverrides));
    auto* grid = new QGridLayout(overrides);
    int gridRow = 0;
    const formats::LayoutRect& r = formats::kArrowRect;
    for (const OverrideRow& row : kOverrideRows) {
        auto* edit = platform::RegisterControl(new QLineEdit, row.editId);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("00000")) + 12);
        auto* down = platform::RegisterControl(new CRepeatArrow, row.downId);
        down->Setup(348, 338, kDialogBackground, r.left, r.top, r.right, r.bottom, edit,
                    CRepeatArrow::kDown);
        auto* up = platform::RegisterControl(new CRepeatArrow, row.upId);
        up->Setup(55, 344, kDialogBackground, r.left, r.top, r.right, r.bottom, edit,
                  CRepeatArrow::kUp);
        // Both arrows of a row share the same limits, so neither direction can be set up with a
        // range that differs from the other's.
        for (CRepeatArrow* arrow : {down, up}) {
            arrow->minimum = row.minimum;
            arrow->maximum = row.maximum;
            arrow->step = row.step;
        }
        grid->addWidget(new QLabel(LoadString(row.labelId)), gridRow, 0, Qt::AlignRight);
        grid->addWidget(down, gridRow, 1);
        grid->addWidget(edit, gridRow, 2);
        grid->addWidget(up, gridRow, 3);
        grid->addWidget(new QLabel(LoadString(cut_ids::kPercent)), gridRow, 4);
        ++gridRow;
        const int id = row.editId;
        // textChanged is used because the edit is read-only and its text is changed by program,
        // which textEdited would not report. It also fires for the dialog's own updates, hence the
        // signal blockers in OnInitDialog and OnTimer.
        connect(edit, &QLineEdit::textChanged, this, [this, id] { OnOverrideEdited(id); });
    }
    return overrides;
}

void CTestCuttingDlg::ConnectControls() {
    const std::pair<int, void (CTestCuttingDlg::*)()> clicks[] = {
        {kStepId, &CTestCuttingDlg::StepBlock},
        {kPauseId, &CTestCuttingDlg::OnPause},
        {kRunId, &CTestCuttingDlg::RunBlocks},
        {kDryRunId, &CTestCuttingDlg::DryRun},
        {kCancelTestId, &CTestCuttingDlg::OnCancelTest},
        {kQuitCuttingId, &CTestCuttingDlg::OnQuitCutting}};
    for (const auto& [id, handler] : clicks) {
        connect(FindControl<QPushButton>(this, id), &QPushButton::clicked, this, handler);
    }
    // This signal also fires when the program changes the row, so LoadFile blocks the list's
    // signals when it selects the file it has loaded.
    connect(m_fileList, &QListWidget::currentRowChanged, this, &CTestCuttingDlg::OnFileSelected);
    connect(FindControl<QComboBox>(this, kCoordSystemId), &QComboBox::currentIndexChanged, this,
            &CTestCuttingDlg::OnCoordSystemChanged);
}

CTestCuttingDlg::~CTestCuttingDlg() = default;

void CTestCuttingDlg::OnInitDialog() {
    CMachineDialog::OnInitDialog();
    // The edits are filled with their signals blocked, so showing the stored values sends nothing
    // to the panel. The m_shown values start equal to them, and OnTimer then rewrites an edit only
    // when the machine reports something else.
    if (m_settings) {
        const QSignalBlocker cut(FindControl<QLineEdit>(this, kCutSpeedEditId));
        const QSignalBlocker move(FindControl<QLineEdit>(this, kMoveSpeedEditId));
        const QSignalBlocker spindle(FindControl<QLineEdit>(this, kSpindleEditId));
        FindControl<QLineEdit>(this, kCutSpeedEditId)
            ->setText(QString::number(m_settings->nOvrCutSpeed));
        FindControl<QLineEdit>(this, kMoveSpeedEditId)
            ->setText(QString::number(m_settings->nOvrMoveSpeed));
        FindControl<QLineEdit>(this, kSpindleEditId)
            ->setText(QString::number(m_settings->nOvrSpindleRev));
        m_shownCut = static_cast<std::uint16_t>(m_settings->nOvrCutSpeed);
        m_shownMove = static_cast<std::uint16_t>(m_settings->nOvrMoveSpeed);
        m_shownSpindle = static_cast<std::uint16_t>(m_settings->nOvrSpindleRev);
    }
    EnableControl(this, kRunId, true);
    m_files.clear();
    if (m_machine) {
        m_machine->GetOutputFileList(m_files);
    }
    const int selected = m_settings ? RowOf(CoordRows(), m_settings->eCoordSys) : 0;
    {
        auto* coords = FindControl<QComboBox>(this, kCoordSystemId);
        // Without the blocker, selecting the stored system would run OnCoordSystemChanged, which
        // writes the settings and switches the panel.
        const QSignalBlocker blocker(coords);
        coords->setCurrentIndex(selected);
    }
    m_ring.fill(std::string());
    {
        const QSignalBlocker blocker(m_fileList);
        m_fileList->clear();
        for (const QString& path : m_files) {
            m_fileList->AddItem(FileNamePart(path), palette().color(QPalette::Text),
                                kPendingBitmap);
        }
    }
    // No file counts as open until LoadFile succeeds; with an empty list it returns Ignored and
    // the value stays -1.
    m_openFile = -1;
    LoadFile(0);
    EnableControl(this, kCancelTestId, true);
    m_passState = 0;
    m_running = 0;
    m_dryRun = 0;
    m_stopRequested = 0;
    FindControl<QPushButton>(this, kQuitCuttingId)->setText(LoadString(cut_ids::kQuitCutting));
    // Cancel Test and Quit Cutting take turns: Cancel Test is the way out before a file is begun,
    // Quit Cutting while its blocks are being sent.
    EnableControl(this, kQuitCuttingId, false);
}

// Makes a file current and fills the ring from its start. An index outside the list, such as the
// -1 of a list with no current row, is ignored without a question. For a missing file, OK gives
// Ignored and Cancel gives Refused; LoadNextFile goes on after the first and stops at the second.
CTestCuttingDlg::Load CTestCuttingDlg::LoadFile(int index) {
    if (index < 0 || index >= m_files.size()) {
        return Load::Ignored;
    }
    const QString& path = m_files[index];
    const QFileInfo info(path);
    // A separate reader tries the file first, so that m_reader and the counters of the file in use
    // are untouched when the new one cannot be opened.
    CDataFileReader probe;
    if (!info.isFile() || !probe.Open(path)) {
        const int answer = CuttingMessage(
            this,
            LoadString(cut_ids::kFileMissing) + QStringLiteral("\r\n\r\n") + FileNamePart(path),
            platform::kMbOkCancel | platform::kMbIconExclamation);
        return answer == platform::kIdOk ? Load::Ignored : Load::Refused;
    }
    CloseFile();
    m_reader.Open(path);
    m_reader.Rewind();
    // The count after rewinding is the baseline by which ReadNextLine notices the end of the file.
    m_bytesConsumed = m_reader.GetCount();
    m_openFile = index;
    m_currentFile = index;
    m_ringPosition = 0;
    m_linesRead = 0;
    // The ring is filled completely if the file is long enough. A file of three lines leaves
    // m_linesRead at 3; the fourth read closes it and the remaining calls return 0 at once.
    for (int i = 0; i < kRingLines; ++i) {
        ReadNextLine();
    }
    m_displayStart = 0;
    m_nextBlock = 0;
    // The operator may choose another file from here until BeginFile locks the list.
    m_fileList->SetSelectable(1);
    {
        const QSignalBlocker blocker(m_fileList);
        m_fileList->setCurrentRow(index);
    }
    RenderPreview();
    return Load::Loaded;
}

// Reads one line into the ring and returns 1, or 0 when nothing is left. LoadFile resets
// m_ringPosition and m_linesRead together, so line r, counted from 0, always lies in slot r %
// kRingLines; the preview and both senders rely on that.
int CTestCuttingDlg::ReadNextLine() {
    if (m_openFile < 0) {
        return 0;
    }
    std::string line;
    m_reader.ReadLine(line, kLongestBlock);
    // The end is recognised by a byte count that did not move, not by an empty text, so a blank
    // line that advances the count is kept as a block.
    if (m_reader.GetCount() == m_bytesConsumed) {
        CloseFile();
        return 0;
    }
    // Once the ring is full this overwrites its oldest line, the one at the top of the window,
    // which is why ReadAhead moves m_displayStart on with each line read.
    m_ring[static_cast<std::size_t>(m_ringPosition)] = line;
    m_bytesConsumed = m_reader.GetCount();
    m_ringPosition = (m_ringPosition + 1) % kRingLines;
    ++m_linesRead;
    return 1;
}

// Ends the reading only. Lines already in the ring stay there and are still sent, and
// m_currentFile keeps its index, so the file can be marked done and the next one found.
void CTestCuttingDlg::CloseFile() {
    m_reader.Close();
    m_openFile = -1;
}

// Redraws the window from the ring, each line padded or cut to 50 columns. Line r = 2 holding G1
// X5 shows as seven spaces, 3|G1 X5 and trailing spaces. The next block is marked by selecting its
// line from column 9 on; if it is not in the window, nothing is selected.
void CTestCuttingDlg::RenderPreview() {
    QString text;
    int highlightLine = -1;
    int shown = 0;
    for (int r = m_displayStart; r < m_linesRead && r < m_displayStart + kRingLines; ++r) {
        const QString number =
            (QString(8, QLatin1Char(' ')) + QString::number(r + 1) + QLatin1Char('|'))
                .right(kNumberWidth);
        const QString block = QString::fromUtf8(m_ring[static_cast<std::size_t>(r % kRingLines)]);
        if (shown > 0) {
            text += QLatin1Char('\n');
        }
        text += (number + block + QString(kShownWidth, QLatin1Char(' '))).left(kShownWidth);
        if (r == m_nextBlock) {
            highlightLine = shown;
        }
        ++shown;
    }
    auto* preview = FindControl<QPlainTextEdit>(this, kPreviewId);
    preview->setPlainText(text);
    QTextCursor cursor(preview->document());
    if (highlightLine >= 0) {
        const QTextBlock line = preview->document()->findBlockByNumber(highlightLine);
        cursor.setPosition(line.position() + kNumberWidth);
        // To the end of the line with its line end, when one follows.
        const int end =
            line.next().isValid() ? line.next().position() : line.position() + line.length() - 1;
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    }
    preview->setTextCursor(cursor);
}

QString CTestCuttingDlg::PreviewText() const {
    return FindControl<QPlainTextEdit>(this, kPreviewId)->toPlainText();
}

QString CTestCuttingDlg::Highlighted() const {
    return FindControl<QPlainTextEdit>(this, kPreviewId)->textCursor().selectedText();
}

// Rewrites the whole list entry, as text, colour and picture are set together. A finished file
// takes the disabled text colour.
void CTestCuttingDlg::MarkFile(int index, int bitmapId) {
    const QColor colour = bitmapId == kDoneBitmap
                              ? palette().color(QPalette::Disabled, QPalette::Text)
                              : palette().color(QPalette::Text);
    m_fileList->SetItem(index, FileNamePart(m_files.value(index)), colour, bitmapId);
}

void CTestCuttingDlg::MarkAllPending() {
    for (int i = 0; i < m_files.size(); ++i) {
        MarkFile(i, kPendingBitmap);
    }
}

void CTestCuttingDlg::EnableSteps(bool on) {
    for (int id : {kStepId, kRunId, kDryRunId}) {
        EnableControl(this, id, on);
    }
}

// Changing the state by program does not emit clicked, so the handlers can set their own button
// without being called again.
void CTestCuttingDlg::SetChecked(int id, bool on) {
    FindControl<QPushButton>(this, id)->setChecked(on);
}

bool CTestCuttingDlg::MachineLost() const {
    return m_status && m_status->stateFlags[kErrorFlag] != 0;
}

// m_passState is 0 during the first pass, 1 once the list has been sent to its end, and 2 after
// the operator agreed to send it again. The question comes up only in state 1; a refusal leaves
// that state, so the next attempt asks again.
bool CTestCuttingDlg::AskOutputAgain() {
    if (m_passState != 1) {
        return true;
    }
    if (CuttingMessage(this, LoadString(cut_ids::kOutputAgain), platform::kMbOkCancel) !=
        platform::kIdOk) {
        return false;
    }
    m_passState = 2;
    return true;
}

// Called when block 0 is about to be sent. The list is locked here, because choosing another file
// would replace the ring under the running output.
void CTestCuttingDlg::BeginFile() {
    MarkFile(m_currentFile, kRunningBitmap);
    m_fileList->SetSelectable(0);
    if (m_machine) {
        m_machine->BeginConvert();
    }
}

// Keeps three sent lines above the next block and reads ahead until the end of the file.
void CTestCuttingDlg::ReadAhead(bool render) {
    if (m_nextBlock >= kSentAbove && m_linesRead - m_nextBlock >= kReadAheadRoom) {
        ReadNextLine();
        // The read that meets the end closes the file and adds no line, so the window stops and
        // the highlight moves down through the remaining lines instead.
        if (m_openFile >= 0) {
            ++m_displayStart;
        }
    }
    if (render) {
        RenderPreview();
    }
}

// The next file of the list; a missing one is passed over with its question (done, unless the
// operator ends the test there). After the last file the first is loaded again.
void CTestCuttingDlg::LoadNextFile() {
    for (int i = m_currentFile + 1; i < m_files.size(); ++i) {
        switch (LoadFile(i)) {
            case Load::Loaded:
                return;
            case Load::Ignored:  // the file in use stays current until another one loads
                MarkFile(i, kDoneBitmap);
                break;
            case Load::Refused:
                // Both flags are set so that a surrounding run or dry run ends after this block.
                m_stopRequested = 1;
                m_running = 0;
                return;
        }
    }
    // The list has been sent once. State 1 makes the next start ask first, and clearing m_running
    // ends a run or dry run after a single pass.
    LoadFile(0);
    m_passState = 1;
    m_running = 0;
    MarkAllPending();
}

// Sends one block and prepares the next; RunBlocks calls it repeatedly. It leaves m_running at 1
// while there is more to send, and at 0 after the list's end, a refused question or a refused
// file.
void CTestCuttingDlg::StepBlock() {
    if (m_machine) {
        m_machine->SetZSpeedOverride(0);
    }
    m_running = 1;
    if (!AskOutputAgain()) {
        m_running = 0;
        return;
    }
    // False for a file without lines; nothing is sent then and the code below goes straight on to
    // the next file.
    if (m_nextBlock < m_linesRead) {
        EnableSteps(false);
        if (m_nextBlock == 0) {
            BeginFile();
            // From the first block on, leaving must stop the machine, so the exit changes from
            // Cancel Test to Quit Cutting.
            EnableControl(this, kCancelTestId, false);
            EnableControl(this, kQuitCuttingId, true);
        }
        const std::string text =
            m_ring[static_cast<std::size_t>(m_nextBlock % kRingLines)] + "\r\n";
        m_lastResult = m_machine ? m_machine->ConvertLine(text, 1) : -1;
        // The dialog is ending here, so the counters stay as they are and the step buttons are not
        // enabled again.
        if (EndedAfterBlock()) {
            return;
        }
        ++m_nextBlock;
        if (m_nextBlock < m_linesRead) {
            ReadAhead(true);
        } else {
            // The last line has been passed on; the conversion is flushed before the file is
            // marked done and the next one begins.
            if (m_machine) {
                m_machine->FlushConvert();
            }
            MarkFile(m_currentFile, kDoneBitmap);
        }
    }
    // A conversion error leaves the file early, with its remaining blocks unsent and without the
    // done mark.
    if (m_nextBlock >= m_linesRead || (m_machine && m_machine->IsConvertError())) {
        LoadNextFile();
        EnableControl(this, kCancelTestId, true);
        EnableControl(this, kQuitCuttingId, false);
    }
    EnableSteps(true);
}

// Dispatches events while the machine is paused; ends once the machine reports an error (a
// lost machine stays "paused" in the record for ever).
void CTestCuttingDlg::WaitWhilePaused() {
    while (m_status && m_status->paused && !MachineLost()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Repeats StepBlock until the list ends, a stop is requested, the conversion fails or the machine
// reports an error. Pressed while the machine is paused, it first resumes it and then sends the
// next block.
void CTestCuttingDlg::RunBlocks() {
    if (m_machine) {
        m_machine->SetZSpeedOverride(0);
    }
    EnableControl(this, kCancelTestId, false);
    EnableControl(this, kRunId, false);
    if (m_status && m_status->paused) {
        SetChecked(kPauseId, false);
        if (m_machine) {
            m_machine->Resume();
        }
    }
    // Cleared before the first step, so a stop left over from an earlier run does not end this
    // one, while one raised during that step still counts.
    m_stopRequested = 0;
    StepBlock();
    while (!(m_machine && m_machine->IsConvertError()) && !MachineLost()) {
        // A block may itself ask for a pause. It is carried out here, after the block was sent,
        // and the button shows it; a machine already paused is not paused again.
        if (m_lastResult == kPauseCommand && m_status && !m_status->paused) {
            SetChecked(kPauseId, true);
            if (m_machine) {
                m_machine->Pause();
            }
        }
        WaitWhilePaused();
        // Tested after the wait because the events handled there can end the test or lose the
        // machine; no further block may go out then.
        if (m_stopRequested || !m_running || MachineLost()) {
            break;
        }
        StepBlock();
    }
    SetChecked(kRunId, false);
    EnableControl(this, kCancelTestId, true);
    EnableSteps(true);
}

// Sends the files from the first one on, whichever was selected, in a loop of its own. It differs
// from StepBlock in the second argument of ConvertLine, in the Z speed override and in leaving the
// preview undrawn between blocks.
void CTestCuttingDlg::DryRun() {
    if (CuttingMessage(this, LoadString(cut_ids::kDryRunWarning), platform::kMbYesNo) !=
        platform::kIdYes) {
        SetChecked(kDryRunId, false);
        return;
    }
    m_dryRun = 1;
    EnableControl(this, kCancelTestId, false);
    EnableControl(this, kQuitCuttingId, true);
    EnableSteps(false);
    LoadFile(0);
    m_stopRequested = 0;
    auto* preview = FindControl<QPlainTextEdit>(this, kPreviewId);
    do {
        m_running = 1;
        if (!AskOutputAgain() || m_nextBlock >= m_linesRead) {
            break;
        }
        if (m_nextBlock == 0) {
            BeginFile();
            if (m_machine) {
                m_machine->SetZSpeedOverride(1);
            }
            // LoadFile has just drawn the new file with its first block highlighted. The selection
            // is cleared for each file, as it would not follow the blocks during a dry run.
            preview->setTextCursor(QTextCursor(preview->document()));
            preview->setEnabled(false);
        }
        const std::string text =
            m_ring[static_cast<std::size_t>(m_nextBlock % kRingLines)] + "\r\n";
        m_lastResult = m_machine ? m_machine->ConvertLine(text, 0) : -1;
        if (EndedAfterBlock()) {
            break;
        }
        ++m_nextBlock;
        if (m_nextBlock >= m_linesRead) {
            if (m_machine) {
                m_machine->FlushConvert();
            }
            MarkFile(m_currentFile, kDoneBitmap);
        } else {
            // Reads on without drawing; the window is brought up to date once, after the loop.
            ReadAhead(false);
        }
        if (m_nextBlock >= m_linesRead || (m_machine && m_machine->IsConvertError())) {
            LoadNextFile();
        }
        WaitWhilePaused();
    } while (!m_stopRequested && m_running && !MachineLost());
    EnableSteps(true);
    SetChecked(kDryRunId, false);
    EnableControl(this, kQuitCuttingId, false);
    EnableControl(this, kCancelTestId, true);
    // Reached however the loop ended, so the preview, the buttons and the Z speed override are
    // restored after a refusal or a stop as well.
    preview->setEnabled(true);
    RenderPreview();
    m_dryRun = 0;
    if (m_machine) {
        m_machine->SetZSpeedOverride(0);
    }
}

// The click has already toggled the checkable button, so each branch sets it to the state that
// really applies. With the machine neither paused nor working there is nothing to pause, and the
// click becomes a request to end the loop.
void CTestCuttingDlg::OnPause() {
    if (m_status && m_status->paused) {
        SetChecked(kPauseId, false);
        if (m_machine) {
            m_machine->Resume();
        }
    } else if (m_status && m_status->working) {
        SetChecked(kPauseId, true);
        if (m_machine) {
            m_machine->Pause();
        }
    } else {
        m_stopRequested = 1;
        SetChecked(kPauseId, false);
    }
}

// Called after each block sent. When the test was ended by a handler, or the machine is skipping
// or has stopped the job, it makes sure the dialog ends and returns true; the caller must then
// send nothing more.
bool CTestCuttingDlg::EndedAfterBlock() {
    const bool skipping = m_status && m_status->stateFlags[kSkippingFlag];
    if (m_abandoned || skipping || (m_machine && m_machine->IsJobStopped())) {
        AbandonTest(false);
        return true;
    }
    return false;
}

// Ends the test as cancelled, without remembering the centre; once.
void CTestCuttingDlg::AbandonTest(bool cancelOutput) {
    if (m_abandoned) {
        return;
    }
    // Set before anything else, so that a timer tick or a block check coming later does not stop
    // the machine and end the dialog a second time.
    m_abandoned = true;
    CloseFile();
    for (int id : {kQuitCuttingId, kCancelTestId, kPauseId}) {
        EnableControl(this, id, false);
    }
    if (m_machine) {
        if (cancelOutput) {
            m_machine->CancelOutput();
        }
        m_machine->StopJob();
        m_machine->SetSpindle(0);
    }
    // A loop still on the stack below this call sees the flag and leaves without sending another
    // block.
    m_stopRequested = 1;
    EndDialog(platform::kIdCancel);
}

// The machine is paused before the question is shown, so nothing moves on while the operator
// decides. If the operator declines, it stays paused until Pause or Run is pressed.
void CTestCuttingDlg::OnQuitCutting() {
    if (m_status && !m_status->paused) {
        SetChecked(kPauseId, true);
        if (m_machine) {
            m_machine->Pause();
        }
    }
    CStopCuttingDlg stop(m_machine, this);
    // The timer can end the test while the question is open; AbandonTest then returns at once.
    if (stop.exec() == platform::kIdOk) {
        AbandonTest(true);
    }
}

void CTestCuttingDlg::OnCancelTest() {
    CloseFile();
    // Calls the base directly, since the override below would lead back here.
    CMachineDialog::reject();
}

// Escape arrives here too. It counts as Cancel Test and is ignored while that button is disabled,
// so output under way cannot be left without stopping the machine.
void CTestCuttingDlg::reject() {
    if (FindControl<QWidget>(this, kCancelTestId)->isEnabled()) {
        OnCancelTest();
    }
}

void CTestCuttingDlg::OnFileSelected() {
    CloseFile();
    LoadFile(m_fileList->currentRow());
}

void CTestCuttingDlg::OnCoordSystemChanged() {
    // The settings take the system's value from the row, the panel the row index itself. An index
    // of -1, meaning no selection, changes neither.
    const int index = FindControl<QComboBox>(this, kCoordSystemId)->currentIndex();
    if (index < 0 || index >= static_cast<int>(CoordRows().size())) {
        return;
    }
    if (m_settings) {
        m_settings->eCoordSys = CoordRows()[static_cast<std::size_t>(index)].value;
    }
    if (m_panel.selectCoordSystem) {
        m_panel.selectCoordSystem(index);
    }
}

// The arrows' entries go to the panel, held to their row's range; the edits take no typing.
void CTestCuttingDlg::OnOverrideEdited(int editId) {
    const auto row = std::find_if(std::begin(kOverrideRows), std::end(kOverrideRows),
                                  [editId](const OverrideRow& r) { return r.editId == editId; });
    if (row == std::end(kOverrideRows) || !m_settings || !m_panel.setOverrideTexts) {
        return;
    }
    const std::optional<int> held =
        OverridePercent(FindControl<QLineEdit>(this, editId)->text(), row->minimum, row->maximum);
    // No usable percentage came out of the text, so nothing is sent.
    if (!held) {
        return;
    }
    const int value = *held;
    // The arguments are spindle, movement and cutting, in that order, with -1 for the two left
    // alone. A cutting speed of 120 goes out as -1, -1, 120; a value equal to the setting is not
    // sent.
    if (editId == kSpindleEditId && value != m_settings->nOvrSpindleRev) {
        m_panel.setOverrideTexts(value, -1, -1);
    } else if (editId == kMoveSpeedEditId && value != m_settings->nOvrMoveSpeed) {
        m_panel.setOverrideTexts(-1, value, -1);
    } else if (editId == kCutSpeedEditId && value != m_settings->nOvrCutSpeed) {
        m_panel.setOverrideTexts(-1, -1, value);
    }
}

void CTestCuttingDlg::OnTimer(int timerId) {
    if (timerId == kTimerId && m_status) {
        // Pairs each last shown value with the one the machine reports and its edit, so that an
        // edit is rewritten only on a change and an entry just made is not overwritten at every
        // tick.
        const std::pair<std::uint16_t*, std::pair<std::uint16_t, int>> shown[] = {
            {&m_shownSpindle, {m_status->spindleOverride, kSpindleEditId}},
            {&m_shownCut, {m_status->cutOverride, kCutSpeedEditId}},
            {&m_shownMove, {m_status->moveOverride, kMoveSpeedEditId}},
        };
        for (const auto& [value, source] : shown) {
            if (*value != source.first) {
                *value = source.first;
                // Showing what the machine reports is no entry for the panel to send.
                auto* edit = FindControl<QLineEdit>(this, source.second);
                const QSignalBlocker quiet(edit);
                edit->setText(QString::number(*value));
            }
        }
        // After an error no more lines are read; the ones in the ring stay visible.
        if (m_status->stateFlags[kErrorFlag] && m_openFile >= 0) {
            CloseFile();
        }
        if (m_status->stateFlags[kSkippingFlag]) {
            // The dialog has been ended, so the base class's timer work is left out for this tick.
            AbandonTest(false);
            return;
        }
    }
    CMachineDialog::OnTimer(timerId);
}
