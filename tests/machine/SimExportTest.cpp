#include <dlfcn.h>

#include <gtest/gtest.h>

#include <QBuffer>

#include "machine/CCG770Sim.h"
#include "machine/ConverterApi.h"
#include "tests/machine/MachineTestSupport.h"

namespace {

// Exporting the same list with the same settings from the same position gives the same file on
// the simulated machine as on the real machine (here on the emulator), byte for byte: an
// incremental step from where the machines stand, then the pocket program with its tool
// offsets, arcs, canned cycle and reference return.
TEST_F(EmulatorMachineTest, TheSimulatedMachineExportsTheRealMachinesFile) {
    void* tolvex = ::dlopen(TOLVEX_PATH, RTLD_NOW | RTLD_LOCAL);  // kept open, as elsewhere
    ASSERT_NE(tolvex, nullptr);
    ConverterApi::SetLibraryName(TOLVEX_PATH);
    const std::int32_t counts[4] = {12345, -6789, -1500, 0};
    ASSERT_EQ(kt316emu_set_position(Printer(), counts), 1);
    ASSERT_EQ(kt316emu_set_command_set(Printer(), 1), 1);

    MachineParam settings;
    settings.dwCommandSet = 1;
    settings.eCoordSys = 4;  // G55
    settings.toolComp[0].dCutter = 3.0;
    settings.stockParam[0].nToolDiaComp = 1;
    settings.eCalcType = 3;
    settings.bSkipOpBlock = 0;
    // An incremental move first: its target depends on where the machines stand.
    JobFolder files;
    ASSERT_TRUE(files.IsValid());
    const QStringList list{files.Write("step.nc", "G91 G01 X1. Y-2. F300.\nG90\n"),
                           QStringLiteral(POCKET_PROGRAM)};

    const auto exportFrom = [&](CCGBase& machine) {
        machine.SetOutputFileList(list, 0);
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        EXPECT_EQ(machine.ConvertToFile(&file), 0);
        return file.data();
    };

    MachineParam realSettings = settings;
    MachineStatus realStatus;
    QByteArray real;
    {
        CCG770 machine;
        ASSERT_EQ(machine.Initialize(QString::fromStdString(m_printer), &m_profile, &realSettings,
                                     &realStatus, &m_devIo),
                  0);
        realSettings = settings;
        real = exportFrom(machine);
        machine.Finalize2();
    }

    MachineParam simSettings;
    MachineStatus simStatus;
    CCG770Sim sim;
    ASSERT_EQ(sim.Initialize(QStringLiteral("Trelmar KT-316"), &m_profile, &simSettings, &simStatus,
                             nullptr),
              0);
    simSettings = settings;
    ASSERT_EQ(sim.MoveAbsolute(12.345, -6.789, -1.5, 0, 0, 0, 10), 0);
    const QByteArray simulated = exportFrom(sim);
    sim.Finalize();

    ASSERT_GT(real.count('\n'), 20) << real.toStdString();
    EXPECT_EQ(simulated.toStdString(), real.toStdString());
    ConverterApi::SetLibraryName(FakeConverter::Path());
}

}  // namespace
