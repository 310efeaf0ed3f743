#include <dlfcn.h>

#include <cstring>

#include <gtest/gtest.h>

#include <QTimer>

#include "converter/tolvex.h"
#include "machine/ConverterApi.h"
#include "tests/machine/SimTestSupport.h"

namespace {

constexpr double kEps = 1e-9;

void ExpectAt(const CCGSimBase::Six& p, double x, double y, double z, const char* what) {
    EXPECT_NEAR(p[0], x, kEps) << what;
    EXPECT_NEAR(p[1], y, kEps) << what;
    EXPECT_NEAR(p[2], z, kEps) << what;
}

TEST_F(SimMachineTest, JogToTheCurrentPositionHasNothingToDoAndAJogWhileMovingIsRefused) {
    ASSERT_EQ(Initialize(), 0);
    const CCGSimBase::Six here = Position();
    EXPECT_EQ(m_sim->JogTo(here[0], here[1], here[2], 0, 0, 0), 9);
    m_sim->SetAbsoluteMode(0);
    EXPECT_EQ(m_sim->JogTo(0, 0, 0.00001, 0, 0, 0), 9);
    Ticks(3);
    EXPECT_EQ(Motion().moving, 0);
    ExpectAt(Position(), here[0], here[1], here[2], "nothing queued");

    EXPECT_EQ(m_sim->JogTo(5.0, 0, 0, 0, 0, 0), 0);
    Ticks(1);
    EXPECT_EQ(m_sim->JogTo(-50.0, 0, 0, 0, 0, 0), 4);
    TicksUntilStill();
    ExpectAt(Position(), here[0] + 5.0, here[1], here[2], "the first jog's target");
}

// The queue holds 99 moves; one more is dropped but still counts as the last target, so the
// next relative move starts from it.
TEST_F(SimMachineTest, TheHundredthQueuedMoveIsDroppedButBecomesTheLastTarget) {
    ASSERT_EQ(Initialize(), 0);
    PlaceAt(0, 0, 0);
    m_sim->SetAbsoluteMode(0);
    for (int move = 0; move < 100; ++move) {
        m_sim->QueueMove(1.0, 0, 0, 0, 0, 0);
    }
    TicksUntilStill();
    ExpectAt(Position(), 99.0, 0, 0, "after the full queue");
    m_sim->QueueMove(1.0, 0, 0, 0, 0, 0);
    TicksUntilStill();
    ExpectAt(Position(), 101.0, 0, 0, "from the dropped move's end");
}

// Every named position lifts Z to the top of its travel first, X and Y staying, then moves
// across at the top: also when Z is already there after a jog in X and Y.
TEST_F(SimMachineTest, NamedPositionsLiftZToTheTopThenMoveAcross) {
    const struct {
        int type;
        double startZ;
        double x;
        double y;
    } cases[] = {
        {9, 155.0, 0.0, 400.0},                         // VIEW after a jog at the top of Z
        {9, -150.0, 0.0, 400.0},                        // from low in the work area
        {10, -100.0, 0.0, 0.0},  {1, 0.0, 12.0, 34.0},  // the user origin
        {3, 20.0, 11.0, 22.0},  // G54 with its X and Y (flags 3): G54 plus EXOFS
    };
    for (const auto& c : cases) {
        Construct();
        ASSERT_EQ(Initialize(), 0);
        m_settings.vaBasePointXYZ[0] = {12.0, 34.0, -5.0};
        m_settings.vaBasePointXYZ[1] = {1.0, 2.0, 0.0};
        m_settings.vaBasePointXYZ[2] = {10.0, 20.0, -30.0};
        PlaceAt(0, 0, c.startZ);
        PlaceAt(30.0, 40.0, c.startZ);
        ASSERT_EQ(m_sim->MoveToPosition(c.type, 3), 0) << c.type;
        ExpectAt(Position(), 30.0, 40.0, 155.0, "lifted");
        TicksUntilStill();
        ExpectAt(Position(), c.x, c.y, 155.0, "across");
    }
}

// Z alone (flags 4) goes down to the origin's Z at a fifth of the highest Z speed.
TEST_F(SimMachineTest, ANamedPositionWithZAloneMovesOnlyZ) {
    ASSERT_EQ(Initialize(), 0);
    m_settings.vaBasePointXYZ[3] = {10.0, 20.0, -30.0};  // G55
    PlaceAt(5.0, 6.0, 100.0);
    ASSERT_EQ(m_sim->MoveToPosition(4, 4), 0);
    ExpectAt(Position(), 5.0, 6.0, -30.0, "down to G55's Z");
}

// The wait of MoveAbsolute watches the simulated position itself; the target is taken in the
// coordinate system. A stop ends the wait where the machine stands.
TEST_F(SimMachineTest, MoveAbsoluteWaitsForTheMoveOrAStop) {
    ASSERT_EQ(Initialize(), 0);
    m_settings.vaBasePointXYZ[1] = {1.0, 2.0, 3.0};
    m_settings.vaBasePointXYZ[2] = {10.0, 20.0, -30.0};
    m_sim->SetMoveSpeed(3000.0);
    ASSERT_EQ(m_sim->MoveAbsolute(5.0, 5.0, 0.0, 0, 0, 0, 3), 0);
    ExpectAt(Position(), 16.0, 27.0, -27.0, "G54 (5, 5, 0)");
    ExpectAt(Position(3), 5.0, 5.0, 0.0, "reported in G54");

    QTimer::singleShot(0, [this] { m_sim->StopMovement(); });
    ASSERT_EQ(m_sim->MoveAbsolute(300.0, 27.0, -27.0, 0, 0, 0, kMachine), 0);
    Ticks(2);
    const double stoppedAt = Position()[0];
    EXPECT_LT(stoppedAt, 300.0);
    Ticks(5);
    EXPECT_NEAR(Position()[0], stoppedAt, kEps);
}

// NC lines through the built converter: the callback classifies the last command of a line,
// a line that emits nothing keeps the previous index, and a program stop pauses the machine.
TEST_F(SimMachineTest, ConvertLineClassifiesTheLastCommandAndPausesOnAProgramStop) {
    ASSERT_EQ(Initialize(), 0);
    void* converter = ::dlopen(TOLVEX_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(converter, nullptr);
    reinterpret_cast<TolvexResetFn>(::dlsym(converter, "TOLVEX_Reset"))(2);
    const struct {
        const char* line;
        int index;
        int paused;
    } lines[] = {
        {"G90 G00 X10.\r", -1, 0},
        {"M00\r", CCG770Sim::kPausePrefix, 1},
        {"\r", CCG770Sim::kPausePrefix, 1},
    };
    for (const auto& l : lines) {
        EXPECT_EQ(m_sim->ConvertLine(l.line, 0), l.index) << l.line;
        EXPECT_EQ(Motion().paused, l.paused) << l.line;
    }
    ::dlclose(converter);
}

TEST(SimCommandPrefixTest, ThreeCharactersMatchTheFirstEntryInOrder) {
    const std::pair<const char*, int> cases[] = {
        {"!ZZ1;", 0}, {"!VZ12.5;", 1}, {"!CO54;", 5},   {"!PS;", 9},
        {"", 10},     {"!ZE10;", -1},  {"SP1000;", -1}, {"!P", -1},
    };
    for (const auto& [text, index] : cases) {
        EXPECT_EQ(CCG770Sim::MatchSimCommandPrefix(text), index) << text;
    }
}

// Without a complete converter Initialize fails (telling the operator of a missing file) and
// the machine runs on, refusing to convert.
TEST_F(SimMachineTest, WithoutAConverterInitializeFailsAndConvertingIsRefused) {
    const struct {
        const char* library;
        bool told;
    } cases[] = {{"libtolvex-missing.so", true}, {DEVIO_STUB_PATH, false}};
    for (const auto& c : cases) {
        ConverterApi::SetLibraryName(c.library);
        Construct();
        m_operator.boxes.clear();
        m_settings.dwCommandSet = 1;
        EXPECT_EQ(Initialize(), 1) << c.library;
        const bool told = std::any_of(m_operator.boxes.begin(), m_operator.boxes.end(),
                                      [&](const SimOperator::Box& box) {
                                          return box.text.contains(QLatin1String(c.library));
                                      });
        EXPECT_EQ(told, c.told) << c.library;
        EXPECT_EQ(m_sim->ConvertLine("M00\r", 0), -1);
        EXPECT_EQ(Motion().paused, 0);
        EXPECT_EQ(m_settings.dwCommandSet, 0);
        PlaceAt(10.0, 0, 0);
        ExpectAt(Position(), 10.0, 0, 0, "moves without a converter");
    }
}

// The boot loader seems to answer throughout; the transfer walks states 2 to 6 with the
// progress, both read while the transfer dispatches events.
TEST_F(SimMachineTest, FirmwareTransferReportsItsStatesAndProgress) {
    ASSERT_EQ(Initialize(), 0);
    std::uint8_t state = 0;
    std::uint8_t progress = 0;
    QString text;
    EXPECT_EQ(m_sim->IsBootMode(state, progress, text), 1);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(text, QStringLiteral("T001"));

    std::vector<std::pair<int, int>> seen;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        std::uint8_t s = 0;
        std::uint8_t p = 0;
        QString t;
        EXPECT_EQ(m_sim->IsBootMode(s, p, t), 1);
        seen.emplace_back(s, p);
    });
    watcher.start();
    EXPECT_EQ(m_sim->SendFirmware(QStringLiteral("/nonexistent/firmware.bin")), 0);
    watcher.stop();

