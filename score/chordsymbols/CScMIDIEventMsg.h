#pragma once

#include "score/core/CScObject.h"

// A MIDI channel message placed in a bar (kind "MDEV"): a controller, key or channel pressure, pitch bend or
// any other message of up to two data bytes, sent at its time position on the staff's channel. The message
// is the object's playback effect, so it travels in the effect block of the object stream. On the screen it
// shows as a short text in parentheses while MIDI messages are shown; it is never printed.
class CScMIDIEventMsg : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScMIDIEventMsg(CScObject* superObject = nullptr);

    // The message packed status | data1 << 8 | data2 << 16; the effect's default while none was set.
    int GetShortMsg() const;
    // Replaces the effect with one that carries the message (a recorded change).
    void SetShortMsg(int message);

    // The text the message shows: "(Controller7, Value100)", "(PitchBend 0,64)", the bytes in hexadecimal
    // for any other type, nothing for a program change.
    static CMString GetMessageText(int message);

    // Body rectangle only, measured by drawing when it is empty.
    CMRect GetBoundRect() override;
    void Draw(CMDC* dc, CScScore* score) override;
    void DrawMessage(CMDC* dc, CScScore* score);

private:
    // The text's rectangle from the last drawing (baseline at the origin); emptied when the message changes.
    CMRect m_rcText;
};
