/*
 * Finds a machine among the printers, connects it or starts a simulated one, and keeps settings,
 * profile and tools matched to it. OnNewDocument saves the current settings, ConnectMachine
 * repeats Search until a record is chosen or the operator gives up, and ConnectRecord brings that
 * machine up. The per-machine folder is made before a machine's settings are read from it, and
 * profile and tools then follow from the settings. A replaced machine is retired first, since its
 * own waits may still be on the stack.
 */
#include "app/CCorvaneDoc.h"

#include <algorithm>

#include <QCoreApplication>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include "app/CCorvaneApp.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "app/ConnectionUi.h"
#include "app/MachineParamFile.h"
#include "app/ProfileLimits.h"
#include "app/StringIds.h"
#include "app/ToolList.h"
#include "machine/CCG770.h"
#include "machine/CCG770Sim.h"
#include "machine/MachineCodes.h"
#include "machine/MachineStatus.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/MessageBoxCodes.h"
#include "platform/ProductVersion.h"
#include "platform/PumpMessages.h"
#include "platform/StringTable.h"
#include "platform/printers/printer_list.h"

namespace {

constexpr unsigned kNotFoundId = 5010;
constexpr unsigned kMachineLibraryId = 5011;
constexpr unsigned kNoDriverInfoId = 5006;
constexpr unsigned kTqlId = 1303;
constexpr unsigned kNcCodeId = 1304;
constexpr int kSimulatedMachineId = -1;
constexpr int kStartPolls = 4;
constexpr int kStartPollMs = 100;
constexpr int kSpindleStopMs = 50;
constexpr int kRetireCheckMs = 10;
constexpr const char* kSimulatedPrinter = "Trelmar KT-316";
constexpr const char* kConverterLibrary = "libtolvex.so";

// One counter for the process, as the poll step shares it between documents.
int g_pollCounter = 1;

CCorvaneApp& App() {
    return *CCorvaneApp::Get();
}

// "%s was not found." with the name put in place of "%s".
QString NotFoundText(const QString& name) {
    return platform::LoadString(kNotFoundId).replace(QLatin1String("%s"), name);
}

// The serial number a USB device URI carries ("usb://maker/model?serial=..."); empty otherwise.
std::string SerialOfPort(const std::string& port) {
    const QUrl url(QString::fromStdString(port));
    return QUrlQuery(url).queryItemValue(QStringLiteral("serial")).toStdString();
}

// A wait that lets timers and dialogs run meanwhile.
void WaitMs(int milliseconds) {
    platform::Clock& clock = platform::GetClock();
    const std::int64_t start = clock.NowMs();
    // Can end about 10 ms late. Events are handled meanwhile, so a caller must expect state to
    // change across the wait.
    while (clock.NowMs() - start < milliseconds) {
        QCoreApplication::processEvents();
        clock.SleepMs(10);
    }
}

}  // namespace

CCorvaneDoc::CCorvaneDoc(platform::PrinterList& printers, ConnectionUi& ui)
    : m_printers(printers), m_ui(ui) {
    m_retireTimer.setInterval(kRetireCheckMs);
    QObject::connect(&m_retireTimer, &QTimer::timeout, &m_retireTimer,
                     [this] { DeleteRetiredMachines(); });
}

CCorvaneDoc::~CCorvaneDoc() {
    m_ui.DropSimulationPanel();
    // Nothing waits inside a machine any more: every machine goes with the records it uses.
    m_retired.clear();
    m_machine.reset();
    ClearTools();
}

// Tries a real machine first and takes the simulated one only when m_simulation is 1, as the
// operator can choose in the no-machine dialog. False means there is neither, and the application
// then ends its start.
bool CCorvaneDoc::OnNewDocument() {
    if (!CDocumentBase::OnNewDocument()) {
        return false;
    }
    if (CCorvaneView* view = View()) {
        view->SetClosing(0);
    }
    m_closePending = 0;
    CCorvaneApp& app = App();
    // Before any machine folder is known the settings are the defaults: nothing is read from or
    // written to a path outside the user's data folder.
    KeepCurrentSettings();
    ReadSettings(app.Folders().GetMachineSettingsFile());
    LoadProfileAndTools();
    app.SetProgramVersion(QString::fromStdString(
        platform::ReadProductVersion(platform::JoinPath(app.GetProgramFolder(), "corvane"))));
    UpdateTitle();

    m_realMachine = ConnectMachine();
    if (m_realMachine == 1) {
        return true;
    }
    if (m_simulation == 1) {
        return StartSimulatedMachine();
    }
    ClearTools();
    return false;
}

