/*
 * Shows and exports the machine's error log and polls its input ports. ReadLog copies the log into
 * m_words, Entry cuts one entry out of that buffer, and both ShowLog and OnSaveErrorLog format
 * what Entry returns, so switching the display mode or saving does not read the machine again. The
 * timer keeps ticking while a sub-dialog runs its own event loop; RunSubDialog therefore records
 * that dialog in m_subDialog, where reject() finds it when an error has to close both.
 */
#include "dialogs/CServiceModeDlg.h"

#include <array>
#include <cstdint>

#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/CCorvaneApp.h"
#include "dialogs/AppMessage.h"
#include "dialogs/CAppDataDlg.h"
#include "dialogs/CEepromDlg.h"
#include "dialogs/NoticeLayout.h"
#include "dialogs/ReportList.h"
#include "dialogs/ServiceTexts.h"
#include "machine/CCGBase.h"
#include "machine/MachineStatus.h"
#include "machine/ParameterImage.h"
#include "platform/ControlMap.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::FindControl;
using platform::LoadString;

namespace {

constexpr int kPortFontPoints = 9;
constexpr int kPortDigits = 8;
// The entry number comes first, then the words of the entry; this is why the texts are indexed
// with c - 1 in ShowLog.
constexpr int kListColumns = 1 + kErrorLogColumns;
// One unit for the entry column and five for each of the five word columns: 1 + 5 * 5 = 26. A
// change in the number of columns has to be carried over here.
constexpr int kColumnUnits = 26;
constexpr int kWordColumnUnits = 5;
constexpr const char* kColumnTitles[kListColumns] = {"", "FATAL", "ERROR", "XY", "ZA", "S1"};

QTableWidget* MakeErrorList() {
    QTableWidget* list = MakeReportList(CServiceModeDlg::kErrorListId, kListColumns);
    // The height set below fits the eight rows exactly, and a scroll bar would take width from the
    // columns.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < kListColumns; ++c) {
        auto* title = new QTableWidgetItem(QString::fromLatin1(kColumnTitles[c]));
        title->setTextAlignment(Qt::AlignCenter);
        list->setHorizontalHeaderItem(c, title);
    }
    // Room for eight rows and, in each word column, eight hexadecimal digits; the client width
    // a whole number of column units.
    const QFontMetrics metrics(list->font());
    const int rowHeight = ReportRowHeight(list);
    const int wordColumn = metrics.horizontalAdvance(QStringLiteral("00000000")) + 16;
    // Rounded up, so that five units are never narrower than the digits need: a word column of 81
    // gives (81 + 4) / 5 = 17, and 5 * 17 = 85.
    const int unit = (wordColumn + kWordColumnUnits - 1) / kWordColumnUnits;
    // The entry column is one unit wide: the header's own least width would push S1 past the
    // list's edge.
    list->horizontalHeader()->setMinimumSectionSize(unit);
    // The frame is added on both sides, which leaves exactly 26 units inside it for the columns.
    list->setFixedSize(kColumnUnits * unit + 2 * list->frameWidth(),
                       list->horizontalHeader()->sizeHint().height() +
                           CServiceModeDlg::kShownEntries * rowHeight + 2 * list->frameWidth());
    return list;
}

QGroupBox* MakePortGroup() {
    auto* group = new QGroupBox(LoadString(service_ids::kCpuPort));
    auto* grid = new QGridLayout(group);
    const QFont font(LoadString(service_ids::kPortFont), kPortFontPoints);
    // Label texts and control ids both count up from their first id in port order. OnTimer relies
    // on the same order when it writes portWords[i] to control kFirstPortId + i.
    for (int i = 0; i < CServiceModeDlg::kPorts; ++i) {
        auto* label = new QLabel(LoadString(service_ids::kFirstPortLabel + i));
        auto* box = platform::RegisterControl(new QLineEdit, CServiceModeDlg::kFirstPortId + i);
        box->setReadOnly(true);
        box->setFont(font);
        box->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QStringLiteral("0x00000000")) +
                             16);
        grid->addWidget(label, i, 0, Qt::AlignRight);
        grid->addWidget(box, i, 1);
    }
    // The empty row below the last port takes up spare height, so the port rows stay together at
    // the top.
    grid->setRowStretch(CServiceModeDlg::kPorts, 1);
    return group;
}

}  // namespace

