// The main of benchmarks whose code dispatches Qt events: the application object exists for
// every benchmark of the program.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "platform/NamedLock.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The emulated machines are named after the process: their port locks go with this run's
    // folder.
    const QTemporaryDir locks;
    platform::SetSharedLockFolder(locks.path().toStdString());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
