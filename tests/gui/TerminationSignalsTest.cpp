#include <csignal>

#include <gtest/gtest.h>
#include <QSignalSpy>

#include "platform/TerminationSignals.h"

namespace {

// Each signal reaches the event loop as a report, not as work inside the handler.
TEST(TerminationSignals, ASignalIsReportedByTheEventLoop) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        platform::TerminationSignals endSignals;
        ASSERT_TRUE(endSignals.Install());
        QSignalSpy received(&endSignals, &platform::TerminationSignals::Received);
        ASSERT_EQ(std::raise(signal), 0);
        ASSERT_TRUE(received.wait(10000));
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0][0].toInt(), signal);
    }
}

// A signal the process was started to ignore (nohup) stays ignored, and is ignored again once
// the object has gone.
TEST(TerminationSignals, AnIgnoredSignalStaysIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
    {
        platform::TerminationSignals endSignals;
        ASSERT_TRUE(endSignals.Install());
        struct sigaction now {};
        ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
        QSignalSpy received(&endSignals, &platform::TerminationSignals::Received);
        ASSERT_EQ(std::raise(SIGHUP), 0);
        // SIGTERM still comes through, after the ignored SIGHUP.
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_TRUE(received.wait(10000));
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0][0].toInt(), SIGTERM);
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGHUP, &before, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}

// The first signal asks for the close sequence; a second one, of any of the three, ends the
// process at once, as the signal's default does.
TEST(TerminationSignalsDeathTest, ASecondSignalEndsTheProcessAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::TerminationSignals endSignals;
            endSignals.Install();
            std::raise(SIGTERM);
            std::raise(SIGHUP);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGHUP), "");
}

}  // namespace
