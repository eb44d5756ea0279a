// Multi-bar rests made from runs of empty bars, and the play passes and brackets of endings: passes over all
// staves at once.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPartList.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <QVector>

namespace {

// Bar lines 0 (none), 1 (single) and 16 are ordinary; repeats, double and final bar lines are not, and a
// long rest never runs across one.
bool IsSpecialBarLine(unsigned char kind)
{
    return kind != 0 && kind != 1 && kind != 16;
}

// Returns the first measure repeat sign in the bar, or null. MakeLongRests needs the sign itself,
// not just a yes or no, because its kind decides how many bars are skipped.
CScMeasReprizeMsg* FindMeasureRepeat(CScBar* bar)
{
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* sign = qobject_cast<CScMeasReprizeMsg*>(sub))
            return sign;
    }
    return nullptr;
}

// The scan runs forward only, so the answer covers the whole bar only if the caller passes the
// bar's first note, as MayStartLongRest does. Objects other than notes may follow the rest without
// spoiling it.
bool IsLoneMeasureRest(CScObject* note)
{
    auto* rest = qobject_cast<CScRest*>(note);
    if (!rest || !rest->IsMeasureRest())
        return false;
    for (CScObject* sub = note->GetNextObject(); sub; sub = sub->GetNextObject()) {
        if (qobject_cast<CScBaseNote*>(sub))
            return false;
    }
    return true;
}

// The first bar of a run may hold anything but notes: only a whole-bar rest standing alone counts as empty.
bool MayStartLongRest(CScBar* bar)
{
    CScObject* first = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub && !first; sub = sub->GetNextObject()) {
        if (qobject_cast<CScBaseNote*>(sub))
            first = sub;
    }
    return !first || IsLoneMeasureRest(first);
}

// A bar that continues a run holds nothing a long rest would hide: whole-bar rests and the aliases of what
// passes over it (a spanner that ends here ends the run).
bool MayContinueLongRest(CScBar* bar)
{
    // Whatever none of the branches below lets through ends the run, including object classes not
    // named here. A new kind of bar content therefore breaks long rests until it is admitted
    // explicitly.
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* rest = qobject_cast<CScRest*>(sub)) {
            if (rest->IsMeasureRest())
                continue;
            return false;
        }
        if (auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub)) {
            if (!alias->IsEndAlias())
                continue;
            return false;
        }
        if (auto* alias = qobject_cast<CScGuideMsgAlias*>(sub)) {
            // An alias whose symbol is gone shows nothing, and one that stands for a long rest is
            // no content of its own. Any other guide symbol would be hidden, so it ends the run.
            CScGuideMsg* symbol = alias->GetOriginalMsg();
            if (!symbol || qobject_cast<CScLongRest*>(symbol))
                continue;
            return false;
        }
        if (sub->IsKindOf(ScKind::kAlias)) {
            if (!static_cast<CScObjectAlias*>(sub)->GetOriginalObject())
                continue;
            return false;
        }
        return false;
    }
    return true;
}

// A bar without a readable time signature counts as equal to its neighbour, so a missing signature
// alone never splits a run.
bool SameTimeSignature(CScBar* a, CScBar* b)
{
    auto* first = qobject_cast<CScTimeSignMsg*>(a->GetTimeSign());
    auto* second = qobject_cast<CScTimeSignMsg*>(b->GetTimeSign());
    if (!first || !second)
        return true;
    return first->IsEqual(second);
}

// Accepts a null bar, which lets callers pass the result of GetBarAt unchecked. It finds only the
// bracket object itself; a bar that holds nothing but the bracket's aliases gives null.
CScEndingMsg* FindEndingIn(CScBar* bar)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* ending = qobject_cast<CScEndingMsg*>(sub))
            return ending;
    }
    return nullptr;
}

// Tells whether an ending closes in this bar. LayoutEndings asks it of the bar before a bracket,
// which may be null at the start of a staff and then gives false.
bool HoldsEndAliasOfEnding(CScBar* bar)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub);
        if (alias && qobject_cast<CScEndingMsg*>(alias->GetOriginalMsg()) && alias->IsEndAlias())
            return true;
    }
    return false;
}

} // namespace

