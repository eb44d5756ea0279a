#pragma once

#include "score/core/CScObject.h"

// One onset time of a column (kind "TiSl"): its time position (property 8) and its x in the column's ideal
// units (property 4). Slices stay in time order in their column.
class CScTimeSlice : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScTimeSlice(CScObject* superObject);
};
