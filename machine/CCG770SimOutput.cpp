#include <charconv>
#include <cmath>
#include <string>

#include "machine/CCG770Sim.h"
#include "machine/CDataFileReader.h"
#include "machine/CommandText.h"
#include "machine/JobSteps.h"
#include "machine/MachineCodes.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/NativeCommands.h"
#include "platform/Clock.h"

namespace {

constexpr int kResetFull = 2;
constexpr int kInputLanguage = 1008;  // 0 = native text, 1 = NC code
// Between two looks at the queue while a wait pumps events.
constexpr int kWaitSleepMs = 10;
constexpr std::size_t kReadBlock = 4096;

// "!VZ" speeds are millimetres per second, to three decimals.
constexpr double kSecondsPerMinute = 60.0;
constexpr double kSpeedTextStep = 0.001;
constexpr double kMicrometre = 0.001;

double NumberAt(std::string_view text, std::size_t& at) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    at = static_cast<std::size_t>(end - text.data());
    return error == std::errc() ? value : 0.0;
}

// The feed a "!VZ" speed stands for in millimetres per minute: a whole feed comes back up to half
// a step of the text off (F800 as 799.98), so a speed within that of a whole number is that
// number, and the job runs, and reads, at the feed its program gave.
double FeedOfSpeedText(double millimetresPerSecond) {
    const double perMinute = millimetresPerSecond * kSecondsPerMinute;
    const double whole = std::round(perMinute);
    constexpr double kHalfStep = kSpeedTextStep * kSecondsPerMinute / 2.0;
    constexpr double kSlack = 1e-9;
    return std::fabs(perMinute - whole) <= kHalfStep + kSlack ? whole : perMinute;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

void CCG770Sim::SimConverterCallback(const char* text) {
    if (s_converterOwner) {
        s_converterOwner->OnConverterCommand(text);
    }
}

// The commands the real machine would be written drive the simulated one: the real machine's
// rules say which are dropped.
void CCG770Sim::OnConverterCommand(const char* text) {
    m_lastClassified = MatchSimCommandPrefix(text);
    if (m_jobs.Exporting()) {
        m_jobs.WriteExported(text, m_zSpeedOverride == 1);
        return;
    }
    if (JobEnded()) {
        return;
    }
    const int prefix = command_text::MatchCommandPrefix(text);
    // A program stop is never written: the machine pauses once it has reached it.
    if (prefix == command_text::kProgramPause) {
        m_programStop = true;
        return;
    }
    if (job_steps::IsDropped(prefix, m_zSpeedOverride == 1)) {
        return;
    }
    // A text may hold several commands ("!RD8000;!MC1;"); each ends with ";".
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        RunCommand(rest.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
        while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n')) {
            rest.remove_prefix(1);
        }
    }
}

void CCG770Sim::RunCommand(std::string_view command) {
    if (command.empty()) {
        return;
    }
    if (StartsWith(command, "G53!ZE")) {
        QueueJobMove(command.substr(6), true);
    } else if (StartsWith(command, "!ZE")) {
        QueueJobMove(command.substr(3), false);
    } else if (StartsWith(command, "!VZ")) {
        std::size_t at = 3;
        // The converter's moves hold whole millimetres per minute: a feed below 1 mm/min,
        // given in full by the F word, comes again as 0 before the move and stays in force.
        const double feed = FeedOfSpeedText(NumberAt(command, at));
        if (feed > 0.0) {
            m_jobFeed = feed;
        }
        if (m_learningRapid) {
            m_rapidFeed = m_jobFeed;
        }
    } else if (StartsWith(command, "!RD")) {
        std::size_t at = 3;
        SetSpindleSpeed(static_cast<int>(NumberAt(command, at)));
    } else if (StartsWith(command, "!MC")) {
        SetSpindle(command.substr(3) == "1" ? 1 : 0);
    } else if (StartsWith(command, "!CO")) {
        const int code = job_steps::WorkOffsetCode(
            command_text::ParseCommandNumber(std::string(command.substr(3)).c_str()));
        m_jobCoordSys = code - job_steps::kWorkOffsetBase;
        if (m_status) {
            m_status->workOffsetCode = code;
        }
    }
}

