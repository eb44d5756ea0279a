#pragma once

#include "score/core/CScObject.h"

// A drawn multi-bar rest (kind "GPLR") that lives in one bar: a thick bar with end strokes in the middle of
// the staff and its number of bars above it, without hiding any column. Only documents of earlier editors
// hold one; it is read, drawn, selected and saved again, never made by a command.
//
// Stream: 50 bar count, 51 bar width percent (int16 each, always); then the base tags.
class CScGraphicLongRest : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropBarCount = 50,
        kPropBarWidthPercent = 51,
    };

    Q_INVOKABLE explicit CScGraphicLongRest(CScObject* superObject = nullptr);

    // The number drawn above the bar.
    short GetBarCount() const { return m_nBarCount; }
    // Recorded; nothing when unchanged.
    void SetBarCount(short count);
    // Width of the drawn bar in percent of the column's packed width.
    short GetBarWidthPercent() const { return m_nBarWidthPercent; }
    void SetBarWidthPercent(short percent);

    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    // Both fields, without undo records.
    virtual void CopyGraphicLongRest(CScObject* other);
    // Never pasted: a copy of a bar leaves it behind.
    CScObject* Clone(CScObject* super) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

    // Measured by drawing when nothing has been drawn yet.
    CMRect GetBoundRect() override;
    void Draw(CMDC* dc, CScScore* score) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    // A press on it selects it; it is not dragged.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;

private:
    short m_nBarCount = 2;
    short m_nBarWidthPercent = 50;
};
