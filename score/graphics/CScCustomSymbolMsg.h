#pragma once

#include "score/core/CScObjectList.h"

// A group of graphic symbols the user made into one (kind "CuSy"): it holds its members as sub-objects and is
// placed, selected, copied and deleted as one. The share the group and ungroup edits need; the drawing and
// dragging of a group as a whole come with the graphic symbols' work.
class CScCustomSymbolMsg : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScCustomSymbolMsg(CScObject* superObject = nullptr);

    // A copy stands where the original stands and holds copies of its members (a plain object list copies
    // only its members).
    void CopyData(CScObject* other) override;
};
