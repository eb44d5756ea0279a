#pragma once

#include "foundation/util/LocalTime.h"

#include <QDateTime>

namespace kit {

// Pins the program's clock (CurrentLocalDateTime and everything that reads the time through it) to one moment
// for as long as it lives; the process reset after every test unpins it too.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime& moment) { PinLocalTime(moment); }
    ~FixedClock() { UnpinLocalTime(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

} // namespace kit
