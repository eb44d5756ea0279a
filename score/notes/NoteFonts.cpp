#include "score/notes/NoteFonts.h"

#include "foundation/draw/CMFont.h"

#include <algorithm>

QFont NoteFontForDC(CMDC* dc, const QString& family, int logicalSize)
{
    CMFont font;
    font.SetFontForDC(CMString(family), std::max(1, logicalSize), dc, 0);
    return font.GetFont();
}
