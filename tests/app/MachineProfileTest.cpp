/*
 * Checks how machine profiles are read from .mcn files and looked up by model name. A test writes
 * text to a file, reads it into a fresh MachineProfile and examines both the record and the lines
 * given to the log callback. Two sets of fallback values meet here: an entry that is read takes
 * the missing-key defaults, while an entry beyond its count keeps what the constructor put there.
 * Values that are malformed or out of range are replaced and logged. The last tests search a
 * folder for a model and hold the shipped library against the constructor.
 */
#include "app/MachineProfileFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/ProfileLimits.h"
#include "tests/platform/TestSupport.h"

namespace {

// Taken from the build tree, so the test sees the library as the build laid it out, not the source
// copy.
const std::string kShippedLibrary = std::string(CORVANE_BUILD_LIB) + "/Machine";

class MachineProfileFile : public testing::Test {
protected:
    // Reads into a new record, so whatever the reader does not touch still shows the constructor's
    // value. The log collects over calls; a test that compares it exactly should call this once.
    MachineProfile Read(const std::string& text) {
        WriteWholeFile(folder / "m.mcn", text);
        MachineProfile p;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(ReadMachineProfile(p, folder / "m.mcn",
                                       [this](const std::string& line) { log.push_back(line); }));
        return p;
    }
    TempFolder folder;
    std::vector<std::string> log;
};

// A missing key does not leave the constructor's value: nMaxRev becomes 5000 where the constructor
// has 50000. A profile file therefore has to spell out whatever differs from these defaults.
// Missing keys are normal and log nothing.
TEST_F(MachineProfileFile, EmptyFileGivesTheReadDefaultsNotTheConstructorValues) {
    const MachineProfile constructed;
    const MachineProfile read = Read("");
    EXPECT_EQ(constructed.area.min, (Triple{-650.0, -400.0, -155.0}));
    EXPECT_EQ(constructed.area.max, (Triple{650.0, 400.0, 155.0}));
    EXPECT_EQ(read.area.min, (Triple{-500.0, -400.0, -200.0}));
    EXPECT_EQ(read.area.max, (Triple{500.0, 400.0, 200.0}));
    EXPECT_EQ(read.area.valid, 1);
    EXPECT_EQ(read.speed, constructed.speed);
    EXPECT_EQ(read.szName, "KT-316");
    EXPECT_EQ(read.dwCommandSet, 1u);
    EXPECT_EQ(read.nSpindle, 1);

    EXPECT_EQ(constructed.spindleProfiles[0].bCtrlRev, 1);
    EXPECT_EQ(constructed.spindleProfiles[0].nMaxRev, 50000);
    EXPECT_EQ(read.spindleProfiles[0].bCtrlRev, 0);
    EXPECT_EQ(read.spindleProfiles[0].nMaxRev, 5000);
    EXPECT_EQ(constructed.rotAxisProfiles[0].dAreaMax, 360.0);
    EXPECT_EQ(read.rotAxisProfiles[0].dAreaMax, 180.0);
    EXPECT_EQ(read.rotAxisProfiles[1].dAreaMax, 360.0);  // beyond the count
    EXPECT_TRUE(log.empty());
}

// Sections beyond a count are ignored even when present: with nSpindle=2 the name S3 is never
// taken, and with nATC=0 the first changer keeps its constructor name. The table sections are read
// although the text gives no count for them.
TEST_F(MachineProfileFile, UnitsAreReadUpToTheirCounts) {
    const MachineProfile p = Read(
        "[MachineProfile]\r\nnSpindle=2\r\nnATC=0\r\n"
        "[SpindleProfile1]\r\nszName=S1\r\nnMaxRev=8000\r\n"
        "[SpindleProfile2]\r\nszName=S2\r\n[SpindleProfile3]\r\nszName=S3\r\n"
        "[AtcProfile1]\r\nszName=A1\r\n[TableProfile2]\r\nszName=Cast\r\n");
    EXPECT_EQ(p.spindleProfiles[0].szName, "S1");
    EXPECT_EQ(p.spindleProfiles[0].nMaxRev, 8000);
    EXPECT_EQ(p.spindleProfiles[1].szName, "S2");
    EXPECT_EQ(p.spindleProfiles[2], SpindleProfile());
    EXPECT_EQ(p.spindleProfiles[3].nMaxRev, 50000);
    EXPECT_EQ(p.atcProfiles[0].szName, "BQA-12");
    EXPECT_EQ(p.tableProfiles[0].szName, "Standard");
    EXPECT_EQ(p.tableProfiles[1].szName, "Cast");
}

// An integer that is not a whole number of its type reads as the missing key, and is logged:
// neither wrapped at 32 bits nor cut at its first letter.
TEST_F(MachineProfileFile, IntegersThatAreNoWholeNumberOfTheirTypeTakeTheDefault) {
    // 4294967297 is 2^32 + 1 and would wrap to 1, which is also the default, so only the log tells
    // the two apart. 4295017296 is 2^32 + 50000 and would wrap to a believable speed; 5000 shows
    // that it was dropped.
    const MachineProfile p = Read(
        "[MachineProfile]\r\ndwCommandSet=4294967297\r\nbCoolant=1x\r\nnRotAxis=1\r\n"
        "[SpindleProfile1]\r\nnMinRev=100abc\r\nnMaxRev=4295017296\r\nnRevReso=+50\r\n"
        "[RotAxisProfile1]\r\ndwAxis=4294967295\r\n");
    EXPECT_EQ(p.dwCommandSet, 1u);
    EXPECT_EQ(p.bCoolant, 0);
    EXPECT_EQ(p.spindleProfiles[0].nMinRev, 0);
    EXPECT_EQ(p.spindleProfiles[0].nMaxRev, 5000);
    // A leading plus sign is part of a whole number and is accepted without a log line.
    EXPECT_EQ(p.spindleProfiles[0].nRevReso, 50);
    EXPECT_EQ(p.rotAxisProfiles[0].dwAxis, 4294967295u);  // a mask of 32 bits holds it
    // Compared as a whole, so the order of reading and the wording are both fixed, and an extra
    // line for a valid key would fail.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "\tProfile [MachineProfile] dwCommandSet=4294967297 out of range, "
                       "default used",
                       "\tProfile [MachineProfile] bCoolant=1x out of range, default used",
                       "\tProfile [SpindleProfile1] nMinRev=100abc out of range, default used",
                       "\tProfile [SpindleProfile1] nMaxRev=4295017296 out of range, default used",
                   }));
}

