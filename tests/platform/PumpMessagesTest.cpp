/*
 * Posts a queued call and a zero timer to one object and checks that a single PumpMessages call
 * runs both exactly once.
 */
#include "platform/PumpMessages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

TEST(PumpMessages, DispatchesWaitingEvents) {
    QObject receiver;
    int posted = 0;
    int timed = 0;
    QMetaObject::invokeMethod(
        &receiver, [&] { ++posted; }, Qt::QueuedConnection);
    QTimer::singleShot(0, &receiver, [&] { ++timed; });

    platform::PumpMessages();

    EXPECT_EQ(posted, 1);
    EXPECT_EQ(timed, 1);
}
