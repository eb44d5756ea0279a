#pragma once

#include "score/core/CScObject.h"

// A gradual tempo change over one bar column (kind "SRTM", a plain child of the column): the tempo runs from
// the start tempo at the beginning of the column to the end tempo at its end. A column that holds one takes
// its tempo from it, not from its tempo marks. On the screen only it shows as a small grey reminder over the
// column ("[", a quarter note, "=start end]"); it is never printed, hit or selected.
class CScSerialTempoMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStartTempo = 50,
        kPropEndTempo = 51,
    };
    static constexpr short kDefaultTempo = 120;

    Q_INVOKABLE explicit CScSerialTempoMsg(CScObject* superObject = nullptr);

    short GetStartTempo() const { return m_nStartTempo; }
    short GetEndTempo() const { return m_nEndTempo; }
    // Recorded; nothing when unchanged.
    void SetStartTempo(short tempo);
    void SetEndTempo(short tempo);

    // A copy takes both tempi; neither form records anything, the marker is made and replaced whole by the
    // score-wide tempo edits.
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;

    // At the column's origin, whatever was stored.
    int GetPosX() override { return 0; }
    int GetPosY() override { return 0; }
    short HitPart(CMDC*, QPoint*) override { return -1; }
    CMRect GetBoundRect() override { return GetCachedRect(); }
    // The reminder four and a half line spaces above the origin (the top staff line of the column's first
    // shown bar): only on the screen, in fast drawing, while hidden objects are shown, in an unlocked score,
    // in a layout that edits.
    void Draw(CMDC* dc, CScScore* score) override;
    // Draws the markers of the column with the origin at the top line of the column's first shown bar;
    // nothing for any other bar.
    static void DrawColumnMarkers(CMDC* dc, CScScore* score, CScObject* column, CScObject* bar);

    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nStartTempo = kDefaultTempo;
    short m_nEndTempo = kDefaultTempo;
};
