#pragma once

#include "score/core/CScObject.h"

// A MIDI channel message placed in a bar (kind "MDEV"): a controller, key or channel pressure, pitch bend,
// program change or any other message of up to two data bytes, sent at its time position on the staff's
// channel. The message is the object's playback effect (CScMIDIEventEffect), so it travels in the effect
// block of the object stream; every change replaces the effect. Recording makes these symbols, streams and
// the clipboard bring them back; the mouse never places one. On the screen it shows as a short text in
// parentheses while MIDI messages are shown; it is never printed.
//
// Stream: the base's tags only. An old tag 50 (the message as int32) is still read.
class CScMIDIEventMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropShortMsg = 50,
    };

    Q_INVOKABLE explicit CScMIDIEventMsg(CScObject* superObject = nullptr);

    // The message packed status | data1 << 8 | data2 << 16; 0 while the symbol has no effect.
    int GetShortMsg() const;
    // Installs an effect holding the message (undoable); a message equal to the effect's changes nothing.
    void SetShortMsg(int message);
    // For a program change the patch id of the preset instrument of its program; -2 for any other message,
    // without an effect and when the sound catalogue lacks that preset.
    int GetProgramPatchID() const;

    // The text the message shows: "(Controller7, Value100)", "(PitchBend 0,64)", the bytes in hexadecimal
    // for any other type, nothing for a program change.
    static CMString GetMessageText(int message);

    // Body rectangle only, measured by drawing when it is empty.
    CMRect GetBoundRect() override;
    void Draw(CMDC* dc, CScScore* score) override;
    void DrawMessage(CMDC* dc, CScScore* score);

    // "MOFS": takes the message of the other MIDI event symbol the data points to.
    void CompleteAction(int code, void* data) override;
    // Placement only re-attaches the prototype to the bar under the point: nothing is created.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    // Outside placement a double click on the symbol leaves it alone selected; nothing while placing.
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    // Nothing is hit, and no rubber band takes the symbol, while MIDI messages are hidden.
    short HitPart(CMDC* dc, QPoint* point) override;
    void IntersectsRect(CMRect rect) override;
    // "MDFB", "MDMB", "MDBB" set the status, first and second data byte; "MDCS" takes the score's colour of
    // MIDI messages; "ChSS" rescales the vertical offset to a new staff size; "OffX"/"OffY" nudge.
    int SetAttribute(int code, int value, void* data) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    void CopyData(CScObject* other) override;

private:
    // The text's rectangle from the last drawing (baseline at the origin); emptied when the message changes.
    CMRect m_rcText;
};
