#include "score/parts/CScPartList.h"

#include "foundation/services/ApplicationMode.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr unsigned char kFinalBarLine = 4;
constexpr unsigned char kSystemBreak = 1;
constexpr unsigned char kPageBreak = 2;
// A system that grows by appended bars shows at least this many.
constexpr int kMinimumBarsOfGrownSystem = 4;

CScSystem* SystemOfBar(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff ? systemStaff->GetSystem() : nullptr;
}

bool IsOssia(CScSystem* system)
{
    return system && system->IsKindOf(ScKind::kOssiaSystem);
}

// Bars kept in their system: the system that holds them grows to the bars that follow it up to the next
// system, whatever the note-space setting says (a re-flow that keeps bar counts would push the new bars out
// of it).
void ReflowFrom(CScSystem* system)
{
    if (!system)
        return;
    CScSystem* next = system->GetNextSystem();
    const int end = next ? next->GetFirstBarNo() : -1;
    if (end >= 0)
        system->SetBarCount(end - system->GetFirstBarNo(), true, true);
    else if (CScPartList* partList = system->GetPartList())
        system->SetBarCount(partList->GetBarCount() - system->GetFirstBarNo(), true, true);
}

// Flows the bars from the system on into the systems of its page as wide as the page allows, adding systems
// for bars left over; systems added may overfill the page, so the pages from the system's on are fitted
// again, up to the first that keeps its systems (on to the end when the flow already went past that page).
void ReflowPagesFromImpl(CScScore* score, CScSystem* system)
{
    QPointer<CScSystem> kept(system);
    CScSystem* last = system;
    while (CScSystem* next = last->GetNextFlowSystem())
        last = next;
    QPointer<CScPage> lastPage(last->GetPage());
    QPointer<CScPage> page(system->GetPage());
    if (page)
        ReflowSystems(page, system, -1, -1, false, -1, false);
    CScPage* refitFrom = kept && kept->GetPage() ? kept->GetPage() : page.data();
    if (score && refitFrom)
        score->FitPagesFrom(refitFrom, true, -1, true, lastPage && lastPage != refitFrom, true);
}

// Lets the pages take as many systems as fit while it lives, whatever the preference said, and puts the
// preference back on every way out.
class SystemsPerPageFree
{
public:
    SystemsPerPageFree() : m_states(ScPreferenceStates::Get()), m_bWas(m_states->GetState_ChangeBlockNum())
    {
        m_states->SetState_ChangeBlockNum(true);
    }
    ~SystemsPerPageFree() { m_states->SetState_ChangeBlockNum(m_bWas); }
    SystemsPerPageFree(const SystemsPerPageFree&) = delete;
    SystemsPerPageFree& operator=(const SystemsPerPageFree&) = delete;

private:
    ScPreferenceStates* m_states;
    bool m_bWas;
};

// A long rest made or broken changes how many columns its system shows, and the caller has set the system's
// bar count to cover the same columns on the paper: the page's systems flow again from it as the note-space
// setting says, and the pages are fitted again from the system's page, as many systems to a page as the
// preference allows (the callers switch it on). toLast: the flow runs past the next page break.
void ReflowAfterLongRest(CScScore* score, CScSystem* system, bool toLast)
{
    QPointer<CScSystem> kept(system);
    QPointer<CScPage> page(system->GetPage());
    if (page)
        ReflowSystems(page, system, -1, -1, toLast, -1, false);
    CScPage* refitFrom = kept && kept->GetPage() ? kept->GetPage() : page.data();
    if (score && refitFrom)
        score->FitPagesFrom(refitFrom, true, -1, true, false, ScPreferenceStates::Get()->GetState_ChangeBlockNum());
}

} // namespace

// ---- adding and inserting
// --------------------------------------------------------------------------------------

