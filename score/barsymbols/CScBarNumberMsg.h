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
    // The number shown: the column's index + 1 + the offset (a pickup column counts as 0); 0 outside a
    // column.
    int GetShownNumber();

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nOffsetNumber = 0;
};
