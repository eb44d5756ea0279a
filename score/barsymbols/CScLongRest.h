#pragma once

#include "score/barsymbols/CScGuideMsg.h"

// A multi-bar rest (kind "LRST"): the bar-level symbol in the column where the rest starts; the columns it
// covers after that one are hidden. The share the object core needs: the number of columns it covers.
class CScLongRest : public CScGuideMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropBarCount = 70,
        kPropMergedBarCount = 75,
    };

    Q_INVOKABLE explicit CScLongRest(CScObject* superObject = nullptr);

    // Columns covered, its own included.
    short GetBarCount() const { return m_nBarCount; }
    // Recorded.
    void SetBarCount(short count);
    // The bars the scan layout merged into this rest: its column's durations count them all. Recorded.
    short GetMergedBarCount() const { return m_nMergedBarCount; }
    void SetMergedBarCount(short count);

    // The counts travel with a copy: a rest copied into another column or score covers as many bars.
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;

private:
    short m_nBarCount = 2;
    short m_nMergedBarCount = 1;
};
