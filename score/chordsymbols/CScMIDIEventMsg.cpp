#include "score/chordsymbols/CScMIDIEventMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/core/KindCode.h"
#include "score/effects/CScMarkEffects.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/structure/CScBar.h"

namespace {

// The text's rectangle grows by this much on every side so that a click just beside the text still takes it.
constexpr int kHitMargin = 12;
constexpr int kUnitsPerPoint = 4;

} // namespace

CScMIDIEventMsg::CScMIDIEventMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kMIDIEvent);
}

int CScMIDIEventMsg::GetShortMsg() const
{
    CScBaseEffect* effect = GetEffect();
    if (effect && effect->GetKind() == CScMIDIEventEffect::kKind)
        return static_cast<CScMIDIEventEffect*>(effect)->GetShortMsg();
    return CScMIDIEventEffect::kDefaultShortMsg;
}

void CScMIDIEventMsg::SetShortMsg(int message)
{
    // Effects are replaced whole; the object takes the new one.
    auto* effect = new CScMIDIEventEffect;
    effect->SetShortMsg(message);
    SetEffect(effect);
    // The text changes with the message, so the rectangles measured from the old one are stale.
    ResetCachedRect();
    m_rcText.SetRectEmpty();
}

CMString CScMIDIEventMsg::GetMessageText(int message)
{
    const int status = message & 0xFF;
    const int data1 = (message >> 8) & 0xFF;
    const int data2 = (message >> 16) & 0xFF;
    switch (status & 0xF0) {
    case 0xB0:
        return CMString(QStringLiteral("(%1%2, %3%4)")
                            .arg(QStringLiteral("Controller"))
                            .arg(data1)
                            .arg(QStringLiteral("Value"))
                            .arg(data2));
    case 0xC0:
        // The instrument change speaks through the staff's sound; it has no text of its own.
        return CMString();
    case 0xE0:
        return CMString(QStringLiteral("(%1 %2,%3)").arg(QStringLiteral("PitchBend")).arg(data1).arg(data2));
    default:
        return CMString(QStringLiteral("(%1, %2,%3)")
                            .arg(status, 2, 16, QLatin1Char('0'))
                            .arg(data1, 2, 16, QLatin1Char('0'))
                            .arg(data2, 2, 16, QLatin1Char('0'))
                            .toUpper());
    }
}

CMRect CScMIDIEventMsg::GetBoundRect()
{
    if (m_rcText.IsRectEmpty())
        BarSymbolDrawing::MeasureByDrawing([this](CMDC* dc) { DrawMessage(dc, GetScore()); });
    return m_rcText;
}

void CScMIDIEventMsg::Draw(CMDC* dc, CScScore* score)
{
    // A playback message means nothing on paper.
    if (!dc || dc->IsPrinting())
        return;
    DrawMessage(dc, score);
}

void CScMIDIEventMsg::DrawMessage(CMDC* dc, CScScore* score)
{
    if (!dc)
        return;
    CMColorRef color = GetColor();
    if (!ScPreferenceStates::Get()->GetState_MIDIMessageVisible() || !dc->GetHighSpeedDrawMode())
        return;
    CMRect arrow;
    if (IsSelected() && !dc->IsPrinting()) {
        color = gColorSelection;
        CScSelect* select = score ? score->GetSelect() : GetSelect();
        auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
        if (bar && !(select && select->IsMultiSelected())) {
            // The arrow is drawn in the pages' frame; the context stands at the symbol, so step back to the
            // pages' origin for it. Its rectangle comes back in the symbol's own frame.
            const CMPoint at = bar->GetPositionOnPages() + GetOffsetPoint();
            const CMPoint origin = dc->GetWindowOrg();
            dc->OffsetWindowOrg(CMPoint(-at.x(), -at.y()));
            arrow = DrawAnchorArrow(dc, bar, at, -2);
            dc->SetWindowOrg(origin);
        }
    }
    const CMColorRef oldColor = dc->SetTextColor(color);
    QFont face;
    if (score && score->GetHeadFont())
        face = score->GetHeadFont()->GetFontMIDIMsg()->GetFont();
    const int points = face.pointSize() > 0 ? face.pointSize() : 10;
    const QString family = face.family().isEmpty() ? QStringLiteral("Arial") : face.family();
    CMFont font;
    font.SetFontForDC(CMString(family), points * kUnitsPerPoint, dc, 0);
    const QFont oldFont = *dc->SelectFont(&font);
    const int oldAlign = dc->SetTextAlign(CMDC::kAlignDefault);
    const CMFontSize extent = dc->TextOut(0, 0, GetMessageText(GetShortMsg()));
    m_rcText = CMRect(0, -extent.GetAscent(), extent.GetWidth(), extent.GetDescent());
    CMRect cached = m_rcText;
    cached.InflateRect(kHitMargin, kHitMargin);
    if (!arrow.IsRectEmpty()) {
        CMRect united;
        united.UnionRect(&cached, &arrow, false);
        cached = united;
    }
    SetCachedRect(cached);
    dc->SetTextAlign(oldAlign);
    dc->SelectFont(&oldFont);
    dc->SetTextColor(oldColor);
}
