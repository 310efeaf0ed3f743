// The operation panel's responsiveness, in the program as it starts over the emulated machine
// (offscreen): the CPU cost of the idle 100 ms tick (poll and refresh, as timer 1 runs it) and
// the event loop's worst lateness while a 50 MB native file streams to the machine at USB full
// speed, the panel's own timers running meanwhile. Then the program started without a machine,
// on the simulated one: a 4,500-line CAM surfacing program cut in real time, its wall time
// against the time its moves take at the program's feed, the panel's tick and the event loop's
// worst lateness meanwhile.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include "app/CCorvaneApp.h"
#include "app/CCorvaneDoc.h"
#include "app/CCorvaneView.h"
#include "kt316emu.h"
#include "machine/CCGBase.h"
#include "machine/ConverterApi.h"
#include "platform/Fonts.h"
#include "platform/NamedLock.h"
#include "platform/printers/printer_list.h"
#include "sample_programs.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

constexpr std::int64_t kNativeBytes = 50'000'000;
constexpr double kMegabyte = 1'000'000.0;
constexpr int kTicksPerSecond = 1000 / CCorvaneView::kPollMs;
constexpr int kProbeMs = 10;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One KT-316 behind a printer of that name, or none.
class OnePrinter final : public platform::PrinterList {
public:
    explicit OnePrinter(std::string name) : m_name(std::move(name)) {}
    bool Enumerate(std::vector<platform::PrinterInfo>& printers) override {
        printers.clear();
        if (!m_name.empty()) {
            printers = {{m_name, "Trelmar KT-316", "usb://Trelmar/KT-316?serial=Z12345", ""}};
        }
        return true;
    }

private:
    std::string m_name;
};

constexpr std::size_t kSimulatedLines = 4500;
constexpr double kSurfacingFeed = 1200.0;  // mm/min, the program's own

// The program started in a fresh HOME with the emulator placed as its device library, one
// KT-316 behind one printer, the operator's questions answered by script; the built converter
// is named by its path (under the sanitizers, a bare name would not be looked up beside us).
struct Panel {
    explicit Panel(bool simulated)
        : printer(simulated ? "" : "KT-316 panel bench " + std::to_string(::getpid())),
          printers(printer),
          simulated(simulated) {
        const std::string home = dir.path().toStdString();
        QDir().mkpath(QString::fromStdString(home + "/run"));
        QDir().mkpath(QString::fromStdString(home + "/root/bin"));
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        if (::symlink(KT316EMU_LIBRARY_PATH, (home + "/root/bin/libkestrix.so").c_str()) != 0 ||
            ::symlink(CORVANE_BUILD_LIB, (home + "/root/Lib").c_str()) != 0) {
            return;
        }
        ConverterApi::SetLibraryName(TOLVEX_PATH);
        kt316emu_reset();
        if (!simulated) {
            kt316emu_add_printer(printer.c_str(), 3, KT316EMU_MODE_NORMAL);
        }
        connection.simulate = simulated;
        machineUi.commandSetDialog = [](CCGBase*, MachineParam*, bool& closed) {
            closed = false;
            return 1;
        };
        auto document = std::make_unique<CCorvaneDoc>(printers, connection);
        doc = document.get();
        app = std::make_unique<CCorvaneApp>(
            AppEnvironment{home + "/root/bin/corvane", home + "/.local/share", home + "/run"},
            power, std::move(document));
        ok = app->InitInstance() && doc->View() != nullptr && doc->Machine() != nullptr;
        if (simulated) {
            WriteSurfacingProgram();
            return;
        }
        // A real device keeps no transcript; the emulator's would cost more than the job.
        kt316emu_set_transcript(0);
        const QString job = dir.filePath(QStringLiteral("job.tql"));
        std::ofstream file(job.toStdString(), std::ios::binary);
        for (std::int64_t n = 0; n < kNativeBytes; n += 18) {
            file << "!ZEX12345Y-6789;\r\n";
        }
        jobPath = job;
    }
    // The program's lines, and the time its moves take at its feed.
    void WriteSurfacingProgram() {
        const QString job = dir.filePath(QStringLiteral("surfacing.nc"));
        std::ofstream file(job.toStdString(), std::ios::binary);
        double length = 0.0;
        double last[3] = {};
        bool first = true;
        for (const std::string& line : tolvex::samples::surfacing_program(kSimulatedLines)) {
            file << line << '\n';
            double p[3] = {};
            if (std::sscanf(line.c_str(), "X%lf Y%lf Z%lf", &p[0], &p[1], &p[2]) == 3) {
                if (first) {
                    startZ = p[2];
                    first = false;
                } else {
                    length += std::hypot(p[0] - last[0], p[1] - last[1], p[2] - last[2]);
                }
                std::copy(p, p + 3, last);
            }
        }
        jobPath = job;
        nominalSeconds = length / kSurfacingFeed * 60.0;
    }

