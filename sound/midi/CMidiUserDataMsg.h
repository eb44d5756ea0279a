#pragma once

#include "sound/midi/CMidiBaseMsg.h"

// A bar-position marker travelling through playback: when the device reaches it, the player learns which bar
// sounds (bar -1: the end of playback). It writes nothing to a file and is not copied.
class CMidiUserDataMsg : public CMidiBaseMsg
{
public:
    CMidiUserDataMsg(short bar, short timeInBar)
        : CMidiBaseMsg(kUserData), m_nBarNo(bar), m_nTimeInBar(timeInBar)
    {
    }

    short GetBarNo() const { return m_nBarNo; }
    short GetTimeInBar() const { return m_nTimeInBar; }
    void SetBarTime(short bar, short timeInBar)
    {
        m_nBarNo = bar;
        m_nTimeInBar = timeInBar;
    }

private:
    short m_nBarNo;
    short m_nTimeInBar;
};
