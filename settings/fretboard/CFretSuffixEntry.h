#pragma once

#include "settings/fretboard/CFretRootEntry.h"

// The root entries of one chord suffix.
struct CFretSuffixEntry
{
    static constexpr int kNameSize = 16;

    char m_szName[kNameSize] = {};
    std::vector<std::unique_ptr<CFretRootEntry>> m_Roots;
};
