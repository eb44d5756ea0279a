#pragma once

#include "sound/midi/CMidiBaseMsg.h"

#include <cstdint>

// A tempo change, in quarter notes per minute and in microseconds per quarter note.
class CMidiTempoMsg : public CMidiBaseMsg
{
public:
    // A tempo not above 1 is taken as 1; the microseconds are 60,000,000 / tempo, truncated.
    explicit CMidiTempoMsg(double tempo);

    bool Write(QIODevice* out) override;
    CMidiBaseMsg* Clone() const override;

    double GetTempo() const { return m_dTempo; }
    int64_t GetMicrosecondsPerQuarter() const { return m_nMicroseconds; }

private:
    double m_dTempo;
    int64_t m_nMicroseconds;
};
