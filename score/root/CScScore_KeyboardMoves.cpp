// Arrow-key moves of notes. The view asks first whether the selection is something the keys move at all
// (otherwise the keys scroll the view or move other symbols), then runs the move in an edit transaction
// whose end repeats it in the other scores of the book. The key command travels as one byte: 1 left,
// 2 right, 3 and 4 a staff step up and down, 5 and 6 a semitone, 7 and 8 an octave.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"

#include <vector>

namespace {

constexpr int kMoveNameString = 78;
// A nudge of the selected bars moves their notes by this many model units.
constexpr int kNudgeUnits = 4;

unsigned char CurrentVoiceOf(CScScore* score)
{
    return score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
}

// What the keys may do with an object or rubber-band selection depends on what it holds: notes move, the
// symbols that hang on notes go along with them, anything else (a clef, a text) stands in the way of a
// small-step move.
struct SelectionClasses
{
    bool chord = false;
    bool head = false;
    bool rest = false;
    bool other = false;
};

bool IsAttachedKind(CScObject* object)
{
    static const int kinds[] = {ScKind::kTie,    ScKind::kLyric,        ScKind::kTuplet, ScKind::kBeam,
                                ScKind::kTremolo, ScKind::kMultiFermata, ScKind::kSlur};
    for (int kind : kinds) {
        if (object->IsKindOf(kind))
            return true;
    }
    CScObject* parent = object->GetSuperObject();
    return parent && (parent->IsKindOf(ScKind::kStem) || parent->IsKindOf(ScKind::kRest));
}

SelectionClasses ClassifySelection(CScScore* score)
{
    SelectionClasses classes;
    CScSelect* select = score->GetSelect();
    if (!select)
        return classes;
    CMPtrArray objects;
    select->CollectSelectedObjects(&objects, CurrentVoiceOf(score));
    for (int i = 0; i < objects.GetSize(); ++i) {
        auto* object = static_cast<CScObject*>(objects.GetAt(i));
        if (!object)
            continue;
        if (object->IsKindOf(ScKind::kStem))
            classes.chord = true;
        else if (object->IsKindOf(ScKind::kNoteHead))
            classes.head = true;
        else if (object->IsKindOf(ScKind::kRest))
            classes.rest = true;
        else if (!IsAttachedKind(object))
            classes.other = true;
    }
    return classes;
}

bool IsObjectOrBandSelection(CScSelect* select)
{
    return select && (select->IsObjectSelectMode() || select->IsRectSelectMode());
}

} // namespace

bool CScScore::CanMoveSelectionByKey(unsigned char* vertical)
{
    if (IsInputCursorActive()) {
        CScObject* target = GetEditTarget();
        return target && (target->IsKindOf(ScKind::kNoteHead) || target->IsKindOf(ScKind::kRest));
    }
    CScSelect* select = GetSelect();
    if (!select)
        return false;
    if (select->IsAllSelectMode() || select->IsPageSelectMode() || select->IsRangeSelectMode()) {
        if (vertical)
            *vertical = 1;
        return true;
    }
    if (!IsObjectOrBandSelection(select))
        return false;
    const SelectionClasses classes = ClassifySelection(this);
    if ((classes.chord || classes.head) && vertical)
        *vertical = 1;
    return classes.chord || classes.head || classes.rest;
}

bool CScScore::CanNudgeSelection()
{
    if (!IsObjectOrBandSelection(GetSelect()))
        return false;
    const SelectionClasses classes = ClassifySelection(this);
    return (classes.chord || classes.head || classes.rest) && !classes.other;
}

void CScScore::MoveNotesByKey(int steps, bool vertical)
{
    unsigned char command = static_cast<unsigned char>(steps);
    CMString name = LoadTableString(4, kMoveNameString);
    if (IsInputCursorActive()) {
        CScObject* target = GetEditTarget();
        auto* head = qobject_cast<CScNoteHead*>(target);
        auto* rest = qobject_cast<CScRest*>(target);
        if (!head && !rest)
            return;
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("NoEE"), this, &name, true);
        if (head)
            head->PitchCommand(static_cast<char>(command));
        else
            rest->MoveByKey(command);
        if (opened)
            CScActionProcess::EndProcess(true, target, &command, true);
        return;
    }
    CScSelect* select = GetSelect();
    if (!select)
        return;
    const int code = vertical ? MakeActionCode("NoEN") : MakeActionCode("NoEM");
    const bool opened = CScActionProcess::StartProcess(code, this, &name, true);
    select->SetAttribute(code, CurrentVoiceOf(this), &command);
    if (opened)
        CScActionProcess::EndProcess(true, this, &command, true);
}

void CScScore::NudgeSelectedBars(int direction)
{
    if (IsInputCursorActive())
        return;
    CScSelect* select = GetSelect();
    if (!select)
        return;
    CMString name = LoadTableString(4, kMoveNameString);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("NoEM"), this, &name, true);
    CMPtrArray bars;
    select->CollectBars(&bars);
    const int delta = direction == 1 ? -kNudgeUnits : kNudgeUnits;
    for (int i = 0; i < bars.GetSize(); ++i) {
        auto* bar = qobject_cast<CScBar*>(static_cast<CScObject*>(bars.GetAt(i)));
        if (!bar)
            continue;
        QVector<CScBaseNote::LyricMove> reports;
        bar->NudgeSelectedNotes(delta, &reports);
        CScGuideBar* column = bar->GetSuperGuideBar();
        if (!column)
            continue;
        column->UpdateTimeSlicesFromBar(bar);
        // The column's slices have moved with the notes; each lyric of a moved note is put back beside its
        // note, which the slice re-derivation does not know about.
        for (auto report = reports.rbegin(); report != reports.rend(); ++report) {
            if (!report->lyric || report->lyric->IsDeleted())
                continue;
            report->lyric->SetTimePosition(report->time);
            const int sliceX = column->GetPosXAtTime(report->time, 0);
            report->lyric->SetTimeSliceOffsetX(static_cast<short>(report->x + report->dx - sliceX));
            report->lyric->Invalidate();
        }
    }
    if (opened) {
        unsigned char data = static_cast<unsigned char>(direction);
        CScActionProcess::EndProcess(true, this, &data, true);
    }
}
