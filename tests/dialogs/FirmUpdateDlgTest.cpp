#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "dialogs/CFirmUpdateDlg.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/machine/MachineTestSupport.h"
#include "tests/machine/SimTestSupport.h"

using platform::FindControl;
using platform::kIdCancel;
using platform::kIdOk;
using platform::LoadString;

namespace {

// The three readers below go to the controls, not to members of the dialog, so a test compares
// what is on screen. The control must exist, because the result of the lookup is used at once.
QString FileNameShown(QWidget* dialog) {
    return FindControl<QLineEdit>(dialog, CFirmUpdateDlg::kFileNameId)->text();
}

QString StateShown(QWidget* dialog) {
    return FindControl<QLineEdit>(dialog, CFirmUpdateDlg::kStateId)->text();
}

int ProgressShown(QWidget* dialog) {
    return FindControl<QProgressBar>(dialog, CFirmUpdateDlg::kProgressId)->value();
}

// A machine whose boot loader answers, on the emulator, with firmware files to choose.
class FirmUpdateEmulatorTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        ASSERT_TRUE(m_files.IsValid());
        // The boot loader is a second emulated printer under its own name, beside the one the base
        // fixture uses.
        m_bootPrinter = m_printer + " boot";
        ASSERT_EQ(kt316emu_add_printer(m_bootPrinter.c_str(), 0, KT316EMU_MODE_UPDATE), 1);
        const QString printer = QString::fromStdString(m_bootPrinter);
        // The device is opened before Initialize, which is handed the same m_devIo. The boot
        // machine has settings and a status of its own and shares only the profile and the device
        // access.
        ASSERT_EQ(m_devIo.OpenDevice(printer), 1);
        ASSERT_EQ(m_boot.Initialize(printer, &m_profile, &m_bootSettings, &m_bootStatus, &m_devIo),
                  0);
        // The bytes repeat every 256 steps of i * 13, and i / 256 shifts each such page by one:
        // byte 0 is 0, byte 256 is 1, byte 4096 is 16. A block that is lost, sent twice or swapped
        // therefore changes the stream. 10000 bytes make two blocks of 4096 and a rest of 1808.
        for (int i = 0; i < 10000; ++i) {
            m_firmware.push_back(static_cast<char>(i * 13 + i / 256));
        }
        m_path = m_files.Write("KT316_MAIN.mot", m_firmware);
        m_dialog = std::make_unique<CFirmUpdateDlg>(&m_boot);
        m_dialog->show();
        // Comes last, so that records made while the machine was opened and the dialog shown do
        // not count in a test.
        kt316emu_clear_records();
    }

    std::string BootStream() const {
        // The first call, without a buffer, only asks for the length; the second fills the string
        // made to that size.
        std::string text(kt316emu_stream_text(m_bootPrinter.c_str(), nullptr, 0), '\0');
        kt316emu_stream_text(m_bootPrinter.c_str(), text.data(), text.size());
        return text;
    }
    void Choose(const QString& path) {
        // The answer is queued before the click, because the click asks for the file and takes the
        // answer before it returns.
        m_operator.files.answers.push_back(path);
        ClickButton(m_dialog.get(), CFirmUpdateDlg::kReferenceId);
    }
    // Calls the handler directly, so a test decides when the dialog looks at the boot loader.
    void Tick() { m_dialog->OnTimer(CFirmUpdateDlg::kTimerId); }

    DialogOperator m_operator;
    JobFolder m_files;
    std::string m_bootPrinter;
    TestMachine m_boot;
    MachineParam m_bootSettings;
    MachineStatus m_bootStatus;
    std::string m_firmware;
    QString m_path;
    // Declared after m_boot and so destroyed before it; the dialog holds a pointer to that
    // machine.
    std::unique_ptr<CFirmUpdateDlg> m_dialog;
};

