/*
 * Tests the dialog that edits the list of files to cut, from opening it to the output the emulator
 * receives. The list in the dialog and the one held by the machine are separate, and many tests
 * compare them: adding or dropping files changes only the dialog until Apply or OK, while opening
 * a list file reaches the machine at once. Message boxes and file dialogs are scripted, so an
 * answer has to be queued before the click that asks for it. Two parameterised suites feed list
 * files and preview texts through the same fixture.
 */
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/CCutDlg.h"
#include "dialogs/CuttingTexts.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "platform/WindowPlacement.h"
#include "tests/dialogs/CuttingTestSupport.h"
#include "tests/guisupport/ScriptedServices.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

using platform::FindControl;
using platform::LoadString;

const std::string kHeader = "CORVANE_OUTPUT_FILE_LIST";

class CutDialogTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        ASSERT_TRUE(m_files.IsValid());
        // The one printer gets the driver name from the settings, so the dialog has a printer of
        // its own driver whose port it can show.
        m_printers.printer.name = m_settings.szDriverName;
        m_printers.printer.portName = "usb://Trelmar/KT-316?serial=7";
    }

    // Can be called again within a test: the new dialog is built first, then the assignment
    // deletes the old one. The centre is set between construction and show, so it is known when
    // the window is placed.
    void Open(QPoint centre = {400, 300}) {
        m_dialog = std::make_unique<CCutDlg>(
            MachineRecords{&m_profile, &m_settings, &m_status, &m_machine}, m_dataFolder,
            &m_printers);
        m_dialog->m_centreX = centre.x();
        m_dialog->m_centreY = centre.y();
        m_dialog->show();
    }

    // Gives the texts as shown, which are file names without their folder: "/j/1" is listed as
    // "1". Use MachineList where full paths matter.
    QStringList Names() const {
        QStringList names;
        auto* list = FindControl<QListWidget>(m_dialog.get(), CCutDlg::kNameListId);
        for (int i = 0; i < list->count(); ++i) {
            names.append(list->item(i)->text());
        }
        return names;
    }

    QStringList MachineList() {
        QStringList list;
        m_machine.GetOutputFileList(list);
        return list;
    }

    void Add(const QStringList& paths) {
        // Several chosen files come back from the file dialog as one string with a line feed
        // between the paths. It is queued first because the click runs the file dialog before it
        // returns.
        m_fileDialogs.answers.push_back(paths.join(QLatin1Char('\n')));
        Click(m_dialog.get(), CCutDlg::kAddId);
    }

    bool Enabled(int id) const { return FindControl<QWidget>(m_dialog.get(), id)->isEnabled(); }

    QStringList WriteJobs(const QStringList& names) const {
        QStringList paths;
        for (const QString& name : names) {
            // Each file holds its own name as a command, "!ZZa.tql;" for a.tql, so the output
            // stream shows which files were sent and in what order.
            paths.append(
                m_files.Write(name.toLatin1().constData(), "!ZZ" + name.toStdString() + ";"));
        }
        return paths;
    }

    ScriptedMessageBoxes m_boxes;
    ScriptedFileDialogs m_fileDialogs;
    JobFolder m_files;
    QString m_dataFolder;
    OnePrinter m_printers;
    // Declared last and so destroyed first, while the printers, the data folder and the scripted
    // services it uses still exist.
    std::unique_ptr<CCutDlg> m_dialog;
};

TEST_F(CutDialogTest, OpensWithTheStoredFilesThatExistAndThePrintersPort) {
    const QStringList jobs = WriteJobs({"a.tql", "b.tql"});
    // gone.tql is only a path and is not written. Opening drops it and moves the other two up, in
    // the machine's list and in the settings alike.
    m_machine.SetOutputFileList({m_files.Path("gone.tql"), jobs[0], jobs[1]}, 0);
    Open();
    EXPECT_EQ(Names(), (QStringList{"a.tql", "b.tql"}));
    EXPECT_EQ(MachineList(), jobs);
    EXPECT_EQ(m_settings.saOutputFileList[0], jobs[0].toStdString());
    EXPECT_EQ(m_settings.saOutputFileList[1], jobs[1].toStdString());
    EXPECT_TRUE(m_settings.saOutputFileList[2].empty());
    EXPECT_EQ(FindControl<QLineEdit>(m_dialog.get(), CCutDlg::kPortId)->text(),
              QString::fromStdString(m_printers.printer.portName));
    EXPECT_TRUE(m_boxes.shown.empty());
    // The shortened list has already been handed back to the machine, so there is nothing to
    // apply.
    EXPECT_FALSE(Enabled(CCutDlg::kApplyId));
}

