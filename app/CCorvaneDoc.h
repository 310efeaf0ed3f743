#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "app/CDocumentBase.h"
#include "app/JogDialogState.h"
#include "app/ToolRecordArray.h"
#include "machine/CDevIoLib.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"

class CCGBase;
class CCorvaneView;
class ConnectionUi;

namespace platform {
class PrinterList;
}

// One machine found among the printers.
struct DeviceRecord {
    std::string model;
    // The serial number of the printer's USB device, from its device URI; empty when it has none.
    std::string serial;
    std::string printerName;
    // The machine's ID; 0 in update mode, -1 when another program holds the machine.
    int machineId = 0;
};

// The program's single document: it holds the machine and every record the program works on.
// A new document reads the settings, the machine profile and the tools, finds the KT-316 among
// the printers, lets the operator confirm it and connects it, or starts the simulated machine
// when the operator asked for it.
class CCorvaneDoc final : public CDocumentBase {
public:
    // The device library "libkestrix.so" beside the program.
    static constexpr const char* kDeviceLibrary = "libkestrix.so";
    static constexpr const char* kModel = "KT-316";
    static constexpr const char* kModelDescription = "Trelmar KT-316";

    CCorvaneDoc(platform::PrinterList& printers, ConnectionUi& ui);
    ~CCorvaneDoc() override;

    bool OnNewDocument() override;
    // The panel view, made on the first call, shows the machine and starts its timers.
    void OnInitialUpdate() override;

    // 1 when a real machine is connected.
    int ConnectMachine();
    // The KT-316 printers whose device answers; 0 when the printer list cannot be read.
    int EnumMachines(std::vector<DeviceRecord>& records);
    int FindMachines(std::vector<DeviceRecord>& records);
    int ReadMachineId(const QString& printerName);
    int FindChangedMachine(std::vector<DeviceRecord>& records, const std::string& model,
                           const std::string& serial, int machineId);
    int CreateMachineObject();
    void MeasureResponseTime();
    int PollMachine();
    void UpdateTitle();
    const SpindleProfile& GetCurrentSpindleProfile() const;

    CCGBase* Machine() const { return m_machine.get(); }
    MachineParam& Settings() { return m_settings; }
    MachineProfile& Profile() { return m_profile; }
    MachineStatus& Status() { return m_status; }
    CToolRecordArray& Tools() { return m_tools; }
    CDevIoLib& DevIo() { return m_devIo; }
    // The printers the machine is found among.
    platform::PrinterList& Printers() { return m_printers; }
    JogDialogState& JogState() { return m_jogState; }
    int IsConnected() const { return m_connected; }
    void SetConnected(int connected) { m_connected = connected; }
    // Set by the panel just before it reconnects after the machine stopped answering.
    void SetReconnect(int reconnect) { m_reconnect = reconnect; }
    int IsSimulation() const { return m_simulation; }
    int IsRealMachine() const { return m_realMachine; }

    // Commands, enabling and close (CCorvaneDocClose.cpp).
    // Ready and not working: the menu commands act only then.
    bool IsReady() const;
    void EnableCommands(int flag) { m_commandEnable = flag; }
    int CommandsEnabled() const { return m_commandEnable; }
    // The remembered centre of the dialog with the key (193 Cut, 166 Set Base Point...); a
    // dialog not placed yet is centred on the panel, and that centre is remembered.
    void LoadDialogPos(int key, int& x, int& y);
    void SaveDialogPos(int key, int x, int y);
    // The modal dialog now running, which CloseModalDialog closes as cancelled.
    void SetOpenDialog(QDialog* dialog) { m_openDialog = dialog; }
    void CloseModalDialog();
    // Ends the connection and saves the settings. The document itself ends only at the top of
    // the event loop, never under a wait or a dialog: with a real machine, or when called
    // from inside one, the panel's next tick completes it (FinishClose).
    void OnCloseDocument() override;
    // The main window's position into the settings, and the settings into the machine's file.
    void SaveSettings() override;
    int IsClosePending() const { return m_closePending; }
    void FinishClose();
    CCorvaneView* View() const;
    // The main frame noted a system suspend.
    bool IsSuspended() const;

private:
    bool StartSimulatedMachine();
    // Replaces the settings with those of the file (the defaults for no file).
    void ReadSettings(const std::string& file);
    // Writes the settings of the machine in use back to their file before a reconnect reads
    // settings anew, so that nothing the operator set since is lost.
    void KeepCurrentSettings();
    void LoadProfileAndTools();
    void DeleteMachine();
    void DeleteRetiredMachines();
    void ClearTools();
    bool CreateFolder(int machineId);
    // The outcome of one search: -1 = search again, 0 = give up, 1 = connect the index.
    int Search(int& selected, std::vector<DeviceRecord>& records);
    int ConnectRecord(const DeviceRecord& record);

    platform::PrinterList& m_printers;
    ConnectionUi& m_ui;
    MachineProfile m_profile;
    MachineParam m_settings;
    MachineStatus m_status;
    CToolRecordArray m_tools;
    std::unique_ptr<CCGBase> m_machine;
    // Machines replaced by a reconnect, deleted by m_retireTimer once no wait of theirs can
    // be on the stack.
    std::vector<std::unique_ptr<CCGBase>> m_retired;
    QTimer m_retireTimer;
    int m_connected = 0;
    int m_reconnect = 0;
    int m_sameMachine = 0;
    int m_pollDivider = 1;
    int m_realMachine = 0;
    int m_simulation = 0;
    CDevIoLib m_devIo;
    // The settings file the settings in use were read from; empty for the defaults.
    std::string m_settingsFile;
    int m_commandEnable = 1;
    JogDialogState m_jogState;
    int m_closePending = 0;
    QPointer<QDialog> m_openDialog;
    // The panel view; the main frame owns it.
    QPointer<QWidget> m_view;
};
