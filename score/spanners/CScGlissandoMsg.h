#pragma once

#include "foundation/draw/CMFont.h"
#include "score/spanners/CScMultiBarMsg.h"

class CScStem;

// A glissando (kind "GLIS"): a line from one note to another. Besides the geometry of every line spanner it
// holds how it plays: a run of short notes from its start to its end pitch in whole tones (play mode 0),
// semitones (1) or white keys (2); a pitch of 128 is the note at that end. It is drawn as a wavy or a straight
// line, with an optional label centred over it in its own font (the score's glissando-text font when made).
//
// Stream: tags 100 play mode, 101 start pitch, 102 end pitch (bytes, each when not its default), 105 font
// (always), 104 label (when not empty), then the spanner's; 103 is read and dropped.
class CScGlissandoMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropPlayMode = 100,
        kPropStartPitch = 101,
        kPropEndPitch = 102,
        // Read and dropped: earlier files kept a byte here.
        kPropRetiredKind = 103,
        kPropLabel = 104,
        kPropFont = 105,
    };
    static constexpr unsigned char kAtNote = 128;
    // Drawn as a straight line instead of a wave (kept in the object's flag word).
    static constexpr unsigned int kFlagSolid = 1u << 16;

    Q_INVOKABLE explicit CScGlissandoMsg(CScObject* superObject = nullptr);

    unsigned char GetPlayMode() const { return m_nPlayMode; }
    unsigned char GetStartPitch() const { return m_nStartPitch; }
    unsigned char GetEndPitch() const { return m_nEndPitch; }
    // Recorded.
    void SetPlayMode(unsigned char mode);
    void SetStartPitch(unsigned char key);
    void SetEndPitch(unsigned char key);
    const CMString& GetLabel() const { return m_label; }
    // Recorded when the text differs.
    void SetLabel(const CMString& label);
    const CMFont& GetFont() const { return m_font; }
    // Recorded.
    void SetFont(const CMFont& font);
    bool IsSolid() const { return GetFlag(kFlagSolid); }
    // Recorded through the flag word.
    void SetSolid(bool solid) { SetFlag(kFlagSolid, solid, true); }
    // "ChKn" turns a straight line into a wave and back, "GlDT" makes it straight for 1 and wavy otherwise;
    // "GlPM", "GlSP", "GlEP" set play mode and pitches, "GlTE" the label; "FtNm", "FtSz" (not for a second
    // argument of -1), "FtSt" the font's family, size and style; "GlDs" the score's glissando-text font and
    // colour; "ChSS" scales the font with the staff size.
    int SetAttribute(int code, int value, void* data) override;
    // "ChME" in the related scores: play mode, pitches, straightness and label of the edited glissando; the
    // font stays.
    void CompleteAction(int code, void* data) override;

    // The line from the segment's start to its end: straight, or copies of the music font's wave clipped to
    // the band around the line; in a hit test the band itself, so that the whole wave counts as the body.
    // Nothing without a score.
    void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind) override;
    // A handle dragged past the other end mirrors the glissando; play mode, pitches and label stay.
    bool IsSwappingEnds() const override { return true; }
    // Half the height of the wave band (model units).
    int WaveHalfHeight();
    // The label centred on the segment's middle, lifted off the line by its descent and the lift; on a
    // continuation only when it is shorter than the segment. The rectangle it covers, empty when not drawn.
    CMRect DrawLabel(CMDC* dc, CMPoint start, CMPoint end, int kind, int lift);

    // The chord of its part nearest to where its start, and to where its end, is drawn in its start bar's
    // column (the start bar's index in its staff): a glissando of a piano part may slide from a chord of one
    // staff to one of the other. The end chord comes after the start chord (or the line's start) when both
    // are in one column, is never the start chord, and keeps to the start chord's voice in that chord's own
    // staff, while another staff numbers its voices its own way (a file's lower piano staff from 5). Null
    // where none stands; the stored pitches are not looked at.
    CScStem* FindStartChord(int column);
    CScStem* FindEndChord(int column, CScStem* start);
    // Where its start and its end are drawn on the pages: the end in the start piece's frame while the line
    // stays in one system staff, in the end piece's after a break.
    CMPoint GetStartOnPages();
    CMPoint GetEndOnPages(int column);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    // The object colour a stream leaves out is black, not the score's glissando colour a new one starts with.
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nPlayMode = 0;
    unsigned char m_nStartPitch = kAtNote;
    unsigned char m_nEndPitch = kAtNote;
    CMString m_label;
    CMFont m_font;
};