CServiceModeDlg::CServiceModeDlg(MachineProfile* profile, MachineParam* settings,
                                 MachineStatus* status, CCGBase* machine, QWidget* parent)
    : platform::ExchangeDialog(parent),
      m_profile(profile),
      m_settings(settings),
      m_status(status),
      m_machine(machine) {
    using namespace service_ids;
    setWindowTitle(LoadString(kServiceCaption));

    auto* logGroup = new QGroupBox(LoadString(kErrorLog));
    auto* rawHex = platform::RegisterControl(new QRadioButton(LoadString(kRawHex)), kRawHexId);
    auto* masked =
        platform::RegisterControl(new QRadioButton(LoadString(kMaskedDecimal)), kMaskedDecimalId);
    QPushButton* save = MakeButton(kSaveErrorLogId, LoadString(kSaveErrorLog));
    QPushButton* clear = MakeButton(kClearErrorLogId, LoadString(kClearErrorLog));
    auto* modes = new QHBoxLayout;
    modes->addWidget(rawHex);
    modes->addWidget(masked);
    modes->addStretch(1);
    modes->addWidget(save);
    modes->addWidget(clear);
    auto* logLayout = new QVBoxLayout(logGroup);
    logLayout->addLayout(modes);
    logLayout->addWidget(MakeErrorList());

    QPushButton* appData = MakeButton(kAppDataId, LoadString(kAppData));
    QPushButton* eeprom = MakeButton(kEepromId, LoadString(kEeprom));
    QPushButton* exit = MakeButton(platform::kIdOk, LoadString(kExit), true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(appData);
    buttons->addWidget(eeprom);
    buttons->addStretch(1);
    buttons->addWidget(exit);

    auto* grid = new QGridLayout(this);
    grid->addWidget(MakePortGroup(), 0, 0);
    grid->addWidget(logGroup, 0, 1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Both buttons just redraw from the words already read. The clicked signal is not sent by
    // setChecked, so OnInitDialog has to call ShowLog itself.
    connect(rawHex, &QRadioButton::clicked, this, &CServiceModeDlg::ShowLog);
    connect(masked, &QRadioButton::clicked, this, &CServiceModeDlg::ShowLog);
    connect(save, &QPushButton::clicked, this, &CServiceModeDlg::OnSaveErrorLog);
    connect(clear, &QPushButton::clicked, this, &CServiceModeDlg::OnClearErrorLog);
    connect(appData, &QPushButton::clicked, this, &CServiceModeDlg::OnAppData);
    connect(eeprom, &QPushButton::clicked, this, &CServiceModeDlg::OnEeprom);
    connect(exit, &QPushButton::clicked, this, &CServiceModeDlg::accept);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

void CServiceModeDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    FindControl<QRadioButton>(this, kMaskedDecimalId)->setChecked(true);
    auto* list = FindControl<QTableWidget>(this, kErrorListId);
    // Settles the pending layout now, so that the list has its final size before its width is
    // divided into units.
    layout()->activate();
    // The client area it will have: a list not yet shown has not placed its viewport.
    const int unit = list->maximumViewportSize().width() / kColumnUnits;
    list->setColumnWidth(0, unit);
    // With the entry column this adds up to the 26 units of the client width, so no column is cut
    // off.
    for (int c = 1; c < kListColumns; ++c) {
        list->setColumnWidth(c, kWordColumnUnits * unit);
    }
    ReadLog();
    ShowLog();
    m_timer.start(kTimerMs);
    FindControl<QPushButton>(this, platform::kIdOk)->setFocus();
    m_subDialog = nullptr;
}

// Fills the buffer and the entry layout that Entry depends on, so it has to run before ShowLog.
// Without a machine the words stay zero and the eight rows show empty entries.
void CServiceModeDlg::ReadLog() {
    if (m_machine) {
        m_machine->ReadErrorLog(m_words.data(), m_entries, m_wordsPerEntry, kLogCapacity);
    }
}

bool CServiceModeDlg::RawHexChecked() const {
    return FindControl<QRadioButton>(this, kRawHexId)->isChecked();
}

// Entries lie one after the other, m_wordsPerEntry apart, and the first kErrorLogColumns words of
// each are taken. With 5 words per entry, k = 2 and i = 3 give index 13; with 40, k = 7 starts at
// 280, past the 256 words, and reads as zeros.
ErrorLogEntry CServiceModeDlg::Entry(int k) const {
    ErrorLogEntry entry{};
    for (int i = 0; i < kErrorLogColumns; ++i) {
        // A word past the buffer (no layout read yet) counts as empty.
        const int index = k * m_wordsPerEntry + i;
        // The conversion keeps the bit pattern, so a word stored as -1 becomes 0xFFFFFFFF.
        entry[i] = index < kLogCapacity ? static_cast<std::uint32_t>(m_words[index]) : 0;
    }
    return entry;
}

void CServiceModeDlg::ShowLog() {
    auto* list = FindControl<QTableWidget>(this, kErrorListId);
    const bool rawHex = RawHexChecked();
    // Dropping to no rows deletes the old items; the new ones belong to the table once setItem has
    // taken them.
    list->setRowCount(0);
    list->setRowCount(kShownEntries);
    for (int k = 0; k < kShownEntries; ++k) {
        const std::array<QString, kErrorLogColumns> texts = EntryTexts(Entry(k), rawHex);
        for (int c = 0; c < kListColumns; ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? QString::number(k + 1) : texts[c - 1]);
            item->setTextAlignment(Qt::AlignCenter);
            list->setItem(k, c, item);
        }
    }
}

// Writes the eight entries of the buffer in the display mode now selected, numbered from 1 as in
// the list. A cancelled file dialog gives no path and nothing is written.
void CServiceModeDlg::OnSaveErrorLog() {
    const std::optional<QString> path = platform::FileDialogs().SaveFile(
        this, {QString(), QString(), QString(), QStringLiteral("*.*|*.*||"), QString()});
    if (!path) {
        return;
    }
    const bool rawHex = RawHexChecked();
    QString text;
    for (int k = 0; k < kShownEntries; ++k) {
        text += ErrorLogLine(k + 1, Entry(k), rawHex);
    }
    // Written beside the file and put in its place only once complete, so a failed write
    // leaves what the file held.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly)) {
        AppMessageId(service_ids::kUnableToSave, platform::kMbOk);
        return;
    }
    const QByteArray bytes = text.toLatin1();
    // A short write returns without commit, and QSaveFile then discards its temporary file, so the
    // old contents survive this failure as well.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        AppMessageId(service_ids::kFileNotWritten, platform::kMbIconExclamation);
        return;
    }
    AppMessageId(service_ids::kSaveCompleted, platform::kMbIconInformation);
}