// Walks the columns once, with run as the index of the first bar of the open run or -1 when there
// is none. A column joins only if every staff asked agrees. With six bars where only bar 4 has
// notes, bars 0 to 3 open and extend a run, bar 4 closes it as a rest of 4, and bar 5 opens a run
// of one that makes no rest.
void CScScore::MakeLongRests()
{
    CScPartList* partList = GetPartList();
    CScStaff* first = GetStaffAt(0);
    if (!partList || !first)
        return;
    const int n = GetBarCount();
    int run = -1;
    for (int i = 0; i < n; ++i) {
        // An open run makes the tests stricter: the first bar has to pass MayStartLongRest only,
        // while later bars are also compared with the bar before them.
        const bool looking = run < 0;
        bool joinable = true;
        // Stays -1 unless a measure repeat sign stopped the column; otherwise it holds the sign's
        // kind, which picks the restart below.
        int repeatKind = -1;
        bool layoutBreak = false;
        for (CScStaff* staff = first; staff && joinable; staff = staff->GetNextStaff()) {
            CScBar* bar = staff->GetBarAt(i);
            if (!bar)
                continue;
            CScGuideBar* column = bar->GetSuperGuideBar();
            // For a hidden column the remaining staves are not asked, so the bar stays joinable
            // and still counts in the length of the run.
            if (column && !column->IsVisible())
                break;
            CScBar* before = i > 0 ? staff->GetBarAt(i - 1) : nullptr;
            if (looking) {
                if (!MayStartLongRest(bar)) {
                    joinable = false;
                } else if (CScMeasReprizeMsg* sign = FindMeasureRepeat(bar)) {
                    repeatKind = sign->GetKind();
                    joinable = false;
                }
                continue;
            }
            // The sign has to be looked for before MayContinueLongRest, which would reject the bar
            // as well but leave repeatKind at -1, and then the bar after a two-bar sign would not
            // be skipped.
            if (CScMeasReprizeMsg* sign = FindMeasureRepeat(bar)) {
                repeatKind = sign->GetKind();
                joinable = false;
            } else if (!MayContinueLongRest(bar)) {
                joinable = false;
            } else if (IsSpecialBarLine(bar->GetStartBarLineKind()) ||
                       (before && IsSpecialBarLine(before->GetEndBarLineKind()))) {
                // A change of meter or key has to stay visible at its own bar, so the comparison
                // with the previous bar of the same staff ends the run there.
                joinable = false;
            } else if (before && (!SameTimeSignature(bar, before) ||
                                  bar->GetKeyAcciKind() != before->GetKeyAcciKind() ||
                                  bar->GetKeyAcciCount() != before->GetKeyAcciCount())) {
                joinable = false;
            }
        }
        // The layout mark is asked for only once all staves have passed. A layout break therefore
        // means that the bar itself is fit for a rest and merely may not join the bars before it.
        if (joinable) {
            CScGuideBar* column = partList->GetGuideBarAt(i);
            if (column && column->GetPrevLayoutMarkKind() != 0) {
                joinable = false;
                layoutBreak = true;
            }
        }
        if (joinable) {
            if (run < 0)
                run = i;
            continue;
        }
        bool made = false;
        // The run covers bars run to i - 1, without the current one. A run of a single bar keeps
        // its ordinary rest.
        if (run >= 0 && i - run > 1) {
            partList->MakeLongRest(partList->GetGuideBarAt(run), i - run, true, true);
            made = true;
        }
        // The bar with a one-bar sign can neither join nor start a run, so the search begins
        // afresh at the next bar.
        if (repeatKind == 0) {
            run = -1;
        } else if (repeatKind == 1) {
            run = -1;
            ++i; // the two-bar sign fills the next bar too
        } else if (layoutBreak) {
            // This bar has already passed the tests, so it becomes the first bar of the next run
            // without a second look.
            run = i;
        } else {
            // Stepping back makes the loop visit the same bar again, now with no run open. It
            // cannot repeat endlessly, because made needs an open run and the second visit starts
            // without one.
            if (made)
                --i; // the bar that ended the run may start the next one
            run = -1;
        }
    }
    // A run that reaches the last bar meets nothing that would close it inside the loop.
    if (run >= 0 && n - run > 1)
        partList->MakeLongRest(partList->GetGuideBarAt(run), n - run, true, true);
}

