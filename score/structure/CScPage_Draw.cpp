#include "score/structure/CScPage.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMQuickDrawImage.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/structure/CScBar.h"

#include <QPen>

#include <algorithm>

namespace {

// The menu strings' table and its name for a part score without one.
constexpr int kStringTableMenus = 7;
constexpr int kUnnamedPartEntry = 33;
// The part-name mode that shows the name.
constexpr unsigned char kPartNameShown = 1;

} // namespace

bool CScPage::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    if (CScScore* score = point ? GetScore() : nullptr) {
        for (int identity = CScHeaderFooter::kHeader1; identity <= CScHeaderFooter::kFooter2; ++identity) {
            if (CScHeaderFooter* text = score->GetHeaderFooter(identity))
                text->OnDoubleClick(dc, point, this);
        }
    }
    return CScObjectList::MouseDoubleClick(dc, point, modifiers);
}

void CScPage::Draw(CMDC* dc, CScScore* score)
{
    if (score) {
        for (int identity = CScHeaderFooter::kHeader1; identity <= CScHeaderFooter::kFooter2; ++identity) {
            if (CScHeaderFooter* text = score->GetHeaderFooter(identity))
                text->DrawOnPage(dc, this);
        }
    }
    // Places the lyric search found lie under the music.
    if (score && !dc->IsPrinting() && !score->GetSearchLyricString().IsEmpty()) {
        for (const CMRect& hit : m_searchLyricRects)
            dc->FillSolidRect(hit, CMColorRef(181, 213, 255));
    }
    CScObjectList::Draw(dc, score);
    DrawHolderContents(dc, score);
    DrawPartScoreName(dc, score);
    const CMRect paper = GetBoundRect();
    CMRect cached = GetCachedRect();
    CMRect united;
    united.UnionRect(&cached, &paper, false);
    SetCachedRect(united);
}

void CScPage::DrawHolderContents(CMDC* dc, CScScore* score)
{
    // What stands on the page itself (an imported file's credits, a text or a picture dropped off the
    // staves) lies in the holder bar of the auxiliary system, which is none of the page's sub-objects. Drawn
    // over the music, at the bar's origin on the page, as its presses and selections find it.
    CScBar* holder = GetAuxiSystemFirstBar();
    if (!dc || !holder || !holder->IsVisible())
        return;
    const CMPoint origin = GetBarOriginOnPage(holder);
    if (score)
        score->OffsetClipRects(-origin.x(), -origin.y());
    const CMPoint saved = dc->GetWindowOrg();
    dc->OffsetWindowOrg(origin);
    holder->Draw(dc, score);
    dc->SetWindowOrg(saved);
    if (score)
        score->OffsetClipRects(origin.x(), origin.y());
}

void CScPage::DrawPartScoreName(CMDC* dc, CScScore* score)
{
    if (!dc || !score || !score->IsPartScore() || !score->GetHeadView() || !score->GetHeadInfo() ||
        score->GetHeadView()->GetPartNameMode() != kPartNameShown)
        return;
    const CMString name = score->GetHeadInfo()->GetPartScoreName();
    const QString spaces(3, QLatin1Char(' '));
    // A part named on two lines (a singer's part with its name in two languages) shows both lines.
    const QStringList lines =
        QString(name.IsEmpty() ? LoadTableString(kStringTableMenus, kUnnamedPartEntry) : name)
            .split(QLatin1Char('\n'));
    CMDCState state(dc);
    CScScoreHeadFont* fonts = score->GetHeadFont();
    const CMFont* source = fonts ? fonts->GetFontPartScoreName() : nullptr;
    const QFont old = BarSymbolDrawing::SelectTextFont(
        dc, source && !source->GetFaceName().IsEmpty() ? source->GetFaceName() : CMString(QStringLiteral("Verdana")),
        source && source->GetSize() > 0 ? source->GetSize() : 15, source ? source->GetStyle() : 0);
    const CMColorRef oldColor = dc->SetTextColor(fonts ? fonts->GetColorPartScoreName() : gColorBlack);
    const int oldAlign = dc->SetTextAlign(CMDC::kAlignLeft | CMDC::kAlignBaseline);
    const CMFontSize extent = dc->GetTextExtent(CMString(spaces + lines.first() + spaces));
    const int lineStep = extent.GetHeight() + extent.GetLeading();
    // The last line on the margin where the music starts, the others above it; a margin too narrow for the
    // letters keeps them on the paper.
    const int last = static_cast<int>(lines.size()) - 1;
    const int baseline = std::max(m_nTopMargin - extent.GetDescent(), extent.GetAscent() + last * lineStep);
    for (int i = 0; i <= last; ++i)
        dc->TextOut(m_nLeftMargin, baseline - (last - i) * lineStep, CMString(spaces + lines[i] + spaces));
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColor);
    dc->SelectFont(&old);
}

void CScPage::DrawBackground(CMDC* dc, CScScore* score)
{
    if (!dc || dc->IsPrinting())
        return;
    // The theme's paper: its colour, or its image, whose tiles narrow the clip.
    CMQuickDrawImage* theme = CMQuickDrawImage::GetInstance();
    if (theme->GetPaperImageName().isEmpty()) {
        dc->FillSolidRect(GetBoundRect(), theme->GetPaperColor());
    } else {
        CMDCState state(dc);
        theme->DrawPaper(dc, GetBoundRect());
    }
    if ((score && score->IsScoreLocked()) || !ScPreferenceStates::Get()->GetState_PageLimitVisible())
        return;
    CMRect margins;
    margins.SetRect(m_nLeftMargin, m_nTopMargin, m_nWidth - m_nRightMargin, m_nHeight - m_nBottomMargin);
    if (margins.IsRectEmpty())
        return;
    dc->FrameRect(margins, 1, MarginGuideColor());
}

void CScPage::DrawFrame(CMDC* dc, CScScore* score)
{
    if (!dc || dc->IsPrinting())
        return;
    const bool partScore = score && score->IsPartScore();
    dc->FrameRect(GetBoundRect(), partScore ? 2 : 1, partScore ? PartScoreFrameColor() : FrameColor());
}

void CScPage::Invalidate()
{
    CScScore* score = GetScore();
    if (!score || !IsVisible())
        return;
    if (score->IsAbleToRefresh())
        score->AddRefreshRect(GetPageRect());
    ResetCachedRect();
}
