#pragma once

#include "score/core/CScObject.h"

// One onset time of a column (kind "TiSl"): its time position (property 8, ticks from the bar start, unique
// in its column), its x in the column's ideal units (property 4) and the user's manual shift (property 9, per
// mille of the ideal note view width). The use flag and provisional value are scratch of one recomputation or
// one drag: never streamed, copied or undone.
class CScTimeSlice : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScTimeSlice(CScObject* superObject);

    bool GetUseFlag() const { return m_bUseFlag; }
    void SetUseFlag(bool on) { m_bUseFlag = on; }
    int GetProvisionalValue() const { return m_nProvisionalValue; }
    void SetProvisionalValue(int value) { m_nProvisionalValue = value; }

private:
    bool m_bUseFlag = false;
    int m_nProvisionalValue = 0;
};
