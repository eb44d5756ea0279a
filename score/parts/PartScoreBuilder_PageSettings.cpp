// Paper, fonts and staff connections of a part score.
#include "score/parts/PartScoreBuilder.h"

#include "foundation/draw/CMFont.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/KindCode.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"

namespace {

// The same face and style at size * numerator / denominator whole points.
CMFont ScaledFont(const CMFont& font, int numerator, int denominator)
{
    // Multiplying before dividing keeps the fraction until the end, where it is cut off: 20 points
    // at 17/24 gives 340 / 24 = 14.
    return CMFont(font.GetFaceName(), font.GetSize() * numerator / denominator, font.GetStyle());
}

} // namespace

// Fills m_pageSettings from the source's first part score, or with A4 defaults when there is none.
// Both ways return true, so the result does not tell which was taken.
bool PartScoreBuilder::LoadPageSettings()
{
    if (m_pSource && m_pSource->GetPartScoreCount() > 0) {
        // The default list goes first; the user's list is asked only when that one yields nothing
        // at index 0.
        CScPartScore* first = m_pSource->GetDefPartScoreList()->GetPartScoreAt(0);
        if (!first)
            first = m_pSource->GetUsrPartScoreList()->GetPartScoreAt(0);
        // Both lookups may still give null despite a positive count; control then falls through to
        // the defaults below.
        if (first) {
            TakePageSettings(first);
            return true;
        }
    }
    // Passed by address to GetPaperSize, so these starting values stand wherever that call writes
    // nothing.
    int width = 210;
    int height = 297;
    CScScoreHeadSize::GetPaperSize(CScScoreHeadSize::kPaperKindA4, 100, &width, &height, 1);
    m_pageSettings.nPaperKind = CScScoreHeadSize::kPaperKindA4;
    m_pageSettings.nPaperPercent = 100;
    m_pageSettings.nPrintPaperWidth = width;
    m_pageSettings.nPrintPaperHeight = height;
    m_pageSettings.nPrintMarginL = 12;
    m_pageSettings.nPrintMarginT = 12;
    m_pageSettings.nPrintMarginR = 12;
    m_pageSettings.nPrintMarginB = 5;
    m_pageSettings.fPrintStaffSize = 6.2;
    m_pageSettings.nSystemFirstTopGap = 22;
    m_pageSettings.nSystemSecondTopGap = 22;
    m_pageSettings.nSystemBottomGap = 20;
    // The source may be null here, since the test at the top lets that case through.
    m_pageSettings.nViewportResolution =
        m_pSource ? m_pSource->GetHeadSize()->GetViewportResolution() : CScScoreHeadSize::kDefaultViewportResolution;
    return true;
}

// Copies the head size of an existing part score into m_pageSettings. Without a part score or a
// head size the settings stay as they were.
void PartScoreBuilder::TakePageSettings(CScPartScore* partScore)
{
    CScScoreHeadSize* size = partScore ? partScore->GetHeadSize() : nullptr;
    if (!size)
        return;
    m_pageSettings.nPaperKind = size->GetPaperKind();
    m_pageSettings.nPrintPaperWidth = size->GetPrintPaperWidth();
    m_pageSettings.nPrintPaperHeight = size->GetPrintPaperHeight();
    m_pageSettings.fPrintStaffSize = size->GetPrintStaffSize();
    m_pageSettings.nPrintMarginL = size->GetPrintPaperMarginL();
    m_pageSettings.nPrintMarginT = size->GetPrintPaperMarginT();
    m_pageSettings.nPrintMarginR = size->GetPrintPaperMarginR();
    m_pageSettings.nPrintMarginB = size->GetPrintPaperMarginB();
    m_pageSettings.nSystemFirstTopGap = size->GetSystemFirstTopGapMM();
    m_pageSettings.nSystemSecondTopGap = size->GetSystemSecondTopGapMM();
    m_pageSettings.nSystemBottomGap = size->GetSystemBottomGapMM();
    m_pageSettings.nViewportResolution = size->GetViewportResolution();
}

