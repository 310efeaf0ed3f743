/*
 * Runs a firmware update against the machine's boot loader, with one timer deciding what the
 * operator may do. A file chosen by dialog or by drop is only remembered; the next tick enables
 * UPDATE if the boot loader is waiting. OnUpdate checks the file and hands its path to the machine
 * object, while m_sending keeps a second transfer out. The ticks go on showing state and progress
 * until the boot loader reports completion or stops answering.
 */
#include "dialogs/CFirmUpdateDlg.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include "dialogs/AppMessage.h"
#include "dialogs/MeasureTexts.h"
#include "dialogs/NoticeLayout.h"
#include "dialogs/SwallowEnterEscape.h"
#include "machine/CCGBase.h"
#include "platform/ControlMap.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxCodes.h"
#include "platform/RegularFile.h"
#include "platform/StringTable.h"

using platform::FindControl;
using platform::LoadString;

namespace {

constexpr int kStateCodes = 14;
constexpr int kFullProgress = 100;

QLineEdit* MakeReadOnlyEdit(int id) {
    auto* edit = platform::RegisterControl(new QLineEdit, id);
    edit->setReadOnly(true);
    return edit;
}

QLabel* MakeLabel(unsigned textId) {
    auto* label = new QLabel(LoadString(textId));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Keeps the order of the dropped URLs and skips those that are not local files; null data gives an
// empty list.
QStringList LocalFiles(const QMimeData* data) {
    QStringList paths;
    if (data) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                paths.append(url.toLocalFile());
            }
        }
    }
    return paths;
}

}  // namespace

CFirmUpdateDlg::CFirmUpdateDlg(CCGBase* machine, QWidget* parent)
    : platform::ExchangeDialog(parent), m_machine(machine) {
    using namespace measure_ids;
    setWindowTitle(LoadString(kFirmCaption));
    RemoveCloseBox(this);
    new SwallowEnterEscape(this);
    setAcceptDrops(true);

    QPushButton* reference = MakeButton(kReferenceId, LoadString(kReference));
    QPushButton* update = MakeButton(platform::kIdOk, LoadString(kUpdate), true);
    QPushButton* exit = MakeButton(kExitId, LoadString(kExit));
    auto* progress = platform::RegisterControl(new QProgressBar, kProgressId);
    progress->setTextVisible(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel(kFileLabel), 0, 0, Qt::AlignRight);
    grid->addWidget(MakeReadOnlyEdit(kFileNameId), 0, 1);
    grid->addWidget(reference, 0, 2);
    grid->addWidget(MakeLabel(kCurrentVersion), 1, 0, Qt::AlignRight);
    grid->addWidget(MakeReadOnlyEdit(kVersionId), 1, 1);
    grid->addWidget(MakeLabel(kStatusLabel), 2, 0, Qt::AlignRight);
    grid->addWidget(MakeReadOnlyEdit(kStateId), 2, 1);
    grid->addWidget(update, 2, 2);
    grid->addWidget(progress, 3, 0, 1, 3);
    auto* scale = new QHBoxLayout;
    scale->addWidget(MakeLabel(kZeroPercent));
    scale->addStretch(1);
    scale->addWidget(MakeLabel(kHundredPercent));
    grid->addLayout(scale, 4, 0, 1, 3);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(exit);
    grid->addLayout(row, 5, 0, 1, 3);
    grid->setColumnMinimumWidth(1, 240);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(reference, &QPushButton::clicked, this, &CFirmUpdateDlg::OnReference);
    connect(update, &QPushButton::clicked, this, &CFirmUpdateDlg::OnUpdate);
    connect(exit, &QPushButton::clicked, this, &CFirmUpdateDlg::OnExit);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

// The texts have consecutive string ids, so code 6 is the first id plus 6. Codes 0 to 13 are
// valid; the range check keeps 14 and above from picking up an unrelated string.
QString CFirmUpdateDlg::StateText(int stateCode) {
    if (stateCode < 0 || stateCode >= kStateCodes) {
        return {};
    }
    return LoadString(measure_ids::kFirstBootState + static_cast<unsigned>(stateCode));
}

void CFirmUpdateDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    m_path.clear();
    FindControl<QLineEdit>(this, kFileNameId)->setText(m_path);
    // IsBootMode fills state, percentage and version through its arguments and returns 1 when the
    // boot loader answers. The version is put on screen here and not by later ticks.
    const bool answers = m_machine && m_machine->IsBootMode(m_state, m_percent, m_version) == 1;
    FindControl<QLineEdit>(this, kVersionId)->setText(answers ? m_version : QString());
    FindControl<QLineEdit>(this, kStateId)->clear();
    auto* progress = FindControl<QProgressBar>(this, kProgressId);
    progress->setRange(0, kFullProgress);
    progress->setValue(0);
    m_fileChosen = 0;
    // Until a file is chosen and the boot loader waits for it.
    FindControl<QPushButton>(this, platform::kIdOk)->setEnabled(false);
    m_timer.start(kTimerMs);
}