void CScPartList::AddBars(int count, bool createPage)
{
    if (count <= 0)
        return;
    CScStaff* staff0 = GetStaffAt(0);
    CScSystem* system = SystemOfBar(staff0 ? staff0->GetBarAt(GetBarCount() - 1) : nullptr);
    m_pGuideStaff->AddGuideBars(count);
    for (int s = 0; s < GetStaffCount(); ++s)
        GetStaffAt(s)->AddBars(count);
    if (system) {
        if (IsOssia(system)) {
            system->SetBarCount(system->GetBarCount() + count, false, true);
            if (CScPage* page = system->GetPage())
                system->ChangeWidth(static_cast<short>(page->GetWidth()), false, true);
            system->UpdateStaffBars(false, true);
        } else {
            if (system->GetBarCount() < kMinimumBarsOfGrownSystem)
                system->SetBarCount(kMinimumBarsOfGrownSystem, false, false);
            ReflowPagesFrom(system);
        }
    } else if (createPage) {
        CreateFirstPage(count);
    }
}

void CScPartList::CreateFirstPage(int count)
{
    CScScore* score = qobject_cast<CScScore*>(GetSuperObject());
    if (!score || !score->GetPageList())
        return;
    auto* page = qobject_cast<CScPage*>(CreateScObject(&CScPage::staticMetaObject, score->GetPageList()));
    if (!page)
        return;
    auto* system = qobject_cast<CScSystem*>(CreateScObject(&CScSystem::staticMetaObject, page));
    if (!system) {
        delete page;
        return;
    }
    system->SetPosX(page->GetLeftMargin());
    page->AddSubObject(system);
    system->InitBars(0);
    system->SetBarCount(count, false, true);
    system->UpdateStaffBars(false, true);
    page->PlaceSystem(system);
    score->GetPageList()->AddSubObject(page);
    ReflowSystems(page, system, -1, -1, false, -1, false);
    if (CScPage* first = score->GetPage(0))
        score->FitPagesFrom(first, true, -1, true, true, true);
    if (count > 0) {
        for (int s = 0; s < GetStaffCount(); ++s) {
            if (CScBar* bar = GetStaffAt(s)->GetBarAt(count - 1))
                bar->SetEndBarLineKind(kFinalBarLine);
        }
    }
    score->ApplyFlippedMargins();
    score->SetPagesReset(true);
    score->MoveCaretToFirstBar();
}

void CScPartList::InsertBars(int index, int count, bool createPage, bool afterPrevious)
{
    InsertBarsAt(index, count, createPage, afterPrevious, false);
}

void CScPartList::InsertBarsInSystem(int index, int count, bool createPage, bool afterPrevious)
{
    InsertBarsAt(index, count, createPage, afterPrevious, true);
}

void CScPartList::InsertBarsAt(int index, int count, bool createPage, bool afterPrevious, bool keepInSystem)
{
    if (count <= 0)
        return;
    index = std::clamp(index, 0, GetBarCount());
    CScStaff* staff0 = GetStaffAt(0);
    CScBar* reference = nullptr;
    if (staff0) {
        reference = (index > 0 && afterPrevious) ? staff0->GetBarAt(index - 1) : staff0->GetBarAt(index);
        // Bars inserted at the end join the system of the last bar.
        if (!reference && index > 0)
            reference = staff0->GetBarAt(index - 1);
    }
    CScSystem* system = SystemOfBar(reference);
    // A system that does not reach the last bar keeps its last column with a system break while the new bars
    // flow in, so that they stay in it.
    CScGuideBar* keptLast = nullptr;
    if (keepInSystem && system && staff0 &&
        system->GetFirstBarNo() + system->GetBarCount() < staff0->GetBarCount())
        keptLast = GetGuideBarAt(system->GetFirstBarNo() + system->GetBarCount() - 1);

    m_pGuideStaff->InsertGuideBars(index, count, afterPrevious);
    for (int s = 0; s < GetStaffCount(); ++s)
        GetStaffAt(s)->InsertBars(index, count, afterPrevious);

    if (!system) {
        if (createPage)
            CreateFirstPage(count);
        return;
    }
    if (IsOssia(system)) {
        system->SetBarCount(system->GetBarCount() + count, true, false);
        if (CScPage* page = system->GetPage())
            system->ChangeWidth(static_cast<short>(page->GetWidth()), false, true);
        system->UpdateStaffBars(false, true);
        return;
    }
    const int bars = system->GetBarCount();
    // Grown by the new bars, the following systems are renumbered behind them; then the system goes back to
    // its own bars and the page layout flows the new ones into the systems as wide as the page allows.
    system->SetBarCount(bars + count, false, true);
    if (keepInSystem) {
        // The system takes the new bars up to the break after its old last bar.
        bool markedBreak = false;
        if (keptLast && keptLast->GetLayoutMarkKind() == 0) {
            keptLast->SetLayoutMarkKind(kSystemBreak);
            markedBreak = true;
        }
        ReflowFrom(system);
        if (markedBreak)
            keptLast->SetLayoutMarkKind(0);
        return;
    }
    system->SetBarCount(bars, true, false);
    ReflowPagesFrom(system);
}

