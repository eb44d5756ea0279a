#pragma once

#include "score/core/CScObject.h"

class CScStem;

// A two-chord tremolo (kind "TRMO") in its part's multi-node list; both chords point to it. The share the
// chords need: its start and last chord and whether its strokes sit on the stem tail (object flag 8). Its
// drawing and editing are completed with tremolos.
class CScTremolo : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStartStem = 50,
        kPropLastStem = 51,
        kPropTremoloKind = 53,
    };
    static constexpr unsigned int kFlagStemTail = 1u << 8;

    Q_INVOKABLE explicit CScTremolo(CScObject* superObject = nullptr);

    CScStem* GetStartStem() const;
    CScStem* GetLastStem() const;
    void SetStartStem(CScStem* stem);
    void SetLastStem(CScStem* stem);
    bool IsDrawStemTail() const { return GetFlag(kFlagStemTail); }
    // The strokes drawn between the chords are the kind + 1. Until the playback effect that carries the
    // kind lands, the tremolo holds it itself (recorded, not streamed).
    unsigned char GetTremoloKind() const { return m_nTremoloKind; }
    void SetTremoloKind(unsigned char kind);
    void ResetDeltaPosY() {}

    void SetProperty(int id, const void* value) override;
    bool HasValidLinks() override;
    // Both chords let go of it.
    bool OnDelete(bool invalidate) override;

private:
    QPointer<CScObject> m_pStartStem;
    QPointer<CScObject> m_pLastStem;
    unsigned char m_nTremoloKind = 0;
};
