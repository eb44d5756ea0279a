// The playback tempo of a run of columns: a constant tempo, a gradual change, or every tempo scaled; the
// tempo after the run stays as it was.
#include "score/root/CScScore.h"

#include "score/barsymbols/CScSerialTempoMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPartList.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"

#include <QVector>
#include <algorithm>
#include <utility>

namespace {

// Tempo lives in the columns of the guide staff, as marks at a time within a bar and as ramps with
// a start and an end value. A column without either inherits from the columns before it, so an
// edit to a range also reaches the bars after it. Both range edits therefore pin the tempo of the
// bar after the range before they change anything inside. GetTempoRangeAtBar resolves the
// inherited value for reading, and CopyStartTempoFrom uses it to carry a tempo into another score.
constexpr int kMinimumTempo = 20;
constexpr int kDefaultTempo = 120;

CScTempoMsg* FirstTempoMark(CScGuideBar* column)
{
    return column ? qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo)) : nullptr;
}

// The last mark gives the tempo in force when the bar is left, which is what later bars inherit.
CScTempoMsg* LastTempoMark(CScGuideBar* column)
{
    return column ? qobject_cast<CScTempoMsg*>(column->FindLastSubObject(ScKind::kTempo)) : nullptr;
}

CScSerialTempoMsg* RampOf(CScGuideBar* column)
{
    return column ? qobject_cast<CScSerialTempoMsg*>(column->FindSubObject(ScKind::kSerialTempo)) : nullptr;
}

// A column whose start has no tempo of its own: no ramp, and no mark or a first mark after its start.
bool NeedsTempoAtStart(CScGuideBar* column)
{
    if (RampOf(column))
        return false;
    CScTempoMsg* first = FirstTempoMark(column);
    return !first || first->GetTimePosition() > 0;
}

// The product is cut to a whole number and never falls below 20: 90 at 1.5 gives 135, while 120 at
// 0.125 would be 15 and becomes 20.
int Scaled(int tempo, float factor)
{
    const double product = static_cast<double>(tempo) * factor;
    return static_cast<int>(product > kMinimumTempo ? product : kMinimumTempo);
}

} // namespace

void CScScore::SetTempoOverBars(int first, int last, int startTempo, int endTempo, int mode)
{
    CScGuideStaff* guide = GetPartList() ? GetPartList()->GetGuideStaff() : nullptr;
    if (!guide)
        return;
    if (last < first)
        std::swap(first, last);
    CScGuideBar* firstColumn = guide->GetGuideBarAt(first);
    if (!firstColumn)
        return;
    last = std::min(last, guide->GetGuideBarCount() - 1);

    // The nearest mark at or before the first column serves as the model for the new mark, so the
    // clearing loop spares it even when it lies in the range.
    CScTempoMsg* before = nullptr;
    for (CScGuideBar* column = firstColumn; column && !before; column = column->GetPrevBar())
        before = LastTempoMark(column);

    // This must come before the clearing loop, since the value is read from marks and ramps that
    // the loop deletes. A following bar with a tempo at its start needs nothing.
    if (CScGuideBar* after = guide->GetGuideBarAt(last + 1); after && NeedsTempoAtStart(after)) {
        int tempo = -1;
        CScTempoMsg* model = nullptr;
        // The nearest column with a tempo wins, and within it a ramp goes before a mark. If bar 6
        // ends a ramp at 96 and bar 7, the last of the range, has nothing, bar 8 gets 96.
        for (CScGuideBar* column = guide->GetGuideBarAt(last); column && tempo < 0; column = column->GetPrevBar()) {
            if (CScSerialTempoMsg* ramp = RampOf(column)) {
                tempo = ramp->GetEndTempo();
                model = FirstTempoMark(after);
            } else if (CScTempoMsg* mark = LastTempoMark(column)) {
                tempo = mark->GetPlayValue();
                model = mark;
            }
        }
        // A score without any tempo plays at the default up to the range, wherever the range starts.
        CScTempoMsg* restored = tempo >= 0 ? after->AddTempoMsg(model, tempo, true)
                                           : after->AddTempoMsg(nullptr, kDefaultTempo, true);
        // The speed changes back here: the page says so, even where the mark it copies (a first bar's tempo
        // nobody wrote) is not drawn.
        if (restored && !restored->IsVisible())
            restored->SetVisible(true);
    }

    if (mode == 0 || mode == 1) {
        const int n = last - first + 1;
        const int d = endTempo - startTempo;
        for (int i = first; i <= last; ++i) {
            CScGuideBar* column = guide->GetGuideBarAt(i);
            // The objects are collected first, because deleting one during the walk would lose the
            // link to the next.
            QVector<CScObject*> doomed;
            for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (sub->IsKindOf(ScKind::kSerialTempo) || (sub->IsKindOf(ScKind::kTempo) && sub != before))
                    doomed.append(sub);
            }
            for (CScObject* object : doomed)
                object->Delete(true);
            if (mode == 1 && d != 0) {
                auto* ramp =
                    qobject_cast<CScSerialTempoMsg*>(CreateScObject(&CScSerialTempoMsg::staticMetaObject, column));
                if (!ramp)
                    continue;
                // Multiplying before dividing keeps rounding from adding up, and each ramp starts
                // where the one before ended. From 80 to 90 over three bars the ramps run 80 to
                // 83, 83 to 86 and 86 to 90.
                ramp->SetStartTempo(static_cast<short>(startTempo + (i - first) * d / n));
                ramp->SetEndTempo(static_cast<short>(startTempo + (i - first + 1) * d / n));
                column->AddSubObject(ramp);
                column->SetSpaceRatio(ramp->GetStartTempo());
            }
        }
        // A gradual change between equal tempos is written as one constant mark instead of ramps.
        if (mode == 0 || d == 0) {
            CScTempoMsg* mark = firstColumn->AddTempoMsg(before, startTempo, true);
            // A mark in a bar of its own is a change of speed the page shows; one that replaces its model in
            // the model's bar keeps the model's look.
            if (mark && !mark->IsVisible() && (!before || before->GetSuperObject() != firstColumn))
                mark->SetVisible(true);
        }
        // The model goes last, as the new mark is made from it and the visibility test reads its
        // bar. A model in an earlier bar stays, because the bars before the range still depend on
        // it.
        if (before && before->GetSuperObject() == firstColumn)
            before->Delete(true);
    }
    Invalidate();
}

