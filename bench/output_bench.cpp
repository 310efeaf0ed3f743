// Job output to the emulated machine: native files streamed in blocks and NC programs through
// the built converter, line by line. Measured: throughput (MB/s, lines/s) and the CPU time of
// the program's thread (the emulator's bulk-write handling runs on it too, so this is an upper
// bound). At USB full speed the machine takes about 1 MB/s of command text.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <QTemporaryDir>
#include <QTimer>

#include "emulated_machine.h"
#include "kt316emu.h"
#include "machine/CCG770.h"
#include "machine/ConverterApi.h"
#include "platform/Clock.h"
#include "tests/machine/FakeClock.h"

namespace {

constexpr std::int64_t kNativeBytes = 50'000'000;
constexpr std::int64_t kFullSpeedBytes = 4'000'000;
constexpr int kNcLines = 500'000;
constexpr double kMegabyte = 1'000'000.0;
constexpr double kResetPauseSeconds = 0.1;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The emulated machine with its job files.
struct Bench : EmulatedMachine {
    Bench() : EmulatedMachine("KT-316 bench") {
        // A real device keeps no transcript; the emulator's would cost more than the job.
        kt316emu_set_transcript(0);
        WriteNative(Path(kNativeFile), kNativeBytes);
        WriteNative(Path(kFullSpeedFile), kFullSpeedBytes);
        WriteNcJob(Path(kNcFile), kNcLines);
    }

    static void WriteNative(const QString& path, std::int64_t bytes) {
        std::ofstream file(path.toStdString(), std::ios::binary);
        for (std::int64_t n = 0; n < bytes; n += 18) {
            file << "!ZEX12345Y-6789;\r\n";
        }
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    static constexpr const char* kNativeFile = "job.tql";
    static constexpr const char* kFullSpeedFile = "short.tql";
    static constexpr const char* kNcFile = "job.nc";

    QTemporaryDir dir;
};

// The bench with the command set and a list of one file; null (the run marked failed) when
// the machine did not initialise. Unthrottled, the machine takes everything at once and works
// it off at the next status request.
Bench* Prepare(benchmark::State& state, int commandSet, const char* file, bool unthrottled) {
    static Bench bench;
    if (!bench.ok) {
        state.SkipWithError("the machine did not initialise");
        return nullptr;
    }
    if (unthrottled) {
        kt316emu_set_stream(bench.printer.c_str(), 1u << 30, 1u << 30);
    }
    bench.settings.dwCommandSet = commandSet;
    bench.machine.SetOutputFileList({bench.Path(file)}, 0);
    return &bench;
}

// The longest real time between two ticks of a 5 ms timer while a job converts: from its
// first tick inside the job (after the converter's reset, whose 100 ms pause is part of it)
// to its last.
class DispatchProbe {
public:
    DispatchProbe() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = std::chrono::steady_clock::now();
            if (m_ticks++ > 0) {
                m_worst = std::max(m_worst, now - m_last);
            }
            m_last = now;
        });
    }
    void Start() {
        m_ticks = 0;
        m_timer.start(5);
    }
    void Stop() { m_timer.stop(); }
    double WorstGapMs() const { return std::chrono::duration<double, std::milli>(m_worst).count(); }

private:
    QTimer m_timer;
    int m_ticks = 0;
    std::chrono::steady_clock::time_point m_last;
    std::chrono::steady_clock::duration m_worst{};
};

// Runs the output once per iteration; the emulator forgets the stream between runs.
double RunOutputs(benchmark::State& state, Bench& b, DispatchProbe* probe = nullptr) {
    double cpu = 0.0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        if (probe) {
            probe->Start();
        }
        benchmark::DoNotOptimize(b.machine.StartOutput());
        if (probe) {
            probe->Stop();
        }
        cpu += ThreadCpuSeconds() - start;
        state.PauseTiming();
        kt316emu_clear_records();
        state.ResumeTiming();
    }
    return cpu;
}

