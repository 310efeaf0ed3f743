#include "machine/CCG770Sim.h"

#include <cstring>

#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "machine/ProcessLogWriter.h"
#include "platform/MessageBoxCodes.h"
#include "platform/PumpMessages.h"
#include "platform/StringTable.h"

namespace {

// Z starts this far below the top of its travel.
constexpr double kStartBelowTop = 10.0;

// The command prefixes the converter callback classifies, three characters each; the last
// entry matches only an empty text.
constexpr const char* kSimCommandPrefixes[] = {
    "!ZZ", "!VZ", "!MC", "!RD", "!SL", "!CO", "!TA", "!TC", "!TL", "!PS", "",
};

void Log(const QString& line) {
    ProcessLogWriter::Get().WriteLog(line);
}

}  // namespace

CCG770Sim* CCG770Sim::s_converterOwner = nullptr;

CCG770Sim::~CCG770Sim() {
    StopWorker();
    if (s_converterOwner == this) {
        s_converterOwner = nullptr;
    }
}

int CCG770Sim::Initialize(const QString& printerName, MachineProfile* profile,
                          MachineParam* settings, MachineStatus* status, CDevIoLib* devIo) {
    Log(QStringLiteral("CCG770Sim::Initialize()"));
    m_machineName = printerName;
    const int core = CCGSimBase::Initialize(printerName, profile, settings, status, devIo);
    if (core != 0) {
        return core;
    }
    if (m_profile) {
        std::lock_guard lock(m_mutex);
        m_position = {0.0, 0.0, m_profile->area.max[2] - kStartBelowTop, 0.0, 0.0, 0.0};
    }
    // The simulated machine runs on without a converter; it only refuses to convert.
    const bool converterBound = BindConverter();

    m_settings->dwCommandSet = 0;
    SendCommandSet(0);
    m_settings->bTableTypeCast = 0;
    m_settings->bKillSpindle = 0;

    ConnectedUnits units;
    MachineUi::Get().RunConnectedUnitsDialog(units);
    m_settings->bUseRotAxis = units.rotaryAxis ? 1 : 0;
    m_settings->nRotAxis = m_settings->bUseRotAxis;
    m_settings->bUseATC = units.atc ? 1 : 0;
    m_settings->nATC = m_settings->bUseATC;
    if (m_status) {
        m_status->conditionBits[MachineStatus::kHandyPanelBit] = units.handyPanel ? 1 : 0;
    }

    m_jobs.LoadList(*m_settings);

    const SpindleProfile spindle =
        m_profile ? m_profile->Spindle(m_settings->nSpindle) : SpindleProfile();
    Log(QString::asprintf("\tSPINDLE(%d) MIN:%d MAX:%d RESO:%d", m_settings->nSpindle,
                          spindle.nMinRev, spindle.nMaxRev, spindle.nRevReso));
    Log(QStringLiteral("CCG770Sim::Initialize:exit"));
    return converterBound ? 0 : 1;
}

bool CCG770Sim::BindConverter() {
    if (!m_converter.Open()) {
        return false;
    }
    if (!m_converter.Bind()) {
        return false;
    }
    m_converter.SetCallback(&CCG770Sim::SimConverterCallback);
    s_converterOwner = this;
    return true;
}

int CCG770Sim::Finalize() {
    CancelOutput();
    if (platform::PumpDepth() == 0) {
        m_converter.Unload();
    }
    return 0;
}

int CCG770Sim::Finalize2() {
    m_converter.Unload();
    return 0;
}

int CCG770Sim::PollStatus(MachineStatus* status, int coordSys) {
    if (m_connected != 1) {
        return kNoAnswer;
    }
    if (!m_profile) {
        return kNotInitialized;
    }
    PauseOnNewError();
    // The machine skipping its data has ended the job itself, as on the real machine.
    if (m_status && m_status->stateFlags[kSkippingFlag]) {
        StopJob();
    }
    const int result = CCGSimBase::PollStatus(status, coordSys);
    if (result == 0) {
        for (std::size_t word = 0; word < status->portWords.size(); ++word) {
            if (word != kStockerPortWord) {
                status->portWords[word] = 0;
            }
        }
    }
    return result;
}

// An error recorded while the machine moves or runs a job pauses it, as an error recorded by
// the real machine does; clearing the error leaves it paused for the operator to resume or stop.
void CCG770Sim::PauseOnNewError() {
    const bool error = m_status && m_status->stateFlags[kErrorFlag] == 1;
    if (error && !m_errorSeen) {
        std::lock_guard lock(m_mutex);
        if (m_moving || m_outputRunning) {
            m_paused = 1;
        }
    }
    m_errorSeen = error;
}

int CCG770Sim::QueryStatus(MachineStatus* status, int) {
    if (status && m_status) {
        status->stateFlags[kCommandSetFlag] = m_status->stateFlags[kCommandSetFlag];
    }
    return 0;
}

// The selection runs once, with the command-set flag raised in the machine's own record for
// the time of the run, as a machine that waits for the choice would show it.
int CCG770Sim::SetupCommandSet(QObject* parent) {
    Log(QStringLiteral("CCG770Sim::SetupCommandSet"));
    if (m_status) {
        m_status->stateFlags[kCommandSetFlag] = 1;
    }
    bool closed = false;
    MachineUi::Get().RunCommandSetDialog(parent, this, m_settings, closed);
    if (m_status) {
        m_status->stateFlags[kCommandSetFlag] = 0;
    }
    return closed ? kRefused : 0;
}

int CCG770Sim::SetupMachine(QObject*) {
    return 0;
}

int CCG770Sim::SetOutputFileList(const QStringList& files, int pauseBetweenFiles) {
    m_jobs.SetList(files, pauseBetweenFiles, m_settings);
    return 0;
}

int CCG770Sim::GetOutputFileList(QStringList& files) {
    files.append(m_jobs.List());
    return 0;
}

int CCG770Sim::MatchSimCommandPrefix(const char* text) {
    for (std::size_t i = 0; i < std::size(kSimCommandPrefixes); ++i) {
        if (std::strncmp(text, kSimCommandPrefixes[i], 3) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CCG770Sim::SimReserved135(const QString&) {
    return 0;
}