void CScScore::ScaleTempoOverBars(int first, int last, float factor)
{
    CScGuideStaff* guide = GetPartList() ? GetPartList()->GetGuideStaff() : nullptr;
    if (!guide)
        return;
    if (last < first)
        std::swap(first, last);
    CScGuideBar* firstColumn = guide->GetGuideBarAt(first);
    if (!firstColumn)
        return;
    last = std::min(last, guide->GetGuideBarCount() - 1);
    // A range that inherits its tempo has no mark at its start to scale, so the inherited value is
    // written there first.
    if (NeedsTempoAtStart(firstColumn))
        firstColumn->AddTempoMsg(nullptr, GetTempoAt(first, 0), false);
    // Without this mark the next bar would inherit the scaled tempo. With 80 in force and a factor
    // of 1.5, the range plays at 120 and the bar after it returns to 80.
    if (CScGuideBar* after = guide->GetGuideBarAt(last + 1); after && NeedsTempoAtStart(after))
        after->AddTempoMsg(nullptr, GetTempoAt(last + 1, 0), false);
    for (int i = first; i <= last; ++i) {
        CScGuideBar* column = guide->GetGuideBarAt(i);
        for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* mark = qobject_cast<CScTempoMsg*>(sub)) {
                const int tempo = Scaled(mark->GetPlayValue(), factor);
                mark->SetPlayValue(static_cast<short>(tempo));
                // The written number changes with the playback value, so that the page shows what
                // is played.
                mark->SetTempoValueString(CMString::number(tempo));
            }
        }
        if (CScSerialTempoMsg* ramp = RampOf(column)) {
            ramp->SetStartTempo(static_cast<short>(Scaled(ramp->GetStartTempo(), factor)));
            ramp->SetEndTempo(static_cast<short>(Scaled(ramp->GetEndTempo(), factor)));
        }
        column->Invalidate();
    }
}

// When the bar has no column the outputs are left untouched, so callers must set them beforehand.
// Either pointer may be null.
void CScScore::GetTempoRangeAtBar(int bar, int fallback, int* startTempo, int* endTempo)
{
    CScGuideStaff* guide = GetPartList() ? GetPartList()->GetGuideStaff() : nullptr;
    CScGuideBar* column = guide ? guide->GetGuideBarAt(bar) : nullptr;
    if (!column)
        return;
    int s0 = -1;
    int e0 = -1;
    if (CScSerialTempoMsg* ramp = RampOf(column)) {
        s0 = ramp->GetStartTempo();
        e0 = ramp->GetEndTempo();
    }
    // Marks override the ramp: with a ramp from 80 to 100 and one later mark of 110, the bar
    // starts at 80 and ends at 110.
    if (CScTempoMsg* mark = FirstTempoMark(column); mark && mark->GetTimePosition() == 0)
        s0 = mark->GetPlayValue();
    if (CScTempoMsg* mark = LastTempoMark(column))
        e0 = mark->GetPlayValue();
    int d = fallback;
    if (s0 >= 0)
        d = s0;
    // A fallback of -1 asks for a search through the earlier bars; a fallback of 0 or more is used
    // as it is when the bar has no start tempo.
    if (d == -1) {
        for (CScGuideBar* prev = column->GetPrevBar(); prev; prev = prev->GetPrevBar()) {
            int value = -1;
            if (CScSerialTempoMsg* ramp = RampOf(prev))
                value = ramp->GetEndTempo();
            if (CScTempoMsg* mark = LastTempoMark(prev))
                value = mark->GetPlayValue();
            if (value > 0) {
                d = value;
                break;
            }
        }
    }
    if (d < 0)
        d = kDefaultTempo;
    if (startTempo)
        *startTempo = d;
    if (endTempo)
        *endTempo = e0 >= 0 ? e0 : d;
}

void CScScore::CopyStartTempoFrom(CScScore* source, int firstBar, int /*lastBar*/)
{
    CScGuideStaff* guide = GetPartList() ? GetPartList()->GetGuideStaff() : nullptr;
    CScGuideBar* column0 = guide ? guide->GetGuideBarAt(0) : nullptr;
    if (!source || !column0)
        return;
    // The default is set first because GetTempoRangeAtBar leaves it unchanged when the source
    // lacks that bar.
    int start = kDefaultTempo;
    source->GetTempoRangeAtBar(firstBar, -1, &start, nullptr);
    column0->AddTempoMsg(nullptr, start, true);
}