// Each opening at the centre the last one remembered opens the dialog in the same place, at
// the full size of its filled layout; a centre at the screen's corner opens it inside.
TEST_F(CutDialogTest, OpensWhereItWasClosedAtItsFullSizeAndInsideTheScreen) {
    const QStringList files = {m_files.Write("a.nc", "G00 X1\r\n"),
                               m_files.Write("a-program-with-a-long-name.nc", "G00 X2\r\n")};
    m_machine.SetOutputFileList(files, 0);
    QPoint centre(420, 310);
    // Repeated with the same centre: cancelling has to write back exactly the centre that was
    // passed in, without a shift from the window frame or the layout.
    for (int opening = 0; opening < 3; ++opening) {
        Open(centre);
        EXPECT_GE(m_dialog->width(), m_dialog->sizeHint().width()) << opening;
        EXPECT_GE(m_dialog->height(), m_dialog->sizeHint().height()) << opening;
        QTest::mouseClick(FindControl<QPushButton>(m_dialog.get(), platform::kIdCancel),
                          Qt::LeftButton);
        EXPECT_EQ(QPoint(m_dialog->m_centreX, m_dialog->m_centreY), centre) << opening;
    }
    const QRect area = platform::AvailableAreaAt(centre);
    // Centred on the corner, about three quarters of the window would lie outside the screen, so
    // it has to be moved in.
    Open(area.bottomRight());
    EXPECT_TRUE(area.contains(m_dialog->frameGeometry()));
}

TEST_F(CutDialogTest, AnUnreadableSpoolerIsReportedAndLeavesThePortEmpty) {
    // Set before Open, because the port is looked up while the dialog opens.
    m_printers.readable = false;
    Open();
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, LoadString(cut_ids::kNoDriverInfo));
    EXPECT_TRUE(FindControl<QLineEdit>(m_dialog.get(), CCutDlg::kPortId)->text().isEmpty());
}

