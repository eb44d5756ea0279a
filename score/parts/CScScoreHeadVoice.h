#pragma once

#include "score/core/CScObject.h"

// The voice settings of a score (kind "SHDV"). The share the object core needs: the current input voice.
class CScScoreHeadVoice : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScScoreHeadVoice(CScObject* superObject);

    // 0 means all voices. Not recorded.
    unsigned char GetCurrentVoice() const { return m_nCurrentVoice; }
    void SetCurrentVoice(unsigned char voice) { m_nCurrentVoice = voice; }

private:
    unsigned char m_nCurrentVoice = 0;
};
