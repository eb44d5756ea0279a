#pragma once

// The parts of the current local date and time. Every output pointer may be null and is then skipped.

// Year, month (1 to 12), day of the month and day of the week (1 Monday to 7 Sunday).
void GetCurrentDate(short* pYear, short* pMonth, short* pDay, short* pDayOfWeek);
// Hour (0 to 23), minute and second.
void GetCurrentTime(short* pHour, short* pMinute, short* pSecond);