    ASSERT_GT(seen.size(), 100u);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LE(seen[i - 1].second, seen[i].second);
        EXPECT_EQ(seen[i].first, 2 + seen[i].second / 20) << "progress " << seen[i].second;
    }
    EXPECT_EQ(m_sim->IsBootMode(state, progress, text), 1);
    EXPECT_EQ(state, 6);
    EXPECT_EQ(progress, 99);
}

// A list longer than the settings' 50 slots is kept whole; the settings hold its first 50.
TEST_F(SimMachineTest, TheOutputListKeepsEveryFile) {
    ASSERT_EQ(Initialize(), 0);
    for (const int count : {3, 60}) {
        QStringList files;
        for (int i = 0; i < count; ++i) {
            files.append(QStringLiteral("/jobs/part%1.nc").arg(i));
        }
        m_sim->SetOutputFileList(files, 0);
        QStringList kept{QStringLiteral("/already/there.nc")};
        m_sim->GetOutputFileList(kept);
        EXPECT_EQ(kept, QStringList{QStringLiteral("/already/there.nc")} + files);
        for (int slot = 0; slot < MachineParam::kOutputFiles; ++slot) {
            EXPECT_EQ(QString::fromStdString(m_settings.saOutputFileList[slot]),
                      slot < count ? files[slot] : QString())
                << slot;
        }
    }
}

