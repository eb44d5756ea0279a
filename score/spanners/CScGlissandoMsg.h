#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// A glissando (kind "GLIS"): a line from one note to another. Besides the geometry of every line spanner it
// holds how it plays: a run of short notes from its start to its end pitch in whole tones (play mode 0),
// semitones (1) or white keys (2); a pitch of 128 is the note at that end. It is drawn as a wavy line.
//
// Stream: tags 100 play mode, 101 start pitch, 102 end pitch (bytes, each when not its default), then the
// spanner's.
class CScGlissandoMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropPlayMode = 100,
        kPropStartPitch = 101,
        kPropEndPitch = 102,
    };
    static constexpr unsigned char kAtNote = 128;

    Q_INVOKABLE explicit CScGlissandoMsg(CScObject* superObject = nullptr);

    unsigned char GetPlayMode() const { return m_nPlayMode; }
    unsigned char GetStartPitch() const { return m_nStartPitch; }
    unsigned char GetEndPitch() const { return m_nEndPitch; }
    // Recorded.
    void SetPlayMode(unsigned char mode);
    void SetStartPitch(unsigned char key);
    void SetEndPitch(unsigned char key);

    // The wavy line from the segment's start to its end: copies of the music font's wave, clipped to the band
    // around the line; in a hit test the band itself, so that the whole wave counts as the body. Nothing
    // without a score.
    void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind) override;
    // Half the height of the wave band (model units).
    int WaveHalfHeight();

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nPlayMode = 0;
    unsigned char m_nStartPitch = kAtNote;
    unsigned char m_nEndPitch = kAtNote;
};
