#pragma once

#include "score/core/CScObject.h"

// A line symbol of several segments drawn in a bar (kind "MULT"). The least form the part-score finishing
// needs: a line that starts before its bar is cut unless it was tripped (object flag 8); its points, drawing
// and editing come with the other graphic symbols. Its stream form is the base object's.
class CScMultiLineMsg : public CScObject
{
    Q_OBJECT

public:
    static constexpr unsigned int kFlagTriped = 1u << 8;

    Q_INVOKABLE explicit CScMultiLineMsg(CScObject* superObject = nullptr);

    bool IsTriped() const { return GetFlag(kFlagTriped); }
    // Recorded.
    void SetTriped(bool on) { SetFlag(kFlagTriped, on, true); }
};
