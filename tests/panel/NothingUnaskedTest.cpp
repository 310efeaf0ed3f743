// What reaches the machine is what the operator asked for: one table of operator actions and
// file values, each with what is sent (requests and their words on the emulator, what the
// simulated machine then holds), what is shown and what is logged.

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "app/CommandIds.h"
#include "app/PanelIds.h"
#include "app/ToolProfileFile.h"
#include "controls/CIconListBox.h"
#include "controls/CRepeatArrow.h"
#include "dialogs/CSetBasePointDlg.h"
#include "dialogs/CTestCuttingDlg.h"
#include "dialogs/CToolMoveDlg.h"
#include "kt316emu.h"
#include "machine/CCGBase.h"
#include "machine/MachineProfile.h"
#include "machine/SlotProtocol.h"
#include "platform/CLocaleText.h"
#include "platform/CommandRouter.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "shell/DocumentCommands.h"
#include "tests/panel/PanelTestSupport.h"

using namespace panel_ids;

namespace {

// Runs every row of a table as a test of its own. A row's files go into the home first, then the
// program starts on the emulated or the simulated machine, the row's action plays the operator,
// and what was sent, shown and logged is compared with the row. Builder functions make the rows by
// subject, and two suites at the end join them for each machine. The rows are plain data with
// lambdas that work through the fixture, which also carries text from a dialog to the later check.
// Set-up traffic has to be cleared from the emulator's records before the part under test, or it
// would count as sent.
class NothingUnasked;

// One row: where it runs, the files it starts from, the operator's action, and what follows.
struct Row {
    // Doubles as the test's name in the suite, so it must be unique among the rows of one machine
    // and made of letters and digits only.
    std::string name;
    // Picks the machine the program starts on, and with it the form of the expected text in sent.
    // A row built for both machines has to pass the same flag to its files and to its
    // expectations.
    bool simulated;
    // Writes files into the home before the program starts; may be empty.
    std::function<void(NothingUnasked&)> files;
    std::function<void(NothingUnasked&)> act;
    // The requests looked at (on the simulated machine, the values it holds for them).
    std::vector<int> codes;
    // On the emulator an empty text means no watched request went out. The simulated machine keeps
    // no list of requests, so there "nothing sent" is written as the value still held, such as
    // "=100" after the code of an untouched override.
    std::string sent;
    // May be empty, and then expectShown is not looked at. It runs after the action has returned,
    // so a dialog opened by the action is gone by then.
    std::function<std::string(NothingUnasked&)> shown;
    std::string expectShown;
    // A line the process log holds; empty: no value of any file was refused.
    std::string logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing row.
// Without it the row, which holds std::function members, would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The using-declarations open these members of the base to the row lambdas, which are not members
// of the fixture and reach it through a reference.
class NothingUnasked : public PanelTest, public testing::WithParamInterface<Row> {
public:
    using PanelTest::App;
    using PanelTest::Doc;
    using PanelTest::PlaceAtCounts;
    using PanelTest::ReplaceInMachineLibrary;
    using PanelTest::Tick;
    using PanelTest::View;

    std::string DataFolder(bool simulated) const {
        // The last folder differs by machine: "-1" for the simulated one, "3" for the emulated
        // one. A file written for the wrong one is not in the folder of the machine the row
        // starts.
        return m_home + "/.local/share/Trelmar Corporation/CV_KT316/Id/" + (simulated ? "-1" : "3");
    }

