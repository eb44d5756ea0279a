/*
 * Checks the date and time getters against Qt's own clock, with null outputs, and with the clock
 * pinned. The getters write through short pointers; the pinned test shows that they and
 * CurrentLocalDateTime give the same moment while a FixedClock is alive.
 */
#include "foundation/util/LocalTime.h"

#include "kit/FixedClock.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(LocalTimeTest, DateAndTimeAreTheLocalOnes)
{
    // Retry when the clock passes a second boundary between the reading and the reference.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Zero is a valid hour, minute and second, so these start at -1 to make an unwritten
        // output show.
        short year = 0, month = 0, day = 0, weekday = 0, hour = -1, minute = -1, second = -1;
        GetCurrentDate(&year, &month, &day, &weekday);
        GetCurrentTime(&hour, &minute, &second);
        const QDateTime now = QDateTime::currentDateTime();
        if (now.time().second() != second)
            continue;
        EXPECT_EQ(year, now.date().year());
        EXPECT_EQ(month, now.date().month());
        EXPECT_EQ(day, now.date().day());
        // Qt numbers the days from Monday as 1 to Sunday as 7.
        EXPECT_EQ(weekday, now.date().dayOfWeek());
        EXPECT_EQ(hour, now.time().hour());
        EXPECT_EQ(minute, now.time().minute());
        EXPECT_GE(weekday, 1);
        EXPECT_LE(weekday, 7);
        return;
    }
    FAIL() << "the clock never held still for one second";
}

TEST(LocalTimeTest, NullOutputsAreSkipped)
{
    GetCurrentTime(nullptr, nullptr, nullptr);
    GetCurrentDate(nullptr, nullptr, nullptr, nullptr);

    short month = -1, hour = -1, minute = -7;
    GetCurrentDate(nullptr, &month, nullptr, nullptr);
    GetCurrentTime(&hour, nullptr, nullptr);
    EXPECT_GE(month, 1);
    EXPECT_LE(month, 12);
    EXPECT_GE(hour, 0);
    EXPECT_LE(hour, 23);
    // minute was passed to neither call, so it must keep its starting value.
    EXPECT_EQ(minute, -7);
}

TEST(LocalTimeTest, APinnedClockGivesItsMomentUntilUnpinned)
{
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58));
    {
        kit::FixedClock clock(moment);
        EXPECT_EQ(CurrentLocalDateTime(), moment);
        short year = 0, month = 0, day = 0, weekday = 0, hour = -1, minute = -1, second = -1;
        GetCurrentDate(&year, &month, &day, &weekday);
        GetCurrentTime(&hour, &minute, &second);
        EXPECT_EQ(QDate(year, month, day), moment.date());
        EXPECT_EQ(weekday, 4); // a Thursday
        EXPECT_EQ(QTime(hour, minute, second), moment.time());
    }
    // The inner scope has ended, so the destructor has unpinned the clock and the real time is
    // read again.
    EXPECT_NE(CurrentLocalDateTime(), moment);
}

} // namespace
