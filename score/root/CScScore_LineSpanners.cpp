// Line spanners between notes: the kind-dependent placement of a new spanner, and the palette's spanner on
// the note being entered.
#include "score/root/LineSpannerPlacement.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScHalfPedal2Msg.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/prefs/CDlgPreference_General.h"

namespace {

// A spanner that would start left of its bar starts at the bar's left edge.
void KeepInsideBar(CScMultiBarMsg* spanner, CScBar* bar, int time)
{
    if (spanner->GetPosX() >= 0)
        return;
    CScGuideBar* column = bar->GetSuperGuideBar();
    const int noteX = column ? column->GetPosXAtTime(time, 0) : 0;
    spanner->SetTimeSliceOffsetX(static_cast<short>(-noteX));
}

// The height a glissando meets a note at: its top head's (the heads stand in the bar's frame, as the line's
// ends do), a rest's own. False for a chord without heads.
bool HeadHeightOf(CScBaseNote* note, short* step, short* offset)
{
    CScObject* at = note;
    if (auto* chord = qobject_cast<CScStem*>(note))
        at = chord->GetFirstNoteHead();
    if (!at)
        return false;
    *step = at->GetStaffStep();
    *offset = at->GetStaffStepOffsetY();
    return true;
}

// A glissando slides from head to head: its start at the start note's height, its end at the end note's,
// each piece's alias left at the bar's own height so that nothing lifts the line off the heads; a piece that
// continues after a system break follows the slope between the two.
void PlaceGlissandoAtHeads(CScMultiBarMsg* spanner, CScBaseNote* start, CScBaseNote* end)
{
    short startStep = 0;
    short startOffset = 0;
    short endStep = 0;
    short endOffset = 0;
    if (!HeadHeightOf(start, &startStep, &startOffset) || !HeadHeightOf(end, &endStep, &endOffset))
        return;
    spanner->SetStaffStep(startStep);
    spanner->SetStaffStepOffsetY(startOffset);
    spanner->SetEndStaffStep(endStep);
    spanner->SetEndStaffStepOffsetY(endOffset);
    // An end note in another staff of the part (a slide from one hand of a piano to the other): the line's
    // end is drawn in its own staff's bar, so it reaches down or up to the head by the staves' distance on
    // the page.
    CScBar* lineEndBar = spanner->GetEndBar();
    CScBar* noteBar = end->GetSuperBar();
    if (lineEndBar && noteBar && noteBar->GetStaff() != lineEndBar->GetStaff()) {
        auto* chord = qobject_cast<CScStem*>(end);
        CScObject* head = chord ? static_cast<CScObject*>(chord->GetFirstNoteHead()) : end;
        const int headY = head->GetPosY();
        spanner->SetEndPosYInBar(lineEndBar, headY + noteBar->GetPositionOnPages().y() -
                                                 lineEndBar->GetPositionOnPages().y());
    }
    for (CScMultiBarMsgAlias* alias : {spanner->GetStartAlias(), spanner->GetEndAlias()}) {
        if (!alias)
            continue;
        alias->SetStaffStep(0);
        alias->SetStaffStepOffsetY(0);
    }
}

} // namespace