// Splits the long rest that covers the column, so that the column can stand apart or begin the
// second part. For a rest over bars 10 to 17 and column 13, the parts are 10 to 12 and 14 to 17,
// or 10 to 12 and 13 to 17 with includeColumn.
void CScScore::RemakeLongRest(CScGuideBar* column, bool relayout, bool includeColumn)
{
    CScLongRest* longRest = nullptr;
    // The rest object hangs on the first bar of its span, so the search walks back from the column
    // and gives up at a bar that belongs to no long rest.
    for (CScGuideBar* each = column; each && each->IsLongRestBar() && !longRest; each = each->GetPrevBar())
        longRest = each->GetLongRest();
    if (!longRest)
        return;
    auto* holder = qobject_cast<CScGuideBar*>(longRest->GetSuperObject());
    auto* partList =
        column ? qobject_cast<CScPartList*>(column->GetSuperObjectOfKind(ScKind::kPartList)) : nullptr;
    if (!holder || !partList)
        return;
    const int start = holder->GetBarIndex();
    // Start and length are read before BreakLongRest takes the rest apart; everything after that
    // works from these numbers alone.
    const int count = longRest->GetBarCount();
    const int last = start + count - 1;
    const int index = column->GetBarIndex();
    partList->BreakLongRest(holder, count, relayout);
    const int before = index - start;
    // A side left with one bar or none gets no rest. At the first bar of the old rest, before is 0
    // and only the second part is made.
    if (before > 1)
        partList->MakeLongRest(partList->GetGuideBarAt(start), before, false, relayout);
    const int after = last - index + (includeColumn ? 1 : 0);
    if (after > 1)
        partList->MakeLongRest(partList->GetGuideBarAt(includeColumn ? index : index + 1), after, false,
                               relayout);
}

void CScScore::ClearLongRestBars()
{
    if (!IsPartScore())
        return;
    CScPartList* partList = GetPartList();
    CScGuideStaff* guide = partList ? partList->GetGuideStaff() : nullptr;
    if (!guide)
        return;
    CMPtrArray collected;
    // All bars are gathered before one is cleared, so the long rest flags are read while the
    // columns are still unchanged.
    for (int i = 0; i < guide->GetGuideBarCount(); ++i) {
        CScGuideBar* column = guide->GetGuideBarAt(i);
        if (!column || !column->IsLongRestBar())
            continue;
        for (int s = 0; s < GetStaffCount(); ++s) {
            if (CScBar* bar = GetStaffAt(s)->GetBarAt(i))
                CollectSameObjects(bar, &collected);
        }
    }
    for (int i = collected.GetSize() - 1; i >= 0; --i) {
        if (auto* bar = qobject_cast<CScBar*>(static_cast<CScObject*>(collected.GetAt(i))))
            bar->ClearVoices(0, false);
    }
    SetAutoChannels(8);
}

