#include "score/structure/DeferredRelayout.h"

#include "score/core/KindCode.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVector>

namespace {

// Per thread: a deferral gathers the bars its own thread changes, and a recognition run builds the pages
// of a document on several threads at once, each into a score of its own.
thread_local int gnDeferredRelayoutDepth = 0;
thread_local QVector<QPointer<CScBar>> gDeferredRelayoutBars;
// Where each queued bar stands in the queue, so that a key change over thousands of bars does not search the
// queue for each arrival. An entry whose queued pointer has gone null names a deleted bar whose address a new
// bar may have taken.
thread_local QHash<const CScBar*, int> gDeferredRelayoutIndex;
ScRelayoutWork gDefaultRelayoutWork;
ScRelayoutWork* gpRelayoutWork = nullptr;

ScRelayoutWork* Work()
{
    return gpRelayoutWork ? gpRelayoutWork : &gDefaultRelayoutWork;
}

bool IsInOssiaSystem(CScBar* bar)
{
    for (CScObject* object = bar->GetSuperSystemStaff(); object; object = object->GetSuperObject()) {
        if (object->IsKindOf(ScKind::kOssiaSystem))
            return true;
    }
    return false;
}

bool ChangesBarWidths(CScScore* score)
{
    CScScoreDefNoteSpace* noteSpace = score ? score->GetNoteSpaceInfo() : nullptr;
    return noteSpace && noteSpace->IsChangeMeasWidth();
}

// Re-flows page by page from the system showing bar first of the staff up to the page holding bar last.
void ReflowPages(CScStaff* staff, int first, int last)
{
    int n = first;
    while (n <= last) {
        CScBar* bar = staff->GetBarAt(n);
        auto* system = bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
        auto* partList =
            bar ? qobject_cast<CScPartList*>(bar->GetSuperObjectOfKind(ScKind::kPartList)) : nullptr;
        CScPage* page = system ? system->GetPage() : nullptr;
        if (!system || !partList || !page)
            return;
        QPointer<CScSystem> start(system);
        Work()->ReflowPageFrom(page, system);
        if (!start)
            return;
        const int next = partList->FindLayoutBreakBar(start->GetFirstBarNo(), true) + 1;
        // A page that did not get past n would be re-flowed again and again.
        if (next <= n)
            return;
        n = next;
    }
}

} // namespace

ScRelayoutWork::~ScRelayoutWork() = default;

void ScRelayoutWork::LayOutBar(CScBar* bar)
{
    bar->UpdateLayout(0, false);
}

void ScRelayoutWork::RespaceColumn(CScGuideBar* column)
{
    column->RecalcSpacing();
}

void ScRelayoutWork::ReflowPageFrom(CScPage* page, CScSystem* system)
{
    ReflowSystems(page, system, -1, -1, false, -1, false);
}

void SetDeferredRelayoutWork(ScRelayoutWork* work)
{
    gpRelayoutWork = work;
}

void BeginDeferredRelayout()
{
    if (gnDeferredRelayoutDepth == 0) {
        gDeferredRelayoutBars.clear();
        gDeferredRelayoutIndex.clear();
    }
    ++gnDeferredRelayoutDepth;
}

bool IsDeferredRelayout()
{
    return gnDeferredRelayoutDepth > 0;
}

void DiscardDeferredRelayoutBars()
{
    gDeferredRelayoutBars.clear();
    gDeferredRelayoutIndex.clear();
}

int GetDeferredRelayoutDepth()
{
    return gnDeferredRelayoutDepth;
}

void AddDeferredRelayoutBar(CScObjectList* object)
{
    auto* bar = qobject_cast<CScBar*>(object);
    if (!IsDeferredRelayout() || !bar)
        return;
    const auto found = gDeferredRelayoutIndex.constFind(bar);
    if (found != gDeferredRelayoutIndex.constEnd() && gDeferredRelayoutBars[found.value()] == bar)
        return;
    gDeferredRelayoutIndex.insert(bar, gDeferredRelayoutBars.size());
    gDeferredRelayoutBars.append(bar);
}

void FlushDeferredRelayout()
{
    if (gnDeferredRelayoutDepth == 0)
        return;
    if (--gnDeferredRelayoutDepth > 0)
        return;
    // The queue is taken first: what the work below lays out runs at once, and a bracket the work opens
    // starts a queue of its own.
    const QVector<QPointer<CScBar>> bars = gDeferredRelayoutBars;
    gDeferredRelayoutBars.clear();
    gDeferredRelayoutIndex.clear();

    QVector<CScGuideBar*> columns;
    QSet<CScGuideBar*> columnsSeen;
    CScBar* lowestBar = nullptr;
    int lowest = 0;
    int highest = -1;
    for (const QPointer<CScBar>& pointer : bars) {
        CScBar* bar = pointer.data();
        if (!bar || bar->IsDeleted())
            continue;
        bar->Invalidate();
        Work()->LayOutBar(bar);
        bar->Invalidate();
        if (CScGuideBar* column = bar->GetSuperGuideBar()) {
            if (!columnsSeen.contains(column)) {
                columnsSeen.insert(column);
                columns.append(column);
            }
        }
        if (IsInOssiaSystem(bar))
            continue;
        const int number = bar->GetBarNo();
        if (!lowestBar || number < lowest) {
            lowestBar = bar;
            lowest = number;
        }
        if (number > highest)
            highest = number;
    }
    for (CScGuideBar* column : columns)
        Work()->RespaceColumn(column);
    if (!lowestBar)
        return;
    CScStaff* staff = lowestBar->GetStaff();
    if (staff && ChangesBarWidths(lowestBar->GetScore()))
        ReflowPages(staff, lowest, highest);
}

void ResetDeferredRelayout()
{
    gnDeferredRelayoutDepth = 0;
    gDeferredRelayoutBars.clear();
    gDeferredRelayoutIndex.clear();
    gpRelayoutWork = nullptr;
}