bool CCorvaneDoc::StartSimulatedMachine() {
    CCorvaneApp& app = App();
    DeleteMachine();
    auto machine = std::make_unique<CCG770Sim>();
    // Kept because m_machine holds only the base type, while the simulation panel is given the
    // simulated one.
    CCG770Sim* simulated = machine.get();
    m_machine = std::move(machine);
    // The folder for ID -1 comes first: it decides which settings file is read next.
    if (!CreateFolder(kSimulatedMachineId)) {
        return false;
    }
    ReadSettings(app.Folders().GetMachineSettingsFile());
    LoadProfileAndTools();
    QObject* parent = app.MainFrame() ? static_cast<QObject*>(app.MainFrame()) : nullptr;
    if (m_machine->SetupMachine(parent) != 0) {
        return false;
    }
    m_machine->Initialize(QString::fromLatin1(kSimulatedPrinter), &m_profile, &m_settings,
                          &m_status, &m_devIo);
    app.SetWindowOrigin(m_settings.cWindowPos.x, m_settings.cWindowPos.y);
    m_simulation = 1;
    MachineParam copy = m_settings;
    m_ui.RunMachineDetected(copy);
    if (m_machine->SetupCommandSet(parent) != 0) {
        return false;
    }
    UpdateTitle();
    // Up to four polls, 100 ms apart, wait for the flag and the movement to be 0. The first pass
    // that sees this runs the initial moves once and opens the panel; after a fourth miss the
    // start goes on without them.
    for (int pass = 0; pass < kStartPolls; ++pass) {
        PollMachine();
        if (m_status.stateFlags[kReadyFlag] == 0 && m_status.moving == 0) {
            if (m_machine->InitialMoves() != 0) {
                return false;
            }
            m_ui.ShowSimulationPanel(&m_settings, &m_status, simulated);
            break;
        }
        WaitMs(kStartPollMs);
    }
    MeasureResponseTime();
    m_machine->SendCommandSet(m_settings.dwCommandSet);
    m_machine->SetCutOverride(m_settings.nOvrCutSpeed);
    m_machine->SetMoveOverride(m_settings.nOvrMoveSpeed);
    m_machine->SetSpindleOverride(m_settings.nOvrSpindleRev);
    m_connected = 1;
    return true;
}

int CCorvaneDoc::ConnectMachine() {
    CCorvaneApp& app = App();
    m_connected = 0;
    const std::string library = platform::JoinPath(app.GetProgramFolder(), kDeviceLibrary);
    if (!m_devIo.LoadDeviceLibrary(QString::fromStdString(library))) {
        app.MessageBoxTextType(NotFoundText(QString::fromLatin1(kDeviceLibrary)),
                               platform::kMbOk | platform::kMbIconExclamation);
        return 0;
    }
    app.SetDevIoVersion(QString::fromStdString(platform::ReadProductVersion(library)));
    app.SetConverterVersion(QString::fromStdString(platform::ReadProductVersion(
        platform::JoinPath(app.GetProgramFolder(), kConverterLibrary))));
    // What the operator set on the machine in use stays: the connection reads settings anew.
    KeepCurrentSettings();

    std::vector<DeviceRecord> records;
    int selected = -1;
    int outcome = -1;
    // Search answers -1 to search again, 0 to give up and 1 when selected is a valid index.
    while (outcome < 0) {
        outcome = Search(selected, records);
    }
    return outcome == 1 ? ConnectRecord(records[static_cast<std::size_t>(selected)]) : 0;
}

