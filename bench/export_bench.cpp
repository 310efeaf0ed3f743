// Export of a 500,000-line NC program into one native command file through the built
// converter, as the Cut dialog's Export runs it: into a file written beside the target and
// renamed at the end, with the progress read every 100 ms as the progress window reads it.
// Measured: the whole export, lines per second and the last percentage the progress showed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include "kt316emu.h"
#include "machine/CCG770.h"
#include "machine/CDevIoLib.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"

namespace {

constexpr int kNcLines = 500'000;

struct ExportBench {
    ExportBench() : printer("KT-316 export bench " + std::to_string(::getpid())) {
        kt316emu_reset();
        kt316emu_add_printer(printer.c_str(), 3, KT316EMU_MODE_NORMAL);
        devIo.LoadDeviceLibrary(QStringLiteral(KT316EMU_LIBRARY_PATH));
        devIo.OpenDevice(QString::fromStdString(printer));
        ok = machine.Initialize(QString::fromStdString(printer), &profile, &settings, &status,
                                &devIo) == 0;
        settings.dwCommandSet = 1;
        source = dir.filePath(QStringLiteral("program.nc"));
        std::ofstream nc(source.toStdString(), std::ios::binary);
        for (int i = 0; i < kNcLines; ++i) {
            nc << "G01 X" << i % 1000 << ".125 Y-6.789 F600\n";
        }
        machine.SetOutputFileList({source}, 0);
    }
    ~ExportBench() {
        machine.Finalize();
        devIo.CloseDevice();
    }

    std::string printer;
    QTemporaryDir dir;
    QString source;
    MachineProfile profile;
    MachineParam settings;
    MachineStatus status;
    CDevIoLib devIo;
    CCG770 machine;
    bool ok = false;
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