// Writes m_pageSettings into the target, then refits its pages, fonts and page numbering. The
// settings must be filled beforehand, and both m_pTarget and m_pSource must be set, as they are
// used without a test.
void PartScoreBuilder::ApplyPageSettings()
{
    CScScore* target = m_pTarget;
    // A part score of one part names no staves.
    target->GetHeadView()->SetShowStaffName(target->GetPartCount() > 1 ? 1 : 0);

    const PartScorePageSettings& ps = m_pageSettings;
    CScScoreHeadSize* size = target->GetHeadSize();
    size->SetPaperKind(static_cast<unsigned char>(ps.nPaperKind));
    size->SetPrintPaperWidth(ps.nPrintPaperWidth);
    size->SetPrintPaperHeight(ps.nPrintPaperHeight);
    size->SetPrintStaffSize(static_cast<float>(ps.fPrintStaffSize));
    size->SetPrintPaperMarginL(ps.nPrintMarginL);
    size->SetPrintPaperMarginR(ps.nPrintMarginR);
    size->SetPrintPaperMarginT(ps.nPrintMarginT);
    size->SetPrintPaperMarginB(ps.nPrintMarginB);
    // The three gaps are narrowed to unsigned short, so they must lie between 0 and 65535 to
    // arrive unchanged.
    size->SetSystemFirstTopGapMM(static_cast<unsigned short>(ps.nSystemFirstTopGap));
    size->SetSystemSecondTopGapMM(static_cast<unsigned short>(ps.nSystemSecondTopGap));
    size->SetSystemBottomGapMM(static_cast<unsigned short>(ps.nSystemBottomGap));
    size->SetViewportResolution(ps.nViewportResolution);
    // Stands after all the setters and before the page loops, which read width, height and margins
    // back from this same object.
    size->UpdatePageSize();

    // All widths first, then all heights: a margin change re-fits what the other dimension holds.
    for (int p = 0; p < target->GetPageCount(); ++p) {
        if (CScPage* page = target->GetPage(p)) {
            page->ChangeWidth(size->GetPageWidth());
            page->ChangeLeftMargin(size->GetPageMarginL());
            page->ChangeRightMargin(size->GetPageMarginR());
        }
    }
    for (int p = 0; p < target->GetPageCount(); ++p) {
        if (CScPage* page = target->GetPage(p)) {
            page->SetHeight(size->GetPageHeight());
            page->ChangeTopMargin(size->GetPageMarginT());
            page->ChangeBottomMargin(size->GetPageMarginB());
        }
    }

    const int targetWidth = target->GetPrintWidth();
    const int sourceWidth = m_pSource->GetPrintWidth();
    // Equal widths need no scaling, and a source width of zero or less gives no usable ratio.
    if (targetWidth != sourceWidth && sourceWidth > 0) {
        for (int identity = 1; identity <= 4; ++identity) {
            if (CScHeaderFooter* headerFooter = target->GetHeaderFooter(identity))
                headerFooter->ScaleFontSize(targetWidth, sourceWidth);
        }
    }

    // A player's part is read at arm's length on a smaller staff: marks that steer the reading grow or shrink
    // against the notes.
    CScScoreHeadFont* fonts = target->GetHeadFont();
    // Each new size is worked out from the target's current font, so a second run would scale
    // again: 24 becomes 17, then 12.
    fonts->SetFontRehearsalMark(ScaledFont(*fonts->GetFontRehearsalMark(), 17, 24));
    // The frame takes the same ratio as the letters inside it, so the two keep their proportion.
    target->GetHeadSpacing()->ScaleRehearsalFrame(17, 24);
    fonts->SetFontExpression(ScaledFont(*fonts->GetFontExpression(), 13, 14));
    // The one ratio here above 1: a size of 28 grows to 40, while 16 in the tempo font drops to
    // 14.
    fonts->SetFontLongRest(ScaledFont(*fonts->GetFontLongRest(), 50, 35));
    fonts->SetFontTempo(ScaledFont(*fonts->GetFontTempo(), 14, 16));

    // Tempo marks take the part's tempo font and colour, multi-bar rests the part's long-rest font and colour:
    // their numbers are what a player counts by. The first alias applies the score's defaults to its symbol,
    // as the style reset of a mark in the score does.
    CScGuideStaff* guide = target->GetPartList() ? target->GetPartList()->GetGuideStaff() : nullptr;
    // Has to follow the font changes above, because the symbols take over the score's defaults as
    // they stand at this moment. A null guide skips the loop.
    for (int i = 0; guide && i < guide->GetGuideBarCount(); ++i) {
        CScGuideBar* column = guide->GetGuideBarAt(i);
        for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* symbol = qobject_cast<CScGuideMsg*>(sub);
            if (!symbol || (!sub->IsKindOf(ScKind::kLongRest) && !sub->IsKindOf(ScKind::kTempo)))
                continue;
            const QVector<CScGuideMsgAlias*> aliases = symbol->GetSubObjectListAlias();
            if (!aliases.isEmpty())
                aliases.first()->SetAttribute(
                    sub->IsKindOf(ScKind::kLongRest) ? MakeActionCode("LStP") : MakeActionCode("TpDs"), 0, nullptr);
        }
    }

    // Leading pages left empty by the user go while music follows; the last page always stays.
    while (target->GetPageCount() > 1) {
        // Page 0 is fetched anew each round, as the next page moves up after a deletion. With two
        // empty pages before the music, both go and the loop stops at the third.
        CScPage* first = target->GetPage(0);
        if (!first || !first->IsUserEmptyPage())
            break;
        first->Delete(false);
        target->SetPagesReset(true);
    }
    // With the leading pages gone, numbering starts at 1 on what is now the first page, and no
    // page counts as a title page.
    for (int identity = 1; identity <= 4; ++identity) {
        if (CScHeaderFooter* headerFooter = target->GetHeaderFooter(identity)) {
            headerFooter->SetTitlePageCount(0);
            headerFooter->SetStartPageNo(1);
        }
    }
    // Runs backwards so that a deletion does not shift the indexes still to be visited. Unlike the
    // loop above it reaches empty pages anywhere, but only those without systems, and the count is
    // read again each time so that one page remains.
    for (int p = target->GetPageCount() - 1; p >= 0; --p) {
        CScPage* page = target->GetPage(p);
        if (page && page->IsUserEmptyPage() && page->GetSystemCount() == 0 && target->GetPageCount() > 1)
            page->Delete(false);
    }
}

