#pragma once

#include "score/core/CScObject.h"

// The size settings of a score (kind "SHDR"). The share the object core needs: the default distance of two
// staff lines, the line space of objects outside systems.
class CScScoreHeadSize : public CScObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultStaffHeightPt = 24; // 6 points in logical units

    Q_INVOKABLE explicit CScScoreHeadSize(CScObject* superObject);

    int GetStaffHeightPt() const { return m_nStaffHeightPt; }
    void SetStaffHeightPt(int lineSpace) { m_nStaffHeightPt = lineSpace; }

private:
    int m_nStaffHeightPt = kDefaultStaffHeightPt;
};
