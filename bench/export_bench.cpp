// Export of a 500,000-line NC program into one native command file through the built
// converter, as the Cut dialog's Export runs it: into a file written beside the target and
// renamed at the end, with the progress read every 100 ms as the progress window reads it.
// Measured: the whole export, lines per second and the last percentage the progress showed.
#include <benchmark/benchmark.h>

#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include "emulated_machine.h"

namespace {

constexpr int kNcLines = 500'000;

struct ExportBench : EmulatedMachine {
    ExportBench() : EmulatedMachine("KT-316 export bench") {
        settings.dwCommandSet = 1;
        source = dir.filePath(QStringLiteral("program.nc"));
        WriteNcJob(source, kNcLines);
        machine.SetOutputFileList({source}, 0);
    }

    QTemporaryDir dir;
    QString source;
};

void BM_ExportNcProgram(benchmark::State& state) {
    static ExportBench bench;
    if (!bench.ok) {
        state.SkipWithError("the emulated machine did not initialise");
        return;
    }
    int lastPercent = 0;
    int ticks = 0;
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] {
        int number = 0, count = 0;
        QString name;
        bench.machine.GetConvertProgress(number, count, name, lastPercent);
        ++ticks;
    });
    progress.start(100);
    for (auto _ : state) {
        QSaveFile file(bench.dir.filePath(QStringLiteral("export.tql")));
        file.open(QIODevice::WriteOnly);
        bench.machine.ConvertToFile(&file);
        file.commit();
    }
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(kNcLines) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["last_percent"] = lastPercent;
    state.counters["progress_ticks"] = ticks;
}
BENCHMARK(BM_ExportNcProgram)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
