#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/CCorvaneApp.h"
#include "app/CCorvaneDoc.h"
#include "dialogs/CCommandSetDlg.h"
#include "dialogs/CMachineDetectedDlg.h"
#include "dialogs/CMachineListDlg.h"
#include "dialogs/CSimPanelDlg.h"
#include "dialogs/DialogConnectionUi.h"
#include "kt316emu.h"
#include "machine/CCG770Sim.h"
#include "machine/ConverterApi.h"
#include "machine/MachineErrors.h"
#include "machine/SlotProtocol.h"
#include "platform/ControlMap.h"
#include "platform/Folders.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "platform/printers/printer_list.h"
#include "shell/AppMachineUi.h"
#include "shell/DialogMachineUi.h"
#include "tests/guisupport/ScriptedServices.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

// The printers the system would list; a test changes them between searches.
class ListedPrinters final : public platform::PrinterList {
public:
    bool Enumerate(std::vector<platform::PrinterInfo>& printers) override {
        printers = listed;
        return true;
    }
    std::vector<platform::PrinterInfo> listed;
};

platform::PrinterInfo Kt316(const std::string& name, const std::string& serial) {
    return {name, "Trelmar KT-316", "usb://Trelmar/KT-316?serial=" + serial, ""};
}

// The operator at the modal dialogs: each dialog that comes up gets the next step, which acts
// on it with QTest input; the class names of the dialogs are recorded in their order. A dialog
// is answered once: one that opened another comes back on top when that one closes, for as long
// as the code after the inner dialog runs (a busy machine gives the timer a tick there).
class Operator : public QObject {
public:
    using Step = std::function<void(QDialog*)>;

    Operator() {
        connect(&m_timer, &QTimer::timeout, this, &Operator::Look);
        m_timer.start(5);
    }

    std::deque<Step> steps;
    QStringList seen;

private:
    void Look() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || Answered(dialog)) {
            return;
        }
        m_answered.append(dialog);
        seen << QString::fromLatin1(dialog->metaObject()->className());
        if (steps.empty()) {
            ADD_FAILURE() << "no answer for " << seen.last().toStdString();
            dialog->done(platform::kIdCancel);
            return;
        }
        // Run outside this tick: a step that opens the next dialog must leave the timer free.
        QTimer::singleShot(0, dialog, [dialog, step = std::move(steps.front())] { step(dialog); });
        steps.pop_front();
    }

    // A dialog that has gone leaves a null pointer, so a new one at its address counts anew.
    bool Answered(QDialog* dialog) const {
        return std::any_of(
            m_answered.begin(), m_answered.end(),
            [dialog](const QPointer<QDialog>& answered) { return answered == dialog; });
    }

    QTimer m_timer;
    QList<QPointer<QDialog>> m_answered;
};

Operator::Step Press(int id) {
    return [id](QDialog* dialog) {
        QTest::mouseClick(platform::FindControl<QPushButton>(dialog, id), Qt::LeftButton);
    };
}

Operator::Step ChooseMachineId(int machineId) {
    return [machineId](QDialog* dialog) {
        platform::FindControl<QComboBox>(dialog, CMachineDetectedDlg::kMachineIdListId)
            ->setCurrentIndex(machineId - 1);
        Press(platform::kIdOk)(dialog);
    };
}

// The command-set notice closes every connection of a real machine.
const Operator::Step kCloseNotice = Press(platform::kIdOk);
constexpr int kReseek = platform::kIdOk;
constexpr int kQuit = 1308;
// "No response is returned from machine.", the text of the lost connection.
constexpr unsigned kNoResponseTextId = 3001;

