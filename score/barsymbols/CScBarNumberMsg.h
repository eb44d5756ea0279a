#pragma once

#include "score/barsymbols/CScGuideMsg.h"

// The bar number of a column (kind "BNum"): the score makes and removes these objects from its view settings
// (CScScore::UpdateBarNumberMsgs); the bars of the column show it through aliases. The offset is added to
// the column's own number when it is shown, and a new number takes the offset of the nearest earlier one.
//
// Stream: tag 70 offset (int16, when not 0), then the base tags.
class CScBarNumberMsg : public CScGuideMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropOffsetNumber = 70,
    };

    Q_INVOKABLE explicit CScBarNumberMsg(CScObject* superObject = nullptr);

    short GetOffsetNumber() const { return m_nOffsetNumber; }
    // Recorded.
    void SetOffsetNumber(short offset);
    // The number shown: the column's index + the offset, counted from 1 (from 0 with view flag 3, one lower
    // again with view flag 1), one lower after a pickup, and in the scan layout raised by the bars that
    // earlier merged rests stand for, one lower after each second half of a divided bar; 0 outside a column.
    int GetShownNumber();
    // The number a bar number over the column shows or would show, with the offset of the column's own number
    // or of the nearest one before it: the number the user finds the bar by. 0 without a column.
    static int NumberOfColumn(CScGuideBar* column);
    // The offset of the nearest bar number before this one, taken over (recorded) when this number was made
    // after it; nothing without one.
    void UpdateOffsetNumber();

    CMRect GetAliasRect(CScObject* alias) override;
    // Its whole rectangle takes a press, not only its ink.
    short HitTestAlias(CMDC*, QPoint* point, CScObject* alias) override { return HitTestAliasRect(point, alias); }
    // Above the staff, a third of its width to the left of the column's start.
    void PlaceAlias(CScObject* alias) override;
    // In the score's bar-number font and colour, framed as the view settings' frame style says.
    void DrawSymbol(CMDC* dc, CScScore* score, CScObject* alias) override;

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nOffsetNumber = 0;
};