// One round of the search: finds the devices and lets the operator decide. A single device with an
// ID other than 0 and -1 is confirmed in a dialog, where a new ID can be given; that ID is written
// to the machine, which is then searched for again.
int CCorvaneDoc::Search(int& selected, std::vector<DeviceRecord>& records) {
    records.clear();
    FindMachines(records);
    if (records.empty()) {
        bool simulation = false;
        if (m_ui.RunNoMachine(simulation) != platform::kIdCancel) {
            return -1;
        }
        m_simulation = simulation ? 1 : 0;
        return 0;
    }
    if (records.size() >= 2) {
        QStringList entries;
        for (const DeviceRecord& record : records) {
            entries << QString::asprintf("%-8s (No.%d)", record.model.c_str(), record.machineId);
        }
        // With three records an answer of -1 becomes 0 and 5 becomes 2, so selected stays inside
        // the list.
        selected =
            std::clamp(m_ui.RunMachineList(entries), 0, static_cast<int>(records.size()) - 1);
        return 1;
    }
    selected = 0;
    const DeviceRecord& record = records.front();
    m_settings.szMachineName = record.model;
    m_settings.nMachineID = record.machineId;
    // The operator is asked as when no device was found, and any answer but cancel searches again.
    if (record.machineId == -1) {
        bool ignored = false;
        return m_ui.RunNoMachine(ignored) == platform::kIdCancel ? 0 : -1;
    }
    if (record.machineId == 0) {
        return 1;
    }
    // The dialog edits a copy, so a changed ID is seen by comparing it with the record, and cancel
    // leaves the ID in m_settings alone.
    MachineParam copy = m_settings;
    if (m_ui.RunMachineDetected(copy) != platform::kIdOk) {
        return 0;
    }
    if (copy.nMachineID == record.machineId) {
        return 1;
    }
    // A new machine ID: written to the machine, which is then restarted and found again.
    const int newId = copy.nMachineID;
    const DeviceRecord written = record;
    m_settings.szMachineName = written.model;
    m_settings.szDriverName = written.printerName;
    m_settings.szSerial = written.serial;
    m_devIo.OpenDevice(QString::fromStdString(written.printerName));
    // The folder for the new ID must exist before CreateMachineObject, which reads its settings
    // from there.
    if (!CreateFolder(newId) || CreateMachineObject() != 1) {
        return 0;
    }
    m_machine->LoadParamsToSettings(&m_settings);
    // Set only after loading, because CreateMachineObject and LoadParamsToSettings both work on
    // m_settings and may leave another ID there.
    m_settings.nMachineID = newId;
    m_machine->SaveParamsToMachine(&m_settings);
    m_ui.RunMachineIdChanged();
    const int found =
        FindChangedMachine(records, m_settings.szMachineName, m_settings.szSerial, newId);
    if (found == 0) {
        bool ignored = false;
        return m_ui.RunNoMachine(ignored) == platform::kIdCancel ? 0 : -1;
    }
    // The list now holds only exact matches, so a single one is at index 0. More than one falls
    // through to a new search.
    if (found == 1) {
        selected = 0;
        return 1;
    }
    return -1;
}

int CCorvaneDoc::ConnectRecord(const DeviceRecord& record) {
    // Another model needs its own profile and tools. The same printer with the same serial number
    // marks a return to the same machine, which the spindle stop below depends on.
    if (record.model != m_settings.szMachineName) {
        m_settings.szMachineName = record.model;
        LoadProfileAndTools();
    } else if (record.printerName == m_settings.szDriverName &&
               record.serial == m_settings.szSerial) {
        m_sameMachine = 1;
    }
    m_settings.szDriverName = record.printerName;
    m_settings.szSerial = record.serial;
    if (!m_devIo.OpenDevice(QString::fromStdString(record.printerName))) {
        return 0;
    }
    if (!CreateFolder(m_settings.nMachineID) || CreateMachineObject() != 1) {
        return 0;
    }
    MeasureResponseTime();
    m_machine->LoadAll(&m_settings);
    QObject* parent = App().MainFrame() ? static_cast<QObject*>(App().MainFrame()) : nullptr;
    if (m_machine->WaitForSetup(m_machine.get()) != 0 || m_machine->CheckToolClamp(parent) != 0 ||
        m_machine->SetupCommandSet(parent) != 0 || m_machine->SetupMachine(parent) != 0) {
        return 0;
    }
    m_simulation = 0;
    UpdateTitle();
    PollMachine();
    if (m_status.stateFlags[kReadyFlag] == 1 && m_reconnect == 1 && m_sameMachine == 1) {
        // Reconnected to the machine that stopped answering: its spindle may still turn.
        m_machine->StopMovement();
        WaitMs(kSpindleStopMs);
        m_machine->SetSpindle(0);
        m_reconnect = 0;
        m_sameMachine = 0;
    }
    m_connected = 1;
    return 1;
}

