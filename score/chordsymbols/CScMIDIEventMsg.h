#pragma once

#include "score/core/CScObject.h"

// A MIDI channel message placed in a bar (kind "MDEV"): a controller, key or channel pressure, pitch bend or
// any other message of up to two data bytes, sent at its time position on the staff's channel. The message
// is the object's playback effect, so it travels in the effect block of the object stream. Drawing and the
// mouse come with the other point symbols.
class CScMIDIEventMsg : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScMIDIEventMsg(CScObject* superObject = nullptr);

    // The message packed status | data1 << 8 | data2 << 16; the effect's default while none was set.
    int GetShortMsg() const;
    // Replaces the effect with one that carries the message (a recorded change).
    void SetShortMsg(int message);
};
