#pragma once

#include "score/core/CScObject.h"

// The tool object of the measure-split command (kind "MSPT"): while it is the object being inserted, a click
// splits the bar under the pointer at that place, one undo step per click. It has no data of its own.
class CScMeasSplitMsg : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScMeasSplitMsg(CScObject* superObject = nullptr);

    // The text cursor while the tool is active.
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    // The point is in the frame of the tool's super object (its page). False when the score is not inserting
    // or no bar lies there.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
};
