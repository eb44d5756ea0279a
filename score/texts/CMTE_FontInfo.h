#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"

// A text font as the text objects keep it and texts are made with: face name, style bits (1 bold, 2 italic,
// 4 underline), point size and colour. A fresh record is Verdana 14, plain, black.
struct CMTE_FontInfo
{
    CMString faceName = CMString(QStringLiteral("Verdana"));
    unsigned char nStyle = 0;
    short nSize = 14;
    CMColorRef color = CMColorRef(0, 0, 0);
};
