#pragma once

#include "score/graphics/CScRectMsg.h"

// A rectangle with rounded corners (kind "ROUN"): the rectangle's data plus a corner radius (oval x, both
// directions of every corner) and an oval y that is stored and copied but not drawn. A fifth handle at
// (oval x, oval x) sets the radius, between 0 and half the shorter side.
//
// Stream: 50 width, 51 height, 52 oval x, 53 oval y (int16), 54 line width, 55 line style (byte), 56 fill
// colour, 57 pattern index, each only when it differs from its default (oval x and y 0).
class CScRoundRectMsg : public CScRectMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropOvalX = 52,
        kPropOvalY = 53,
    };
    // The radius an insertion gives at most.
    static constexpr int kMaximumInsertedRadius = 80;

    Q_INVOKABLE explicit CScRoundRectMsg(CScObject* superObject = nullptr);

    short GetOvalX() const { return m_nOvalX; }
    short GetOvalY() const { return m_nOvalY; }
    // Recorded.
    void SetOvalX(short radius);

    void DrawShape(CMDC* dc, CScScore* score) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    void CopyGestureState(CScBaseGraphicMsg* from) override;
    short HitHandle(CMPoint point, int tolerance) override;
    int CursorForPart(short part) override;
    void ScaleBy(int percent) override;
    void OnInsertionStep() override;
    void ResetPrototype() override;
    void DragOtherHandle(short part, CMPoint inOwner, CMPoint absolute) override;
    void OnHandleDragEnd() override;
    int InsertionActionName() const override { return 153; }
    int DragActionName(bool resize) const override { return resize ? 288 : 287; }

    void CopyData(CScObject* other) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;

protected:
    void ApplyProperty(int id, const void* value) override;
    int FieldId(Field field) const override { return field < kFieldLineWidth ? 50 + field : 52 + field; }
    bool WriteAfterExtent(QIODevice* device) override;

private:
    // Half the shorter side: the largest radius that still fits.
    int MaximumRadius() const;

    short m_nOvalX = 0;
    short m_nOvalY = 0;
    // The pointer's x on the pages at the last step of a radius drag (at first the press).
    int m_nRadiusDragX = 0;
};