TEST_F(MachineProfileFile, CountsAreHeldToTheFourEntries) {
    const MachineProfile p = Read(
        "[MachineProfile]\r\nnSpindle=9\r\nnRotAxis=-2\r\nnATC=5\r\n"
        "[SpindleProfile4]\r\nszName=S4\r\n[SpindleProfile5]\r\nszName=S5\r\n");
    // Counts are moved to the nearest limit, 9 to 4 and -2 to 0, instead of falling back to a
    // default. This keeps loops over the four entries inside the arrays.
    EXPECT_EQ(p.nSpindle, 4);
    EXPECT_EQ(p.nRotAxis, 0);
    EXPECT_EQ(p.nATC, 4);
    EXPECT_EQ(p.spindleProfiles[3].szName, "S4");
    EXPECT_EQ(p.Spindle(4).szName, "S4");
    // An index below the range gives the first entry.
    EXPECT_EQ(p.Spindle(-1).szName, p.spindleProfiles[0].szName);
}

// The minimum is read into a scratch triple and the maximum over it, so parts missing from the
// maximum repeat the minimum: -1,-2,-3 followed by 4 gives a maximum of 4,-2,-3. Reading the two
// keys in the other order would change the result. A minimum equal to its maximum passes the range
// check.
TEST_F(MachineProfileFile, RangeKeysShareOneScratchTriple) {
    const MachineProfile p = Read(
        "[MachineProfile]\r\nvAreaMin=-1,-2,-3\r\nvAreaMax=4\r\n"
        "vMinSpeed=1,2,3\r\nvMaxSpeed=4000\r\nvReso=0.02\r\n");
    EXPECT_EQ(p.area.min, (Triple{-1.0, -2.0, -3.0}));
    EXPECT_EQ(p.area.max, (Triple{4.0, -2.0, -3.0}));
    EXPECT_EQ(p.speed.max, (Triple{4000.0, 2.0, 3.0}));
    EXPECT_EQ(p.vReso, (Triple{0.02, 0.01, 0.01}));  // straight into the field
}

