#pragma once

#include "score/core/CScObject.h"

class CMDC;
class CScScore;
class CScSystemStaff;

// The key signature a bar owns (kind "KEYS"): an accidental kind (0 none, 1 sharps, 2 flats), a count 0..7
// and whether the key is major. It draws its accidentals at the start of its bar on the steps the bar's clef
// gives, the cancelling naturals of a key change (before the new key or at the end of the bar before it),
// and on a number staff the key's name as a text.
//
// Stream: tags 50 kind, 51 count, 52 major, one byte each and always written; none of the base tags, because
// position, flags and colour come from the bar.
class CScKeySignMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropAcciKind = 50,
        kPropAcciCount = 51,
        kPropMajor = 52,
    };

    Q_INVOKABLE explicit CScKeySignMsg(CScObject* superObject = nullptr);

    unsigned char GetAcciKind() const { return m_nAcciKind; }
    unsigned char GetAcciCount() const { return m_nAcciCount; }
    bool IsMajor() const { return m_nMajor != 0; }
    // Recorded setters. A count above 7 is taken as 7, a kind other than 1 or 2 as none: the step tables
    // have seven places per kind.
    void SetAcciKind(int kind);
    void SetAcciCount(int count);
    void SetMajor(bool major);
    void SetKey(unsigned char kind, unsigned char count);

    // The staff step (half line spaces from the bottom line of a five-line staff, negative upward) of
    // accidental index (0 the first added) of a kind under a clef type 1..18; 0 for clef 0, kind 0 or an
    // index outside 0..6.
    static int GetAcciStep(unsigned char clef, unsigned char kind, int index);
    // The string of the key names (table 7) that a number staff shows for a key.
    static int GetNumberStaffKeyStringId(unsigned char kind, unsigned char count);

    // Draws (or with draw false measures) the key at the start of its bar with the naturals that go there;
    // compareInStaff takes the previous bar of the staff as the bar before, otherwise only the previous bar
    // of the same system counts. Answers the width, without the gap after the last accidental; 0 on a number
    // staff even when the key name is drawn.
    int DrawKeySign(CMDC* dc, CScScore* score, CScSystemStaff* systemStaff, bool compareInStaff, bool draw);
    // The width DrawKeySign draws the key with inside its system (the naturals before a changed key
    // included), measured on a scratch context in the font the bar's head selects; -1 where no fonts can be
    // measured (no GUI application).
    int MeasureKeySignWidth(CScScore* score, CScSystemStaff* systemStaff);
    // Draws (or measures) the naturals cancelling this key at the end of its bar, right-aligned to x 0, when
    // the following bar changes the key and puts its naturals there. Answers the width or 0.
    int DrawEndNaturals(CMDC* dc, CScScore* score, CScSystemStaff* systemStaff, bool draw);
    // The width DrawEndNaturals takes before the bar line, measured as MeasureKeySignWidth measures; -1
    // where no fonts can be measured.
    int MeasureEndNaturalsWidth(CScScore* score, CScSystemStaff* systemStaff);

    // The base copy, then the three recorded setters.
    void CopyKeySign(CScKeySignMsg* other);
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    // Only while the palette places it (insertion mode): hangs under the bar under the page point, at the
    // point relative to that bar; true also when no bar is there. A placed signature is not clicked: false.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;

private:
    unsigned char m_nAcciKind = 0;
    unsigned char m_nAcciCount = 0;
    unsigned char m_nMajor = 1;
};
