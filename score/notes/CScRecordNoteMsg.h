#pragma once

#include "score/core/CScObject.h"

class CScBar;

// The marker real-time MIDI recording puts into a bar for each note it receives (kind "RecN"): a black note
// head with its ledger lines and accidental, shown while the recording runs. Only the accidental is its own
// (0 none, 1 sharp, 2 flat, 3 natural, 4 double sharp, 5 double flat); it is neither streamed nor recorded
// for undo. The markers are deleted when the recording stops.
class CScRecordNoteMsg : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScRecordNoteMsg(CScObject* superObject = nullptr);

    unsigned char GetVarietyKind() const { return m_nVarietyKind; }
    void SetVarietyKind(unsigned char kind) { m_nVarietyKind = kind; }

    // The staff positions (line-space multiples, y downward from the bottom line) of the ledger lines the
    // marker draws.
    QVector<int> GetLedgerLineSteps();

    CMRect GetBoundRect() override;
    void Draw(CMDC* dc, CScScore* score) override;

private:
    int GetLineSpace() const;

    unsigned char m_nVarietyKind = 0;
};

// The marker of a received note-on in the bar of the recording staff: key, spelling and place from the bar's
// key and clef, at the event's time in the bar when the recording keeps times (status 2), else at the bar's
// start. The key is taken as written, or with the part's transposition taken off, as the MIDI input
// preference says. Appended to the bar; null for a key outside 0..127 or without a bar.
CScRecordNoteMsg* CreateRecordedNoteMarker(CScBar* bar, int noteNumber, int timeInBar, int recordingStatus);
// The same for a received MIDI event: only a note-on (status 0x90 to 0x9F) with a velocity above 0 makes a
// marker; anything else answers null.
CScRecordNoteMsg* CreateRecordedNoteMarkerForEvent(CScBar* bar, unsigned char status, int noteNumber,
                                                   int velocity, int timeInBar, int recordingStatus);