// One row of the table below: a file with a single fault, the keys its log line must name, and a
// check that the defaults are back.
struct BadEntry {
    const char* name;
    const char* file;
    // Searched for as a substring of the log line. Both keys of a range stand together because
    // they are judged and replaced as a pair.
    const char* reportedKeys;
    std::function<bool(const MachineProfile&)> restored;
};

// googletest finds this by argument-dependent lookup and prints the name of the row; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BadEntry& c, std::ostream* os) {
    *os << c.name;
}

// A class of its own because googletest does not allow TEST_F and TEST_P in one suite; it still
// inherits Read and the log.
class InvalidProfileEntries : public MachineProfileFile,
                              public testing::WithParamInterface<BadEntry> {};

TEST_P(InvalidProfileEntries, TakeTheDefaultsOfAMissingKeyAndAreLogged) {
    const MachineProfile p = Read(GetParam().file);
    EXPECT_TRUE(GetParam().restored(p));
    // Exactly one line even when both keys of a pair are reset. ASSERT, since log[0] is used next.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(GetParam().reportedKeys), std::string::npos) << log[0];
    // These lines name the file, unlike the ones for malformed integers above.
    EXPECT_NE(log[0].find("m.mcn"), std::string::npos) << log[0];
}

// Serves as the expected value only for fields whose missing-key default equals the constructor's,
// such as speed and vReso.
const MachineProfile kFresh;
// What a missing key gives where it differs from the constructor.
const AxisRange kDefaultArea({-500.0, -400.0, -200.0}, {500.0, 400.0, 200.0});
constexpr int kDefaultMaxRev = 5000;
constexpr double kDefaultRotaryEnd = 180.0;

