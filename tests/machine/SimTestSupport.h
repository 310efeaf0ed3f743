#ifndef TESTS_MACHINE_SIMTESTSUPPORT_H
#define TESTS_MACHINE_SIMTESTSUPPORT_H

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include "machine/CCG770Sim.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineStatus.h"
#include "machine/MachineUi.h"
#include "tests/machine/SimLockstepClock.h"

// The operator of the simulated machine, by script: message boxes are recorded and answered
// with OK, the connected-units question is answered with the units set here. Installed for
// its lifetime.
class SimOperator final : public MachineUi {
public:
    struct Box {
        unsigned id = 0;  // 0 for a box given its text
        QString text;
    };

    SimOperator() : m_previous(MachineUi::Set(this)) {}
    ~SimOperator() override { MachineUi::Set(m_previous); }

    int MessageBoxIdType(unsigned stringId, unsigned) override;
    int MessageBoxTextType(const QString& text, unsigned) override;
    void SetFirmwareVersion(const QString&) override {}
    void SetBooterVersion(const QString&) override {}
    void OpenWaitMessage(CCGBase*, int, unsigned) override {}
    void CloseWaitMessage() override {}
    int RunToolGrippedDialog(QObject*, CCGBase*, bool) override { return 2; }
    int RunCommandSetDialog(QObject*, CCGBase* machine, MachineParam*, bool& closed) override;
    void RunCommandSetNotice(QObject*, MachineParam*) override {}
    void RunFirmwareUpdateDialog(QObject*, CCGBase*) override {}
    void RunConnectedUnitsDialog(ConnectedUnits& answer) override { answer = units; }

    ConnectedUnits units;
    std::vector<Box> boxes;
    // The command-set dialog: whether it ends without a choice, and the command-set flag of
    // the machine's QueryStatus that it saw.
    bool closeCommandSetWithoutChoice = false;
    int commandSetFlagSeen = -1;

private:
    MachineUi* m_previous;
};

// A simulated machine on virtual time, constructed and initialised as the document starts it,
// with the built converter library and the default machine profile.
class SimMachineTest : public ::testing::Test {
protected:
    static constexpr int kMachine = 10;

    void SetUp() override;
    void TearDown() override;

    // A new machine, its worker asleep on the virtual clock; not initialised.
    void Construct();
    int Initialize();
    // One tick of the worker per 100 ms of virtual time.
    void Ticks(int count) { m_clock.SleepMs(count * CCGSimBase::kTickMs); }
    // Ticks until the machine stands still after a move, at least one; the number of ticks.
    int TicksUntilStill(int limit = 2000);
    CCGSimBase::Six Position(int coordSys = kMachine);
    MachineStatus Motion();
    // Moves straight to the point in machine coordinates at high speed and waits there.
    void PlaceAt(double x, double y, double z);

    SimLockstepClock m_clock;
    SimOperator m_operator;
    MachineProfile m_profile;
    MachineParam m_settings;
    MachineStatus m_status;
    std::unique_ptr<CCG770Sim> m_sim;
};

// An initialised simulated machine for jobs of NC programs in G54, whose origin lies at
// kG54Origin in machine coordinates, with a folder for the programs.
class SimNcJobTest : public SimMachineTest {
protected:
    static constexpr Triple kG54Origin{100.0, 50.0, -100.0};

    void SetUp() override;
    // The program written into the folder; its path.
    QString Write(const QString& name, const QByteArray& text);

    QTemporaryDir m_dir;
};

#endif