// Lists the printers whose description names the supported model and that answer a read. Returns 0
// after a message when the printer list is empty or cannot be read; records is then empty.
int CCorvaneDoc::EnumMachines(std::vector<DeviceRecord>& records) {
    records.clear();
    std::vector<platform::PrinterInfo> printers;
    if (!m_printers.Enumerate(printers) || printers.empty()) {
        App().MessageBoxId(kNoDriverInfoId);
        return 0;
    }
    for (const platform::PrinterInfo& printer : printers) {
        if (printer.Description().find(kModelDescription) != std::string::npos) {
            records.push_back({kModel, SerialOfPort(printer.portName), printer.name, 0});
        }
    }
    m_devIo.CloseDevice();
    std::erase_if(records, [this](const DeviceRecord& record) {
        std::uint8_t reply[4] = {};
        // A printer can be listed while its machine is switched off; only one that opens and
        // answers a four-byte read stays.
        const bool answers = m_devIo.OpenDevice(QString::fromStdString(record.printerName)) &&
                             m_devIo.ReadSlotData(reply, 0, 0, sizeof reply);
        m_devIo.CloseDevice();
        return !answers;
    });
    return 1;
}

// Adds the machine ID to what EnumMachines found and drops devices that no longer open. The return
// value is 1 even with nothing found, so callers test the list.
int CCorvaneDoc::FindMachines(std::vector<DeviceRecord>& records) {
    EnumMachines(records);
    std::erase_if(records, [this](DeviceRecord& record) {
        const QString name = QString::fromStdString(record.printerName);
        if (!m_devIo.OpenDevice(name)) {
            return true;
        }
        record.machineId = ReadMachineId(name);
        m_devIo.CloseDevice();
        return false;
    });
    return 1;
}

int CCorvaneDoc::ReadMachineId(const QString& printerName) {
    CCG770 probe;
    return probe.ProbeMachine(printerName, &m_devIo);
}

// Searches anew and keeps the records that match in model, serial and new ID; the serial number
// tells apart two machines of one model. Returns how many are left.
int CCorvaneDoc::FindChangedMachine(std::vector<DeviceRecord>& records, const std::string& model,
                                    const std::string& serial, int machineId) {
    FindMachines(records);
    std::erase_if(records, [&](const DeviceRecord& record) {
        return record.model != model || record.serial != serial || record.machineId != machineId;
    });
    return static_cast<int>(records.size());
}

// Replaces m_machine by a new one for the model in m_settings; 1 on success, 0 for another model
// or a failed Initialize. The machine's folder must be set before, as the settings are read from
// it.
int CCorvaneDoc::CreateMachineObject() {
    CCorvaneApp& app = App();
    DeleteMachine();
    if (m_settings.szMachineName != kModel) {
        return 0;
    }
    m_machine = std::make_unique<CCG770>();
    // ReadSettings resets every field, but the printer name and serial number belong to the device
    // just found, not to what the file stored.
    const MachineParam kept = m_settings;
    ReadSettings(app.Folders().GetMachineSettingsFile());
    m_settings.szDriverName = kept.szDriverName;
    m_settings.szSerial = kept.szSerial;
    LoadProfileAndTools();
    const int result = m_machine->Initialize(QString::fromStdString(m_settings.szDriverName),
                                             &m_profile, &m_settings, &m_status, &m_devIo);
    app.SetWindowOrigin(m_settings.cWindowPos.x, m_settings.cWindowPos.y);
    UpdateTitle();
    return result == 0 ? 1 : 0;
}

void CCorvaneDoc::MeasureResponseTime() {
    std::uint8_t reply[4] = {};
    m_devIo.ReadSlotData(reply, 0, 0, sizeof reply);
    // With a divider of 1 each PollMachine call reads the status.
    m_pollDivider = 1;
}

