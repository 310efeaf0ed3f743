#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

class QDialog;

#include "app/CCorvaneApp.h"
#include "app/CCorvaneDoc.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "app/ConnectionUi.h"
#include "app/PanelUi.h"
#include "platform/MessageBoxCodes.h"
#include "platform/printers/printer_list.h"
#include "tests/guisupport/ScriptedServices.h"
#include "tests/machine/FakeClock.h"
#include "tests/machine/MachineTestSupport.h"

// The connect sequence's questions, answered by script: one machine is confirmed, no machine
// asks for the simulated one when told so.
class ScriptedConnectionUi final : public ConnectionUi {
public:
    int RunNoMachine(bool& simulation) override {
        simulation = simulate;
        return platform::kIdCancel;
    }
    int RunMachineList(const QStringList&) override { return 0; }
    int RunMachineDetected(MachineParam&) override { return platform::kIdOk; }
    void RunMachineIdChanged() override {}
    void ShowSimulationPanel(MachineParam*, MachineStatus*, CCG770Sim*) override {}
    void DropSimulationPanel() override {}

    bool simulate = false;
};

// The panel's dialogs by script; installed for its lifetime.
class ScriptedPanelUi final : public PanelUi {
public:
    ScriptedPanelUi() : m_previous(PanelUi::Set(this)) {}
    ~ScriptedPanelUi() override { PanelUi::Set(m_previous); }

    void RunHandyPanelWait(CCGBase*, MachineStatus*) override { ++handyPanel; }
    void RunEmergencyStop() override { ++emergencyStop; }
    int RunNoResponse(MachineParam*) override {
        ++noResponse;
        return onNoResponse ? onNoResponse() : platform::kIdCancel;
    }
    int RunStopCutting(CCGBase*) override {
        ++stopCutting;
        return stopCuttingAnswer;
    }

    int handyPanel = 0;
    int emergencyStop = 0;
    int noResponse = 0;
    int stopCutting = 0;
    int stopCuttingAnswer = platform::kIdCancel;
    std::function<int()> onNoResponse;

private:
    PanelUi* m_previous;
};

// The program as it starts: folders in a fresh HOME, the device library beside the program
// (the emulator, with one KT-316 behind one printer) or no machine and the simulated one, on
// virtual time; the panel view shown in the main window.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the program; false when it ended at start-up.
    bool Start(bool simulated = false);

    CCorvaneView& View() const { return *m_doc->View(); }
    CCorvaneDoc& Doc() const { return *m_doc; }
    CCorvaneApp& App() const { return *m_app; }
    const char* Printer() const { return m_printer.c_str(); }
    // One timer-1 tick whose poll gets its reply (the poll collects it on the next tick).
    void Tick();
    std::string ControlText(int id) const;
    std::vector<int> RequestCodes() const;
    int CountRequests(int code) const;
    // The requests of these codes since the records were cleared, "code(word,word...)" each, with
    // their payload read as 32-bit words.
    std::string RequestWords(const std::vector<int>& codes) const;
    void PlaceAtCounts(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t a);
    // Before Start: the shipped machine library with one line of the KT-316 file replaced.
    void ReplaceInMachineLibrary(const std::string& from, const std::string& to) const;
    // Each modal dialog the trigger opens, in turn, is handed to the next step, which ends it;
    // any further one is cancelled. Returns the types of the dialogs seen.
    std::vector<std::type_index> RunModal(const std::function<void()>& trigger,
                                          std::vector<std::function<void(QDialog&)>> steps);

    FakeClock m_clock;
    RecordingLog m_log;
    ScriptedUi m_machineUi;
    ScriptedMessageBoxes m_boxes;
    ScriptedPower m_power;
    ScriptedConnectionUi m_connection;
    ScriptedPanelUi m_panel;
    std::unique_ptr<platform::PrinterList> m_printers;
    std::unique_ptr<CCorvaneApp> m_app;
    CCorvaneDoc* m_doc = nullptr;
    std::string m_home;
    std::string m_printer;
};