TEST_F(CutDialogTest, ASavedListOfThreeFilesOpensAgain) {
    const QStringList jobs = WriteJobs({"a.tql", "b.tql", "c.tql"});
    Open();
    Add(jobs);
    EXPECT_TRUE(Enabled(CCutDlg::kApplyId));
    const QString listPath = m_files.Path("three.ofl");
    m_fileDialogs.answers.push_back(listPath);
    Click(m_dialog.get(), CCutDlg::kSaveId);
    QFile saved(listPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The header and every path end with CR LF, the last one too.
    EXPECT_EQ(saved.readAll().toStdString(), kHeader + "\r\n" + jobs[0].toStdString() + "\r\n" +
                                                 jobs[1].toStdString() + "\r\n" +
                                                 jobs[2].toStdString() + "\r\n");
    EXPECT_EQ(FindControl<QLabel>(m_dialog.get(), CCutDlg::kListFileLabelId)->text(), "three.ofl");
    EXPECT_EQ(m_fileDialogs.requests.back().defaultSuffix, "ofl");

    // Emptied first, so that the names seen after Open can come only from the file.
    Click(m_dialog.get(), CCutDlg::kDeleteAllId);
    EXPECT_TRUE(Names().isEmpty());
    m_fileDialogs.answers.push_back(listPath);
    Click(m_dialog.get(), CCutDlg::kOpenId);
    EXPECT_EQ(Names(), (QStringList{"a.tql", "b.tql", "c.tql"}));
    EXPECT_EQ(MachineList(), jobs);
    EXPECT_EQ(m_settings.szOutputFileListName, listPath.toStdString());
    // Opening a list file gives it to the machine at once, unlike Add, which left Apply enabled
    // above.
    EXPECT_FALSE(Enabled(CCutDlg::kApplyId));
}

struct ListFileCase {
    const char* name;
    std::string text;
    bool accepted;
    // Compared only when the file is accepted; refused cases leave it empty.
    std::vector<std::string> entries;
};

// GoogleTest finds this by the type's namespace and prints the case name in place of the raw bytes
// of the struct.
void PrintTo(const ListFileCase& c, std::ostream* os) {
    *os << c.name;
}

class ListFileTest : public CutDialogTest, public ::testing::WithParamInterface<ListFileCase> {};

TEST_P(ListFileTest, OpenTakesWholeLinesOrRefusesTheFile) {
    const ListFileCase& c = GetParam();
    // A list that is already there, so a refusal can be seen to leave both the dialog and the
    // machine as they were.
    const QStringList before = WriteJobs({"kept.tql"});
    m_machine.SetOutputFileList(before, 0);
    Open();
    m_fileDialogs.answers.push_back(m_files.Write("list.ofl", c.text));
    Click(m_dialog.get(), CCutDlg::kOpenId);
    if (!c.accepted) {
        ASSERT_EQ(m_boxes.shown.size(), 1u);
        EXPECT_EQ(m_boxes.shown[0].text, LoadString(cut_ids::kWrongListFormat));
        EXPECT_EQ(Names(), QStringList{"kept.tql"});
        EXPECT_EQ(MachineList(), before);
        return;
    }
    // The preview may report that the first entry is not there; the list is not refused.
    for (const auto& box : m_boxes.shown) {
        EXPECT_NE(box.text, LoadString(cut_ids::kWrongListFormat));
    }
    QStringList expected;
    for (const std::string& entry : c.entries) {
        expected.append(QString::fromStdString(entry));
    }
    EXPECT_EQ(MachineList(), expected);
}

// Numbers from 0, so 53 entries run from /jobs/0.nc to /jobs/52.nc; EntriesUpTo(50) then expects
// those up to /jobs/49.nc.
std::string ManyEntries(int count) {
    std::string text = "CORVANE_OUTPUT_FILE_LIST\r\n";
    for (int i = 0; i < count; ++i) {
        text += "/jobs/" + std::to_string(i) + ".nc\r\n";
    }
    return text;
}

std::vector<std::string> EntriesUpTo(int count) {
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back("/jobs/" + std::to_string(i) + ".nc");
    }
    return entries;
}

// 6 + 300 + 3 = 309 characters, well over 259.
const std::string kLongPath = "/jobs/" + std::string(300, 'p') + ".nc";

// The longest path accepted has 4095 characters, the slash and 4094 letters; one letter more makes
// 4096 and the whole file is refused. A lone CR or LF ends a line as CR LF does. The table uses
// kHeader and kLongPath, which must be defined above it, since objects of one source file are
// initialised in the order of their definition.
const ListFileCase kListFileCases[] = {
    {"HeaderFollowedByABlankIsRefused", kHeader + " \r\n/a.nc\r\n", false, {}},
    {"AnotherHeaderIsRefused", "CORVANE_FILE_LIST\r\n/a.nc\r\n", false, {}},
    {"BlanksBeforeTheHeaderAreTolerated", "  " + kHeader + "\r\n/a.nc\r\n", true, {"/a.nc"}},
    {"LineFeedsAndCarriageReturnsEndLines", kHeader + "\n/a.nc\r/b.nc\n", true, {"/a.nc", "/b.nc"}},
    {"ALastLineWithoutItsEnd", kHeader + "\r\n/a.nc", true, {"/a.nc"}},
    {"APathLongerThan259CharactersStaysWhole",
     kHeader + "\r\n" + kLongPath + "\r\n/b.nc\r\n",
     true,
     {kLongPath, "/b.nc"}},
    {"NoMoreThan50EntriesAreTaken", ManyEntries(53), true, EntriesUpTo(50)},
    {"APathOfTheLongestLengthStaysWhole",
     kHeader + "\r\n/" + std::string(4094, 'p') + "\r\n",
     true,
     {"/" + std::string(4094, 'p')}},
    {"ALineLongerThanAnyPathIsRefused", kHeader + "\r\n/" + std::string(4095, 'p'), false, {}},
    {"AHeaderWithoutItsLineEndAndMoreIsRefused", kHeader + std::string(100000, 'x'), false, {}},
};

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ListFileTest, ::testing::ValuesIn(kListFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PreviewCase {
    const char* name;
    std::string text;
    QString shown;
};

void PrintTo(const PreviewCase& c, std::ostream* os) {
    *os << c.name;
}

class PreviewTest : public CutDialogTest, public ::testing::WithParamInterface<PreviewCase> {};

// The preview holds less than 32768 characters, each line counted with its CR LF; reading stops
// at the first line that does not fit, without taking more of it than would.
TEST_P(PreviewTest, ShowsTheLinesThatFitTheLimit) {
    const PreviewCase& c = GetParam();
    // The only file in the list, so opening the dialog already shows its preview without a
    // selection being made.
    m_machine.SetOutputFileList({m_files.Write("job.nc", c.text)}, 0);
    Open();
    EXPECT_EQ(FindControl<QPlainTextEdit>(m_dialog.get(), CCutDlg::kPreviewId)->toPlainText(),
              c.shown);
}

const std::string kFittingLine(32765, 'a');  // 32765 + 2 < 32768
// The text box gives back a single line feed for each line end, though two characters are counted
// for it.
const QString kFittingText = QString(32765, QLatin1Char('a')) + QLatin1Char('\n');
// Three bytes and one character each.
std::string Kana(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // UTF-8 for U+3042, the character the table expects back as QChar(0x3042).
        text += "\xE3\x81\x82";
    }
    return text;
}

