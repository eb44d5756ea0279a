#pragma once

#include "settings/fretboard/CFretDiagramInfo.h"

#include <memory>
#include <vector>

// The diagrams of one bass note under one root and suffix, in file order. A single blank names the chord
// without a bass note.
struct CFretBassEntry
{
    static constexpr int kNameSize = 8;

    char m_szName[kNameSize] = {};
    std::vector<std::unique_ptr<CFretDiagramInfo>> m_Diagrams;
};
