#include "score/notes/NoteFonts.h"

#include "foundation/draw/CMFont.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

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

int NumberDigitWidth(CScScore* score, int logicalSize)
{
    QFont font(NumberNotationFontFamily(score));
    font.setPixelSize(std::max(1, logicalSize));
    // Rounded up and a unit more: drawn at the view's zoom the digit's hinted width may come out wider.
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(QStringLiteral("0")))) + 1;
}
