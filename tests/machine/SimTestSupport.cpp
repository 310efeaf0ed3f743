/*
 * Scripts the operator's answers and drives the simulated machine on virtual time for the test
 * fixtures. SetUp loads the converter library, gives ConverterApi its path and then constructs the
 * machine. Initialize is a separate step, which SimNcJobTest takes in its own SetUp. Moves are
 * followed by ticking the clock and asking the machine for its motion state.
 */
#include "tests/machine/SimTestSupport.h"

#include <dlfcn.h>

#include <QFile>

#include "machine/ConverterApi.h"

int SimOperator::MessageBoxIdType(unsigned stringId, unsigned) {
    boxes.push_back({stringId, QString()});
    return 1;
}

int SimOperator::MessageBoxTextType(const QString& text, unsigned) {
    boxes.push_back({0, text});
    return 1;
}

int SimOperator::RunCommandSetDialog(QObject*, CCGBase* machine, MachineParam*, bool& closed) {
    MachineStatus fresh;
    machine->QueryStatus(&fresh, 10);
    commandSetFlagSeen = fresh.stateFlags[3];
    closed = closeCommandSetWithoutChoice;
    return closed ? 2 : 1;
}

void SimMachineTest::SetUp() {
    // Kept open for the whole run: the C++ runtime inside the library holds memory for its
    // whole life, which would be reported once it is unloaded.
    static void* const converter = ::dlopen(TOLVEX_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(converter, nullptr);
    ConverterApi::SetLibraryName(TOLVEX_PATH);
    Construct();
}

void SimMachineTest::TearDown() {
    m_sim.reset();
    // The library name goes back to the program folder's only after the machine is destroyed.
    ConverterApi::SetLibraryName(ConverterApi::ProgramFolderLibrary());
}

void SimMachineTest::Construct() {
    // Without this reset, make_unique would build the new machine while the old one still lived.
    m_sim.reset();
    m_sim = std::make_unique<CCG770Sim>();
    m_clock.AwaitSleepers(1);
}

int SimMachineTest::Initialize() {
    return m_sim->Initialize(QStringLiteral("Trelmar KT-316"), &m_profile, &m_settings, &m_status,
                             nullptr);
}

int SimMachineTest::TicksUntilStill(int limit) {
    int ticks = 0;
    do {
        Ticks(1);
        ++ticks;
    } while (Motion().moving && ticks < limit);
    // Reaching the limit fails even if the machine stopped on that very tick: with 2000, a move
    // must end within 1999 ticks.
    EXPECT_LT(ticks, limit) << "the move did not end";
    return ticks;
}

CCGSimBase::Six SimMachineTest::Position(int coordSys) {
    std::array<double, 6> position{};
    EXPECT_EQ(m_sim->GetPosition(position, coordSys), 0);
    return position;
}

MachineStatus SimMachineTest::Motion() {
    MachineStatus status;
    EXPECT_EQ(m_sim->GetMotionState(&status), 0);
    return status;
}

void SimNcJobTest::SetUp() {
    constexpr int kG54 = 3;
    SimMachineTest::SetUp();
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_EQ(Initialize(), 0);
    m_settings.dwCommandSet = 1;
    m_settings.eCoordSys = kG54;
    // Coordinate systems count from 1 here, so number 3 has its origin in element 2.
    m_settings.vaBasePointXYZ[kG54 - 1] = kG54Origin;
}

QString SimNcJobTest::Write(const QString& name, const QByteArray& text) {
    const QString path = m_dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

void SimMachineTest::PlaceAt(double x, double y, double z) {
    m_sim->SetAbsoluteMode(1);
    m_sim->SetMoveSpeed(60000.0);
    const CCGSimBase::Six here = Position();
    if (m_sim->JogTo(x, y, z, here[3], here[4], here[5]) == 0) {
        TicksUntilStill();
    }
}
