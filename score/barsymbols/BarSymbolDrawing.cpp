#include "score/barsymbols/BarSymbolDrawing.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "score/core/CScObject.h"
#include "score/core/KindCode.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QGuiApplication>
#include <QImage>
#include <QPoint>

#include <algorithm>

namespace BarSymbolDrawing {

QFont SelectTextFont(CMDC* dc, const CMString& family, int points, int style, int percent)
{
    // Model units are 288 an inch, four to a point.
    CMFont font;
    font.SetFontForDC(family, std::max(1, points * 4 * percent / 100), dc, style);
    return *dc->SelectFont(&font);
}

CScStaff* StaffOfAlias(CScObject* alias)
{
    auto* bar = alias ? qobject_cast<CScBar*>(alias->GetSuperObject()) : nullptr;
    return bar ? bar->GetStaff() : nullptr;
}

bool MeasureByDrawing(const std::function<void(CMDC*)>& draw)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QImage scratch(4, 4, QImage::Format_RGB32);
    CMDC dc;
    if (!dc.BeginPaint(&scratch, CMRect(0, 0, 4, 4)))
        return false;
    draw(&dc);
    dc.EndPaint();
    return true;
}

CScBar* BarUnderClick(CScObject* pattern, QPoint* point, CMPoint* local)
{
    if (!pattern || !point)
        return nullptr;
    auto* page = qobject_cast<CScPage*>(pattern->GetSuperObject());
    if (!page)
        page = qobject_cast<CScPage*>(pattern->GetSuperObjectOfKind(ScKind::kPage));
    if (!page)
        return nullptr;
    CMPoint at(*point);
    return page->FindBarAtPoint(&at, local, false, false);
}

} // namespace BarSymbolDrawing
