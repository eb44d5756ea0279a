#pragma once

#include "score/core/CScObject.h"

class CScBaseNote;

// A mark on a chord or rest (kind "Atic"): accents, staccato, tenuto, fermatas, bowings, ornaments and the
// rest of the articulation kinds, with its size and voice and the side of the note it stands on. The share
// the recognised notes need: what the mark is and where it goes; drawing, playback effects and the palette
// come with the note marks' own work.
//
// Stream: tags 50 kind (int16) when not 0, 51 size (int16) when not 100, 52 voice (byte) when not 0,
// 53 placement (byte) when placed.
class CScNoteMarkMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
        kPropSizePercent = 51,
        kPropVoice = 52,
        kPropPlacement = 53,
    };

    // Kinds the recognition makes (meanings as the MusicXML export writes them).
    enum Kind : short
    {
        kMarcato = 1,
        kStaccatissimo = 15,
        kFermata = 18,
        kFermataInverted = 19,
        kTenuto = 25,
        kUpBow = 28,
        kAccent = 29,
        kDownBow = 30,
        kStaccato = 31,
        kTrill = 32,
        kMordentMark = 44,
        kMordent = 45,
    };

    // Placement: 0 not yet placed, 1 above the note, 2 below it.
    enum Placement : unsigned char
    {
        kUnplaced = 0,
        kAbove = 1,
        kBelow = 2,
    };

    Q_INVOKABLE explicit CScNoteMarkMsg(CScObject* superObject = nullptr);

    short GetKind() const { return m_nKind; }
    int GetSizePercent() override { return m_nSizePercent; }
    unsigned char GetVoice() override { return m_nVoice; }
    unsigned char GetPlacement() const { return m_nPlacement; }
    // The side the layout gives the mark: above when placed above, or not yet placed and not flipped.
    bool IsPlacedAbove() const { return m_nPlacement == kAbove || (m_nPlacement == kUnplaced && !IsFlipped()); }
    // Kinds 20 to 23: one to four tremolo strokes across the stem.
    bool IsTremoloStroke() const { return m_nKind >= 20 && m_nKind <= 23; }
    // Whether a mark of the kind may not stand beside this one on a note: the same kind, the other member of
    // a side pair (0/1 ... 18/19), or the same family (tremolo strokes 20-23; 24 and 26; trills and mordents;
    // the jazz figures 57-64; the figures and wavy lines 57-62 and 65-68).
    bool ConflictsWithKind(short kind) const;
    // Object flag 8: the mark stands on the other side of its note. The drawn figures 57 to 68 have one side
    // only and never keep the flag.
    static constexpr unsigned int kFlagFlipped = 1u << 8;
    bool IsFlipped() const { return GetFlag(kFlagFlipped) && !(m_nKind >= 57 && m_nKind <= 68); }
    void SetFlipped(bool on);
    // Places the mark on the note above or below whatever the note's voices would choose: the placement is
    // set, and the flip flag is set exactly when that side is not the one the mark takes by itself.
    void PlaceByVoice(QObject* note, bool above);
    // Recorded setters.
    void SetKind(short kind);
    void SetSizePercent(short percent);
    void SetVoice(unsigned char voice);
    void SetPlacement(unsigned char placement);

    // Fermatas, bowings and ornaments stand above the staff whatever the stem; the other marks stand at the
    // head, opposite the stem. headSide chooses the head side for the marks that may stand on either.
    void PlaceAtNote(CScBaseNote* note, bool headSide);
    // Places the mark again at its note (its super object).
    void ApplyToNote(bool record, unsigned long flags);

    // Set while a mark taken from its note is dragged: it then keeps its bar and time and only its offsets
    // change. A run-time state: neither stored, copied nor recorded.
    bool GetClosedToStem() const { return m_bClosedToStem; }
    void SetClosedToStem(bool on) { m_bClosedToStem = on; }

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    bool m_bClosedToStem = false;
    short m_nKind = 0;
    short m_nSizePercent = 100;
    unsigned char m_nVoice = 0;
    unsigned char m_nPlacement = kUnplaced;
    bool m_bHeadSide = true;
};
