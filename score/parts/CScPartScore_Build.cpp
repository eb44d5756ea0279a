// What a part score does for its builder: the layout pass after the systems are placed, and its volta
// brackets made from the columns' repeat passes.
#include "score/parts/CScPartScore.h"

#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPartList.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QString>

namespace {

// Looks for aliases whose original is an ending, not for the ending itself. A null bar answers
// false, so the caller treats it as lacking a bracket.
bool HoldsEndingAlias(CScBar* bar)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub);
        if (alias && qobject_cast<CScEndingMsg*>(alias->GetOriginalMsg()))
            return true;
    }
    return false;
}

// Staves are searched from the top and the first ending in the bar wins. The index is a bar index,
// and BuildEndings passes its own column index, so both scores must count their bars alike.
CScEndingMsg* FindEndingAt(CScScore* score, int index)
{
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScBar* bar = score->GetStaffAt(s)->GetBarAt(index);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* ending = qobject_cast<CScEndingMsg*>(sub))
                return ending;
        }
    }
    return nullptr;
}

// "1. ", "2. " ... for the set bits of the passes.
QString DefaultEndingLabel(int verses)
{
    QString label;
    // Bit 0 stands for pass 1, so a mask of 5 (bits 0 and 2) gives "1. 3. " with the trailing
    // space kept. Stopping at bit 30 keeps the shift clear of the sign bit of an int.
    for (int bit = 0; bit < 31; ++bit) {
        if (verses & (1 << bit))
            label += QString::number(bit + 1) + QStringLiteral(". ");
    }
    return label;
}

// A bar with no system yet counts as opening one. The bar itself must not be null.
bool OpensSystem(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    return !system || system->GetFirstBarNo() == bar->GetBarNo();
}

} // namespace

void CScPartScore::RecalcAfterBuild()
{
    DrawOffscreen();
    LayoutEndings();
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* note = qobject_cast<CScBaseNote*>(sub);
                // Only stems are handled, and the all-ones mask selects every mark bit.
                if (note && sub->IsKindOf(MakeKindCode("STEM")))
                    note->ReinsertNoteMarks(~0ul);
            }
        }
    }
}

// Walks the columns once from left to right. The bracket still open is held in pending and the
// columns inside its run in counter, until the closing column finishes it.
void CScPartScore::BuildEndings(CScScore* mainScore)
{
    CScPartList* partList = GetPartList();
    CScStaff* first = GetStaffAt(0);
    if (!mainScore || !partList || !first)
        return;
    const int lineSpace = GetHeadSize()->GetStaffHeightPt();
    const int mainLineSpace = mainScore->GetHeadSize()->GetStaffHeightPt();
    CScEndingMsg* pending = nullptr;
    int counter = 0;
    // The column passed in is the one where the bracket closes: its longest visible bar duration
    // becomes the bracket's end time.
    auto finish = [&](CScEndingMsg* ending, CScGuideBar* column) {
        ending->CreateAliases(false);
        ending->SetEndTimeSlice(column->GetMaxVisibleBarDuration());
    };
    for (int i = 0; i < first->GetBarCount(); ++i) {
        CScGuideBar* column = partList->GetGuideBarAt(i);
        if (!column)
            continue;
        // As handled below, 0 is outside any run, 1 opens a run, 3 lies inside it, 2 closes it,
        // and 4 is a run of a single column.
        const int position = column->GetPassMaskRunPos();
        // One pass for the column, whatever the number of staves: a bracket is made once for its run and a
        // column inside the run counts once. A column whose every bar already shows a bracket is left alone.
        bool lacking = false;
        for (int s = 0; s < GetStaffCount() && !lacking; ++s)
            lacking = !HoldsEndingAlias(GetStaffAt(s)->GetBarAt(i));
        if (position == 0 || !lacking)
            continue;
        if (position == 1 || position == 4) {
            // A run that opened but met no closing column is dropped before the next one starts.
            if (pending)
                pending->Delete(false);
            CScBar* bar = first->GetBarAt(i);
            auto* ending = qobject_cast<CScEndingMsg*>(
                CreateScObject(&CScEndingMsg::staticMetaObject, bar));
            if (!ending)
                continue;
            if (CScEndingMsg* model = FindEndingAt(mainScore, i)) {
                ending->CopyData(model);
                // Vertical measures are scaled to this score's staff height, while the label's x
                // is kept. Multiplying before dividing matters with integers: y -20 with heights 6
                // and 8 gives -120 / 8 = -15, whereas 6 / 8 alone would be 0.
                if (mainLineSpace > 0) {
                    const CMPoint label = model->GetLabelPos();
                    ending->SetLabelPos(static_cast<short>(label.x()),
                                        static_cast<short>(label.y() * lineSpace / mainLineSpace));
                    ending->SetStaHeight(static_cast<short>(model->GetStaHeight() * lineSpace / mainLineSpace));
                    ending->SetEndHeight(static_cast<short>(model->GetEndHeight() * lineSpace / mainLineSpace));
                    ending->SetFont(model->GetFontName(), model->GetFontSize() * lineSpace / mainLineSpace,
                                    model->GetFontStyle());
                }
            } else {
                ending->SetVerses(column->GetPlayPassMask());
                ending->SetLabel(DefaultEndingLabel(column->GetPlayPassMask()));
            }
            ending->SetSuperObject(bar);
            // In a bar that opens a system the bracket starts at the column's note start,
            // elsewhere at the bar's own left edge. With a height of 6 the vertical offset is -42.
            ending->AttachToBar(OpensSystem(bar) ? column->GetPosNoteStart() : 0, -7 * lineSpace);
            // Copied after attaching, so that the end gets the same staff step and offset as the
            // start.
            ending->SetEndStaffStep(ending->GetStaffStep());
            ending->SetEndStaffStepOffsetY(ending->GetStaffStepOffsetY());
            bar->AddSubObject(ending);
            counter = 0;
            pending = ending;
            if (position == 4) {
                finish(ending, column);
                pending = nullptr;
            }
        } else if (position == 3) {
            ++counter;
        } else if (position == 2 && pending) {
            // Counts the columns after the first: positions 1, 3, 3, 2 leave counter at 2 and
            // store 3. The number is set before finish creates the aliases.
            pending->SetInterBarNum(counter + 1);
            finish(pending, column);
            pending = nullptr;
            counter = 0;
        }
    }
}