TEST_F(FirmUpdateEmulatorTest, TheChosenFileGoesToTheBootLoaderOnceUpdateIsOffered) {
    EXPECT_EQ(FindControl<QLineEdit>(m_dialog.get(), CFirmUpdateDlg::kVersionId)->text(),
              QStringLiteral(KT316EMU_BOOT_TEXT));
    // The loader is already waiting here, yet OK stays disabled, because no file has been chosen.
    Tick();
    EXPECT_EQ(StateShown(m_dialog.get()), QStringLiteral("WAITING"));
    EXPECT_FALSE(ButtonEnabled(m_dialog.get(), kIdOk));

    Choose(m_path);
    ASSERT_EQ(m_operator.files.requests.size(), 1u);
    EXPECT_EQ(m_operator.files.requests[0].filter, QStringLiteral("*.*|*.*||"));
    EXPECT_EQ(FileNameShown(m_dialog.get()), QStringLiteral("KT316_MAIN.mot"));
    Tick();
    ASSERT_TRUE(ButtonEnabled(m_dialog.get(), kIdOk));

    ClickButton(m_dialog.get(), kIdOk);
    // The click returns after the whole transfer, so the stream can be compared without waiting.
    EXPECT_EQ(BootStream(), m_firmware);
    EXPECT_FALSE(ButtonEnabled(m_dialog.get(), CFirmUpdateDlg::kReferenceId));
    EXPECT_TRUE(ButtonEnabled(m_dialog.get(), CFirmUpdateDlg::kExitId));
    EXPECT_TRUE(m_operator.Texts().empty());

    ClickButton(m_dialog.get(), CFirmUpdateDlg::kExitId);
    EXPECT_FALSE(m_dialog->isVisible());
    // Leaving by the exit button counts as a cancel even after a file has been sent.
    EXPECT_EQ(m_dialog->result(), kIdCancel);
}

TEST_F(FirmUpdateEmulatorTest, AWriteFailureMidTransferIsReportedAndTheLostLoaderEndsIt) {
    Choose(m_path);
    Tick();
    // At the second block: the dialog's timer may look at the boot loader before it.
    ASSERT_EQ(kt316emu_set_fault(m_bootPrinter.c_str(), KT316EMU_FAULT_UNPLUG_AT_WRITE, 2), 1);
    ClickButton(m_dialog.get(), kIdOk);
    // Writes go out in blocks of 4096 bytes. The first arrives, the second meets the fault, and
    // the rest of the 10000 bytes is not sent.
    EXPECT_EQ(BootStream(), m_firmware.substr(0, 4096));
    EXPECT_EQ(m_operator.Texts(), std::vector<QString>{LoadString(41754)});
    EXPECT_TRUE(m_dialog->isVisible());
    // The failed write alone leaves the dialog open. The next tick finds the loader gone, closes
    // the dialog and ends the polling.
    Tick();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_FALSE(m_dialog->Polling());
    EXPECT_EQ(m_dialog->result(), kIdCancel);
}

TEST_F(FirmUpdateEmulatorTest, AFileThatCannotBeFirmwareIsRefusedBeforeTheMachineIsTouched) {
    struct Case {
        const char* what;
        QString path;
        unsigned message;
    };
    // An empty file has a message of its own; a missing file and a folder share the other.
    // Path("") names the folder itself.
    const Case cases[] = {
        {"empty file", m_files.Write("empty.mot", ""), 41753},
        {"missing file", m_files.Path("missing.mot"), 41752},
        {"folder", m_files.Path(""), 41752},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the box of the previous case would still be in the list, and the comparison
        // with exactly one text would fail.
        m_operator.boxes.shown.clear();
        Choose(c.path);
        Tick();
        ClickButton(m_dialog.get(), kIdOk);
        EXPECT_EQ(m_operator.Texts(), std::vector<QString>{LoadString(c.message)});
        // The button has to stay usable after a refusal, also because the next case chooses its
        // file through it.
        EXPECT_TRUE(ButtonEnabled(m_dialog.get(), CFirmUpdateDlg::kReferenceId));
        EXPECT_TRUE(BootStream().empty());
    }
}

TEST_F(FirmUpdateEmulatorTest, ACancelledChoiceLeavesNoFileToSend) {
    Choose(m_path);
    Tick();
    ASSERT_TRUE(ButtonEnabled(m_dialog.get(), kIdOk));
    // An empty optional stands for a cancelled file dialog. It also drops the file chosen before,
    // rather than keeping it.
    m_operator.files.answers.push_back(std::nullopt);
    ClickButton(m_dialog.get(), CFirmUpdateDlg::kReferenceId);
    EXPECT_TRUE(FileNameShown(m_dialog.get()).isEmpty());
    Tick();
    EXPECT_FALSE(ButtonEnabled(m_dialog.get(), kIdOk));
    // A disabled button ignores clicks, so the handler is called directly to show that it sends
    // nothing by itself without a file.
    m_dialog->OnUpdate();
    EXPECT_TRUE(BootStream().empty());
    EXPECT_TRUE(m_operator.Texts().empty());
}

