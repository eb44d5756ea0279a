#pragma once

#include "settings/fretboard/CFretBassEntry.h"

// The bass entries of one root note under one suffix.
struct CFretRootEntry
{
    static constexpr int kNameSize = 8;

    char m_szName[kNameSize] = {};
    std::vector<std::unique_ptr<CFretBassEntry>> m_Basses;
};