// The axes named go to their new values, in the job's coordinate system (machine coordinates
// after G53), the others stay; the move starts where the last one ended. While all 99 queue
// entries are still to go, the job waits for room, as the real job waits for the machine.
void CCG770Sim::QueueJobMove(std::string_view axes, bool machineCoordinates) {
    const Triple offset = machineCoordinates ? Triple{} : CoordinateOffset(m_jobCoordSys);
    Six target = m_lastTarget;
    std::size_t at = 0;
    while (at < axes.size()) {
        const char axis = axes[at++];
        const double value = NumberAt(axes, at);
        if (axis >= 'X' && axis <= 'Z') {
            const auto k = static_cast<std::size_t>(axis - 'X');
            target[k] = value * kMicrometre + offset[k];
        } else if (axis == 'A') {
            target[3] = value;
        }
    }
    // The converter gives rapids and pen-up travel at its rapid speed, every other move at the
    // program's feed.
    const SpeedOverride speedOverride =
        m_jobFeed == m_rapidFeed ? SpeedOverride::Movement : SpeedOverride::Cutting;
    while (true) {
        {
            std::lock_guard lock(m_mutex);
            ClipMoveToArea(m_lastTarget, target);
            if (SamePoint(target, m_lastTarget) ||
                AppendToQueue(target, m_jobFeed, speedOverride)) {
                m_lastTarget = target;
                return;
            }
        }
        if (m_cancel || !NextWaitPass()) {
            return;
        }
    }
}

bool CCG770Sim::WaitUntilDone() {
    while (true) {
        {
            std::lock_guard lock(m_mutex);
            if (QueueDone()) {
                return true;
            }
        }
        if (m_cancel || !NextWaitPass()) {
            return false;
        }
        m_jobs.UpdateOutputTime();
    }
}

bool CCG770Sim::NextWaitPass() {
    if (m_stop || !PumpMessages()) {
        return false;
    }
    platform::GetClock().SleepMs(kWaitSleepMs);
    return true;
}

void CCG770Sim::SetConverterPositionFrom(int coordSys) {
    const Six here = [&] {
        std::lock_guard lock(m_mutex);
        m_lastTarget = m_position;
        return ReportedPosition(coordSys);
    }();
    job_steps::SetConverterPosition(m_converter, {here[0], here[1], here[2], here[3]});
}

void CCG770Sim::ResetForJob(int coordSys) {
    m_cancel = 0;
    m_stop = 0;
    m_heldJob.reset();
    SetConverterPositionFrom(coordSys);
}

// The full reset gives the job's feed and then the rapid speed, each as a speed command.
void CCG770Sim::ResetConverterForJob() {
    m_jobFeed = 0.0;
    m_rapidFeed = -1.0;
    m_learningRapid = true;
    m_converter.Reset(kResetFull);
    m_learningRapid = false;
}

void CCG770Sim::SetInputLanguage(bool native) {
    m_converter.SetParameter(kInputLanguage, native ? 0 : 1);
}

// As the real machine: the converter starts from the position in G54 and the job in the work
// offset of the status record.
int CCG770Sim::BeginConvert() {
    if (!HasConverter() || !m_settings) {
        return kRefused;
    }
    m_programStop = false;
    ResetForJob(kFirstWorkOffset);
    // The status record shows the spindle speed also while the simulated spindle stands; the
    // converter is given it only while the spindle runs, as on the real machine.
    int spindle = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_spindleOn) {
            spindle = m_spindleSpeed;
        }
    }
    job_steps::SetJobParameters(m_converter, *m_settings, m_profile, spindle);
    SetInputLanguage(false);
    ResetConverterForJob();
    const int code = m_status ? m_status->workOffsetCode : 0;
    OnConverterCommand(("!CO" + std::to_string(code) + ";\n").c_str());
    return kDone;
}

int CCG770Sim::ReportConverterError() {
    job_steps::ShowConverterError(m_converter.GetError());
    CancelOutput();
    return -1;
}