// The field shows the bare file name while m_path keeps the full path for sending. UPDATE is not
// enabled here but by the next tick, which also looks at the boot state.
void CFirmUpdateDlg::ChooseFile(const QString& path) {
    m_path = path;
    FindControl<QLineEdit>(this, kFileNameId)->setText(QFileInfo(path).fileName());
    m_fileChosen = 1;
}

void CFirmUpdateDlg::OnReference() {
    const std::optional<QString> chosen =
        platform::FileDialogs().OpenFile(this, {LoadString(measure_ids::kReference), QString(),
                                                QString(), QStringLiteral("*.*|*.*||"), QString()});
    if (chosen) {
        ChooseFile(*chosen);
        return;
    }
    // A cancelled choice leaves no file: UPDATE must not send a path that is not shown.
    m_path.clear();
    FindControl<QLineEdit>(this, kFileNameId)->clear();
    m_fileChosen = 0;
}

void CFirmUpdateDlg::OnDropFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        ChooseFile(path);
    }
}

// Qt delivers the drop only if the drag was accepted here, so a drag without a local file is
// turned away at once.
void CFirmUpdateDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CFirmUpdateDlg::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalFiles(event->mimeData());
    if (!paths.isEmpty()) {
        OnDropFiles(paths);
        event->acceptProposedAction();
    }
}

// Looks at the file through an open descriptor, which also proves that it can be read. A size of 0
// bytes is refused as empty, 1 byte or more passes; the contents are not examined.
unsigned CFirmUpdateDlg::FileRefusal(const QString& path) {
    using namespace measure_ids;
    if (path.isEmpty()) {
        return kFirmwareUnreadable;
    }
    // Non-blocking, so that a FIFO cannot hold the panel; only a regular file is kept.
    struct stat st {};
    const int fd = platform::KeepIfRegularFile(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), st);
    if (fd < 0) {
        return kFirmwareUnreadable;
    }
    ::close(fd);
    return st.st_size > 0 ? 0 : kFirmwareEmpty;
}

// Reached from the button and from accept, so the conditions are checked again here and do not
// rest on the button being disabled.
void CFirmUpdateDlg::OnUpdate() {
    if (m_sending || m_fileChosen != 1 || !m_machine) {
        return;
    }
    // The machine is not touched with a file it cannot take.
    if (const unsigned refusal = FileRefusal(m_path)) {
        AppMessageId(refusal, platform::kMbIconExclamation);
        return;
    }
    auto* update = FindControl<QPushButton>(this, platform::kIdOk);
    auto* exit = FindControl<QPushButton>(this, kExitId);
    FindControl<QPushButton>(this, kReferenceId)->setEnabled(false);
    exit->setEnabled(false);
    // A second press while the file goes out would interleave two transfers.
    update->setEnabled(false);
    // Disabling the button is not enough: a tick handled during the transfer would enable it again
    // if the state were still waiting. The flag holds it off and turns a repeated call away.
    m_sending = true;
    const int r = m_machine->SendFirmware(m_path);
    m_sending = false;
    exit->setEnabled(true);
    if (r != 0) {
        AppMessageId(measure_ids::kFirmwareNotSent, platform::kMbIconExclamation);
    }
}

// Ends the dialog directly, because reject is overridden to do nothing.
void CFirmUpdateDlg::OnExit() {
    EndDialog(platform::kIdCancel);
}

void CFirmUpdateDlg::OnTimer(int timerId) {
    if (timerId != kTimerId || !m_machine) {
        return;
    }
    // Any result but 1 means the boot loader no longer answers, which closes the dialog as
    // cancelled without a message.
    if (m_machine->IsBootMode(m_state, m_percent, m_version) != 1) {
        m_timer.stop();
        EndDialog(platform::kIdCancel);
        return;
    }
    const QString text = StateText(m_state);
    // The timer stops before the message appears, or ticks handled while it is open could announce
    // completion again. The percentage is set to 100 so that the bar ends full whatever was last
    // reported.
    if (m_state == kStateComplete) {
        m_percent = kFullProgress;
        m_timer.stop();
        AppMessageId(measure_ids::kFirmUpdateDone, platform::kMbIconInformation);
    }
    FindControl<QProgressBar>(this, kProgressId)->setValue(m_percent);
    FindControl<QLineEdit>(this, kStateId)->setText(text);
    // Worked out afresh on each tick, so UPDATE comes back after a failed transfer once the boot
    // loader is waiting, and goes off when the file choice is cleared.
    FindControl<QPushButton>(this, platform::kIdOk)
        ->setEnabled(!m_sending && m_fileChosen == 1 && m_state == kStateWaiting);
}