void CScPartList::ReflowPagesFrom(CScSystem* system)
{
    if (system)
        ReflowPagesFromImpl(qobject_cast<CScScore*>(GetSuperObject()), system);
}

// ---- deleting
// --------------------------------------------------------------------------------------------------

void CScPartList::DeleteBars(int index, int count)
{
    const int columns = GetBarCount();
    if (count <= 0 || index < 0 || index >= columns)
        return;
    count = std::min(count, columns - index);
    // A long rest that covers a deleted column is cut there first, so that no rest counts columns that are
    // gone: the empty bars before the range and after it stay long rests of their own. Each cut leaves the
    // columns after the column in a rest that starts behind it, which the next column of the range cuts in
    // turn; the systems are the caller's.
    if (CScScore* score = GetScore()) {
        for (int i = index; i < index + count; ++i)
            score->RemakeLongRest(GetGuideBarAt(i), false, false);
    }
    m_pGuideStaff->RemoveGuideBars(index, count);
    for (int s = 0; s < GetStaffCount(); ++s)
        GetStaffAt(s)->DeleteBars(index, count);
}

int CScPartList::FindLayoutBreakBar(int index, bool pageBreaksOnly)
{
    const int columns = GetBarCount();
    for (int i = std::max(index, 0); i < columns; ++i) {
        const unsigned char mark = GetGuideBarAt(i)->GetLayoutMarkKind();
        if (mark == kPageBreak || (!pageBreaksOnly && mark != 0))
            return i;
    }
    return columns - 1;
}

// ---- long rests
// ------------------------------------------------------------------------------------------------

void CScPartList::MakeLongRest(CScGuideBar* column, int count, bool flag, bool refit)
{
    if (!column || count <= 0)
        return;
    const int d = column->GetBarIndex();
    if (d < 0)
        return;
    // A long rest never runs past the next page break.
    count = std::min(count, FindLayoutBreakBar(d, true) - d + 1);
    column->SetLongRest(count, flag);
    if (refit && ApplicationMode::Get() != ApplicationMode::kScan)
        RefitLongRestSystem(d, count);
}

void CScPartList::RefitLongRestSystem(int index, int count)
{
    CScStaff* staff0 = GetStaffAt(0);
    CScSystem* system = SystemOfBar(staff0 ? staff0->GetBarAt(index) : nullptr);
    if (!system)
        return;
    const int pageBreak = FindLayoutBreakBar(index, true);
    system->SetBarCount(system->GetBarCount() + count - 1, true, false);
    const SystemsPerPageFree free;
    ReflowAfterLongRest(qobject_cast<CScScore*>(GetSuperObject()), system, pageBreak < index + count - 1);
}

void CScPartList::BreakLongRest(CScGuideBar* column, int count, bool refit)
{
    if (!column || count <= 0)
        return;
    if (!column->RemoveLongRest())
        return;
    if (!refit || ApplicationMode::Get() == ApplicationMode::kScan)
        return;
    CScStaff* staff0 = GetStaffAt(0);
    CScSystem* system = SystemOfBar(staff0 ? staff0->GetBarAt(column->GetBarIndex()) : nullptr);
    if (!system)
        return;
    system->SetBarCount(std::max(system->GetBarCount() - count + 1, 1), false, true);
    // The flow comes before the fitting: fitted first, a page would keep the systems the flow adds to it past
    // its bottom.
    const SystemsPerPageFree free;
    ReflowAfterLongRest(qobject_cast<CScScore*>(GetSuperObject()), system, false);
}

void CScPartList::BreakLongRestOf(CScObject* longRest)
{
    auto* rest = qobject_cast<CScLongRest*>(longRest);
    if (!rest)
        return;
    BreakLongRest(qobject_cast<CScGuideBar*>(rest->GetSuperObject()), rest->GetBarCount(), true);
}