// Initialize sets the start state: the operator is told, Z stands 10 mm below the top, the
// connected units and the kept output list follow the settings and the operator's answer.
TEST_F(SimMachineTest, InitializeSetsTheStartStateFromTheOperatorsUnits) {
    const struct {
        ConnectedUnits units;
    } cases[] = {{{true, true, true}}, {{false, true, false}}, {{true, false, true}}};
    for (const auto& c : cases) {
        Construct();
        m_operator.units = c.units;
        m_operator.boxes.clear();
        m_settings.dwCommandSet = 1;
        m_settings.saOutputFileList.fill(std::string());
        m_settings.saOutputFileList[1] = "/jobs/a.nc";
        m_settings.saOutputFileList[7] = "/jobs/b.nc";
        ASSERT_EQ(Initialize(), 0);
        ASSERT_FALSE(m_operator.boxes.empty());
        EXPECT_EQ(m_operator.boxes.front().id, 6500u);
        ExpectAt(Position(), 0, 0, 145.0, "start");
        EXPECT_EQ(m_settings.dwCommandSet, 0);
        EXPECT_EQ(m_settings.nATC, c.units.atc ? 1 : 0);
        EXPECT_EQ(m_settings.bUseATC, c.units.atc ? 1 : 0);
        EXPECT_EQ(m_settings.nRotAxis, c.units.rotaryAxis ? 1 : 0);
        EXPECT_EQ(m_status.conditionBits[2], c.units.handyPanel ? 1 : 0);
        QStringList kept;
        m_sim->GetOutputFileList(kept);
        EXPECT_EQ(kept, (QStringList{QStringLiteral("/jobs/a.nc"), QStringLiteral("/jobs/b.nc")}));
    }
}

