/*
 * Works the tool registration dialog by mouse and keyboard on real tool files in a standard and an
 * operator's folder, then checks the list, the files and the stockers in the settings. Files
 * written before Open appear in the list, so tests add their own first. Renaming or deleting a
 * stored tool changes its file at once, and Cancel does not take that back. New tools and edited
 * values reach the disk only at OK, which first makes sure that no new tool would take another
 * tool's file.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>

#include "app/CDocumentBase.h"
#include "controls/CIconListBox.h"
#include "dialogs/CRegisterToolDlg.h"
#include "dialogs/ToolDialogTexts.h"
#include "machine/MachineParam.h"
#include "platform/ControlMap.h"
#include "platform/Folders.h"
#include "platform/MessageBoxCodes.h"
#include "platform/MessageBoxService.h"
#include "platform/StringTable.h"
#include "tests/dialogs/ToolDialogTestSupport.h"

using platform::FindControl;

namespace {

constexpr unsigned kReinstall = 5001;
constexpr unsigned kForbidden = 5008;
constexpr unsigned kNameRegistered = 6001;
constexpr unsigned kFileExists = 41622;
constexpr unsigned kNameTooLong = 41623;
constexpr unsigned kValueRange = 6010;

// The name the dialog gives its n-th new tool, and the name of a copy.
QString NewTool(int n) {
    return platform::LoadString(tool_ids::kNewTool) + QStringLiteral(" -%1").arg(n);
}
// Applied twice it gives the name of a copy of a copy, with the prefix standing there twice.
QString CopyOf(const QString& name) {
    return platform::LoadString(tool_ids::kCopyOf) + name;
}
// A tool's file in the operator's folder, by the tool's name.
std::string NewToolFile(int n) {
    return NewTool(n).toStdString() + ".tol";
}

// A library of one standard tool and two tools of the operator's.
class RegisterToolTest : public ToolDialogTest {
protected:
    void SetUp() override {
        ToolDialogTest::SetUp();
        ToolProfile standard;
        standard.szName = "End mill 3";
        m_standardPath = WriteTool(ToolFolder(), standard);
        m_firstPath = WriteTool(UserToolFolder(), UserTool("Tool A"));
        m_secondPath = WriteTool(UserToolFolder(), UserTool("Tool B"));
        // The dialog works on the fixture's own settings, so a test can watch the stocker paths
        // change while it is open.
        m_dialog = std::make_unique<CRegisterToolDlg>(&m_settings, &m_status);
    }
    void TearDown() override {
        // The dialog points to the fixture's settings and status, so it is destroyed before the
        // base fixture is taken down.
        m_dialog.reset();
        ToolDialogTest::TearDown();
    }

    CIconListBox* List() const { return FindControl<CIconListBox>(m_dialog.get(), 1149); }
    QLineEdit* Edit(int id) const { return FindControl<QLineEdit>(m_dialog.get(), id); }
    void Click(int id) const {
        QTest::mouseClick(FindControl<QPushButton>(m_dialog.get(), id), Qt::LeftButton);
    }
    // Gives the first row with this name, or -1 if there is none.
    int Row(const QString& name) const {
        for (int i = 0; i < List()->count(); ++i) {
            if (List()->GetItemText(i) == name) {
                return i;
            }
        }
        return -1;
    }
    void SelectTool(const QString& name) const {
        const int row = Row(name);
        ASSERT_GE(row, 0) << name.toStdString();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualItemRect(List()->item(row)).center());
        // Confirms that the click landed, as it would miss a row scrolled out of view. An ASSERT
        // in a helper leaves only the helper: the test is marked as failed but runs on.
        ASSERT_EQ(List()->currentRow(), row);
    }
    // Types into the edit and leaves it as the operator does, by the keyboard.
    void TypeAndLeave(int id, const QString& text) const {
        QLineEdit* edit = Edit(id);
        edit->setFocus();
        edit->selectAll();
        // Empties the edit even when no text follows, which is how the empty name is tested. The
        // Tab at the end takes the focus away, and that is when the dialog checks and accepts the
        // entry.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < List()->count(); ++i) {
            names << List()->GetItemText(i);
        }
        return names;
    }

    std::string m_standardPath;
    std::string m_firstPath;
    std::string m_secondPath;
    std::unique_ptr<CRegisterToolDlg> m_dialog;
};

TEST_F(RegisterToolTest, ToolsAreAddedCopiedRenamedAndDeletedAsFiles) {
    Open(*m_dialog);
    EXPECT_EQ(Names(), QStringList({"End mill 3", "Tool A", "Tool B"}));

    // Button 1151 adds a tool and 1152 copies the selected one. The second copy is made from the
    // first, because a copy is selected as soon as it is made; hence the doubled prefix in the
    // list below.
    Click(1151);
    Click(1151);
    SelectTool("End mill 3");
    Click(1152);
    Click(1152);
    EXPECT_EQ(Names(), QStringList({"End mill 3", "Tool A", "Tool B", NewTool(1), NewTool(2),
                                    CopyOf("End mill 3"), CopyOf(CopyOf("End mill 3"))}));
    // The copy of a standard tool is the operator's: editable.
    EXPECT_FALSE(Edit(1154)->isReadOnly());

    // A rename moves the file at once.
    SelectTool("Tool A");
    TypeAndLeave(1154, "Tool 9");
    const std::string renamed = UserToolFolder() + "/Tool 9.tol";
    EXPECT_TRUE(platform::FileExists(renamed));
    EXPECT_FALSE(platform::FileExists(m_firstPath));
    EXPECT_EQ(List()->GetItemText(1), "Tool 9");

    // So does a deletion.
    SelectTool("Tool B");
    Click(1008);
    EXPECT_FALSE(platform::FileExists(m_secondPath));
    // Tool B stood in row 2. The selection stays on that row, which now holds the first new tool.
    EXPECT_EQ(List()->currentRow(), 2);

    // An edited size reaches the file at OK.
    SelectTool("Tool 9");
    TypeAndLeave(1170, "60.5");
    // Taken before OK, to show at the end that saving leaves the standard tool's file alone, byte
    // for byte.
    const std::string standardBefore = ReadBytes(m_standardPath);
    Click(platform::kIdOk);
    EXPECT_EQ(m_dialog->result(), platform::kIdOk);
    EXPECT_TRUE(m_boxes.shown.empty());

    EXPECT_DOUBLE_EQ(ReadTool(renamed).dOverallLength, 60.5);
    EXPECT_EQ(ReadTool(renamed).szName, "Tool 9");
    for (const QString& added :
         {NewTool(1), NewTool(2), CopyOf("End mill 3"), CopyOf(CopyOf("End mill 3"))}) {
        const std::string name = added.toStdString();
        const ToolProfile tool = ReadTool(UserToolFolder() + "/" + name + ".tol");
        EXPECT_EQ(tool.szName, name);
        EXPECT_EQ(tool.bPreset, 0) << name;
    }
    // The renamed Tool 9, two new tools and two copies make five; Tool A's old file and Tool B's
    // file are gone.
    EXPECT_EQ(platform::FindFiles(UserToolFolder(), "tol").size(), 5u);
    EXPECT_EQ(ReadBytes(m_standardPath), standardBefore);
}

TEST_F(RegisterToolTest, ANameThatIsNoFileNameOrTakenIsRefused) {
    // The tool's name and its file's name differ here. The name "Other" is free in the list, but
    // Other.tol exists, so it must be refused with the message about the file and not the one
    // about a registered name.
    WriteTool(UserToolFolder(), UserTool("Someone else"), "Other.tol");
    struct Case {
        QString name;
        unsigned message;
    };
    const Case cases[] = {
        {"../x", kForbidden},
        {"a/b", kForbidden},
        {"..", kForbidden},
        {".", kForbidden},
        {"", kForbidden},
        {"bad:name", kForbidden},
        {"End mill 3", kNameRegistered},
        {"Tool B", kNameRegistered},
        {"Other", kFileExists},
        {QString(260, QLatin1Char('n')), kNameTooLong},
    };
    Open(*m_dialog);
    SelectTool("Tool A");
    // The contents of the three files in a row, compared again at the end: a refused name must
    // change none of them.
    const std::string files = ReadBytes(m_firstPath) + ReadBytes(m_secondPath) +
                              ReadBytes(UserToolFolder() + "/Other.tol");
    for (const Case& c : cases) {
        m_boxes.shown.clear();
        TypeAndLeave(1154, c.name);
        ASSERT_EQ(m_boxes.shown.size(), 1u) << c.name.toStdString();
        EXPECT_TRUE(Shown(c.message)) << c.name.toStdString();
        // After a refusal the old name is back in the edit and in the list, so each case starts
        // from Tool A again.
        EXPECT_EQ(Edit(1154)->text(), "Tool A") << c.name.toStdString();
        EXPECT_EQ(List()->GetItemText(List()->currentRow()), "Tool A");
    }
    EXPECT_EQ(platform::FindFiles(UserToolFolder(), "tol").size(), 3u);
    EXPECT_EQ(ReadBytes(m_firstPath) + ReadBytes(m_secondPath) +
                  ReadBytes(UserToolFolder() + "/Other.tol"),
              files);
}

// A new tool whose file name another file has already is not written over it: OK names the
// tool and the dialog stays open.
TEST_F(RegisterToolTest, OkNeverReplacesAnotherToolsFile) {
    // The file has the name that the first new tool will want, but the tool in it is called
    // "Kept". The list therefore shows no clash, and it comes to light only at OK.
    const std::string other = WriteTool(UserToolFolder(), UserTool("Kept"), NewToolFile(1));
    const std::string before = ReadBytes(other);
    Open(*m_dialog);
    Click(1151);
    ASSERT_EQ(List()->GetItemText(List()->currentRow()), NewTool(1));
    // Another tool is selected before OK, so the check below proves that the dialog itself goes
    // back to the tool it could not save.
    SelectTool("Tool A");
    Click(platform::kIdOk);
    EXPECT_TRUE(Shown(kFileExists));
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(List()->GetItemText(List()->currentRow()), NewTool(1));
    EXPECT_EQ(ReadBytes(other), before);

    // Renamed, it is written.
    TypeAndLeave(1154, "Fresh");
    Click(platform::kIdOk);
    EXPECT_EQ(m_dialog->result(), platform::kIdOk);
    EXPECT_EQ(ReadTool(UserToolFolder() + "/Fresh.tol").szName, "Fresh");
    EXPECT_EQ(ReadBytes(other), before);
}

TEST_F(RegisterToolTest, AStockerFollowsItsToolThroughARenameAndLosesADeletedOne) {
    m_settings.stockParam[0].szToolPath = m_firstPath;
    m_settings.stockParam[1].szToolPath = m_secondPath;
    // Points to a file that does not exist; this stocker's path is empty when the dialog has
    // closed.
    m_settings.stockParam[2].szToolPath = UserToolFolder() + "/Gone.tol";
    Open(*m_dialog);
    SelectTool("Tool A");
    TypeAndLeave(1154, "Tool 9");
    EXPECT_EQ(m_settings.stockParam[0].szToolPath, UserToolFolder() + "/Tool 9.tol");
    SelectTool("Tool B");
    Click(1008);
    Click(platform::kIdCancel);
    EXPECT_EQ(m_dialog->result(), platform::kIdCancel);
    // Cancel keeps the new path. The file was already moved by the rename, so the old path would
    // lead nowhere; for the same reason the deleted tool's stocker stays empty.
    EXPECT_EQ(m_settings.stockParam[0].szToolPath, UserToolFolder() + "/Tool 9.tol");
    EXPECT_EQ(m_settings.stockParam[1].szToolPath, "");
    EXPECT_EQ(m_settings.stockParam[2].szToolPath, "");
    EXPECT_TRUE(platform::FileExists(UserToolFolder() + "/Tool 9.tol"));
}

// A name stored in another encoding than UTF-8 is shown as well as it can be and kept as it
// is: with nothing typed, neither leaving the name edit nor OK nor Cancel renames the tool.
TEST_F(RegisterToolTest, ANameInAnotherEncodingIsKeptWhenNothingIsTyped) {
    const struct {
        const char* title;
        // The stored bytes, which are not valid UTF-8. A hexadecimal escape runs on as long as
        // hexadecimal digits follow, so the character after each one must not be such a digit.
        std::string name;
        bool ok;  // OK, else Cancel
    } cases[] = {
        {"Latin-1, OK", "Fr\xe4ser 3mm", true},
        {"Latin-1, Cancel", "Fr\xe4ser 3mm", false},
        {"Shift_JIS, OK", "\x83\x47\x83\x93\x83\x68\x83\x7e\x83\x8b 3mm", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string path = WriteTool(UserToolFolder(), UserTool(c.name), "Stored.tol");
        m_settings.stockParam[0].szToolPath = path;
        const std::string before = ReadBytes(path);
        m_dialog = std::make_unique<CRegisterToolDlg>(&m_settings, &m_status);
        Open(*m_dialog);
        // The conversion replaces invalid bytes, so the text shown cannot be turned back into the
        // stored name. If the dialog took the edit's text for a new name here, it would rename the
        // tool and lose those bytes.
        const QString shown = QString::fromStdString(c.name);
        SelectTool(shown);
        // Into the name edit and out of it again, typing nothing.
        Edit(1154)->setFocus();
        QTest::keyClick(Edit(1154), Qt::Key_Tab);
        Click(c.ok ? platform::kIdOk : platform::kIdCancel);
        EXPECT_EQ(m_dialog->result(), c.ok ? platform::kIdOk : platform::kIdCancel);
        EXPECT_TRUE(m_boxes.shown.empty());
        EXPECT_EQ(ReadTool(path).szName, c.name);
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(platform::FindFiles(UserToolFolder(), "tol").size(), 3u);
        EXPECT_EQ(m_settings.stockParam[0].szToolPath, path);
        // The dialog goes first, then the file, so that the next case again finds only Tool A and
        // Tool B beside its own Stored.tol.
        m_dialog.reset();
        std::remove(path.c_str());
    }
}

// A typed name is the new name, whatever the encoding of the old one.
TEST_F(RegisterToolTest, ANameInAnotherEncodingIsRenamedWhenTyped) {
    const std::string path = WriteTool(UserToolFolder(), UserTool("Fr\xe4ser 3mm"), "Stored.tol");
    Open(*m_dialog);
    SelectTool(QString::fromStdString("Fr\xe4ser 3mm"));
    // QTest types ASCII keys only: the umlaut comes as an input method gives it.
    QLineEdit* edit = Edit(1154);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, "Fr");
    // Puts the character in at the cursor, between the parts typed before and after it. The edit
    // still counts as typed in, and the name is saved as UTF-8, with C3 A4 for the umlaut.
    edit->insert(QStringLiteral("ä"));
    QTest::keyClicks(edit, "ser 3mm");
    QTest::keyClick(edit, Qt::Key_Tab);
    const std::string renamed = UserToolFolder() + "/Fr\xc3\xa4ser 3mm.tol";
    EXPECT_TRUE(platform::FileExists(renamed));
    EXPECT_FALSE(platform::FileExists(path));
    Click(platform::kIdOk);
    EXPECT_EQ(ReadTool(renamed).szName, "Fr\xc3\xa4ser 3mm");
}

// The length check and the save agree: a name whose file name fills the system's 255 bytes is
// saved, one byte more is refused as the name is typed.
TEST_F(RegisterToolTest, EveryNameTheLengthCheckPassesIsSaved) {
    // The four bytes of ".tol" count too: 251 + 4 = 255 just fits, 252 + 4 = 256 does not.
    const struct {
        int bytes;
        bool saved;
    } cases[] = {{240, true}, {241, true}, {251, true}, {252, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        m_boxes.shown.clear();
        m_dialog = std::make_unique<CRegisterToolDlg>(&m_settings, &m_status);
        Open(*m_dialog);
        Click(1151);
        const QString name(c.bytes, QLatin1Char('n'));
        TypeAndLeave(1154, name);
        // The message appears exactly when the name is refused. OK succeeds in both cases, because
        // after a refusal the tool still has the name it was added under.
        EXPECT_EQ(Shown(kNameTooLong), !c.saved);
        Click(platform::kIdOk);
        const std::string file = UserToolFolder() + "/" + name.toStdString() + ".tol";
        EXPECT_EQ(platform::FileExists(file), c.saved);
        EXPECT_EQ(m_dialog->result(), platform::kIdOk);
        // A refused name leaves the tool as it was added.
        const std::string written = c.saved ? file : UserToolFolder() + "/" + NewToolFile(1);
        EXPECT_EQ(ReadTool(written).szName,
                  c.saved ? name.toStdString() : NewTool(1).toStdString());
        // Removes the tool this case saved, so that the next one starts with two files and its new
        // tool gets number 1 again.
        std::remove(written.c_str());
        m_dialog.reset();
        // No temporary file is left behind.
        EXPECT_EQ(platform::FindFiles(UserToolFolder(), "tmp").size(), 0u);
        EXPECT_EQ(platform::FindFiles(UserToolFolder(), "tol").size(), 2u);
    }
}

// OK writes nothing while any new tool's file is refused: the tools before it keep their files.
TEST_F(RegisterToolTest, ARefusedToolAtOkLeavesEveryFileAsItWas) {
    // Takes the file name of the tool added below, so that OK must refuse it. Tool A, which stands
    // before it in the list, has an edited length waiting to be saved.
    WriteTool(UserToolFolder(), UserTool("Kept"), NewToolFile(1));
    Open(*m_dialog);
    SelectTool("Tool A");
    TypeAndLeave(1170, "60.5");
    Click(1151);
    const std::string before = ReadBytes(m_firstPath);
    Click(platform::kIdOk);
    EXPECT_TRUE(Shown(kFileExists));
    EXPECT_TRUE(m_dialog->isVisible());
    // Saving tool by tool would have written the 60.5 to Tool A before the clash was found.
    EXPECT_EQ(ReadBytes(m_firstPath), before);
}

// A file that cannot be written is named in the box, which stays inside the screen however long
// the path.
TEST_F(RegisterToolTest, AFailedSaveNamesTheFileInABoxThatFitsTheScreen) {
    // With ".tol" the file name has 244 bytes, which the file system still takes, and the wide
    // letter makes the path long on the screen.
    const std::string name(240, 'w');
    const std::string path = WriteTool(UserToolFolder(), UserTool(name));
    Open(*m_dialog);
    // The file's place is taken by a folder, which no save replaces.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    ASSERT_TRUE(platform::CreateFolder(path));
    SelectTool(QString::fromStdString(name));
    TypeAndLeave(1170, "60.5");
    Click(platform::kIdOk);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    const QString text = m_boxes.shown[0].text;
    EXPECT_TRUE(text.endsWith(QString::fromStdString(path))) << text.toStdString();
    EXPECT_TRUE(m_dialog->isVisible());

    // The text recorded from the dialog is put into a real message box, since only a window that
    // is shown has a size to measure.
    const std::unique_ptr<QMessageBox> box =
        platform::BuildMessageBox(nullptr, QStringLiteral("Corvane"), text, platform::kMbOk);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    // The path alone, on one line, is wider than the screen: the box breaks it.
    const QRect screen = box->screen()->availableGeometry();
    // Makes sure that the test means something: on a screen wide enough for the whole path, the
    // box would fit without any line break.
    ASSERT_GT(box->fontMetrics().horizontalAdvance(QString::fromStdString(path)), screen.width());
    EXPECT_LE(box->width(), screen.width());
    EXPECT_LE(box->height(), screen.height());
}

TEST_F(RegisterToolTest, AStandardToolIsReadOnlyAndTheTypeChoosesTheFields) {
    Open(*m_dialog);
    SelectTool("End mill 3");
    EXPECT_FALSE(FindControl<QWidget>(m_dialog.get(), 1008)->isEnabled());
    EXPECT_FALSE(FindControl<QWidget>(m_dialog.get(), 1423)->isEnabled());
    // For a standard tool the edits are read-only, while the buttons for deleting (1008) and for
    // resetting the time (1423) are disabled.
    for (int id : {1154, 1157, 1158, 1170, 1179}) {
        EXPECT_TRUE(Edit(id)->isReadOnly()) << id;
    }
    auto* type = FindControl<QComboBox>(m_dialog.get(), 1155);
    EXPECT_FALSE(type->isVisible());
    EXPECT_FALSE(type->isEnabled());

    SelectTool("Tool A");
    EXPECT_TRUE(type->isVisible());
    EXPECT_TRUE(FindControl<QWidget>(m_dialog.get(), 1008)->isEnabled());
    struct Case {
        int entry;
        int code;
        bool bladeDiameter, tipRadius, bladeWidth;
    };
    // Each case gives a row of the type list, the code stored in the tool for it and the groups of
    // fields it enables. Row and code are different numbers: row 4 stores 21, row 2 stores 3.
    const Case cases[] = {
        {4, 21, false, false, true},  // conical
        {2, 3, true, true, false},    // radius
        {5, 31, true, false, false},  // drill
    };
    for (const Case& c : cases) {
        type->setFocus();
        // Goes to the wanted row one arrow key at a time, as an operator would. The loop ends only
        // when the row is reached, so each key press must move the selection.
        while (type->currentIndex() != c.entry) {
            QTest::keyClick(type, type->currentIndex() < c.entry ? Qt::Key_Down : Qt::Key_Up);
        }
        // Record 1 is Tool A, the second in the list after the standard tool.
        EXPECT_EQ(m_dialog->Tools().records[1].eType, c.code);
        for (int id : {1172, 1160, 1161, 1175, 1168, 1182}) {
            EXPECT_EQ(FindControl<QWidget>(m_dialog.get(), id)->isEnabled(), c.bladeDiameter)
                << c.code << " " << id;
        }
        EXPECT_EQ(Edit(1162)->isEnabled(), c.tipRadius) << c.code;
        for (int id : {1165, 1166, 1179}) {
            EXPECT_EQ(FindControl<QWidget>(m_dialog.get(), id)->isEnabled(), c.bladeWidth)
                << c.code << " " << id;
        }
    }
}

TEST_F(RegisterToolTest, AnOverallLengthOutOfRangeIsRefusedWithItsBounds) {
    Open(*m_dialog);
    SelectTool("Tool A");
    // Just under the lower bound of 10. The entry is refused, the tool keeps its 50.0 and the
    // focus returns to the edit, although Tab had moved it on.
    TypeAndLeave(1170, "9.99");
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, platform::LoadString(kValueRange).arg("10.000", "200.000"));
    EXPECT_DOUBLE_EQ(m_dialog->Tools().records[1].dOverallLength, 50.0);
    EXPECT_EQ(QApplication::focusWidget(), Edit(1170));
}

TEST_F(RegisterToolTest, ResettingTheTimeAsksFirst) {
    ToolProfile used = UserTool("Used");
    used.dwUsedTimeHour = 12;
    used.dwUsedTimeSecond = 600;
    const std::string path = WriteTool(UserToolFolder(), used);
    Open(*m_dialog);
    SelectTool("Used");
    EXPECT_EQ(Edit(1421)->text(), "12");
    // The answers are used up in order: the first click on the reset button gets No and leaves the
    // 12 hours, the second gets Yes and clears them.
    m_boxes.answers = {platform::kIdNo, platform::kIdYes};
    Click(1423);
    EXPECT_EQ(Edit(1421)->text(), "12");
    Click(1423);
    EXPECT_EQ(Edit(1421)->text(), "0");
    Click(platform::kIdOk);
    EXPECT_EQ(ReadTool(path).dwUsedTimeHour, 0u);
    // The seconds are stored apart from the hours, and the reset must clear both.
    EXPECT_EQ(ReadTool(path).dwUsedTimeSecond, 0u);
}

TEST(RegisterToolWithoutTools, EndsAtOnceAskingForAReinstall) {
    ScriptedMessageBoxes boxes;
    ScriptedPower power;
    QTemporaryDir tree;
    CCorvaneApp app({}, power, std::make_unique<CDocumentBase>());
    // Both folders are the same empty directory, so there is no tool to show. exec() has to return
    // by itself after one message, as nobody is there to close the dialog.
    CRegisterToolDlg dialog(nullptr, nullptr,
                            ToolFolders{tree.path().toStdString(), tree.path().toStdString()});
    EXPECT_EQ(dialog.exec(), platform::kIdCancel);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, platform::LoadString(kReinstall));
}

}  // namespace
