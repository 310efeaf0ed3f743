// Parameters by public id, through the exported calls of the built library.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <ostream>
#include <vector>

#include "tolvex_library.h"

namespace {

// Every public id the converter holds.
std::vector<int> known_ids() {
    // The list is built anew on each call. It holds 188 ids: 40 + 30 + 10 + 88 + 18 + 2.
    std::vector<int> ids;
    // Both ends of a range belong to it, so {5000, 5001} gives two ids. Only the first pair names
    // its type; the other braces take theirs from it.
    for (auto [first, last] :
         {std::pair{0, 39}, {1000, 1029}, {2000, 2009}, {3000, 3087}, {4000, 4017}, {5000, 5001}}) {
        for (int id = first; id <= last; ++id) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Reads each known id through the exported getter. Two snapshots compared as maps show which id
// changed, and not only that one did.
std::map<int, int> snapshot() {
    std::map<int, int> values;
    for (int id : known_ids()) {
        values[id] = tolvex().GetParameter(id);
    }
    return values;
}

struct DefaultCase {
    int id;
    int value;
};

// googletest prints a parameter through this operator; without it a failing case would show as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const DefaultCase& c) {
    return out << "id " << c.id;
}

class ParameterDefault : public testing::TestWithParam<DefaultCase> {};

// Nothing sets the id first, so the check holds only while no earlier call has changed it in the
// library that tolvex() reaches. A reset would not bring the default back, as SurviveAFullReset
// shows.
TEST_P(ParameterDefault, ReadsItsDefaultAfterLoad) {
    EXPECT_EQ(GetParam().value, tolvex().GetParameter(GetParam().id));
}

// The sample takes both ends of 0-39, 1000-1029 and 5000-5001, and the last ids of 3000-3087 and
// 4000-4017.
INSTANTIATE_TEST_SUITE_P(
    Sample, ParameterDefault,
    testing::Values(DefaultCase{0, 541147440}, DefaultCase{1, 808464432}, DefaultCase{2, 10000},
                    DefaultCase{7, 10000}, DefaultCase{8, 0}, DefaultCase{20, -500000},
                    DefaultCase{23, -500000}, DefaultCase{26, 500000}, DefaultCase{28, 50000},
                    DefaultCase{29, 500000}, DefaultCase{39, 20000}, DefaultCase{1000, 10000},
                    DefaultCase{1005, 10000}, DefaultCase{1006, 100}, DefaultCase{1007, 10},
                    DefaultCase{1008, 1}, DefaultCase{1009, 2}, DefaultCase{1010, 0},
                    DefaultCase{1012, 120}, DefaultCase{1013, 120}, DefaultCase{1014, 100},
                    DefaultCase{1015, 100}, DefaultCase{1026, 0}, DefaultCase{1028, 1},
                    DefaultCase{1029, 100}, DefaultCase{2000, 2}, DefaultCase{2007, 0},
                    DefaultCase{2008, 50000}, DefaultCase{3046, 1}, DefaultCase{3087, 0},
                    DefaultCase{4002, 20000}, DefaultCase{4003, 3000}, DefaultCase{4004, 6000},
                    DefaultCase{4017, 0}, DefaultCase{5000, 7500}, DefaultCase{5001, 7500}));

// The value read back is held apart from the value set because the converter may store another
// one: 20 set on id 1007 reads 5.
struct SetGetCase {
    int id;
    int set;
    int get;
};

std::ostream& operator<<(std::ostream& out, const SetGetCase& c) {
    return out << "id " << c.id << " set " << c.set;
}

class ParameterSetGet : public testing::TestWithParam<SetGetCase> {};

// The id reads back what the table says, and no other id changes.
TEST_P(ParameterSetGet, ReadsBackAndTouchesNoOtherId) {
    const SetGetCase c = GetParam();
    // Taken before the set, then corrected for the one id under test, so that the map describes
    // the whole state expected afterwards.
    std::map<int, int> expected = snapshot();
    expected[c.id] = c.get;

    // Only the refusal value -1 is ruled out. Id 1010 passes here too: its set is accepted
    // although it then still reads 0.
    EXPECT_NE(-1, tolvex().SetParameter(c.id, c.set));

    EXPECT_EQ(c.get, tolvex().GetParameter(c.id));
    // Catches a set that spills into a neighbour. Id 32 with 7384 splits into 2 hours and 1384
    // seconds, and neither slot may show up under another id.
    EXPECT_EQ(expected, snapshot());
}

// Zero, negative values and both ends of the int range must come back unclipped.
INSTANTIATE_TEST_SUITE_P(Plain, ParameterSetGet,
                         testing::Values(SetGetCase{0, -7, -7}, SetGetCase{1006, 0, 0},
                                         SetGetCase{1008, 0, 0}, SetGetCase{3058, 11, 11},
                                         SetGetCase{3063, 4000, 4000},
                                         SetGetCase{4017, INT_MIN, INT_MIN},
                                         SetGetCase{5001, INT_MAX, INT_MAX}));

// Durations held as whole hours and remaining seconds in two slots.
INSTANTIATE_TEST_SUITE_P(HourSecondPairs, ParameterSetGet,
                         testing::Values(SetGetCase{32, 7384, 7384}, SetGetCase{32, -7384, -7384},
                                         SetGetCase{33, 3599, 3599}, SetGetCase{36, 3600, 3600},
                                         SetGetCase{1016, INT_MAX, INT_MAX},
                                         SetGetCase{1024, INT_MIN, INT_MIN},
                                         SetGetCase{1025, 86399, 86399}));

// The speed code: 10 and 30 are kept, every other value reads 5.
INSTANTIATE_TEST_SUITE_P(SpeedCode, ParameterSetGet,
                         testing::Values(SetGetCase{1007, 30, 30}, SetGetCase{1007, 10, 10},
                                         SetGetCase{1007, 20, 5}, SetGetCase{1007, 5, 5},
                                         SetGetCase{1007, 1, 5}, SetGetCase{1007, 2, 5}));

// The one id without storage.
INSTANTIATE_TEST_SUITE_P(NoStorage, ParameterSetGet, testing::Values(SetGetCase{1010, 5, 0}));

class UnknownParameter : public testing::TestWithParam<int> {};

// A zero from the getter does not tell an unknown id from a known one that holds 0, such as id 8
// by default; only the setter's -1 does.
TEST_P(UnknownParameter, SetRefusesAndGetReadsZero) {
    const std::map<int, int> before = snapshot();

    EXPECT_EQ(-1, tolvex().SetParameter(GetParam(), 12345));

    EXPECT_EQ(0, tolvex().GetParameter(GetParam()));
    EXPECT_EQ(before, snapshot());
}

// One id below and one above each known range, then the extremes. 65536 + 1006 has 1006 in its low
// 16 bits, so an id cut to 16 bits would wrongly hit the spindle parameter.
INSTANTIATE_TEST_SUITE_P(Ids, UnknownParameter,
                         testing::Values(-1, 40, 999, 1030, 1999, 2010, 2999, 3088, 3999, 4018,
                                         4999, 5002, 65536 + 1006, INT_MAX, INT_MIN));

// The values differ from the sampled defaults (100 for id 1006, 10 for id 1007), so a reset that
// reloaded defaults would fail here.
TEST(Parameters, SurviveAFullReset) {
    tolvex().SetParameter(1006, 0);
    tolvex().SetParameter(32, 7384);
    tolvex().SetParameter(1007, 30);

    tolvex().Reset(0);

    EXPECT_EQ(0, tolvex().GetParameter(1006));
    EXPECT_EQ(7384, tolvex().GetParameter(32));
    EXPECT_EQ(30, tolvex().GetParameter(1007));
}

}  // namespace