    ~Panel() {
        if (app) {
            app->ExitInstance();
        }
        app.reset();
        kt316emu_reset();
    }

    QTemporaryDir dir;
    std::string printer;
    OnePrinter printers;
    RecordingLog log;
    ScriptedUi machineUi;
    ScriptedMessageBoxes boxes;
    ScriptedPower power;
    ScriptedConnectionUi connection;
    ScriptedPanelUi panelUi;
    std::unique_ptr<CCorvaneApp> app;
    CCorvaneDoc* doc = nullptr;
    QString jobPath;
    double nominalSeconds = 0.0;
    double startZ = 0.0;  // the program starts at X0 Y0
    bool simulated;
    bool ok = false;
};

// Started by the first benchmark that needs it, once main has made the application object;
// ended in main before that object goes.
std::unique_ptr<Panel> g_panel;

// The program started over the emulated machine, or without a machine on the simulated one;
// one program at a time, so a benchmark of the other kind starts it anew.
Panel* Prepare(benchmark::State& state, bool simulated = false) {
    if (!g_panel || g_panel->simulated != simulated) {
        g_panel.reset();
        g_panel = std::make_unique<Panel>(simulated);
    }
    if (!g_panel->ok) {
        state.SkipWithError("the program did not start");
        return nullptr;
    }
    return g_panel.get();
}

// The machine stands idle; every iteration is one timer-1 tick (it collects the reply of the
// previous tick's status request and sends the next one).
void BM_IdlePanelTick(benchmark::State& state) {
    Panel* p = Prepare(state);
    if (!p) {
        return;
    }
    CCorvaneView& view = *p->doc->View();
    double cpu = 0.0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        view.OnTimer(CCorvaneView::kPollTimer);
        cpu += ThreadCpuSeconds() - start;
    }
    const double cpuPerTick = cpu / static_cast<double>(state.iterations());
    state.counters["cpu_us/tick"] = cpuPerTick * 1e6;
    state.counters["core%_at_10/s"] = 100.0 * cpuPerTick * kTicksPerSecond;
}
BENCHMARK(BM_IdlePanelTick)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The latest a 10 ms precise timer fired after it was due, from its first tick inside the job
// to its last.
class LatenessProbe {
public:
    LatenessProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = std::chrono::steady_clock::now();
            if (m_ticks++ > 0) {
                m_worstGap = std::max(m_worstGap, now - m_last);
            }
            m_last = now;
        });
    }
    void Start() {
        m_ticks = 0;
        m_timer.start(kProbeMs);
    }
    void Stop() { m_timer.stop(); }
    double WorstGapMs() const {
        return std::chrono::duration<double, std::milli>(m_worstGap).count();
    }
    int Ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    int m_ticks = 0;
    std::chrono::steady_clock::time_point m_last;
    std::chrono::steady_clock::duration m_worstGap{};
};

