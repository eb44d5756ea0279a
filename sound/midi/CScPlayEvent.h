#pragma once

class CScNoteHead;

// One event of the score renderer before it becomes a MIDI message: what a chord, an effect or a mark wants
// sounded. The note preview of the device plays lists of them too.
struct CScPlayEvent
{
    CScPlayEvent() = default;
    CScPlayEvent(int time, short channel, unsigned char status, unsigned char data1, unsigned char data2,
                 unsigned duration, short sound, bool fixedLength, unsigned char noteValue, int rendererValue,
                 CScNoteHead* noteHead)
        : nTime(time), nChannel(channel), nStatus(status), nData1(data1), nData2(data2), nDuration(duration),
          nSound(sound), bFixedLength(fixedLength), nNoteValue(noteValue), nRendererValue(rendererValue),
          pNoteHead(noteHead)
    {
    }

    int nTime = 0;             // ticks
    short nChannel = 0;        // device channel, 0 to 127
    unsigned char nStatus = 0; // message type without channel (0xC0 a program change)
    unsigned char nData1 = 0;
    unsigned char nData2 = 0;
    unsigned nDuration = 0; // ticks
    short nSound = 0;       // the part's program for notes, the sound index of a program change
    bool bFixedLength = false;
    unsigned char nNoteValue = 0x30;
    int nRendererValue = 0;
    CScNoteHead* pNoteHead = nullptr;
};
