#include "score/core/LongRestQueue.h"

#include "foundation/services/ApplicationMode.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ScEditThread.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QPointer>
#include <QVector>

namespace {

// Process-wide, owned by the score edit thread; guarded, since a column may be deleted by the edit that
// queued it.
QVector<QPointer<CScGuideBar>>& Queue()
{
    static QVector<QPointer<CScGuideBar>> gLongRestQueue;
    return gLongRestQueue;
}

// The rest hangs under the first column it covers, the only visible one; the columns after it carry the flag.
CScLongRest* LongRestOver(CScGuideBar* column)
{
    CScLongRest* rest = nullptr;
    for (CScGuideBar* each = column; each && each->IsLongRestBar() && !rest; each = each->GetPrevBar())
        rest = each->GetLongRest();
    return rest;
}

CScPartList* PartListOf(CScObject* object)
{
    return object ? qobject_cast<CScPartList*>(object->GetSuperObjectOfKind(ScKind::kPartList)) : nullptr;
}

bool IsQueuedIndex(CScPartList* partList, int index)
{
    for (const QPointer<CScGuideBar>& queued : Queue()) {
        if (queued && PartListOf(queued) == partList && queued->GetBarIndex() == index)
            return true;
    }
    return false;
}

// A selected alias of a rest that is about to be broken would point at a deleted symbol.
void DeselectLongRestAliases(CScScore* score)
{
    CScSelect* selection = score ? score->GetSelect() : nullptr;
    if (!selection || !selection->IsAnySelected())
        return;
    QVector<CScObject*> aliases;
    for (int i = 0; i < selection->GetSelectedCount(); ++i) {
        auto* alias = qobject_cast<CScGuideMsgAlias*>(selection->GetSelectedObject(i));
        if (alias && qobject_cast<CScLongRest*>(alias->GetOriginalMsg()))
            aliases.append(alias);
    }
    for (CScObject* alias : aliases)
        selection->RemoveSelectObject(alias, false);
}

CScSystem* SystemOfColumn(CScPartList* partList, int index)
{
    CScStaff* staff = partList->GetStaffAt(0);
    CScBar* bar = staff ? staff->GetBarAt(index) : nullptr;
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff ? systemStaff->GetSystem() : nullptr;
}

void RemakeRest(CScLongRest* rest)
{
    auto* column = qobject_cast<CScGuideBar*>(rest->GetSuperObjectOfKind(ScKind::kGuideBar));
    CScPartList* partList = PartListOf(column);
    if (!column || !partList)
        return;
    const int first = column->GetBarIndex();
    const int count = rest->GetBarCount();
    const int last = first + count - 1;
    bool broken = false;
    int runStart = first;
    // The rests are broken and made again without fitting their systems one by one: a rest that reaches
    // over a system break would have its systems re-counted by each step. The systems are flowed once at the
    // end instead.
    auto remakeRun = [&](int end) {
        if (end - runStart >= 2)
            partList->MakeLongRest(partList->GetGuideBarAt(runStart), end - runStart, false, false);
    };
    for (int j = first; j <= last; ++j) {
        if (!IsQueuedIndex(partList, j))
            continue;
        if (!broken) {
            partList->BreakLongRest(column, count, false);
            broken = true;
        }
        remakeRun(j);
        runStart = j + 1;
    }
    if (!broken)
        return;
    remakeRun(last + 1);
    // The scan layout keeps the systems of the page image.
    if (ApplicationMode::Get() == ApplicationMode::kScan)
        return;
    partList->ReflowPagesFrom(SystemOfColumn(partList, first));
    // Columns shown again were spaced while hidden: every system over the former rest is spaced anew.
    CScSystem* end = SystemOfColumn(partList, last);
    for (CScSystem* system = SystemOfColumn(partList, first); system; system = system->GetNextSystem()) {
        system->RespaceAndJustify();
        if (system == end)
            break;
    }
}

} // namespace

void MarkGuideBarForRespace(CScObject* object)
{
    // The queue belongs to the transaction, which only the edit thread opens.
    auto* bar = IsScoreEditThread() ? qobject_cast<CScBar*>(object) : nullptr;
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column || !column->IsLongRestBar() || Queue().contains(column))
        return;
    Queue().append(column);
}

void ClearLongRestQueue()
{
    if (IsScoreEditThread())
        Queue().clear();
}

int GetLongRestQueueLength()
{
    return IsScoreEditThread() ? Queue().size() : 0;
}

void RemakeQueuedLongRests()
{
    CScScore* score = CScActionProcess::GetProcessScore();
    if (!IsScoreEditThread())
        return;
    if (Queue().isEmpty() || !score || score->GetBarCount() < 1) {
        ClearLongRestQueue();
        return;
    }
    QVector<CScLongRest*> rests;
    for (const QPointer<CScGuideBar>& column : QVector<QPointer<CScGuideBar>>(Queue())) {
        if (!column)
            continue;
        CScLongRest* rest = column->IsLongRestBar() ? LongRestOver(column) : nullptr;
        if (rest && !rests.contains(rest))
            rests.append(rest);
        if (rest)
            DeselectLongRestAliases(column->GetScore());
    }
    for (int i = rests.size() - 1; i >= 0; --i)
        RemakeRest(rests[i]);
    ClearLongRestQueue();
}

void RemakeLongRestOfBar(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    CScScore* score = column ? column->GetScore() : nullptr;
    if (score && column->IsLongRestBar())
        score->RemakeLongRest(column, true, false);
}