// Once the job has been ended nothing more is converted. The panel keeps polling between
// blocks, as it does while the real machine's writes dispatch events.
int CCG770Sim::ConvertLine(const std::string& line, int wait) {
    if (!HasConverter() || !m_jobs.TakesLines(*this)) {
        return -1;
    }
    m_programStop = false;
    if (m_converter.ExecConvert(line.c_str()) != 0) {
        return ReportConverterError();
    }
    if (m_programStop) {
        WaitUntilDone();
        Pause();
    } else if (wait) {
        WaitUntilDone();
    } else if (!m_jobs.Exporting() && !m_outputRunning) {
        // Test Cutting's dry run sends its blocks without waiting; a job pumps between lines.
        PumpMessages();
    }
    return m_lastClassified;
}

int CCG770Sim::FlushConverter() {
    if (!HasConverter()) {
        return -1;
    }
    if (!m_jobs.TakesLines(*this)) {
        return 0;
    }
    m_converter.Reset(TOLVEX_RESET_END_OF_INPUT);
    return m_converter.GetStatus() & STATUS_ERROR ? ReportConverterError() : 0;
}

int CCG770Sim::FlushConvert() {
    if (FlushConverter() == 0) {
        WaitUntilDone();
    }
    return 0;
}

int CCG770Sim::ConvertToFile(QIODevice* file) {
    m_jobs.Export(*this, m_settings, m_status, file);
    return 0;
}

int CCG770Sim::GetConvertProgress(int& fileNumber, int& fileCount, QString& name, int& percent) {
    m_jobs.Progress(m_settings, fileNumber, fileCount, name, percent);
    return 0;
}

int CCG770Sim::SetZSpeedOverride(int on) {
    if (on && m_profile) {
        m_zSpeedOverride = 0;
        OnConverterCommand(job_steps::ZSpeedCommand(*m_profile).c_str());
    }
    m_zSpeedOverride = on;
    return 0;
}

int CCG770Sim::IsConvertError() {
    return HasConverter() ? m_converter.GetStatus() & STATUS_ERROR : 0;
}

int CCG770Sim::StartOutput() {
    if (!m_settings || !HasConverter()) {
        return 0;
    }
    return m_jobs.Run(*this, m_settings, m_status);
}

// Native files go through the converter's native reader; its moves are in the native user
// coordinates.
bool CCG770Sim::BeginJob(bool nc, int& result) {
    result = 0;
    if (nc) {
        return BeginConvert() == 0;
    }
    ResetForJob(kNativeCoordinates);
    SetInputLanguage(true);
    ResetConverterForJob();
    m_jobCoordSys = kNativeCoordinates;
    return true;
}

int CCG770Sim::BeginConverter() {
    return BeginConvert();
}

void CCG770Sim::ConvertJobLine(const std::string& line) {
    ConvertLine(line, 0);
}

int CCG770Sim::FlushJobConverter() {
    return FlushConverter();
}

bool CCG770Sim::ConverterFailed() {
    return IsConvertError() != 0;
}

bool CCG770Sim::PumpBetweenLines() {
    return PumpMessages() != 0;
}

void CCG770Sim::FinishFile() {
    WaitUntilDone();
}

void CCG770Sim::AbortJob() {
    CancelOutput();
}

bool CCG770Sim::JobOver() {
    return JobEnded() || !m_outputRunning;
}

bool CCG770Sim::JobEnded() const {
    return m_cancel || m_stop;
}

bool CCG770Sim::MachineLost() {
    return false;
}

int CCG770Sim::EndJob(bool nc) {
    if (!nc) {
        SetInputLanguage(false);
        m_converter.Reset(kResetFull);
    }
    return 0;
}

// The whole file is read first, then run command by command.
void CCG770Sim::SendNativeFile(const QString& path) {
    CDataFileReader reader;
    if (!reader.Open(path)) {
        return;
    }
    std::string text;
    char block[kReadBlock];
    while (const std::size_t n = reader.Read(block, sizeof block)) {
        text.append(block, n);
    }
    if (reader.Failed()) {
        AbortJob();
        job_steps::ShowReadError(path, reader.ReadError());
        reader.Close();
        return;
    }
    reader.Close();
    for (const std::string& command : SplitNativeCommands(text)) {
        if (m_cancel || !m_outputRunning) {
            break;
        }
        if (ConvertLine(command, 0) < 0 && IsConvertError()) {
            break;
        }
        m_jobs.UpdateOutputTime();
        if (!PumpMessages()) {
            break;
        }
    }
}
