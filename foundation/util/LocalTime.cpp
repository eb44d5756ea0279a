/*
 * Reads the clock through one function, which returns the pinned moment while that is valid and
 * the system time otherwise; the two getters split its result into shorts.
 */
#include "foundation/util/LocalTime.h"

#include <QDateTime>

namespace {

// Invalid while the clock is not pinned.
QDateTime gPinnedMoment;

} // namespace

QDateTime CurrentLocalDateTime()
{
    return gPinnedMoment.isValid() ? gPinnedMoment : QDateTime::currentDateTime();
}

// Passing an invalid moment has the same effect as unpinning.
void PinLocalTime(const QDateTime& moment)
{
    gPinnedMoment = moment;
}

void UnpinLocalTime()
{
    gPinnedMoment = QDateTime();
}

void GetCurrentDate(short* pYear, short* pMonth, short* pDay, short* pDayOfWeek)
{
    // One reading supplies all four parts, so midnight cannot fall between them; a separate call
    // to GetCurrentTime reads the clock anew.
    const QDate today = CurrentLocalDateTime().date();
    if (pYear)
        *pYear = static_cast<short>(today.year());
    if (pMonth)
        *pMonth = static_cast<short>(today.month());
    if (pDay)
        *pDay = static_cast<short>(today.day());
    if (pDayOfWeek)
        *pDayOfWeek = static_cast<short>(today.dayOfWeek());
}

void GetCurrentTime(short* pHour, short* pMinute, short* pSecond)
{
    const QTime now = CurrentLocalDateTime().time();
    if (pHour)
        *pHour = static_cast<short>(now.hour());
    if (pMinute)
        *pMinute = static_cast<short>(now.minute());
    if (pSecond)
        *pSecond = static_cast<short>(now.second());
}