// Repairs the connection codes of neighbouring staves in one pass from top to bottom per index. As
// handled here, 1 opens a group, 2 lies inside, 3 closes it and 0 stands outside; 4 counts as
// outside too and is kept, except on a lone staff.
void PartScoreBuilder::NormalizeStaffConnections()
{
    // Extraction can cut a group: a group's first staff without its followers is no group, an inner staff
    // left last closes it, and a staff after a cut opens or leaves its group.
    CScStaff* first = m_pTarget->GetStaffAt(0);
    // A lone staff has nothing to connect to, so any code it holds becomes 0.
    const bool single = m_pTarget->GetStaffCount() == 1;
    for (int index = 0; index < 5; ++index) {
        for (CScStaff* staff = first; staff; staff = staff->GetNextStaff()) {
            // Read afresh because the previous step may have rewritten this staff as its next.
            // Codes 0, 2, 2 become 0, 1, 2 at the first staff and end as 0, 1, 3; codes 0, 2
            // become 0, 1 and then 0, 0.
            const int b = staff->GetStaffConnection(index);
            CScStaff* next = staff->GetNextStaff();
            if (!next) {
                if (single || b == 1)
                    staff->SetStaffConnection(index, 0);
                else if (b == 2)
                    staff->SetStaffConnection(index, 3);
                continue;
            }
            const int c = next->GetStaffConnection(index);
            // True when the next staff does not continue this one's group, so the group has to end
            // here: 1, 2, 1, 3 becomes 1, 3, 1, 3.
            const bool nextOpens = c == 0 || c == 1 || c == 4;
            if (b == 1 && nextOpens)
                staff->SetStaffConnection(index, 0);
            else if (b == 2 && nextOpens)
                staff->SetStaffConnection(index, 3);
            else if ((b == 0 || b == 4) && c == 2)
                next->SetStaffConnection(index, 1);
            else if ((b == 0 || b == 4) && c == 3)
                next->SetStaffConnection(index, 0);
        }
    }
}