TEST_F(FirmUpdateEmulatorTest, OfTwoDroppedFilesTheSecondIsTaken) {
    // Two bytes against the 10000 of the first file: a stream of exactly "S0" shows that only the
    // second file was sent.
    const QString second = m_files.Write("second.mot", "S0");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_path), QUrl::fromLocalFile(second)});
    // The events are built by hand and sent straight to the dialog, the enter event first, as in a
    // real drag.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_dialog.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_dialog.get(), &drop);
    EXPECT_EQ(FileNameShown(m_dialog.get()), QStringLiteral("second.mot"));
    Tick();
    ClickButton(m_dialog.get(), kIdOk);
    EXPECT_EQ(BootStream(), "S0");
}

TEST_F(FirmUpdateEmulatorTest, EnterAndEscapeDoNothing) {
    // OK is made available first, so that Enter would have something to start. QDialog by default
    // presses its default button on Enter and rejects on Escape.
    Choose(m_path);
    Tick();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // Each key goes once to the OK button and once to the dialog, since either could act on
        // it.
        QTest::keyClick(FindControl<QWidget>(m_dialog.get(), kIdOk), key);
        QTest::keyClick(m_dialog.get(), key);
    }
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(BootStream().empty());
}

TEST(FirmUpdateStates, EachBootStateHasItsTextAndUnknownCodesNone) {
    DialogOperator englishTexts;
    // 13 still has a text while 14, the next code, has none; 255 and -1 probe far above and below
    // the range. An unknown code gives an empty string.
    const std::pair<int, const char*> cases[] = {
        {0, "SURE"},       {1, "WAITING"}, {6, "COMPLETE"}, {8, "MODEL ERROR"},
        {13, "END OF ID"}, {14, ""},       {255, ""},       {-1, ""},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(CFirmUpdateDlg::StateText(code), QString::fromLatin1(text)) << code;
    }
}

// The simulated boot loader: ten seconds of states 2 to 6 and progress 0 to 99.
class FirmUpdateSimTest : public SimMachineTest {
protected:
    DialogOperator m_operator;
    JobFolder m_files;
};

TEST_F(FirmUpdateSimTest, AnUpdateRunsThroughItsStatesToCompleteAndStopsPolling) {
    ASSERT_EQ(Initialize(), 0);
    CFirmUpdateDlg dialog(m_sim.get());
    dialog.show();
    m_operator.files.answers.push_back(m_files.Write("firm.mot", "S00600004844521B"));
    ClickButton(&dialog, CFirmUpdateDlg::kReferenceId);
    dialog.OnTimer(CFirmUpdateDlg::kTimerId);
    ASSERT_TRUE(ButtonEnabled(&dialog, kIdOk));

    // The panel's timer, every time the transfer dispatches events.
    std::vector<QString> states;
    std::vector<int> progress;
    bool buttonsHeld = true;
    QTimer ticker;
    // The ticker can fire only while the click on OK below dispatches events, so each reading is
    // taken in the middle of the transfer.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!dialog.Polling()) {
            return;
        }
        // The readings follow the timer call, so a tick during which the polling ends is still
        // recorded.
        dialog.OnTimer(CFirmUpdateDlg::kTimerId);
        // Keeps a state only when it differs from the last one: WAITING, WAITING, RECEIVING is
        // stored as two entries.
        if (states.empty() || states.back() != StateShown(&dialog)) {
            states.push_back(StateShown(&dialog));
        }
        progress.push_back(ProgressShown(&dialog));
        // Once false it stays false, so a single tick with one of the three buttons enabled fails
        // the test.
        buttonsHeld = buttonsHeld && !ButtonEnabled(&dialog, CFirmUpdateDlg::kReferenceId) &&
                      !ButtonEnabled(&dialog, CFirmUpdateDlg::kExitId) &&
                      !ButtonEnabled(&dialog, kIdOk);
    });
    ticker.start(0);
    ClickButton(&dialog, kIdOk);
    ticker.stop();

    // The first tick comes before the boot loader has taken anything.
    EXPECT_EQ(states, (std::vector<QString>{"WAITING", "RECEIVING", "ERASING", "WRITING",
                                            "VERIFYING", "COMPLETE"}));
    // With at least two readings, the first and the last are separate ones. Equal neighbours are
    // allowed by the order check, a step backwards is not.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(buttonsHeld);
    EXPECT_EQ(m_operator.Texts(), std::vector<QString>{LoadString(6415)});
    EXPECT_EQ(m_operator.boxes.shown[0].type & platform::kMbIconMask, platform::kMbIconInformation);
    EXPECT_FALSE(dialog.Polling());
    EXPECT_TRUE(ButtonEnabled(&dialog, CFirmUpdateDlg::kExitId));
    // After a completed update the dialog stays open with only the way out enabled; no second file
    // can be chosen.
    EXPECT_FALSE(ButtonEnabled(&dialog, CFirmUpdateDlg::kReferenceId));
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