// The poll leaves only the stockers' port word to the Simulation Panel, and answers 3 while
// the simulated machine is silent.
TEST_F(SimMachineTest, PollStatusClearsThePortWordsButTheStockersAndAnswersWhileConnected) {
    ASSERT_EQ(Initialize(), 0);
    MachineStatus status;
    status.portWords.fill(0xFFFF);
    ASSERT_EQ(m_sim->PollStatus(&status, kMachine), 0);
    for (std::size_t word = 0; word < status.portWords.size(); ++word) {
        EXPECT_EQ(status.portWords[word], word == 4 ? 0xFFFF : 0) << word;
    }
    m_sim->SetConnected(0);
    EXPECT_EQ(m_sim->PollStatus(&status, kMachine), 3);
    m_sim->SetConnected(1);
    EXPECT_EQ(m_sim->PollStatus(&status, kMachine), 0);
}

// The command-set dialog runs once with the command-set flag raised for its run.
TEST_F(SimMachineTest, TheCommandSetSelectionRunsWithTheFlagRaised) {
    ASSERT_EQ(Initialize(), 0);
    for (const bool closed : {false, true}) {
        m_operator.closeCommandSetWithoutChoice = closed;
        m_operator.commandSetFlagSeen = -1;
        EXPECT_EQ(m_sim->SetupCommandSet(nullptr), closed ? 8 : 0);
        EXPECT_EQ(m_operator.commandSetFlagSeen, 1);
        EXPECT_EQ(m_status.stateFlags[3], 0);
    }
}

// The error log and the parameter image have fixed content; a read fills exactly the image.
TEST_F(SimMachineTest, TheErrorLogAndTheParameterImageAreFixed) {
    ASSERT_EQ(Initialize(), 0);
    for (const bool cleared : {false, true}) {
        if (cleared) {
            EXPECT_EQ(m_sim->ClearErrorLog(), 0);
        }
        std::vector<int> words(42, -1);
        int entries = 0;
        int perEntry = 0;
        EXPECT_EQ(m_sim->ReadErrorLog(words.data(), entries, perEntry, 41), 40);
        EXPECT_EQ(entries, 8);
        EXPECT_EQ(perEntry, 5);
        for (int i = 0; i < 41; ++i) {
            EXPECT_EQ(words[i], i == 0 || i == 10 ? 0x8000 : i == 6 ? 1024 : 0) << i;
        }
        EXPECT_EQ(words[41], -1);
    }
    std::vector<std::uint8_t> image(589, 0xAA);
    int size = 0;
    EXPECT_EQ(m_sim->TransferParamImage(image.data(), size, 0), 1);
    EXPECT_EQ(size, 588);
    EXPECT_EQ(std::count(image.begin(), image.begin() + 588, 0), 588);
    EXPECT_EQ(image[588], 0xAA);
}

// Tool changes are announced; taking a tool while one is held returns that one first.
TEST_F(SimMachineTest, ToolChangesAreAnnouncedAndTracked) {
    ASSERT_EQ(Initialize(), 0);
    m_operator.boxes.clear();
    m_sim->SelectTool(2);
    m_sim->SelectTool(3);
    EXPECT_EQ(m_sim->GetCurrentTool(), 3);
    m_sim->ReturnCurrentTool();
    EXPECT_EQ(m_sim->GetCurrentTool(), 0);
    QStringList texts;
    for (const auto& box : m_operator.boxes) {
        texts.append(box.text);
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("2番のストッカのツールを保持"),
                                  QStringLiteral("2番のストッカへツールを返却"),
                                  QStringLiteral("3番のストッカのツールを保持"),
                                  QStringLiteral("3番のストッカへツールを返却")}));
}

// A base point taken here gets the machine position on the axes the flags name.
TEST_F(SimMachineTest, ABasePointHereTakesTheNamedAxes) {
    ASSERT_EQ(Initialize(), 0);
    PlaceAt(12.0, -34.0, 56.0);
    const struct {
        int flags;
        Triple expected;
    } cases[] = {{3, {12.0, -34.0, 7.0}},
                 {4, {7.0, 7.0, 56.0}},
                 {7, {12.0, -34.0, 56.0}},
                 {1, {7.0, 7.0, 7.0}}};
    for (const auto& c : cases) {
        m_settings.vaBasePointXYZ[3] = {7.0, 7.0, 7.0};
        m_sim->SetBasePointHere(4, c.flags);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(m_settings.vaBasePointXYZ[3][k], c.expected[k], kEps) << c.flags;
        }
    }
}

}  // namespace