int CCorvaneDoc::PollMachine() {
    // With a divider of 3, two calls only count (1 to 2, 2 to 3) and the third polls and resets
    // the counter to 1.
    if (g_pollCounter < m_pollDivider) {
        ++g_pollCounter;
        return 1;
    }
    if (m_machine) {
        m_machine->PollStatus(&m_status, m_settings.eCoordSys);
    }
    g_pollCounter = 1;
    return 1;
}

// Builds model[command set], followed by the simulation text in brackets while m_simulation is
// set, so it has to be called again after any of these changes.
void CCorvaneDoc::UpdateTitle() {
    QString title =
        QString::fromStdString(m_settings.szMachineName) + QLatin1Char('[') +
        platform::LoadString(m_settings.dwCommandSet == kNativeCommandSet ? kTqlId : kNcCodeId) +
        QLatin1Char(']');
    if (m_simulation) {
        title +=
            QStringLiteral(" (") + platform::LoadString(ids::kSimulationMode) + QLatin1Char(')');
    }
    SetTitle(title);
}

const SpindleProfile& CCorvaneDoc::GetCurrentSpindleProfile() const {
    return m_profile.Spindle(m_settings.nSpindle);
}

void CCorvaneDoc::ReadSettings(const std::string& file) {
    // Starting from the defaults keeps the previous machine's values out when the file is missing
    // or lacks them. m_settingsFile then names the file KeepCurrentSettings writes to.
    m_settings = MachineParam();
    if (!file.empty()) {
        ReadMachineParam(m_settings, file);
    }
    m_settingsFile = file;
}

void CCorvaneDoc::KeepCurrentSettings() {
    // Does nothing without a machine or a settings file, so bare defaults are not written out.
    if (m_machine && !m_settingsFile.empty()) {
        WriteMachineParam(m_settings, m_settingsFile);
    }
}

void CCorvaneDoc::LoadProfileAndTools() {
    CCorvaneApp& app = App();
    if (!FindMachineProfile(app.Folders().GetMachineLibraryFolder(), m_settings.szMachineName,
                            m_profile)) {
        app.MessageBoxTextType(NotFoundText(platform::LoadString(kMachineLibraryId)),
                               platform::kMbOk | platform::kMbIconExclamation);
    }
    // Comes before the tools, because they are loaded for the spindle the settings select.
    ApplyProfileLimits(m_profile, m_settings);
    ClearTools();
    LoadToolList(m_tools, app.Folders().GetUserToolFolder(), app.Folders().GetToolFolder(),
                 GetCurrentSpindleProfile());
}

void CCorvaneDoc::DeleteMachine() {
    // The panel lets go of the machine before it goes.
    m_ui.DropSimulationPanel();
    if (!m_machine) {
        return;
    }
    // A reconnect can be asked for from a timer or dialog running inside one of the machine's
    // own waits: the machine is deleted later, from the outermost event loop.
    m_retired.push_back(std::move(m_machine));
    // Fires every 10 ms until DeleteRetiredMachines finds no wait or nested loop; more machines
    // may join m_retired meanwhile.
    m_retireTimer.start();
}

void CCorvaneDoc::DeleteRetiredMachines() {
    // Inside a machine's wait, or a dialog opened by one, the machine may still be running.
    if (platform::PumpDepth() > 0 || QThread::currentThread()->loopLevel() > 1) {
        return;
    }
    m_retireTimer.stop();
    m_retired.clear();
}

void CCorvaneDoc::ClearTools() {
    m_tools.DeleteAll();
}

bool CCorvaneDoc::CreateFolder(int machineId) {
    CCorvaneApp& app = App();
    if (app.Folders().CreateIndividualFolder(machineId, app.Log())) {
        return true;
    }
    // Without its folder the machine's settings and tools would have no place.
    const std::string& folder = app.Folders().GetFailedFolder();
    // An empty name means no data home is known, which has its own text; otherwise the operator
    // gets the ID and the path.
    app.ReportFailure(folder.empty()
                          ? platform::LoadString(ids::kNoHomeMachineFolder).arg(machineId)
                          : platform::LoadString(ids::kMachineFolderFailed)
                                .arg(machineId)
                                .arg(QString::fromStdString(folder)));
    return false;
}