    void WriteFile(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Binary mode writes the text as given, so the CRLF line ends in the rows reach the file
        // unchanged.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Keys after the machine's own; a later section may follow them.
    void WriteSettings(bool simulated, const std::string& keys) const {
        // The keys are appended straight after the [MachineParam] keys, so a bare key such as
        // nOvrCutSpeed belongs to that section. A row for another section starts its text with
        // that section's header. Each entry needs its own CRLF.
        WriteFile(DataFolder(simulated) + "/Corvane.ini",
                  "[MachineParam]\r\nszMachineName=KT-316\r\nszSerial=Z12345\r\n" + keys);
    }

    // Rows that type or move the focus need an active window, because Qt gives the keyboard focus
    // only inside one. A failed ASSERT leaves just this helper; the row's action goes on and the
    // test is already marked as failed.
    void ShowWindow() const {
        QWidget* window = View().window();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    template <class Widget = QWidget>
    Widget* Panel(int id) const {
        return platform::FindControl<Widget>(&View(), id);
    }

    // The spindle turning at a speed nobody set on the panel: a job's S code, or request 11.
    void SpindleRunsAt(int rpm) {
        // The speed goes straight to the machine object, past the spin, so the panel can learn of
        // it only through its ticks.
        Doc().Machine()->SetSpindleSpeed(rpm);
        Doc().Machine()->SetSpindle(1);
        if (!GetParam().simulated) {
            kt316emu_set_condition_bits(Printer(), 1u << 6);  // working
        }
        Tick();
        Tick();
        // Drops the requests made by the set-up above, so on the emulator a later request 11 can
        // come only from the panel. The simulated machine still holds the speed, which is why its
        // row expects "11=12000" where the emulator's expects nothing.
        kt316emu_clear_records();
    }

    // The spin, focused in the shown window, while the spindle runs at the speed.
    QSpinBox* SpinInHand(int rpm) {
        // The spindle runs, and the records are cleared, before the window is shown and the spin
        // takes the focus. A request caused by showing or focusing would therefore still be
        // counted against the row.
        SpindleRunsAt(rpm);
        ShowWindow();
        auto* spin = Panel<QSpinBox>(kSpindleSpin);
        spin->setFocus();
        return spin;
    }

    // Typed key by key, the panel ticking between the keys.
    void TypeTicking(QWidget* into, const std::string& keys) {
        for (const char key : keys) {
            QTest::keyClick(into, key);
            // The spindle or override in force differs from the half-typed number, so a tick that
            // refreshed the field here would spoil the entry, and one that sent it would show up
            // in the records.
            Tick();
        }
    }

    void EmptyEdit(QLineEdit* edit) {
        edit->setFocus();
        edit->selectAll();
        // Deletes with a key press, as an operator would. QLineEdit reports such a change as an
        // edit by the user, which a call to clear() or setText() does not do.
        QTest::keyClick(edit, Qt::Key_Delete);
        Tick();
    }

    // The watched requests since the records were last cleared, "code(word,word)" each; on the
    // simulated machine the values it was given for them, "code=value".
    std::string Sent(const std::vector<int>& codes) const {
        std::ostringstream out;
        // Clearing the emulator's records has no effect on this branch: it reads the values as
        // they stand now, so it can show a wrong value but not how often one was sent.
        if (GetParam().simulated) {
            // It reports no override back: the panel's last call for one is in the settings.
            const MachineParam& p = Doc().Settings();
            for (int code : codes) {
                int value = 0;
                if (code == slot::kSpindle) {
                    Doc().Machine()->GetSpindleSpeed(value);
                } else {
                    // Every code other than the spindle, cut and move ones falls through to the
                    // spindle override, so a new code watched on the simulated machine needs a
                    // case of its own here.
                    value = code == slot::kCutOverride    ? p.nOvrCutSpeed
                            : code == slot::kMoveOverride ? p.nOvrMoveSpeed
                                                          : p.nOvrSpindleRev;
                }
                // The stream position is 0 before the first entry, so the blank goes only between
                // entries and a single code gives no leading blank.
                out << (out.tellp() > 0 ? " " : "") << code << "=" << value;
            }
            return out.str();
        }
        return RequestWords(codes);
    }

    // Runs a document command; each modal dialog it opens goes to the step, which ends it.
    void RunCommand(int command, const std::function<void(QDialog&)>& step) {
        // A machine ready for the commands: the command set chosen, every option present.
        kt316emu_set_command_set(Printer(), 1);
        Tick();
        // Set after the tick above and before the readiness check, so the settings hold these
        // values when the command runs, whatever the files said.
        Doc().Settings().nATC = 1;
        Doc().Settings().dwCommandSet = 1;
        Doc().Settings().nRotAxis = 1;
        ASSERT_TRUE(Doc().IsReady());
        // Choosing the command set and the tick may leave requests behind; from here on only the
        // command and its dialog count.
        kt316emu_clear_records();
        CDocumentCommands commands(Doc());
        commands.Register(App().MainFrame()->Router());
        // RunModal blocks until the step has ended the dialog. An empty result fails the row, so a
        // command that opened no dialog cannot pass by having sent nothing.
        EXPECT_FALSE(
            RunModal([this, command] { App().MainFrame()->Router().Execute(command); }, {step})
                .empty())
            << command;
    }

    static void ClickOk(QDialog& dialog) {
        QTest::mouseClick(platform::FindControl<QPushButton>(&dialog, platform::kIdOk),
                          Qt::LeftButton);
    }

    // The Test Cutting dialog as the document opens it, over the panel.
    std::unique_ptr<CTestCuttingDlg> OpenTestCutting() {
        // The link lets the dialog write its override texts into the panel, in the order spindle,
        // movement, cutting. It captures the fixture, so the dialog must not outlive the row; the
        // rows keep it in a local of their action.
        CTestCuttingDlg::PanelLink panel;
        panel.setOverrideTexts = [this](int spindle, int movement, int cutting) {
            View().SetOverrideTexts(spindle, movement, cutting);
        };
        auto dialog = std::make_unique<CTestCuttingDlg>(
            MachineRecords{&Doc().Profile(), &Doc().Settings(), &Doc().Status(), Doc().Machine()},
            std::move(panel));
        // Shown without a modal loop, so the row itself can go on ticking the panel and the
        // dialog's timer in turn.
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // Text the action takes from a dialog while it is still open, kept for the row's shown
    // function, which runs after the dialog has been closed.
    std::string m_shown;
};

std::string Text(QLineEdit* edit) {
    return edit->text().toStdString();
}

// The tail shared by the lines that Logged() builds. A row that expects no refusal searches the
// log for this part alone, so a refusal of any key makes it fail.
constexpr const char* kDefaultUsed = "default used";
constexpr int kToolListId = 1149;  // Register Tool's list of tools

// A panel override row: its edit and its up arrow, the request it sends.
// A panel override row: its edit, the request it sends, the top of its range.
struct OverrideField {
    const char* name;
    int edit;
    int code;
    // Decides what typing 120 leads to: with 200 the value passes and 120 is sent and shown, with
    // 100 it is held at 100 and no request is expected.
    int high;
};
const OverrideField kFields[] = {
    {"CuttingSpeed", kCutOverrideEdit, slot::kCutOverride, 200},
    {"MovementSpeed", kMoveOverrideEdit, slot::kMoveOverride, 100},
    {"SpindleSpeed", kSpindleOverrideEdit, slot::kSpindleOverride, 200},
};
// This array and the one of down arrows run parallel to kFields and are read with the same index.
// Reordering one of the three alone would pair a field with another field's control.
const int kTestCuttingEdits[] = {CTestCuttingDlg::kCutSpeedEditId,
                                 CTestCuttingDlg::kMoveSpeedEditId,
                                 CTestCuttingDlg::kSpindleEditId};
const int kTestCuttingDowns[] = {CTestCuttingDlg::kCutDownId, CTestCuttingDlg::kMoveDownId,
                                 CTestCuttingDlg::kSpindleDownId};

std::vector<Row> SpindleRows(bool simulated) {
    const auto spinShown = [](NothingUnasked& t) {
        auto* spin = t.Panel<QSpinBox>(kSpindleSpin);
        return std::to_string(spin->minimum()) + ".." + std::to_string(spin->maximum()) + " " +
               std::to_string(spin->value());
    };
    std::vector<Row> rows = {
        {"ProfileSpeedsRunningSpindleGetsNoSpeedOfItsOwn",
         simulated,
         {},
         [](NothingUnasked& t) {
             t.SpindleRunsAt(12000);
             // A panel that took the reported 12000 for an entry of its own would send it back on
             // one of these ticks.
             for (int i = 0; i < 5; ++i) {
                 t.Tick();
             }
         },
         {slot::kSpindle},
         simulated ? "11=12000" : "",
         spinShown,
         "0..50000 12000",
         ""},
    };
    // These rows are about how many requests go out and when. The simulated machine yields only
    // the speed it holds, so they run on the emulator alone.
    if (!simulated) {
        rows.push_back({"OperatorStepsTheSpinUpOnce",
                        false,
                        {},
                        [](NothingUnasked& t) {
                            QSpinBox* spin = t.SpinInHand(12000);
                            QTest::keyClick(spin, Qt::Key_Up);
                            // One key press steps 12000 to 12100. The further ticks give a
                            // repeated send the chance to appear as a second 11(2,12100), which
                            // would break the comparison.
                            t.Tick();
                            t.Tick();
                        },
                        {slot::kSpindle},
                        "11(2,12100)",
                        spinShown,
                        "0..50000 12100",
                        ""});
        rows.push_back({"OperatorTypesASpeedSentOnReturnOnly",
                        false,
                        {},
                        [](NothingUnasked& t) {
                            QSpinBox* spin = t.SpinInHand(12000);
                            // With the old text selected, the first digit replaces 12000 instead
                            // of being added to it.
                            spin->selectAll();
                            t.TypeTicking(spin, "13000");
                            // Checked in the middle of the action, since the comparison at the end
                            // could not tell a speed sent while typing from one sent on Return.
                            EXPECT_EQ(t.Sent({slot::kSpindle}), "");
                            QTest::keyClick(spin, Qt::Key_Return);
                            t.Tick();
                        },
                        {slot::kSpindle},
                        "11(2,13000)",
                        spinShown,
                        "0..50000 13000",
                        ""});
        // A maximum refused in the library takes its default: the spin still sends nothing.
        rows.push_back({"WrappedProfileMaximumReadsAsMissing",
                        false,
                        [](NothingUnasked& t) {
                            // 4295017296 is 4294967296 + 50000, so cut to 32 bits it would look
                            // like the usual maximum of 50000. The expected range 0..5000 shows
                            // that the default was taken and not the wrapped number.
                            t.ReplaceInMachineLibrary("nMaxRev=50000", "nMaxRev=4295017296");
                        },
                        [](NothingUnasked& t) {
                            // 4000 lies below the default maximum of 5000, so the spin can show
                            // the running speed unclipped.
                            t.SpindleRunsAt(4000);
                            t.Tick();
                        },
                        {slot::kSpindle},
                        "",
                        spinShown,
                        "0..5000 4000",
                        "\tProfile [SpindleProfile1] nMaxRev=4295017296 out of range, default "
                        "used"});
    }
    return rows;
}

// The word of one override request on the emulator, the value held on the simulated machine.
std::string Override(bool simulated, int code, int percent) {
    return std::to_string(code) +
           (simulated ? "=" + std::to_string(percent) : "(" + std::to_string(percent) + ")");
}

std::vector<Row> OverrideRows(bool simulated) {
    std::vector<Row> rows;
    for (const OverrideField& f : kFields) {
        const int edit = f.edit;
        const auto shown = [edit](NothingUnasked& t) { return Text(t.Panel<QLineEdit>(edit)); };
        // What the row expects when no override goes out: no request on the emulator, and the 100
        // still held on the simulated machine.
        const std::string nothing = simulated ? Override(true, f.code, 100) : "";
        const std::vector<int> codes{f.code};
        rows.push_back({std::string(f.name) + "Typed120SentOnReturn",
                        simulated,
                        {},
                        [edit, codes, nothing](NothingUnasked& t) {
                            t.ShowWindow();
                            auto* e = t.Panel<QLineEdit>(edit);
                            t.EmptyEdit(e);
                            t.TypeTicking(e, "120");
                            // Still nothing sent after "1", "12" and "120" have each been through
                            // a tick; only the Return below completes the entry.
                            EXPECT_EQ(t.Sent(codes), nothing);
                            QTest::keyClick(e, Qt::Key_Return);
                            t.Tick();
                        },
                        // Held to the range: the movement override stays at its 100.
                        codes,
                        f.high < 120 ? nothing : Override(simulated, f.code, 120),
                        shown,
                        std::to_string(std::min(120, f.high)),
                        ""});
        rows.push_back({std::string(f.name) + "EmptiedShowsTheOverrideInForceWhenLeft",
                        simulated,
                        {},
                        [edit](NothingUnasked& t) {
                            t.ShowWindow();
                            t.EmptyEdit(t.Panel<QLineEdit>(edit));
                            t.Tick();
                            // While the field has the focus it may stay empty over the ticks;
                            // neither a 0 nor the value in force may be put in.
                            EXPECT_EQ(Text(t.Panel<QLineEdit>(edit)), "");
                            // Leaving the field needs another one to take the focus: the movement
                            // edit when the cutting edit is under test, otherwise the cutting
                            // edit.
                            t.Panel<QLineEdit>(edit == kCutOverrideEdit ? kMoveOverrideEdit
                                                                        : kCutOverrideEdit)
                                ->setFocus();
                            t.Tick();
                        },
                        codes,
                        nothing,
                        shown,
                        "100",
                        ""});
    }
    return rows;
}

// The Test Cutting dialog's edits take no typing; its arrows are complete entries, sent once.
std::vector<Row> TestCuttingRows() {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const OverrideField& f = kFields[i];
        const int dialogEdit = kTestCuttingEdits[i];
        const int downArrow = kTestCuttingDowns[i];
        // The arrow's step differs by field: from 100 the spindle override goes to 75, the other
        // two go to 90.
        const int step = f.code == slot::kSpindleOverride ? 25 : 10;
        const int panelEdit = f.edit;
        const auto shown = [panelEdit](NothingUnasked& t) {
            return Text(t.Panel<QLineEdit>(panelEdit)) + " " + t.m_shown;
        };
        for (const char* typed : {"120", ""}) {
            const std::string text = typed;
            // The empty text stands for deleting the content and typing nothing; testing its first
            // character picks the name for each of the two rows.
            rows.push_back({std::string("TestCutting") + f.name + (*typed ? "Typed120" : "Emptied"),
                            false,
                            {},
                            [dialogEdit, text](NothingUnasked& t) {
                                auto dialog = t.OpenTestCutting();
                                auto* e =
                                    platform::FindControl<QLineEdit>(dialog.get(), dialogEdit);
                                e->setFocus();
                                e->selectAll();
                                QTest::keyClick(e, Qt::Key_Delete);
                                QTest::keyClicks(e, QString::fromStdString(text));
                                // Tab takes the focus away, the moment at which an edit that
                                // accepted typing would hand its value on. The panel tick, the
                                // dialog's timer and another tick then give it every chance to be
                                // sent.
                                QTest::keyClick(e, Qt::Key_Tab);
                                t.Tick();
                                dialog->OnTimer(CTestCuttingDlg::kTimerId);
                                t.Tick();
                                // Read before the lambda ends, because the dialog is destroyed
                                // there.
                                t.m_shown = Text(e);
                            },
                            {f.code},
                            "",
                            shown,
                            "100 100",
                            ""});
        }
        rows.push_back(
            {std::string("TestCutting") + f.name + "ArrowSentOnce",
             false,
             {},
             [downArrow, dialogEdit](NothingUnasked& t) {
                 auto dialog = t.OpenTestCutting();
                 // The click is a press and a release at once, one step of an arrow that repeats
                 // while held.
                 QTest::mouseClick(platform::FindControl<CRepeatArrow>(dialog.get(), downArrow),
                                   Qt::LeftButton, {}, QPoint(10, 10));
                 // Three rounds of both timers: a value sent again by either would appear as a
                 // second request in the records.
                 for (int k = 0; k < 3; ++k) {
                     t.Tick();
                     dialog->OnTimer(CTestCuttingDlg::kTimerId);
                 }
                 t.m_shown = Text(platform::FindControl<QLineEdit>(dialog.get(), dialogEdit));
             },
             {f.code},
             Override(false, f.code, 100 - step),
             shown,
             std::to_string(100 - step) + " " + std::to_string(100 - step),
             ""});
    }
    return rows;
}

// Clicks the buttons in turn, then closes the dialog.
void PressThenClose(QDialog& dialog, std::initializer_list<int> buttons) {
    for (int id : buttons) {
        QTest::mouseClick(platform::FindControl<QAbstractButton>(&dialog, id), Qt::LeftButton);
    }
    // Ends the dialog with the cancel code, so what is recorded comes from the buttons pressed and
    // no click on OK takes part.
    dialog.done(platform::kIdCancel);
}

std::string Logged(const char* section, const char* keyValue) {
    // Builds the line without the "@ " that the log puts in front; the test adds it and compares
    // whole lines, so the leading tab and the key's text as written in the file both matter.
    return std::string("\tProfile [") + section + "] " + keyValue + " out of range, default used";
}

// Integers of the settings, tool and machine-library files that no whole number of their type
// is: read as missing keys, logged, nothing sent for them.
std::vector<Row> FileRows(bool simulated) {
    const auto cutShown = [](NothingUnasked& t) {
        return Text(t.Panel<QLineEdit>(kCutOverrideEdit));
    };
    const auto moveShown = [](NothingUnasked& t) {
        return Text(t.Panel<QLineEdit>(kMoveOverrideEdit));
    };
    const auto tick = [](NothingUnasked& t) { t.Tick(); };
    std::vector<Row> rows = {
        {"WrappedOverrideReadsAsMissing",
         simulated,
         [simulated](NothingUnasked& t) {
             // 4294967446 is 4294967296 + 150. Wrapped to 32 bits it would be 150, a cutting
             // override within range, so a plain range check after the wrap would let it through.
             t.WriteSettings(simulated, "nOvrCutSpeed=4294967446\r\n");
         },
         tick,
         {slot::kCutOverride},
         simulated ? Override(true, slot::kCutOverride, 100) : "",
         cutShown,
         "100",
         Logged("MachineParam", "nOvrCutSpeed=4294967446")},
        {"SuffixedOverrideReadsAsMissing",
         simulated,
         [simulated](NothingUnasked& t) { t.WriteSettings(simulated, "nOvrMoveSpeed=50abc\r\n"); },
         tick,
         {slot::kMoveOverride},
         simulated ? Override(true, slot::kMoveOverride, 100) : "",
         moveShown,
         "100",
         Logged("MachineParam", "nOvrMoveSpeed=50abc")},
    };
    if (!simulated) {
        rows.push_back({"WrappedDialogPositionReadsAsMissing",
                        false,
                        [](NothingUnasked& t) {
                            t.WriteSettings(false,
                                            "[CorvaneParam]\r\ncDialogPos1=4294967446,5\r\n");
                        },
                        tick,
                        {},
                        "",
                        [](NothingUnasked& t) {
                            // The pair is refused as a whole: the second number, 5, is valid on
                            // its own, yet both halves come out as -1.
                            const IntPair& p = t.Doc().Settings().cDialogPos[0];
                            return std::to_string(p.x) + "," + std::to_string(p.y);
                        },
                        "-1,-1",
                        Logged("CorvaneParam", "cDialogPos1=4294967446,5")});
        rows.push_back({"WrappedToolHoursReadAsMissing",
                        false,
                        [](NothingUnasked& t) {
                            t.WriteFile(t.DataFolder(false) + "/Tool/t.tol",
                                        "[ToolProfile]\r\nszName=T\r\nbPreset=0\r\n"
                                        "dwUsedTimeHour=4294967296\r\n");
                        },
                        tick,
                        {},
                        "",
                        {},
                        "",
                        Logged("ToolProfile", "dwUsedTimeHour=4294967296")});
    }
    return rows;
}

// A tool-offset dialog closed with OK, its rows unchanged: the offset keeps its millimetres.
Row OffsetRow(const char* name, int command, double ToolComp::*field, std::size_t pair,
              double millimetres, std::vector<int> codes, std::string sent) {
    return {name,
            false,
            {},
            [command, field, pair, millimetres](NothingUnasked& t) {
                // Inches are switched on before the dialog opens, so its fields are filled in
                // inches from the start, which is where rounding could creep in.
                t.App().bInch = 1;
                t.Doc().Settings().toolComp[pair].*field = millimetres;
                t.RunCommand(command, [&t](QDialog& d) {
                    NothingUnasked::ClickOk(d);
                    t.m_shown = std::to_string(d.result());
                });
            },
            std::move(codes),
            std::move(sent),
            [field, pair](NothingUnasked& t) {
                return ctext::Format("%.6f ", t.Doc().Settings().toolComp[pair].*field) + t.m_shown;
            },
            ctext::Format("%.6f %d", millimetres, platform::kIdOk),
            ""};
}

// A field whose text the operator did not change keeps its millimetres, in inches too.
std::vector<Row> InchRows() {
    const auto inch = [](NothingUnasked& t) { t.App().bInch = 1; };
    std::vector<Row> rows = {
        {"RegisterToolOkUnchanged",
         false,
         [](NothingUnasked& t) {
             t.WriteFile(t.DataFolder(false) + "/Tool/t.tol",
                         "[ToolProfile]\r\nszName=T\r\nbPreset=0\r\ndShankDiameter=3.000\r\n"
                         "dFluteLength=15.000\r\n");
         },
         [inch](NothingUnasked& t) {
             inch(t);
             t.RunCommand(cmd::kAddRemoveTool, [&t](QDialog& d) {
                 auto* list = platform::FindControl<CIconListBox>(&d, kToolListId);
                 for (int i = 0; i < list->count(); ++i) {
                     if (list->GetItemText(i) == QLatin1String("T")) {
                         QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                           list->visualItemRect(list->item(i)).center());
                     }
                 }
                 // Guards the click: if another entry were current, OK would be tested on the
                 // wrong tool and the file would stay unchanged for no good reason.
                 EXPECT_EQ(list->GetItemText(list->currentRow()), QLatin1String("T"));
                 NothingUnasked::ClickOk(d);
                 t.m_shown = std::to_string(d.result());
             });
         },
         {},
         "",
         [](NothingUnasked& t) {
             ToolProfile tool;
             ReadToolProfile(tool, t.DataFolder(false) + "/Tool/t.tol");
             // Five decimals are enough to catch a rounded value: 3 mm taken through 0.1181 inch
             // would read 2.99974, and 15 mm through 0.5906 inch 15.00124.
             return ctext::Format("%.5f %.5f ", tool.dShankDiameter, tool.dFluteLength) + t.m_shown;
         },
         "3.00000 15.00000 1",
         ""},
        {"SetupSheetThicknessOkUnchanged",
         false,
         {},
         [inch](NothingUnasked& t) {
             inch(t);
             double before = 0.0;
             t.RunCommand(cmd::kOperationSetup, [&t, &before](QDialog& d) {
                 // Taken once the dialog is open, so the comparison covers only what accepting it
                 // does to the value.
                 before = t.Doc().Settings().dZ0SensorHeight;
                 d.accept();
                 t.m_shown = std::to_string(d.result());
             });
             // An exact comparison on purpose: an unchanged field has to leave the stored number
             // alone, and even a tiny difference means it was converted and written back.
             t.m_shown = (t.Doc().Settings().dZ0SensorHeight == before
                              ? std::string("kept ")
                              : ctext::Format("%.6f became %.6f ", before,
                                              t.Doc().Settings().dZ0SensorHeight)) +
                         t.m_shown;
         },
         {},
         "",
         [](NothingUnasked& t) { return t.m_shown; },
         "kept 1",
         ""},
        {"SetBasePointApplyUnchanged",
         false,
         {},
         [inch](NothingUnasked& t) {
             inch(t);
             t.Doc().Settings().vaBasePointXYZ[2] = {15.0, -6.78, 1.23};  // G54
             t.RunCommand(cmd::kSetBasePoint, [](QDialog& d) {
                 for (int id : CSetBasePointDlg::kCheckIds) {
                     // The boxes are cleared first because a click toggles. Whatever state the
                     // dialog opened with, the three clicks below then leave each axis checked
                     // before the values are applied.
                     platform::FindControl<QCheckBox>(&d, id)->setChecked(false);
                 }
                 const auto [x, y, z] = CSetBasePointDlg::kCheckIds;
                 PressThenClose(d, {x, y, z, CSetBasePointDlg::kApplyValuesId});
             });
         },
         {slot::kBasePointValues},
         "26(15000,-6780,1230,0,2)",
         {},
         "",
         ""},
        {"ToolMoveToTheCurrentCoordinatesUnchanged",
         false,
         {},
         [inch](NothingUnasked& t) {
             inch(t);
             // The counts are chosen so that rounding would show: 12.35 mm through four decimals
             // of an inch is 0.4862 and comes back as 12.349. The expected move carries the very
             // same counts.
             t.PlaceAtCounts(12350, -6780, -1230, 0);
             // Lets the panel read the new position before the dialog asks for the current
             // coordinates.
             t.Tick();
             kt316emu_clear_records();
             t.RunCommand(cmd::kMoveTool, [](QDialog& d) {
                 PressThenClose(d,
                                {CToolMoveDlg::kGetCurrentId, CToolMoveDlg::kMoveToCoordinatesId});
             });
         },
         {slot::kMove},
         "14(12350,-6780,-1230,0,3000,2)",
         {},
         "",
         ""},
    };
    // Sent in thousandths: 15 mm, not the 15.001 of a round trip through 0.5906 inch; 1.5 mm
    // would come back as 1.5011.
    rows.push_back(OffsetRow("ToolLengthOffsetOkUnchanged", cmd::kToolLengthOffset,
                             &ToolComp::dLength, 0, 15.0, {slot::kStockerToolLength},
                             "53(1,15000) 53(2,0) 53(3,0) 53(4,0)"));
    // This offset is checked in the settings only; the row names no request to look at.
    rows.push_back(OffsetRow("ToolDiameterOffsetOkUnchanged", cmd::kToolDiameterOffset,
                             &ToolComp::dCutter, 1, 1.5, {}, ""));
    return rows;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Emulator, NothingUnasked, testing::ValuesIn([] {
                             std::vector<Row> rows = SpindleRows(false);
                             // The builders are called through pointers, so each one listed here
                             // must take just the machine flag. The rows with fixed flags are
                             // added separately below, on the emulator only.
                             for (auto* more : {&OverrideRows, &FileRows}) {
                                 const std::vector<Row> r = (*more)(false);
                                 rows.insert(rows.end(), r.begin(), r.end());
                             }
                             for (const std::vector<Row>& r : {TestCuttingRows(), InchRows()}) {
                                 rows.insert(rows.end(), r.begin(), r.end());
                             }
                             return rows;
                         }()),
                         [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Simulated, NothingUnasked, testing::ValuesIn([] {
                             std::vector<Row> rows = SpindleRows(true);
                             for (auto* more : {&OverrideRows, &FileRows}) {
                                 const std::vector<Row> r = (*more)(true);
                                 rows.insert(rows.end(), r.begin(), r.end());
                             }
                             return rows;
                         }()),
                         [](const auto& info) { return info.param.name; });

TEST_P(NothingUnasked, SendsShowsAndLogsWhatTheOperatorAskedFor) {
    const Row& row = GetParam();
    if (row.files) {
        row.files(*this);
    }
    // Cleared before the start, not after it, because files are read and their refused values
    // logged while the program starts.
    m_log.Clear();
    ASSERT_TRUE(Start(row.simulated));
    Tick();
    // Start-up and the first tick make requests of their own; the row answers only for what
    // follows.
    kt316emu_clear_records();
    row.act(*this);
    EXPECT_EQ(Sent(row.codes), row.sent);
    if (row.shown) {
        EXPECT_EQ(row.shown(*this), row.expectShown);
    }
    const QStringList lines = m_log.Lines();
    if (!row.logged.empty()) {
        EXPECT_TRUE(lines.contains(QString::fromStdString("@ " + row.logged)))
            << lines.join('\n').toStdString();
    } else {
        // Rows that expect no refusal still check for one, so a valid file or default that began
        // to be rejected would fail here.
        EXPECT_TRUE(lines.filter(QLatin1String(kDefaultUsed)).isEmpty())
            << lines.join('\n').toStdString();
    }
}
