#pragma once

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "score/core/CScObject.h"

class CScStem;

// A two-chord tremolo (kind "TRMO") in its part's multi-node list: strokes drawn between two chords that
// alternate; both chords point to it. The number of strokes is kind + 1, the kind held by its playback effect
// (a CScTremoloEffect) so that playback and drawing read one value.
//
// Stem-end mode: the first chord is a sixteenth or shorter and flag 8 (draw on stem tail) is clear, or a
// quarter with flag 9 (long line of quarter) set. Its first strokes then run from stem end to stem end like
// beams and its handles are the stem ends. Otherwise short-stroke mode: every stroke lies between the stems,
// a staff size from each, and two offsets move its ends up or down. Model units, y downward; S is the first
// chord's staff size, strokes are S / 2 thick and (2S - T) / 2 - T apart.
class CScTremolo : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropOldKind = 50,
        kPropStartDeltaPosY = 51,
        kPropLastDeltaPosY = 52,
        kPropStartStem = 53,
        kPropLastStem = 54,
    };
    static constexpr unsigned int kFlagStemTail = 1u << 8;
    static constexpr unsigned int kFlagLongLineOfQuarter = 1u << 9;

    // Hit parts besides -1: 0 to 2 the strokes, their start and last end (short-stroke mode); 3 to 5 the first
    // stem end, the second and the whole (stem-end mode).
    enum HitPart
    {
        kHitStrokes = 0,
        kHitStrokesStart = 1,
        kHitStrokesLast = 2,
        kHitStartStemEnd = 3,
        kHitLastStemEnd = 4,
        kHitBothStemEnds = 5,
    };

    Q_INVOKABLE explicit CScTremolo(CScObject* superObject = nullptr);

    // ---- data
    CScStem* GetStartStem() const;
    CScStem* GetLastStem() const;
    int GetStartDeltaPosY() const { return m_startDeltaPosY; }
    int GetLastDeltaPosY() const { return m_lastDeltaPosY; }
    bool IsDrawStemTail() const { return GetFlag(kFlagStemTail); }
    bool IsLongLineofQuarter() const { return GetFlag(kFlagLongLineOfQuarter); }
    unsigned char GetTremoloKind() const;
    // Recorded; a kind the effect already has changes nothing, another replaces the effect as a whole.
    void SetTremoloKind(unsigned char kind);
    void SetStartStem(CScStem* stem);
    void SetLastStem(CScStem* stem);
    void SetStartDeltaPosY(int y);
    void SetLastDeltaPosY(int y);
    void ResetDeltaPosY();
    virtual void SetDrawStemTail(bool on);
    virtual void SetLongLineofQuarter(bool on);
    bool IsStemEndMode() const;

    // ---- geometry
    int GetStaffSize() const;
    int GetStrokeThickness() const { return GetStaffSize() / 2; }
    int GetStrokeGap() const;
    int GetStrokeMarginX() const { return GetStaffSize(); }
    // (kind + 1) strokes and kind gaps.
    int GetTotalHeight() const;
    // The strokes' end points at the two chords in page coordinates: stem ends for quarters and shorter,
    // else the middle of the heads, less half the strokes' height.
    CMPoint GetStartPoint() const;
    CMPoint GetLastPoint() const;
    // The point at x on the segment from p to q, held at p's or q's height outside it.
    static CMPoint GetPointOnLine(CMPoint p, CMPoint q, int x);
    // The thin rectangles at the strokes' two ends (the second may be null).
    void CalcStrokeRects(CMRect* first, CMRect* second) const;

    // ---- linking
    // The chord and the next chord of its bar and voice.
    bool AttachToStem(CScStem* stem, unsigned char kind);
    bool AttachToStems(CScStem* start, CScStem* last, unsigned char kind);
    // True switches stem-end mode on, false off; answers true when it switched off.
    bool SetStemEndMode(bool on);

    // ---- drawing
    virtual void CopyTremolo(CScTremolo* other);
    virtual CMPoint ToAnchorRelative(CMPoint point) const;
    virtual void SetAnchorStem(CScStem* stem);
    // The strokes in the anchor chord's frame (page frame without one); the anchor is cleared afterwards.
    void DrawStrokes(CMDC* dc, CScScore* score);
    bool IsStartStemEditable();

    // CScObject operations.
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    bool HasValidLinks() override;
    // Both chords let go of it.
    bool OnDelete(bool invalidate) override;
    CMPoint GetAbsolutePos() override { return CMPoint(0, 0); }
    CMRect GetBoundRect() override;
    CMRect GetUpdateRect();
    // The strokes go to the refresh area on the pages through the two chords.
    void Invalidate() override;
    void Draw(CMDC* dc, CScScore* score) override;
    short HitPart(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    int SetAttribute(int code, int value, void* data) override;
    void DoCommand(CScObject* select, int code, int kind) override;

private:
    CMPoint m_lastMouse;
    int m_startDeltaPosY = 0;
    int m_lastDeltaPosY = 0;
    QPointer<CScObject> m_startStem;
    QPointer<CScObject> m_lastStem;
    QPointer<CScObject> m_anchorStem;
};
