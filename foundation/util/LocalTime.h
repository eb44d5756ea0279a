#pragma once

#include <QDateTime>

// The parts of the current local date and time. Every output pointer may be null and is then skipped.

// Year, month (1 to 12), day of the month and day of the week (1 Monday to 7 Sunday).
void GetCurrentDate(short* pYear, short* pMonth, short* pDay, short* pDayOfWeek);
// Hour (0 to 23), minute and second.
void GetCurrentTime(short* pHour, short* pMinute, short* pSecond);

// The local date and time every reader of the clock goes through. Tests pin it to a fixed moment so that
// stamps and printed dates are known; unpinned it is the system clock. GUI thread only.
QDateTime CurrentLocalDateTime();
void PinLocalTime(const QDateTime& moment);
void UnpinLocalTime();
