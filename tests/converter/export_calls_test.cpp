// The calls of the built library right after it is loaded.
#include <gtest/gtest.h>

#include "tolvex_library.h"

namespace {

TEST(LoadedLibrary, HasNoErrorAndReportsCode17InBothLanguages) {
    EXPECT_EQ(0, tolvex().GetStatus());
    EXPECT_EQ(17, tolvex().GetError());

    tolvex().SetParameter(1008, 0);
    tolvex().Reset(2);

    EXPECT_EQ(0, tolvex().GetStatus());
    EXPECT_EQ(17, tolvex().GetError());
}

}  // namespace
