#include "score/notes/NoteFonts.h"

#include "foundation/draw/CMFont.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"

#include <algorithm>

QFont NoteFontForDC(CMDC* dc, const QString& family, int logicalSize)
{
    CMFont font;
    font.SetFontForDC(CMString(family), std::max(1, logicalSize), dc, 0);
    return font.GetFont();
}

QString NumberNotationFontFamily(CScScore* score)
{
    if (score && score->GetHeadFont())
        return QString(score->GetHeadFont()->GetFontNumberKeySign()->GetFaceName());
    return QString(CScKayFontCode::GetInstance()->GetTextFontName());
}
