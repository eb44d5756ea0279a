#pragma once

#include "foundation/core/CMPoint.h"
#include "score/core/CScObject.h"

// The common base of the curves that join notes (kind "BATS"): ties, slurs and multi-note fermatas. The share
// the notes need: the offsets of the curve's start and end points from where its notes put them, which a
// note moving between bars shifts so that the curve stays on the page. Shape, drawing and editing are
// completed with the curves.
class CScBaseTieSlur : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStartOffsetX = 50,
        kPropStartOffsetY = 51,
        kPropEndOffsetX = 52,
        kPropEndOffsetY = 53,
    };

    Q_INVOKABLE explicit CScBaseTieSlur(CScObject* superObject = nullptr);

    CMPoint GetStartOffset() const { return CMPoint(m_nStartOffsetX, m_nStartOffsetY); }
    CMPoint GetEndOffset() const { return CMPoint(m_nEndOffsetX, m_nEndOffsetY); }
    // Recorded.
    void SetStartOffset(short x, short y);
    void SetEndOffset(short x, short y);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nStartOffsetX = 0;
    short m_nStartOffsetY = 0;
    short m_nEndOffsetX = 0;
    short m_nEndOffsetY = 0;
};