void CScScore::UpdateEndingVerses()
{
    CScPartList* partList = GetPartList();
    CScGuideStaff* guide = partList ? partList->GetGuideStaff() : nullptr;
    if (!guide)
        return;
    // The staves once: every column asks each of them.
    QVector<CScStaff*> staves;
    for (int s = 0; s < GetStaffCount(); ++s)
        staves.append(GetStaffAt(s));
    for (int i = 0; i < guide->GetGuideBarCount(); ++i) {
        CScGuideBar* column = guide->GetGuideBarAt(i);
        // The passes of the first staff's bracket over the column; a column no bracket covers plays always.
        int mask = 0;
        for (CScStaff* staff : staves) {
            CScBar* bar = staff ? staff->GetBarAt(i) : nullptr;
            CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr;
            while (sub) {
                // Read ahead, because the alias may be deleted below and could then no longer lead
                // to its neighbour.
                CScObject* next = sub->GetNextObject();
                // The kind code first: a bar is mostly notes, and a cast walks the class chain of each.
                auto* alias = sub->IsKindOf(ScKind::kMultiBarMsgAlias)
                                  ? qobject_cast<CScMultiBarMsgAlias*>(sub)
                                  : nullptr;
                // A deleted bracket's pieces stay in their bars for undo; they stand for no passes.
                if (alias && !alias->IsDeleted()) {
                    CScMultiBarMsg* symbol = alias->GetOriginalMsg();
                    // An alias that has lost its bracket is removed here. This is why the walk
                    // goes on through all staves even after the mask has been found.
                    if (!alias->GetOriginalObject()) {
                        alias->Delete(true);
                    } else if (auto* ending = qobject_cast<CScEndingMsg*>(symbol)) {
                        // The first bracket with a mask other than 0 wins, in staff order;
                        // brackets on lower staves do not add their passes.
                        if (mask == 0)
                            mask = ending->GetVerses();
                    }
                }
                sub = next;
            }
        }
        // Recorded only where it changes.
        if (column->GetPlayPassMask() != mask)
            column->SetPlayPassMask(mask);
    }
}

void CScScore::LayoutEndings()
{
    const int barCount = GetBarCount();
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        for (int b = 0; b < barCount && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            CScEndingMsg* ending = FindEndingIn(bar);
            if (!ending)
                continue;
            // All sizes follow the staff's line space: with a space of 10, both hooks are 20 high,
            // the label sits at 5, 20 and the bracket at -70.
            const int space = ending->GetLineSpace();
            ending->SetStaHeight(static_cast<short>(2 * space));
            ending->SetEndHeight(static_cast<short>(2 * space));
            ending->SetLabelPos(static_cast<short>(space / 2), static_cast<short>(2 * space));
            int startX = 0;
            // Inside a system the bracket starts at the bar's left edge, moved in by 8 if another
            // ending closes in the bar before. In a system's first bar it starts where the notes
            // do, past whatever stands at the head.
            if (bar->GetBarIndexInSystem() > 0) {
                startX = HoldsEndAliasOfEnding(bar->GetPrevBar()) ? 8 : 0;
            } else if (CScGuideBar* column = bar->GetSuperGuideBar()) {
                startX = column->GetNoteStart();
            }
            ending->AttachToBar(startX, -7 * space);
            // The end copies the start's vertical place, which keeps the bracket level.
            ending->SetEndStaffStep(ending->GetStaffStep());
            ending->SetEndStaffStepOffsetY(ending->GetStaffStepOffsetY());
            // The end bar is counted from the bar that holds the bracket. If that number leads
            // past the staff, the next bar serves instead, and without one the end is left where
            // it was.
            CScBar* endBar = staff->GetBarAt(bar->GetBarNo() + ending->GetInterBarNum());
            if (!endBar)
                endBar = bar->GetNextBar();
            if (!endBar)
                continue;
            CScGuideBar* endColumn = endBar->GetSuperGuideBar();
            int endX = endColumn ? endColumn->GetViewWidth() : endBar->GetBarRealWidth();
            CScBar* after = endBar->GetNextBar();
            // The gap is taken only when the following bracket stands in the same system; at a
            // system's end the bracket runs to the full width.
            if (after && after->GetSuperSystemStaff() == endBar->GetSuperSystemStaff() && FindEndingIn(after))
                endX -= 12; // a gap before the next bracket
            ending->SetEndAtPosX(endX);
        }
    }
}

CScEndingMsg* CScScore::FindEndingInColumn(CScGuideBar* column)
{
    const int index = column ? column->GetBarIndex() : -1;
    if (index < 0)
        return nullptr;
    // Staves are searched in order and the first bracket wins. Only a bracket that starts in this
    // column is found, not one that passes over it.
    for (int s = 0; s < GetStaffCount(); ++s) {
        if (CScEndingMsg* ending = FindEndingIn(GetStaffAt(s)->GetBarAt(index)))
            return ending;
    }
    return nullptr;
}
