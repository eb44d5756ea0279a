#pragma once

#include "foundation/core/CMString.h"

// One key of a drum kit: the sound's name, whether the key belongs to the kit, whether it is the preferred
// key among those notated at the same staff step (the mouse flag), the note-head type and the staff step.
class CDrumInfo
{
public:
    CDrumInfo();

    bool operator==(const CDrumInfo& other) const;
    bool operator!=(const CDrumInfo& other) const { return !(*this == other); }

    CMString m_strName;
    bool m_bUsed = false;
    bool m_bMouse = false;
    int m_nHead = 0;
    int m_nPos = 0;
};