// The limit is checked from both sides. After "G00" and its line end, 5 + 32761 + 2 = 32768 is one
// too many, so only the first line stays. 32765 kana and a line end count as 32767 and fit,
// although they take 98295 bytes; 32766 kana reach 32768 even without a line end in the file, as
// the two characters are counted all the same.
const PreviewCase kPreviewCases[] = {
    {"ShortLines", "G00 X1\r\nG01 Y2\r\n", "G00 X1\nG01 Y2\n"},
    {"TheLongestLineThatFits", kFittingLine + "\r\nM30\r\n", kFittingText},
    {"ALineOneLongerIsLeftOut", "G00\r\n" + std::string(32761, 'a') + "\r\n", "G00\n"},
    {"ALineWithoutEndsOfManyMegabytes", std::string(8 << 20, 'a'), ""},
    {"ThreeByteCharactersCountAsOne", Kana(32765) + "\n",
     QString(32765, QChar(0x3042)) + QLatin1Char('\n')},
    {"ThreeByteCharactersOneTooMany", Kana(32766), ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PreviewTest, ::testing::ValuesIn(kPreviewCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CutDialogTest, ADroppedFileAndTheTargetOfADroppedLinkJoinTheList) {
    const QStringList jobs = WriteJobs({"plain.tql", "target.tql"});
    const QString link = m_files.Path("link.tql");
    // The link has a name of its own, so the list shows whether the link or its target was taken
    // in.
    ASSERT_TRUE(QFile::link(jobs[1], link));
    Open();
    // The events only borrow this object, so the test keeps it until both have been handled and
    // deletes it at the end.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(jobs[0]), QUrl::fromLocalFile(link)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_dialog.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_dialog.get(), &drop);
    EXPECT_EQ(Names(), (QStringList{"plain.tql", "target.tql"}));
    // The folder is remembered through the fixture's own string, which the dialog changes.
    EXPECT_EQ(m_dataFolder, QFileInfo(jobs[1]).absolutePath());
    EXPECT_TRUE(Enabled(CCutDlg::kApplyId));
    // Dropping edits only the dialog's list, as Add does; the machine gets it with Apply or OK.
    EXPECT_TRUE(MachineList().isEmpty());
    delete mime;
}

// 49 files leave room for one. Of the three added next, one is taken and two are dropped, which
// gives 50 and disables Add. The paths need not exist: adding does not check, while opening with a
// stored list does.
TEST_F(CutDialogTest, FiftyFilesAreTheLimit) {
    QStringList paths;
    for (int i = 0; i < 52; ++i) {
        paths.append(QStringLiteral("/jobs/%1.nc").arg(i));
    }
    Open();
    Add(paths.mid(0, 49));
    EXPECT_TRUE(Enabled(CCutDlg::kAddId));
    Add(paths.mid(49));
    EXPECT_EQ(Names().size(), CCutDlg::kMaxFiles);
    EXPECT_FALSE(Enabled(CCutDlg::kAddId));
    Click(m_dialog.get(), CCutDlg::kApplyId);
    EXPECT_EQ(MachineList(), paths.mid(0, CCutDlg::kMaxFiles));
    Click(m_dialog.get(), CCutDlg::kDeleteId);
    EXPECT_EQ(Names().size(), CCutDlg::kMaxFiles - 1);
    // Deleting one entry brings the list to 49, and Add is available again.
    EXPECT_TRUE(Enabled(CCutDlg::kAddId));
}

TEST_F(CutDialogTest, OutputHandsTheListOverAndTheEmulatorReceivesTheFilesInOrder) {
    // Not in alphabetical order, so sorting anywhere on the way to the machine would show in the
    // stream.
    const QStringList jobs = WriteJobs({"b.tql", "a.tql", "c.tql"});
    m_settings.szOutputFileListName = "/lists/old.ofl";
    Open();
    Add(jobs);
    Click(m_dialog.get(), platform::kIdOk);
    EXPECT_EQ(m_dialog->result(), platform::kIdOk);
    // The list handed over no longer comes from old.ofl, so that name must not stay with it.
    EXPECT_TRUE(m_settings.szOutputFileListName.empty());
    PanelTimers panel(m_machine, m_status);
    EXPECT_EQ(m_machine.StartOutput(), 0);
    EXPECT_EQ(StreamText(), "!ZZb.tql;!ZZa.tql;!ZZc.tql;");
}

TEST_F(CutDialogTest, PauseAtEachFileAsksBeforeEveryFile) {
    const QStringList jobs = WriteJobs({"a.tql", "b.tql"});
    Open();
    Add(jobs);
    auto* pause = FindControl<QWidget>(m_dialog.get(), CCutDlg::kPauseAtEachFileId);
    // Clicked near the left edge, where the box itself is. A check box reacts only on its box and
    // text, so the middle of a wide control could miss both.
    QTest::mouseClick(pause, Qt::LeftButton, {}, QPoint(6, pause->height() / 2));
    Click(m_dialog.get(), platform::kIdOk);
    EXPECT_EQ(m_dialog->m_pauseAtEachFile, 1);
    // One answer for each file: Cancel leaves out a.tql alone, and OK lets b.tql through, so the
    // stream holds only the second.
    m_ui.answers = {platform::kIdCancel, platform::kIdOk};
    PanelTimers panel(m_machine, m_status);
    m_machine.StartOutput();
    ASSERT_EQ(m_ui.boxes.size(), 2u);
    EXPECT_EQ(m_ui.boxes[0].text, LoadString(6111) + "\r\n\r\na.tql");
    EXPECT_EQ(m_ui.boxes[1].text, LoadString(6111) + "\r\n\r\nb.tql");
    EXPECT_EQ(StreamText(), "!ZZb.tql;");
}

TEST_F(CutDialogTest, MovingDeletingAndTheButtonsThatGoWithTheSelection) {
    Open();
    Add({"/j/1", "/j/2", "/j/3", "/j/4", "/j/5", "/j/6"});
    // Adding leaves the last entry selected, so it can move up but not down.
    EXPECT_FALSE(Enabled(CCutDlg::kDownId));
    EXPECT_TRUE(Enabled(CCutDlg::kUpId));
    Click(m_dialog.get(), CCutDlg::kUpId);
    EXPECT_EQ(Names(), (QStringList{"1", "2", "3", "4", "6", "5"}));
    auto* list = FindControl<QListWidget>(m_dialog.get(), CCutDlg::kNameListId);
    list->clearSelection();
    // Items 1 and 3 are "2" and "4" here. With two entries selected neither move is offered, but
    // Delete removes both.
    list->item(1)->setSelected(true);
    list->item(3)->setSelected(true);
    EXPECT_FALSE(Enabled(CCutDlg::kUpId));
    EXPECT_FALSE(Enabled(CCutDlg::kDownId));
    Click(m_dialog.get(), CCutDlg::kDeleteId);
    EXPECT_EQ(Names(), (QStringList{"1", "3", "6", "5"}));
    ASSERT_EQ(list->selectedItems().size(), 1);
    // The selection goes to the entry that followed the last one deleted.
    EXPECT_EQ(list->selectedItems()[0]->text(), "6");
    EXPECT_FALSE(Enabled(CCutDlg::kExportId));  // native commands: nothing to convert
    EXPECT_FALSE(FindControl<QWidget>(m_dialog.get(), CCutDlg::kTestId)->isVisible());
}

}  // namespace