// As fast as the machine takes it: the program's cost per megabyte. Waits run on virtual time.
void BM_StreamNativeFile(benchmark::State& state) {
    FakeClock clock;
    Bench* b = Prepare(state, 0, Bench::kNativeFile, true);
    if (!b) {
        return;
    }
    const double cpu = RunOutputs(state, *b);
    const double megabytes = static_cast<double>(kNativeBytes) * state.iterations() / kMegabyte;
    state.counters["bytes/s"] = benchmark::Counter(
        megabytes * kMegabyte, benchmark::Counter::kIsRate, benchmark::Counter::kIs1000);
    // Share of one core while the machine takes 1 MB/s: CPU seconds per megabyte.
    state.counters["core%_at_1MB/s"] = 100.0 * cpu / megabytes;
}
BENCHMARK(BM_StreamNativeFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// At USB full speed: the machine holds 4096 bytes and takes 1024 bytes every millisecond, so
// every block waits; real time, the second of stillness at the end of the file included. The
// share of one core the program's thread uses meanwhile.
void BM_StreamAtFullSpeed(benchmark::State& state) {
    Bench* b = Prepare(state, 0, Bench::kFullSpeedFile, false);
    if (!b) {
        return;
    }
    kt316emu_set_stream(b->printer.c_str(), 4096, 0);
    std::atomic<bool> running{true};
    std::thread machine([b, &running] {
        while (running) {
            kt316emu_drain_stream(b->printer.c_str(), 1024);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const double cpu = RunOutputs(state, *b);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    running = false;
    machine.join();
    const double megabytes = static_cast<double>(kFullSpeedBytes) * state.iterations() / kMegabyte;
    state.counters["MB/s"] = megabytes / wall;
    state.counters["core%"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_StreamAtFullSpeed)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Real time that jumps over every sleep: the event pump sees the conversion take the time it
// takes, while the waits of the job (the second of stillness at its end) cost nothing.
class FastForwardClock final : public platform::Clock {
public:
    FastForwardClock() : m_previous(platform::SetClock(this)) {}
    ~FastForwardClock() override { platform::SetClock(m_previous); }
    std::int64_t NowMs() override { return m_real.NowMs() + m_skippedMs; }
    std::int64_t CoarseNowMs() override { return m_real.CoarseNowMs() + m_skippedMs; }
    void SleepMs(int milliseconds) override { m_skippedMs += milliseconds; }

private:
    platform::Clock* m_previous;
    platform::Clock& m_real = *m_previous;
    std::int64_t m_skippedMs = 0;
};

// A whole NC job: reset, every line through the converter, the wait at the end of the file;
// with the worst gap the event loop saw between two dispatches of a 5 ms probe timer.
void BM_ConvertAndStreamNcProgram(benchmark::State& state) {
    FastForwardClock clock;
    Bench* b = Prepare(state, 1, Bench::kNcFile, true);
    if (!b) {
        return;
    }
    DispatchProbe probe;
    const auto start = std::chrono::steady_clock::now();
    RunOutputs(state, *b, &probe);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double lines = static_cast<double>(kNcLines) * static_cast<double>(state.iterations());
    state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
    // Every job starts with the converter's full reset, which sleeps 100 ms however long the
    // job is: the rate of the lines themselves.
    state.counters["lines/s_after_reset"] =
        lines / (seconds - kResetPauseSeconds * static_cast<double>(state.iterations()));
    state.counters["worst_gap_ms"] = probe.WorstGapMs();
}
BENCHMARK(BM_ConvertAndStreamNcProgram)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

constexpr const char* kTestCuttingLine = "G01 X12.125 Y-6.789 F600\r";

// The bench set up for a test cutting, the converter reset; null as Prepare.
Bench* BeginTestCutting(benchmark::State& state) {
    Bench* b = Prepare(state, 1, Bench::kNcFile, true);
    if (b) {
        b->machine.BeginConvert();
    }
    return b;
}

void CountLines(benchmark::State& state) {
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One block of a test cutting: the convert call and what the binding does around it.
void BM_ConvertLine(benchmark::State& state) {
    FastForwardClock clock;
    Bench* b = BeginTestCutting(state);
    if (!b) {
        return;
    }
    const std::string line = kTestCuttingLine;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b->machine.ConvertLine(line, 0));
    }
    CountLines(state);
}
BENCHMARK(BM_ConvertLine);

// The same block through the converter alone, as the program loaded it, its commands dropped:
// the part of BM_ConvertLine that is not the binding's.
void BM_ConvertLineConverterAlone(benchmark::State& state) {
    FastForwardClock clock;
    if (!BeginTestCutting(state)) {
        return;
    }
    void* module = ::dlopen(ConverterApi::LibraryName().constData(), RTLD_NOW | RTLD_NOLOAD);
    const auto setCallback =
        module ? reinterpret_cast<TolvexSetCallbackFn>(::dlsym(module, "TOLVEX_SetCallback"))
               : nullptr;
    const auto convert =
        module ? reinterpret_cast<TolvexExecConvertFn>(::dlsym(module, "TOLVEX_ExecConvert"))
               : nullptr;
    if (!setCallback || !convert) {
        state.SkipWithError("the converter's calls were not found");
        return;
    }
    setCallback([](const char*) {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(kTestCuttingLine));
    }
    setCallback(&CCG770::ConverterCallback);
    ::dlclose(module);
    CountLines(state);
}
BENCHMARK(BM_ConvertLineConverterAlone);

}  // namespace