// A program folder with the emulator as its device library and the built machine library
// beside it; the application runs in a fresh HOME with the real dialogs and scripted boxes.
class DocumentConnect : public testing::Test {
protected:
    void SetUp() override {
        kt316emu_reset();
        // Held for the process: the converter carries its own C++ runtime, whose buffers
        // would count as leaked once the machine unloads it.
        static void* const converter = ::dlopen(TOLVEX_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(converter, nullptr);
        ConverterApi::SetLibraryName(TOLVEX_PATH);
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // Of this process alone: another run of the suite may be going on beside this one, and
        // the locks of a printer name are shared by every process.
        const std::string process = std::to_string(::getpid());
        m_root = testing::TempDir() + "/connect_" + name + "_" + process;
        QDir(QString::fromStdString(m_root)).removeRecursively();
        QDir().mkpath(QString::fromStdString(m_root + "/bin"));
        QDir().mkpath(QString::fromStdString(m_root + "/home/run"));
        QFile::link(CORVANE_BUILD_LIB, QString::fromStdString(m_root + "/Lib"));
        QFile::link(KT316EMU_LIBRARY_PATH, QString::fromStdString(m_root + "/bin/libkestrix.so"));
        setenv("HOME", (m_root + "/home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        m_printerPrefix = "Connect" + name.substr(0, 12) + process + "_";
    }

    void TearDown() override {
        if (m_app) {
            m_app->ExitInstance();
        }
        m_app.reset();
        MachineUi::Set(nullptr);
        kt316emu_reset();
        QDir(QString::fromStdString(m_root)).removeRecursively();
    }

    std::string Printer(const char* which) const { return m_printerPrefix + which; }

    void AddMachine(const char* which, int machineId, const std::string& serial) {
        ASSERT_EQ(kt316emu_add_printer(Printer(which).c_str(), machineId, KT316EMU_MODE_NORMAL), 1);
        m_printers.listed.push_back(Kt316(Printer(which), serial));
    }

    // Starts the application; its new document connects. False when start-up failed.
    bool Start() {
        auto document = std::make_unique<CCorvaneDoc>(m_printers, m_connectionUi);
        m_doc = document.get();
        m_app = std::make_unique<CCorvaneApp>(
            AppEnvironment{m_root + "/bin/corvane", m_root + "/home/.local/share",
                           m_root + "/home/run"},
            m_power, std::move(document));
        m_machineUi = std::make_unique<DialogMachineUi>(*m_app);
        MachineUi::Set(m_machineUi.get());
        return m_app->InitInstance();
    }

    std::string IdFolder(int machineId) const {
        return m_root + "/home/.local/share/Trelmar Corporation/CV_KT316/Id/" +
               std::to_string(machineId);
    }

    // Requests the machines carried out since the records were last cleared, by their codes.
    static std::vector<int> RequestCodes() {
        std::vector<int> codes;
        for (size_t i = 0; i < kt316emu_request_count(); ++i) {
            Kt316EmuRequest request{};
            kt316emu_request(i, &request);
            codes.push_back(request.code);
        }
        return codes;
    }

    bool Shown(const QString& text) const {
        for (const auto& box : m_boxes.shown) {
            if (box.text == text) {
                return true;
            }
        }
        return false;
    }

    std::string m_root;
    std::string m_printerPrefix;
    ListedPrinters m_printers;
    ScriptedMessageBoxes m_boxes;
    ScriptedPower m_power;
    Operator m_operator;
    DialogConnectionUi m_connectionUi;
    std::unique_ptr<CCorvaneApp> m_app;
    std::unique_ptr<DialogMachineUi> m_machineUi;
    CCorvaneDoc* m_doc = nullptr;
};

TEST_F(DocumentConnect, NoMachineThenReseekFindsTheMachineSwitchedOnMeanwhile) {
    m_operator.steps = {[this](QDialog* dialog) {
                            AddMachine("A", 3, "S1");
                            Press(kReseek)(dialog);
                        },
                        Press(platform::kIdOk), kCloseNotice};
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_operator.seen.join(' '), "CNoMachineDlg CMachineDetectedDlg CCommandSetNoticeDlg");
    EXPECT_TRUE(Shown(platform::LoadString(5006)));
    EXPECT_EQ(m_doc->IsConnected(), 1);
    EXPECT_EQ(m_doc->IsRealMachine(), 1);
    EXPECT_EQ(m_doc->Settings().szDriverName, Printer("A"));
    EXPECT_EQ(m_doc->Settings().nMachineID, 3);
    EXPECT_EQ(m_doc->GetTitle().toStdString(), "KT-316[TQL-1]");
}

TEST_F(DocumentConnect, TwoMachinesAreListedAndTheChosenOneIsConnected) {
    AddMachine("A", 1, "S1");
    AddMachine("B", 3, "S2");
    QStringList entries;
    m_operator.steps = {[&entries](QDialog* dialog) {
                            auto* list = platform::FindControl<QListWidget>(
                                dialog, CMachineListDlg::kListId);
                            for (int row = 0; row < list->count(); ++row) {
                                entries << list->item(row)->text();
                            }
                            list->setCurrentRow(1);
                            Press(platform::kIdOk)(dialog);
                        },
                        kCloseNotice};
    ASSERT_TRUE(Start());
    EXPECT_EQ(entries, (QStringList{"KT-316   (No.1)", "KT-316   (No.3)"}));
    EXPECT_EQ(m_doc->Settings().szDriverName, Printer("B"));
    EXPECT_EQ(m_doc->Settings().nMachineID, 3);
    EXPECT_EQ(m_doc->IsConnected(), 1);
}

TEST_F(DocumentConnect, ANewMachineIdIsWrittenAndTheRestartedMachineFoundAgain) {
    AddMachine("A", 2, "S1");
    m_operator.steps = {ChooseMachineId(5), Press(platform::kIdOk), kCloseNotice};
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_operator.seen.join(' '),
              "CMachineDetectedDlg CMachineIdChangedDlg CCommandSetNoticeDlg");
    EXPECT_TRUE(platform::FolderExists(IdFolder(5)));
    EXPECT_EQ(m_doc->Settings().nMachineID, 5);
    EXPECT_EQ(m_doc->Settings().szDriverName, Printer("A"));
    // The machine itself now answers with the new ID.
    CCG770 probe;
    EXPECT_EQ(probe.ProbeMachine(QString::fromStdString(Printer("A")), &m_doc->DevIo()), 5);
}

TEST_F(DocumentConnect, AMachineHeldByAnotherProgramGivesTheNoMachineDialog) {
    AddMachine("A", 2, "S1");
    ForeignExchangeLock other(Printer("A"));
    ASSERT_TRUE(other.Held());
    m_operator.steps = {Press(kQuit)};
    EXPECT_FALSE(Start());
    EXPECT_EQ(m_operator.seen.join(' '), "CNoMachineDlg");
    EXPECT_EQ(m_doc->IsSimulation(), 0);
    EXPECT_EQ(m_doc->Machine(), nullptr);
    // The operator ended it: no failure.
    EXPECT_EQ(m_app->ExitInstance(), 0);
    m_app.reset();
}

TEST_F(DocumentConnect, AMissingDeviceLibraryIsReportedAndEndsTheStart) {
    QFile::remove(QString::fromStdString(m_root + "/bin/libkestrix.so"));
    EXPECT_FALSE(Start());
    EXPECT_TRUE(Shown("libkestrix.so was not found."));
    EXPECT_TRUE(m_operator.seen.isEmpty());
}

TEST_F(DocumentConnect, TheHiddenKeysStartTheSimulatedMachineWithItsPanel) {
    m_operator.steps = {
        [](QDialog* dialog) {
            // The keys are a shortcut of the dialog's window: it must be the active one.
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            QTest::keyClick(dialog, Qt::Key_S,
                            Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        },
        Press(platform::kIdOk),  // connected units
        Press(platform::kIdOk),  // machine detected
        [](QDialog* dialog) {
            // A click on the indicator: the middle of a stretched radio button hits nothing.
            auto* nc = platform::FindControl<QRadioButton>(dialog, CCommandSetDlg::kNcCodeId);
            QTest::mouseClick(nc, Qt::LeftButton, {}, QPoint(6, nc->height() / 2));
            Press(platform::kIdOk)(dialog);
        },
        Press(platform::kIdOk),  // press [ENTER] on the machine
    };
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_operator.seen.join(' '),
              "CNoMachineDlg CUnitSelectDlg CMachineDetectedDlg CCommandSetDlg "
              "CCommandSetWaitDlg");
    EXPECT_EQ(m_doc->GetTitle().toStdString(), "KT-316[NC-CODE] (Simulation Mode)");
    EXPECT_EQ(m_doc->IsConnected(), 1);
    ASSERT_NE(dynamic_cast<CCG770Sim*>(m_doc->Machine()), nullptr);
    EXPECT_TRUE(platform::FolderExists(IdFolder(-1)));

    CSimPanelDlg* panel = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<CSimPanelDlg*>(window);
            candidate && window->isVisible()) {
            panel = candidate;
        }
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Status(), &m_doc->Status());
    QTest::mouseClick(platform::FindControl<QCheckBox>(panel, CSimPanelDlg::kToolSensorId),
                      Qt::LeftButton);
    EXPECT_EQ(m_doc->Status().toolSensorState, 4);
    QTest::mouseClick(platform::FindControl<QPushButton>(panel, CSimPanelDlg::kNormalErrorId),
                      Qt::LeftButton);
    m_doc->PollMachine();
    EXPECT_EQ(m_doc->Status().stateFlags[8], 1);
    EXPECT_TRUE(m_doc->Status().errorIds.contains(CSimPanelDlg::kErrorId));

    // A machine switched on later replaces the simulated one: the panel lets go of it first.
    AddMachine("A", 2, "S1");
    m_operator.steps = {Press(platform::kIdOk), kCloseNotice};
    ASSERT_EQ(m_doc->ConnectMachine(), 1);
    EXPECT_EQ(panel->Machine(), nullptr);
    EXPECT_EQ(panel->Status(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(m_doc->GetTitle().contains(QStringLiteral("Simulation")));
}

// "Set", then the machine stops answering while the operator should press its [ENTER] key:
// the set-up reports the failure instead of a choice made.
TEST_F(DocumentConnect, ACommandSetWaitEndedByALostMachineFailsTheSetUp) {
    AddMachine("A", 2, "S1");
    m_operator.steps = {Press(platform::kIdOk), kCloseNotice};
    ASSERT_TRUE(Start());
    constexpr std::uint32_t kAsksCommandSet = 4;
    ASSERT_EQ(kt316emu_set_state(Printer("A").c_str(), kAsksCommandSet), 1);
    m_operator.seen.clear();
    m_operator.steps = {Press(platform::kIdOk), [this](QDialog*) {
                            kt316emu_set_fault(Printer("A").c_str(), KT316EMU_FAULT_UNPLUG_AT_CALL,
                                               1);
                        }};
    EXPECT_EQ(m_doc->Machine()->SetupCommandSet(nullptr), 8);
    EXPECT_EQ(m_operator.seen.join(' '), "CCommandSetDlg CCommandSetWaitDlg");
}

// A machine ID the list cannot show stays in view, and OK waits for a valid choice.
TEST_F(DocumentConnect, AMachineIdOutsideTheListIsNotWrittenBack) {
    AddMachine("A", 12, "S1");
    QString shown;
    m_operator.steps = {
        [&shown](QDialog* dialog) {
            auto* ids =
                platform::FindControl<QComboBox>(dialog, CMachineDetectedDlg::kMachineIdListId);
            shown = ids->currentText().isEmpty() ? ids->placeholderText() : ids->currentText();
            EXPECT_EQ(ids->currentIndex(), -1);
            Press(platform::kIdOk)(dialog);
            EXPECT_TRUE(dialog->isVisible());
            ChooseMachineId(4)(dialog);
        },
        Press(platform::kIdOk), kCloseNotice};
    ASSERT_TRUE(Start());
    EXPECT_EQ(shown, "12");
    EXPECT_TRUE(Shown(platform::LoadString(41013)));
    EXPECT_EQ(m_doc->Settings().nMachineID, 4);
}

// Without its data folder the machine is not connected: its settings would have no place.
TEST_F(DocumentConnect, AMachineFolderThatCannotBeMadeStopsTheConnection) {
    AddMachine("A", 2, "S1");
    // A file where the machine's folder belongs.
    const QString folder = QString::fromStdString(IdFolder(2));
    QDir().mkpath(folder.section(QLatin1Char('/'), 0, -2));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_operator.steps = {Press(platform::kIdOk)};
    EXPECT_FALSE(Start());
    ASSERT_FALSE(m_boxes.shown.empty());
    EXPECT_TRUE(m_boxes.shown.back().text.startsWith(
        QStringLiteral("The data folder of machine 2 could not be created")));
    // The box names the folder it could not make.
    EXPECT_TRUE(m_boxes.shown.back().text.contains(QLatin1Char('\n') + folder + QLatin1Char('\n')))
        << m_boxes.shown.back().text.toStdString();
    EXPECT_EQ(m_doc->IsConnected(), 0);
    // A start-up that ends for it is a failure, unlike the operator's Quit.
    EXPECT_EQ(m_app->ExitInstance(), 1);
    m_app.reset();
}

// After No Response the panel reconnects; only the machine that stopped answering, found again
// under its printer and serial, may still turn its spindle and is stopped.
TEST_F(DocumentConnect, AReconnectAfterNoResponseStopsTheSpindleOfThatMachineOnly) {
    const struct {
        const char* found;
        const char* serial;
        bool stopped;
    } cases[] = {{"A", "S1", true}, {"A", "S9", false}, {"B", "S1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found);
        TearDown();
        SetUp();
        m_printers.listed.clear();
        AddMachine("A", 2, "S1");
        m_operator.steps = {Press(platform::kIdOk), kCloseNotice};
        ASSERT_TRUE(Start());
        ASSERT_EQ(kt316emu_set_fault(Printer("A").c_str(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1), 1);
        for (int poll = 0; poll < 10 && m_doc->Status().connected == 1; ++poll) {
            m_doc->PollMachine();
        }
        ASSERT_EQ(m_doc->Status().connected, 0);
        ASSERT_TRUE(m_doc->Status().errorIds.contains(kNoResponseTextId));

        kt316emu_reset();
        m_printers.listed.clear();
        ASSERT_EQ(kt316emu_add_printer(Printer(c.found).c_str(), 2, KT316EMU_MODE_NORMAL), 1);
        m_printers.listed.push_back(Kt316(Printer(c.found), c.serial));
        m_operator.steps = {Press(platform::kIdOk), kCloseNotice};
        m_doc->SetReconnect(1);
        ASSERT_EQ(m_doc->ConnectMachine(), 1);
        const std::vector<int> codes = RequestCodes();
        const auto stop = std::find(codes.begin(), codes.end(), slot::kStopMovement);
        EXPECT_EQ(stop != codes.end(), c.stopped);
        EXPECT_EQ(
            stop != codes.end() && std::find(stop, codes.end(), slot::kSpindle) != codes.end(),
            c.stopped);
    }
}

// A reconnect asked for while the machine waits for its move (the panel's timers run inside
// the wait) replaces the machine; the waiting one lives on until its wait has returned.
TEST_F(DocumentConnect, AReconnectFromInsideAMachinesWaitReplacesItAfterTheWait) {
    AddMachine("A", 2, "S1");
    m_operator.steps = {Press(platform::kIdOk), kCloseNotice};
    ASSERT_TRUE(Start());
    CCGBase* waiting = m_doc->Machine();
    m_operator.steps = {Press(platform::kIdOk), kCloseNotice};
    int reconnected = 0;
    QTimer::singleShot(0, &m_operator, [&] { reconnected = m_doc->ConnectMachine(); });
    waiting->MoveToPosition(1, 3);
    EXPECT_EQ(reconnected, 1);
    EXPECT_NE(m_doc->Machine(), waiting);
    EXPECT_EQ(m_doc->IsConnected(), 1);
}

TEST_F(DocumentConnect, AReconnectKeepsSettingsNotSavedYet) {
    AddMachine("A", 2, "S1");
    m_operator.steps = {Press(platform::kIdOk), kCloseNotice};
    ASSERT_TRUE(Start());
    const int changed = m_doc->Settings().nOvrCutSpeed == 120 ? 130 : 120;
    m_doc->Settings().nOvrCutSpeed = changed;
    m_operator.steps = {Press(platform::kIdOk), kCloseNotice};
    ASSERT_EQ(m_doc->ConnectMachine(), 1);
    EXPECT_EQ(m_doc->Settings().nOvrCutSpeed, changed);
}

}  // namespace
