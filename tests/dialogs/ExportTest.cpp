/*
 * Exports three NC programs from the Cut dialog through a scripted converter and checks the file
 * written, the progress shown and the controls locked meanwhile. A click on Export returns only
 * when the export is over, so the tests look inside it from a message box hook or a timer that
 * runs during the conversion. The last test stands apart and covers the dialog that stops cutting.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "dialogs/CCutDlg.h"
#include "dialogs/CExportProgressDlg.h"
#include "dialogs/CStopCuttingDlg.h"
#include "dialogs/CuttingTexts.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "tests/dialogs/CuttingTestSupport.h"
#include "tests/guisupport/ScriptedServices.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

using platform::FindControl;
using platform::LoadString;

constexpr unsigned kOutputDoneId = 6203;

std::string FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<none>");
}

// Export of NC programs from the Cut dialog, converted by the stand-in converter.
class ExportTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        ASSERT_TRUE(m_files.IsValid());
        m_settings.dwCommandSet = 1;
        m_settings.eCoordSys = 4;  // G55
        // Each program has one line with an output of its own, so the target file shows which
        // programs were converted and in what order.
        m_converter.OnLine("G00 X1", "!ZEX1000;");
        m_converter.OnLine("G00 X2", "!ZEX2000;");
        m_converter.OnLine("G00 X3", "!ZEX3000;");
        m_jobs = {m_files.Write("a.nc", "G00 X1\r\n"), m_files.Write("b.nc", "G00 X2\r\n"),
                  m_files.Write("c.nc", "G00 X3\r\n")};
        m_machine.SetOutputFileList(m_jobs, 0);
        m_dialog = std::make_unique<CCutDlg>(
            MachineRecords{&m_profile, &m_settings, &m_status, &m_machine}, m_dataFolder, nullptr);
        m_dialog->show();
        m_boxes.shown.clear();  // no printer list: "Cannot get driver information."
    }

    bool Enabled(int id) const { return FindControl<QWidget>(m_dialog.get(), id)->isEnabled(); }

    ScriptedMessageBoxes m_boxes;
    ScriptedFileDialogs m_fileDialogs;
    HookedUi m_hooked;
    JobFolder m_files;
    QStringList m_jobs;
    QString m_dataFolder;
    std::unique_ptr<CCutDlg> m_dialog;
};

TEST_F(ExportTest, WritesTheConvertedFileWithProgressTo100AndTheControlsStayDisabled) {
    const QString target = m_files.Path("out.tql");
    m_fileDialogs.answers.push_back(target);
    int ticks = 0;
    // The message that the output is done is the last moment when the progress dialog still exists
    // with all three files counted.
    m_hooked.hookId = kOutputDoneId;
    m_hooked.hook = [&] {
        auto* progress = m_dialog->findChild<CExportProgressDlg*>();
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(progress->isVisible());
        // Called directly, so the labels are brought up to date without waiting for the timer.
        progress->OnTimer(CExportProgressDlg::kTimerId);
        ++ticks;
        EXPECT_EQ(FindControl<QLabel>(progress, CExportProgressDlg::kFileTextId)->text(),
                  "(3/3) c.nc");
        EXPECT_EQ(FindControl<QLabel>(progress, CExportProgressDlg::kPercentId)->text(), "100%");
        EXPECT_EQ(FindControl<QProgressBar>(progress, CExportProgressDlg::kProgressId)->value(),
                  100);
        // Whatever runs while the conversion dispatches events: a cover closed again, a click
        // in the list, a second Export.
        m_status.mainCover = 2;
        m_dialog->OnTimer(CMachineDialog::kTimerId);
        m_status.mainCover = 3;
        m_dialog->OnTimer(CMachineDialog::kTimerId);
        for (int id :
             {CCutDlg::kExportId, int(platform::kIdOk), CCutDlg::kAddId, CCutDlg::kOpenId,
              CCutDlg::kSaveId, CCutDlg::kApplyId, int(platform::kIdCancel), CCutDlg::kTestId}) {
            EXPECT_FALSE(Enabled(id)) << "control " << id;
        }
        // Neither call may take effect: the single file dialog request checked below shows that no
        // second export began, and the dialog must not close as cancelled.
        Click(m_dialog.get(), CCutDlg::kExportId);
        m_dialog->reject();
        EXPECT_FALSE(m_dialog->isHidden() && m_dialog->result() == platform::kIdCancel);
    };
    Click(m_dialog.get(), CCutDlg::kExportId);
    // Shows that the hook ran, and only once; without this its checks could be missed unnoticed.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(m_fileDialogs.requests.size(), 1u);
    // The coordinate system chosen in SetUp comes first as "!CO55;", then the programs in list
    // order, each line ended with CR LF.
    EXPECT_EQ(FileText(target), "!CO55;\r\n!ZEX1000;\r\n!ZEX2000;\r\n!ZEX3000;\r\n");
    EXPECT_TRUE(StreamText().empty());
    EXPECT_EQ(m_dialog->findChild<CExportProgressDlg*>(), nullptr);
    EXPECT_TRUE(Enabled(CCutDlg::kExportId));
    EXPECT_TRUE(Enabled(platform::kIdOk));
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_F(ExportTest, ATargetThatIsOneOfTheSourcesIsRefusedAndKeptIntact) {
    // The second source is chosen as the target. Opening it for writing would destroy a program
    // still to be read, so the refusal has to come before any conversion, as the empty call list
    // shows.
    m_fileDialogs.answers.push_back(m_jobs[1]);
    Click(m_dialog.get(), CCutDlg::kExportId);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, LoadString(cut_ids::kTargetIsSource));
    EXPECT_EQ(FileText(m_jobs[1]), "G00 X2\r\n");
    EXPECT_TRUE(m_converter.Calls().empty());
}

TEST_F(ExportTest, CancelInTheProgressDialogStopsTheConversionAndKeepsWhatWasWritten) {
    // The target exists already; the new header at its very start shows that the old text was
    // replaced.
    const QString target = m_files.Write("out.tql", "previous export");
    m_fileDialogs.answers.push_back(target);
    m_clock.SetCoarseReadStep(10);  // each line takes the pump interval: events are dispatched
    QTimer cancel;
    bool pressed = false;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (auto* progress = m_dialog->findChild<CExportProgressDlg*>(); progress && !pressed) {
            // Set before the click, so that a timer event handled during the click does not press
            // Cancel again.
            pressed = true;
            Click(progress, platform::kIdCancel);
        }
    });
    cancel.start(0);
    Click(m_dialog.get(), CCutDlg::kExportId);
    EXPECT_TRUE(pressed);
    const std::string text = FileText(target);
    EXPECT_EQ(text.rfind("!CO55;\r\n", 0), 0u) << text;
    // How much of the first two programs was written is left open; the third must not have been
    // reached.
    EXPECT_EQ(text.find("!ZEX3000;"), std::string::npos) << text;
}

TEST(StopCuttingDialog, ADoubleClickOnQuitCuttingGivesOneOk) {
    CStopCuttingDlg dialog(nullptr);
    dialog.show();
    int finished = 0;
    QObject::connect(&dialog, &QDialog::finished, [&] { ++finished; });
    auto* quit = FindControl<QWidget>(&dialog, platform::kIdOk);
    // The second press and the click after it reach a dialog that has already accepted; finished
    // must still be sent only once.
    QTest::mouseDClick(quit, Qt::LeftButton, {}, quit->rect().center());
    Click(&dialog, platform::kIdOk);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(dialog.result(), platform::kIdOk);
    EXPECT_FALSE(FindControl<QWidget>(&dialog, platform::kIdCancel)->isEnabled());
}

}  // namespace