// Clears on the machine after an explicit OK. Without the application object the question cannot
// be asked, and nothing is cleared.
void CServiceModeDlg::OnClearErrorLog() {
    CCorvaneApp* app = CCorvaneApp::Get();
    if (!app || app->MessageBoxTextType(QStringLiteral("Are you sure?"),
                                        platform::kMbOkCancel | platform::kMbIconExclamation) !=
                    platform::kIdOk) {
        return;
    }
    if (m_machine) {
        m_machine->ClearErrorLog();
    }
    // Read back rather than blanked, so the list shows what the machine holds after the clear.
    ReadLog();
    ShowLog();
}

// The dialog is a local of the caller, so m_subDialog is set just for the time exec() runs. During
// that time OnTimer can reach reject(), which closes the dialog through this pointer.
void CServiceModeDlg::RunSubDialog(QDialog& dialog) {
    m_subDialog = &dialog;
    dialog.exec();
    m_subDialog = nullptr;
}

void CServiceModeDlg::OnAppData() {
    CAppDataDlg dialog(m_settings, this);
    RunSubDialog(dialog);
}

void CServiceModeDlg::OnEeprom() {
    // The buffer outlives the sub-dialog, as RunSubDialog returns only after it has closed, so the
    // pointer handed over stays valid throughout.
    std::array<std::uint8_t, ParameterImage::kImageSize + 1> image{};
    int size = 0;
    // Only an image the machine handed out whole is shown, and so can be written back.
    if (!m_machine || m_machine->TransferParamImage(image.data(), size, 0) == 0 ||
        size != static_cast<int>(ParameterImage::kImageSize)) {
        AppMessageId(service_ids::kImageNotRead, platform::kMbIconExclamation);
        return;
    }
    CEepromDlg dialog(m_machine, image.data(), size, this);
    RunSubDialog(dialog);
}

// Also runs while a sub-dialog is open, so the ports stay current and an error is noticed there
// too. Without a status record it does nothing.
void CServiceModeDlg::OnTimer(int timerId) {
    if (timerId == kTimerId && m_status) {
        for (int i = 0; i < kPorts; ++i) {
            FindControl<QLineEdit>(this, kFirstPortId + i)
                ->setText(HexText(m_status->portWords[i], kPortDigits, true));
        }
    }
    if (m_status && m_status->stateFlags[kErrorFlag] != 0) {
        // Stopped first, so that no further tick asks for the close again while a sub-dialog is
        // still unwinding.
        m_timer.stop();
        reject();
    }
}

void CServiceModeDlg::reject() {
    // Closing makes the nested exec() finish once control gets back to it; RunSubDialog then
    // resets m_subDialog, so it is not reset here.
    if (m_subDialog) {
        m_subDialog->close();
    }
    EndDialog(platform::kIdCancel);
}