// The machine holds 4096 bytes and takes 1024 bytes every millisecond (about 1 MB/s, USB full
// speed), so nearly every block waits; the job runs about 50 s of real time.
void BM_EventLoopWhileStreaming(benchmark::State& state) {
    Panel* p = Prepare(state);
    if (!p) {
        return;
    }
    CCGBase& machine = *p->doc->Machine();
    p->doc->Settings().dwCommandSet = 0;
    kt316emu_set_stream(p->printer.c_str(), 4096, 0);
    std::atomic<bool> running{true};
    std::thread drain([p, &running] {
        while (running) {
            kt316emu_drain_stream(p->printer.c_str(), 1024);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    LatenessProbe probe;
    int result = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        machine.SetOutputFileList({p->jobPath}, 0);
        probe.Start();
        result = machine.StartOutput();
        probe.Stop();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    running = false;
    drain.join();
    if (result != 0) {
        state.SkipWithError("the output did not complete");
        return;
    }
    state.counters["MB/s"] =
        static_cast<double>(kNativeBytes) * state.iterations() / kMegabyte / wall;
    state.counters["probe_ticks"] = probe.Ticks();
    state.counters["worst_gap_ms"] = probe.WorstGapMs();
    state.counters["worst_late_ms"] = probe.WorstGapMs() - kProbeMs;
}
BENCHMARK(BM_EventLoopWhileStreaming)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The simulated machine cuts the surfacing program from the list as the Cut dialog hands it
// over; beside the panel's own timers, a second 100 ms timer runs the panel's tick to time it.
void BM_SimulatedJobPanel(benchmark::State& state) {
    Panel* p = Prepare(state, true);
    if (!p) {
        return;
    }
    CCGBase& machine = *p->doc->Machine();
    MachineParam& settings = p->doc->Settings();
    settings.dwCommandSet = 1;
    settings.eCoordSys = 3;
    settings.vaBasePointXYZ[2] = {-100.0, -100.0, -50.0};
    // At the program's first point, so that the job's time is its moves' alone.
    machine.SetAbsoluteMode(1);
    machine.SetMoveSpeed(60000.0);
    machine.MoveAbsolute(0.0, 0.0, p->startZ, 0.0, 0.0, 0.0, 3);
    CCorvaneView& view = *p->doc->View();
    double worstTickMs = 0.0;
    double tickMs = 0.0;
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto start = std::chrono::steady_clock::now();
        view.OnTimer(CCorvaneView::kPollTimer);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        worstTickMs = std::max(worstTickMs, ms);
        tickMs += ms;
        ++ticks;
    });
    LatenessProbe probe;
    double wall = 0.0;
    int result = 0;
    for (auto _ : state) {
        machine.SetOutputFileList({p->jobPath}, 0);
        tick.start(CCorvaneView::kPollMs);
        probe.Start();
        const auto start = std::chrono::steady_clock::now();
        result = machine.StartOutput();
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        probe.Stop();
        tick.stop();
    }
    if (result != 0) {
        state.SkipWithError("the output did not complete");
        return;
    }
    state.counters["job_s"] = wall;
    state.counters["at_feed_s"] = p->nominalSeconds;
    state.counters["tick_mean_ms"] = ticks ? tickMs / ticks : 0.0;
    state.counters["tick_worst_ms"] = worstTickMs;
    state.counters["worst_gap_ms"] = probe.WorstGapMs();
    state.counters["worst_late_ms"] = probe.WorstGapMs() - kProbeMs;
}
BENCHMARK(BM_SimulatedJobPanel)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The emulated machine is named after the process: its port locks go with this run's folder.
    const QTemporaryDir locks;
    platform::SetSharedLockFolder(locks.path().toStdString());
    platform::InstallFontSubstitutes();
    platform::ApplyApplicationFont();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    g_panel.reset();
    benchmark::Shutdown();
    return 0;
}