// One bad part resets the whole range: in AreaMinAboveMax only the second axis is reversed, 5 over
// 4. The nan row matters because comparisons with nan are false, so a test for minimum above
// maximum alone would let it through. The 20000 row is finite and in order and fails on size
// alone.
INSTANTIATE_TEST_SUITE_P(
    Table, InvalidProfileEntries,
    testing::Values(
        BadEntry{"AreaMinAboveMax", "[MachineProfile]\nvAreaMin=-10,5,-10\nvAreaMax=10,4,10\n",
                 "vAreaMin,vAreaMax", [](auto& p) { return p.area == kDefaultArea; }},
        BadEntry{"AreaNotANumber", "[MachineProfile]\nvAreaMin=nan,0,0\n", "vAreaMin,vAreaMax",
                 [](auto& p) { return p.area == kDefaultArea; }},
        BadEntry{"AreaMinusInfinity", "[MachineProfile]\nvAreaMin=-inf\n", "vAreaMin,vAreaMax",
                 [](auto& p) { return p.area == kDefaultArea; }},
        BadEntry{"AreaInfinityAndHuge", "[MachineProfile]\nvAreaMax=inf,1e300\n",
                 "vAreaMin,vAreaMax", [](auto& p) { return p.area == kDefaultArea; }},
        BadEntry{"AreaBeyondAnyMachine", "[MachineProfile]\nvAreaMax=500,400,20000\n",
                 "vAreaMin,vAreaMax", [](auto& p) { return p.area == kDefaultArea; }},
        BadEntry{"TinyCountResolution", "[MachineProfile]\nvResoCC=1e-300\n", "vResoCC",
                 [](auto& p) { return p.vResoCC == kFresh.vResoCC; }},
        BadEntry{"HugeSpeed", "[MachineProfile]\nvMaxSpeed=1e300\n", "vMinSpeed,vMaxSpeed",
                 [](auto& p) { return p.speed == kFresh.speed; }},
        BadEntry{"NegativeAccel", "[MachineProfile]\ndMinAccel=-5\n", "dMinAccel,dMaxAccel",
                 [](auto& p) { return p.dMinAccel == 0.1 && p.dMaxAccel == 0.1; }},
        BadEntry{"HugeRevolutions", "[SpindleProfile1]\nnMaxRev=2000000000\n",
                 "[SpindleProfile1] nMinRev,nMaxRev",
                 [](auto& p) {
                     // 2000000000 still fits a 32-bit int, so it passes as a whole number and is
                     // stopped by the limit on revolutions.
                     return p.spindleProfiles[0].nMinRev == 0 &&
                            p.spindleProfiles[0].nMaxRev == kDefaultMaxRev;
                 }},
        BadEntry{"ZeroResolution", "[MachineProfile]\nvReso=0.01,0,0.01\n", "vReso",
                 [](auto& p) { return p.vReso == kFresh.vReso; }},
        BadEntry{"NegativeCountResolution", "[MachineProfile]\nvResoCC=0.001,0.001,-0.001\n",
                 "vResoCC", [](auto& p) { return p.vResoCC == kFresh.vResoCC; }},
        BadEntry{"SpeedMinAboveMax", "[MachineProfile]\nvMinSpeed=6,6,2000\n",
                 "vMinSpeed,vMaxSpeed", [](auto& p) { return p.speed == kFresh.speed; }},
        BadEntry{"AccelMinAboveMax", "[MachineProfile]\ndMinAccel=0.3\ndMaxAccel=0.2\n",
                 "dMinAccel,dMaxAccel",
                 [](auto& p) { return p.dMinAccel == 0.1 && p.dMaxAccel == 0.1; }},
        BadEntry{"ZeroAccelStep", "[MachineProfile]\ndAccelReso=0\n", "dAccelReso",
                 [](auto& p) { return p.dAccelReso == 0.1; }},
        BadEntry{"RevMinAboveMax", "[SpindleProfile1]\nnMinRev=9000\nnMaxRev=8000\n",
                 "[SpindleProfile1] nMinRev,nMaxRev",
                 [](auto& p) {
                     // 9000 and 8000 would each do alone; since it cannot be known which one is
                     // wrong, both are replaced.
                     return p.spindleProfiles[0].nMinRev == 0 &&
                            p.spindleProfiles[0].nMaxRev == kDefaultMaxRev;
                 }},
        BadEntry{"ZeroRevStep", "[MachineProfile]\nnSpindle=2\n[SpindleProfile2]\nnRevReso=0\n",
                 "[SpindleProfile2] nRevReso",
                 [](auto& p) { return p.spindleProfiles[1].nRevReso == 100; }},
        BadEntry{"ShankMinAboveMax", "[SpindleProfile1]\ndMinShankDiameter=12\n",
                 "dMinShankDiameter,dMaxShankDiameter",
                 [](auto& p) {
                     // The file gives only the minimum, 12, which is compared with the default
                     // maximum of 10.
                     return p.spindleProfiles[0].dMinShankDiameter == 0.1 &&
                            p.spindleProfiles[0].dMaxShankDiameter == 10.0;
                 }},
        BadEntry{"RotaryRangeReversed", "[RotAxisProfile1]\ndAreaMin=200\n", "dAreaMin,dAreaMax",
                 [](auto& p) {
                     // 200 lies above the missing-key maximum of 180, though it would fit under
                     // the constructor's 360.
                     return p.rotAxisProfiles[0].dAreaMin == 0.0 &&
                            p.rotAxisProfiles[0].dAreaMax == kDefaultRotaryEnd;
                 }},
        BadEntry{"RotaryZeroStep", "[RotAxisProfile1]\ndReso=0\n", "[RotAxisProfile1] dReso",
                 [](auto& p) { return p.rotAxisProfiles[0].dReso == 0.01; }},
        BadEntry{"RotaryZeroCountStep", "[RotAxisProfile1]\ndResoCC=-0.5\n", "dResoCC",
                 [](auto& p) { return p.rotAxisProfiles[0].dResoCC == 0.001; }},
        BadEntry{"RotarySpeedReversed", "[RotAxisProfile1]\ndMinSpeed=30\n", "dMinSpeed,dMaxSpeed",
                 [](auto& p) {
                     // 30 exceeds the default maximum of 25, so the minimum goes back to 0.5.
                     return p.rotAxisProfiles[0].dMinSpeed == 0.5 &&
                            p.rotAxisProfiles[0].dMaxSpeed == 25.0;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MachineProfileFile, FirstFileOfTheModelWinsAndAMissingModelChangesNothing) {
    // Written before a.mcn although it sorts after it, so the order of creation cannot give the
    // expected result. 0.mcn comes first by name but holds another model and is passed over.
    WriteWholeFile(folder / "b.mcn", "[MachineProfile]\r\nszName=KT-316\r\nbAir=1\r\n");
    WriteWholeFile(folder / "a.mcn", "[MachineProfile]\r\nszName=KT-316\r\nbCoolant=1\r\n");
    WriteWholeFile(folder / "0.mcn", "[MachineProfile]\r\nszName=KT-900\r\n");
    MachineProfile p;
    ASSERT_TRUE(FindMachineProfile(folder.Path(), "KT-316", p));
    EXPECT_EQ(p.bCoolant, 1);
    // bAir is set only in b.mcn; 0 shows that the two files are not merged.
    EXPECT_EQ(p.bAir, 0);

    MachineProfile kept;
    // A mark to prove that a failed search leaves the caller's record alone. The name must match
    // in case too, so kt-316 is not found.
    kept.bDriver = 7;
    EXPECT_FALSE(FindMachineProfile(folder.Path(), "kt-316", kept));
    EXPECT_FALSE(FindMachineProfile(folder / "missing", "KT-316", kept));
    EXPECT_EQ(kept.bDriver, 7);
}

// The constructor holds the only KT-316 data there is: the shipped file must agree with it,
// so that neither the work area nor the spindle's speeds are cut short on the real machine.
TEST(ShippedMachineLibrary, HoldsTheKt316ProfileOfTheConstructor) {
    std::vector<std::string> log;
    MachineProfile p;
    ASSERT_TRUE(FindMachineProfile(kShippedLibrary, "KT-316", p,
                                   [&log](const std::string& line) { log.push_back(line); }));
    // An empty log means that no value in the shipped file was rejected and replaced by a default.
    EXPECT_TRUE(log.empty());
    const MachineProfile kt316;
    EXPECT_EQ(p.szName, kt316.szName);
    EXPECT_EQ(p.dwCommandSet, kt316.dwCommandSet);
    EXPECT_EQ(p.area, kt316.area);
    EXPECT_EQ(p.vReso, kt316.vReso);
    EXPECT_EQ(p.vResoCC, kt316.vResoCC);
    EXPECT_EQ(p.speed, kt316.speed);
    EXPECT_EQ(p.nSpindle, kt316.nSpindle);
    EXPECT_EQ(p.nATC, kt316.nATC);
    EXPECT_EQ(p.nRotAxis, kt316.nRotAxis);
    // Fails if the file leaves out nMaxRev, since the reader would then put 5000 in place of
    // 50000.
    EXPECT_EQ(p.spindleProfiles[0], kt316.spindleProfiles[0]);
    EXPECT_EQ(p.rotAxisProfiles[0], kt316.rotAxisProfiles[0]);
    EXPECT_EQ(p.atcProfiles[0], kt316.atcProfiles[0]);
    // The acceleration range is wider than the constructor's 0.1 to 0.1 G: it must hold the
    // settings' default.
    EXPECT_LE(p.dMinAccel, MachineParam().dAccel);
    EXPECT_GE(p.dMaxAccel, MachineParam().dAccel);
}

}  // namespace
