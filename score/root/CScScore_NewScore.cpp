/*
 * Builds the opening layout of a score. InitializeScore copies the given settings into the score's
 * own objects, adds an optional title page and one music page, then has the systems placed,
 * reflowed and fitted page by page. Work that depends on the finished page list, such as mirrored
 * margins, comes after the fitting, and the caret is set last. The helpers share the score's page
 * list and head size.
 */
#include "score/root/CScScore.h"

#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/parts/CScPartList.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/ScorePageLayout.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

namespace {

constexpr int kFinalBarLine = 4;
// The first system sits this many line spaces below the top margin, leaving room for the title.
constexpr int kFirstSystemTitleLines = 10;

} // namespace

// Null settings leave the score's own values in place. If the music page can't be created, the
// function returns with the settings already copied and no layout done.
void CScScore::InitializeScore(CScObject* partList, CScScoreHeadInfo* headInfo, CScScoreHeadSize* headSize,
                               bool titlePage, int barCount)
{
    if (headInfo)
        GetHeadInfo()->CopySettings(headInfo);
    GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(ScPreferenceStates::Get()->GetState_Edit_NoteSpaceSetDefVal() !=
                                              0);
    if (headSize)
        GetHeadSize()->CopySettings(headSize);
    GetHeadVoice()->SetAutoStemDirection(true);
    if (auto* parts = qobject_cast<CScPartList*>(partList)) {
        GetPartList()->CopyFrom(parts);
        GetHeadView()->SetShowStaffName(0);
    }
    if (titlePage)
        AddEmptyTitlePage();

    auto* page = qobject_cast<CScPage*>(CreateScObject(&CScPage::staticMetaObject, GetPageList()));
    if (!page)
        return;
    AddPage(page);
    InitPage(page, false, barCount);
    PlaceFirstSystem();

    for (CScStaff* staff = GetStaffAt(0); staff; staff = staff->GetNextStaff())
        staff->ResetClefs();
    if (CScSystem* first = page->GetSystemAt(0))
        ReflowSystems(page, first, 1, 1, true, -1, true);
    FitPagesFrom(nullptr, true, -1, true, true, true);
    // Bars count from zero, so with 32 bars the final bar line goes on bar 31 of each staff that
    // has one.
    if (barCount > 0) {
        for (int i = 0; i < GetStaffCount(); ++i) {
            if (CScBar* bar = GetStaffAt(i)->GetBarAt(barCount - 1))
                bar->SetEndBarLineKind(kFinalBarLine);
        }
    }
    // Runs after the fitting because it walks the pages that exist by then.
    ApplyFlippedMargins();
    SetPagesReset(true);
    MoveCaretToFirstBar();
}

void CScScore::AddEmptyTitlePage()
{
    auto* page = qobject_cast<CScPage*>(CreateScObject(&CScPage::staticMetaObject, GetPageList()));
    if (!page)
        return;
    AddPage(page);
    InitPage(page, true, 0);
    // This mark makes FitPagesFrom step over the page.
    page->SetUserEmptyPage(true);
}

void CScScore::PlaceFirstSystem()
{
    CScPage* page = GetPage(0);
    if (!page)
        return;
    CScSystem* system = page->GetSystemAt(0);
    if (!system)
        return;
    // The first system is indented by a second left margin. With a page width of 1000 and margins
    // of 100, x is 200 and the width 700; the bounds keep the cast to short from wrapping.
    const int x = 2 * page->GetLeftMargin();
    const int y = page->GetTopMargin() + kFirstSystemTitleLines * GetHeadSize()->GetStaffHeightPt();
    system->SetOffsetPoint(x, y);
    system->ChangeWidth(
        static_cast<short>(qBound(0, GetHeadSize()->GetPageWidth() - x - page->GetRightMargin(), 0x7FFF)),
        true, false);
}

// A null start means the first page, and a system start means its page, fitted from that system.
// Other kinds do nothing.
void CScScore::FitPagesFrom(CScObject* start, bool a, int b, bool c, bool continueAll, bool allSystems)
{
    CScPage* page = nullptr;
    CScSystem* startSystem = nullptr;
    if (!start) {
        page = GetPage(0);
    } else if (start->IsKindOf(ScKind::kPage)) {
        page = qobject_cast<CScPage*>(start);
    } else if (start->IsKindOf(ScKind::kSystem)) {
        startSystem = qobject_cast<CScSystem*>(start);
        page = qobject_cast<CScPage*>(start->GetSuperObjectOfKind(ScKind::kPage));
    } else {
        return;
    }
    while (page && !page->IsUserEmptyPage() && page->IsAuxiSystemUsed())
        page = page->GetNextPage();
    // Pages are fitted one after another; the systems they pass on are placed once.
    const MarkPlacement::StackingScope scope;
    bool previousAnsweredPage = false;
    while (page) {
        if (page->IsUserEmptyPage()) {
            page = page->GetNextPage();
            continue;
        }
        if (previousAnsweredPage)
            page->Invalidate();
        const int systemsPerPage = allSystems ? -1 : page->GetSystemCount();
        CScPage* next = FitSystems(page, startSystem, a ? 1 : 0, b, c ? 1 : 0, systemsPerPage);
        // The start system applies only to the first page fitted.
        startSystem = nullptr;
        previousAnsweredPage = next != nullptr;
        // The walk goes on after this page; pages left empty (this one too) go first.
        int index = page->GetPageNo();
        // The pointer turns null if the page is destroyed as empty. Suppose page 3 goes: index 3
        // now names its successor. If it stays, its number is read again, since earlier deletions
        // may have lowered it, and the walk moves one past it.
        QPointer<CScPage> current = page;
        DeleteEmptyPages();
        if (!continueAll && !next)
            break;
        if (current)
            index = current->GetPageNo() + 1;
        page = GetPage(index);
    }
}

void CScScore::ApplyFlippedMargins()
{
    CScScoreHeadSize* headSize = GetHeadSize();
    const int left = headSize->GetPageMarginL();
    const int right = headSize->GetPageMarginR();
    if (!headSize->GetFlipOddEven() || left == right)
        return;
    bool odd = true;
    for (int i = 0; i < GetPageCount(); ++i) {
        CScPage* page = GetPage(i);
        if (!page)
            continue;
        // With margins 50 and 80, the second page gets 80 on the left; shift is -30, so its
        // objects move right by 30 and keep their distance from the margin.
        const int newLeft = odd ? left : right;
        const int shift = page->GetLeftMargin() - newLeft;
        page->SetLeftMargin(newLeft);
        page->SetRightMargin(odd ? right : left);
        if (shift != 0) {
            for (CScObject* sub = page->GetFirstSubObject(); sub; sub = sub->GetNextObject())
                sub->SetPosX(sub->GetPosX() - shift);
        }
        odd = !odd;
    }
}

void CScScore::MoveCaretToFirstBar()
{
    CScStaff* staff = GetStaffAt(0);
    if (CScBar* bar = staff ? staff->GetBarAt(0) : nullptr)
        SetCaretBar(bar);
}