void PlaceLineSpannerByKind(CScMultiBarMsg* spanner, CScBaseNote* start, CScBaseNote* end)
{
    CScBar* startBar = start ? start->GetSuperBar() : nullptr;
    CScBar* endBar = end ? end->GetSuperBar() : nullptr;
    if (!spanner || !startBar || !endBar)
        return;
    const int time = start->GetTimePosition();
    int offset = start->GetTimeSliceOffsetX();
    if (spanner->IsKindOf(ScKind::kGlissando)) {
        offset += 2 * endBar->GetLineSpace();
    } else if (spanner->IsKindOf(ScKind::kHighlight)) {
        // A highlight starts a line space before its note.
        offset -= startBar->GetLineSpace();
    } else if (spanner->IsKindOf(ScKind::kTrill) || spanner->IsKindOf(ScKind::kRongum)) {
        offset += -startBar->GetLineSpace() / 2;
    } else if (spanner->IsKindOf(ScKind::kCrescendo) && !startBar->HasLyricVerse(time)) {
        // A hairpin opening on a dynamic starts behind it, where the dynamic (centred on its note) ends; under
        // a staff whose words are sung at that note the dynamic sits elsewhere and the hairpin stays.
        for (CScObject* sub = startBar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* dynamic = qobject_cast<CScDynamicMsg*>(sub);
            if (dynamic && !dynamic->IsDeleted() && dynamic->GetTimePosition() == time)
                offset = static_cast<int>(0.4 * startBar->GetLineSpace()) + start->GetTimeSliceOffsetX() +
                         dynamic->GetTextWidth() / 2;
        }
    }
    spanner->SetTimeSliceOffsetX(static_cast<short>(offset));
    if (spanner->IsKindOf(ScKind::kHighlight) || spanner->IsKindOf(ScKind::kTrill) ||
        spanner->IsKindOf(ScKind::kRongum))
        KeepInsideBar(spanner, startBar, time);

    spanner->SetEndTimeSlice(end->GetTimePosition());
    if (!spanner->IsKindOf(ScKind::kGlissando) || start == end) {
        spanner->SetEndAtNote(end);
    } else {
        // The line ends a line space before a head it would otherwise run into: before a rest, a chord whose
        // stem goes down, or a whole note or longer, which have no stem on the left to leave room.
        auto* chord = qobject_cast<CScStem*>(end);
        const bool before = !chord || chord->GetDefaultStemDirection() == 2 || end->GetNoteType() < 2;
        spanner->SetEndAtPosX(end->GetPosX() - (before ? endBar->GetLineSpace() : 0));
    }

    // Clear of the notes, on the side each kind takes: a hairpin under them, the other lines over them (a
    // glissando then goes to the heads below). The end alias lifts or lowers the end to the height a line
    // over the whole run needs.
    const int step = spanner->GetDefaultStaffStep(startBar, nullptr, nullptr);
    spanner->SetStaffStep(static_cast<short>(step));
    spanner->SetStaffStepOffsetY(0);
    spanner->SetEndStaffStep(static_cast<short>(step));
    spanner->SetEndStaffStepOffsetY(0);
    if (CScMultiBarMsgAlias* endAlias = spanner->GetEndAlias())
        endAlias->SetStaffStep(
            static_cast<short>(spanner->GetDefaultStaffStep(startBar, endBar, nullptr) - step));

    if (spanner->IsKindOf(ScKind::kGlissando))
        PlaceGlissandoAtHeads(spanner, start, end);

    const int lineSpace = spanner->GetLineSpace();
    if (auto* octave = qobject_cast<CSc8VABMsg*>(spanner)) {
        // Lines below the notes (an octave or two down) hook upwards.
        const bool below = octave->GetKind() == 1 || octave->GetKind() == 5;
        octave->SetStickHeight(static_cast<short>((below ? -1.5 : 1.5) * lineSpace));
    } else if (auto* hairpin = qobject_cast<CScCrescendoMsg*>(spanner)) {
        const int opening = CDlgPreference_General::GetState_Edit_CresSpace();
        hairpin->SetGapWidth(static_cast<short>((opening * lineSpace / 4 + 1) / 2));
    } else if (auto* line = qobject_cast<CScOtherLineMsg*>(spanner)) {
        line->SetStickHeight(static_cast<short>(1.25 * lineSpace));
    } else if (auto* pedal = qobject_cast<CScHalfPedal2Msg*>(spanner)) {
        pedal->PlaceAcuteAfterStart();
    }
}

bool CScScore::AttachSpannerToEditNote(CScMultiBarMsg* templateSpanner, bool restsToo)
{
    if (!templateSpanner || !IsInputCursorActive())
        return false;
    CScObject* target = GetEditTarget();
    if (auto* head = qobject_cast<CScNoteHead*>(target))
        target = head->GetSuperStem();
    else if (!(target && target->IsKindOf(ScKind::kRest) && restsToo))
        target = nullptr;
    if (!target)
        return false;
    CMString name = templateSpanner->GetKindName();
    name += LoadTableString(4, 5);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("CrMB"), this, &name, true);
    CreateSpannerBetweenNotes(templateSpanner, target, target);
    if (opened)
        CScActionProcess::EndProcess(true, target, templateSpanner, true);
    return true;
}

