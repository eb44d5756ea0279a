#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"

// The font record a text is made with: face, style bits (bold 1, italic 2, underline 4), size in points and
// colour. A fresh record is Verdana 14, plain, black.
struct CMTE_FontInfo
{
    CMString strFaceName = CMString(QStringLiteral("Verdana"));
    unsigned char nStyle = 0;
    short nSize = 14;
    CMColorRef color = CMColorRef(0, 0, 0);
};
