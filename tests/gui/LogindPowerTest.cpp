#include <gtest/gtest.h>
#include <QDBusConnection>

#include "platform/LogindPower.h"

namespace {

// Without a bus the program runs on: nothing is held and nothing is reported.
TEST(LogindPower, WithoutABusKeepingAwakeFails) {
    platform::LogindPower power(QDBusConnection(QStringLiteral("no bus")));
    EXPECT_FALSE(power.KeepAwake());
    power.RestoreState();
}

}  // namespace
