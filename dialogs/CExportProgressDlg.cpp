/*
 * Shows how far a conversion run by the machine object has come. OnInitDialog resets the controls
 * and starts a timer, and each tick asks the machine object for the current file, the file count,
 * the name and the percentage. Nothing here ends the dialog when the conversion finishes; Cancel
 * goes through reject, which cancels the output and stops the polling.
 */
#include "dialogs/CExportProgressDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/CuttingTexts.h"
#include "machine/CCGBase.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::FindControl;
using platform::LoadString;

namespace {

constexpr int kMinimumWidth = 360;

QString Percent(int percent) {
    return QString::number(percent) + QLatin1Char('%');
}

}  // namespace

CExportProgressDlg::CExportProgressDlg(CCGBase* machine, QWidget* parent)
    : platform::ExchangeDialog(parent), m_machine(machine) {
    setWindowTitle(LoadString(cut_ids::kExportCaption));
    auto* fileText = platform::RegisterControl(new QLabel, kFileTextId);
    fileText->setAlignment(Qt::AlignCenter);
    // File names are shown literally, even when they contain characters that would pass for
    // markup.
    fileText->setTextFormat(Qt::PlainText);
    fileText->setMinimumWidth(kMinimumWidth);
    auto* bar = platform::RegisterControl(new QProgressBar, kProgressId);
    bar->setTextVisible(false);
    auto* percent = platform::RegisterControl(new QLabel(Percent(0)), kPercentId);
    auto* cancel = platform::RegisterControl(new QPushButton(LoadString(cut_ids::kCancel)),
                                             platform::kIdCancel);
    connect(cancel, &QPushButton::clicked, this, &CExportProgressDlg::reject);

    auto* barRow = new QHBoxLayout;
    barRow->addWidget(bar, 1);
    barRow->addWidget(percent);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cancel);
    buttonRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileText);
    layout->addLayout(barRow);
    layout->addLayout(buttonRow);
    // The window follows its contents, so the label's minimum width keeps it from shrinking around
    // a short name.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

void CExportProgressDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    FindControl<QLabel>(this, kFileTextId)->clear();
    auto* bar = FindControl<QProgressBar>(this, kProgressId);
    bar->setRange(0, 100);
    bar->setValue(0);
    FindControl<QLabel>(this, kPercentId)->setText(Percent(0));
    m_timer.start(kTimerMs);
}

// The zeros and the empty name are what is shown if the call leaves its arguments untouched. File
// 2 of 5 named part.nc reads "(2/5) part.nc"; the name is inserted last, so a "%1" inside it is
// not taken for a placeholder.
void CExportProgressDlg::OnTimer(int timerId) {
    if (timerId != kTimerId || !m_machine) {
        return;
    }
    int fileNumber = 0;
    int fileCount = 0;
    int percent = 0;
    QString name;
    m_machine->GetConvertProgress(fileNumber, fileCount, name, percent);
    FindControl<QLabel>(this, kFileTextId)
        ->setText(QStringLiteral("(%1/%2) %3").arg(fileNumber).arg(fileCount).arg(name));
    FindControl<QLabel>(this, kPercentId)->setText(Percent(percent));
    FindControl<QProgressBar>(this, kProgressId)->setValue(percent);
}

// The machine object is told to cancel before the window goes, and the timer is stopped so that a
// closed dialog no longer polls.
void CExportProgressDlg::reject() {
    if (m_machine) {
        m_machine->CancelOutput();
    }
    m_timer.stop();
    platform::ExchangeDialog::reject();
}
