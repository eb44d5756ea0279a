#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"

// A text font as the text objects keep it: face name, style bits (1 bold, 2 italic, 4 underline), point size
// and colour.
struct CMTE_FontInfo
{
    CMString faceName = CMString(QStringLiteral("Verdana"));
    unsigned char nStyle = 0;
    short nSize = 14;
    CMColorRef color;
};
