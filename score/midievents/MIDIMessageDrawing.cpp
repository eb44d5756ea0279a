#include "score/midievents/MIDIMessageDrawing.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "score/core/CScObject.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/structure/CScBar.h"

#include <QPoint>

namespace MIDIMessageDrawing {

namespace {

constexpr int kUnitsPerPoint = 4;

} // namespace

bool AreMessagesShown(CMDC* dc)
{
    return dc && ScPreferenceStates::Get()->GetState_MIDIMessageVisible() && dc->GetHighSpeedDrawMode();
}

CMColorRef ColourAndArrow(CScObject* symbol, CMDC* dc, CScScore* score, CMRect* arrow)
{
    if (arrow)
        arrow->SetRectEmpty();
    if (!symbol->IsSelected() || dc->IsPrinting())
        return symbol->GetColor();
    CScSelect* select = score ? score->GetSelect() : symbol->GetSelect();
    auto* bar = qobject_cast<CScBar*>(symbol->GetSuperObjectOfKind(ScKind::kBar));
    if (bar && arrow && !(select && select->IsMultiSelected())) {
        // The arrow is drawn in the pages' frame; the context stands at the symbol, so step back to the
        // pages' origin for it. Its rectangle comes back in the symbol's own frame.
        const CMPoint at = bar->GetPositionOnPages() + symbol->GetOffsetPoint();
        const CMPoint origin = dc->GetWindowOrg();
        dc->OffsetWindowOrg(CMPoint(-at.x(), -at.y()));
        *arrow = symbol->DrawAnchorArrow(dc, bar, at, -2);
        dc->SetWindowOrg(origin);
    }
    return gColorSelection;
}

CMRect DrawMessageText(CMDC* dc, CScScore* score, const CMColorRef& colour, const CMString& text)
{
    const CMColorRef oldColor = dc->SetTextColor(colour);
    QFont face;
    if (score && score->GetHeadFont())
        face = score->GetHeadFont()->GetFontMIDIMsg()->GetFont();
    const int points = face.pointSize() > 0 ? face.pointSize() : 10;
    const QString family = face.family().isEmpty() ? QStringLiteral("Arial") : face.family();
    CMFont font;
    font.SetFontForDC(CMString(family), points * kUnitsPerPoint, dc, 0);
    const QFont oldFont = *dc->SelectFont(&font);
    const int oldAlign = dc->SetTextAlign(CMDC::kAlignDefault);
    const CMFontSize extent = dc->TextOut(0, 0, text);
    // A text of nothing (a program change) still stands as tall as the font: the line at the origin is what
    // a click or a rubber band meets.
    const CMFontSize height = text.IsEmpty() ? dc->GetTextExtent(CMString("(")) : extent;
    dc->SetTextAlign(oldAlign);
    dc->SelectFont(&oldFont);
    dc->SetTextColor(oldColor);
    return CMRect(0, -height.GetAscent(), extent.GetWidth(), height.GetDescent());
}

CMRect UniteWithArrow(const CMRect& rect, const CMRect& arrow)
{
    if (arrow.IsRectEmpty())
        return rect;
    CMRect united;
    united.UnionRect(&rect, &arrow, false);
    return united;
}

bool Contains(const CMRect& rect, const QPoint& point)
{
    return point.x() >= rect.left() && point.x() <= rect.left() + rect.Width() && point.y() >= rect.top() &&
           point.y() <= rect.top() + rect.Height();
}

} // namespace MIDIMessageDrawing
