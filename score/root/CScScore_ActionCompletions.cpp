// Completions of edit actions in a score of the family: what the selection must do after an attribute, the
// deletions, the playback settings and the score edits that run the same in every score. Each runs inside
// the edit's transaction, so what it changes belongs to the edit's undo step.
#include "score/root/ActionCompletions.h"

#include "foundation/containers/CMDWordArray.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CScBaseTieSlur.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/parts/CScPartList.h"
#include "score/playback/CScPlayOrder.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"

namespace {

// Gives the voice number these completions hand to SetAttribute. Only the low byte is kept, so the
// result lies between 0 and 255, and a stored -1 would come out as 255. A score without voice
// settings works in voice 0.
int CurrentVoice(CScScore* score)
{
    CScScoreHeadVoice* voice = score->GetHeadVoice();
    return voice ? voice->GetCurrentVoice() & 0xFF : 0;
}

// The heads a chord-tone command added go into one list that travels through every score of the family, so
// it can hold heads of another score: only this score's own become its selection.
void ReselectAddedHeads(CScScore* score, unsigned char mode, QVector<CScNoteHead*>* added)
{
    if (!added)
        return;
    CMPtrArray own;
    for (CScNoteHead* head : *added) {
        CScObject* object = head;
        if (object && object->GetScore() == score)
            own.Add(object);
    }
    // This runs even when none of the added heads belongs to this score; SelectObjects then gets
    // an empty list together with the record's mode.
    score->GetSelect()->SelectObjects(mode, &own, false);
    // The list is emptied so that the next score handed the same record does not start with these
    // heads. Only the pointers go; the heads stay in their scores.
    added->clear();
}

} // namespace

// The attribute goes out before the list of added heads is read, so heads that step puts in the
// list are there when the new selection is made. A null record still sends the attribute and then
// leaves the selection as that step left it.
void CompleteChordToneAction(CScScore* score, int code, void* data)
{
    score->GetSelect()->SetAttribute(code, CurrentVoice(score), data);
    if (!data)
        return;
    // The code alone decides which record type the data is cast to: "CTCh" means the interval
    // record, and any other code is read as the degree record. A further code with another layout
    // needs its own branch before it is routed here.
    if (code == MakeActionCode("CTCh")) {
        auto* record = static_cast<ScChordToneByIntervalData*>(data);
        ReselectAddedHeads(score, record->nReselect, record->pAdded);
    } else {
        auto* record = static_cast<ScChordToneByDegreeData*>(data);
        ReselectAddedHeads(score, record->nReselect, record->pAdded);
    }
}

// The voice is read once and serves both steps, so the marks are laid out for the same voice that
// took the pitch change. The narrowing cast loses nothing, because CurrentVoice stays within 0 to
// 255.
void CompletePitchAction(CScScore* score, int code, void* data)
{
    const int voice = CurrentVoice(score);
    score->GetSelect()->SetAttribute(code, voice, data);
    // Chords take their note marks again at the new pitches.
    score->GetSelect()->RelayoutNoteMarks(static_cast<unsigned char>(voice));
}

// The attribute is sent with voice 0, not the current voice. The record is a 16-bit number used as
// a switch: 0 passes false to MakeArpeggios, while 1 or -1 passes true.
void CompleteArpeggioAction(CScScore* score, int code, void* data)
{
    score->GetSelect()->SetAttribute(code, 0, data);
    if (data)
        score->MakeArpeggios(*static_cast<const qint16*>(data) != 0);
}

// The object list goes to the spanners alone, and the selection gets the code without data. The
// action table has the list built by PrepareObjectListActionData, which puts null in place of an
// object this score lacks, so both the list and its entries can be null.
void CompleteSpannerKindAction(CScScore* score, int code, void* data)
{
    score->GetSelect()->SetAttribute(code, CurrentVoice(score), nullptr);
    score->SendAttributeToSpanners(static_cast<unsigned int>(code), static_cast<CMPtrArray*>(data));
}

void CompleteSpannerFlipAction(CScScore* score, int code, void* data)
{
    // The selected notes flip themselves; a record with the flag cleared keeps them from collecting the
    // spanners again, which the listed ones are.
    CMPtrArray none;
    // The record and the empty list it points to live in this call's stack frame. They are valid
    // during SetAttribute only, so a receiver must not keep either pointer.
    CScCurveFlipRecord fresh;
    fresh.objects = &none;
    fresh.flag = 0;
    score->GetSelect()->SetAttribute(code, CurrentVoice(score), &fresh);
    score->SendAttributeToSpanners(static_cast<unsigned int>(code), static_cast<CMPtrArray*>(data));
}

void CompleteColourAction(CScScore* score, int code, void* data)
{
    if (!data)
        return;
    const auto* record = static_cast<const ScColourActionData*>(data);
    CScSelect* select = score->GetSelect();
    CMColorRef colour = record->colour;
    // Only bit 0 counts: a value of 2 still takes this branch and colours the whole selection.
    if ((record->columnTextsOnly & 1) == 0) {
        select->SetAttribute(code, CurrentVoice(score), &colour);
        select->InvalidateItems();
        return;
    }
    for (int i = 0; i < select->GetSelectedCount(); ++i) {
        CScObject* object = select->GetSelectedObject(i);
        // The text must sit directly in a guide bar. With a note, a text in an ordinary bar and a
        // text in a guide bar selected, only the last one is coloured.
        if (object && object->IsKindOf(ScKind::kText) && qobject_cast<CScGuideBar*>(object->GetSuperObject()))
            object->SetAttribute(code, CurrentVoice(score), &colour);
    }
}

void CompleteFillAction(CScScore* score, int, void* data)
{
    if (!data)
        return;
    const auto* record = static_cast<const ScFillActionData*>(data);
    CMColorRef colour = record->colour;
    score->SetSelectionFill(&colour, record->nPattern);
}

// Works in three steps: the selection, then the listed objects, then the endings in the listed
// bars. A null record means a plain deletion of the selection with the option off. A null object
// list or bar list skips just the step that reads it.
void CompleteDeleteSelectionAction(CScScore* score, int, void* data)
{
    const auto* record = static_cast<const ScDeletionRecord*>(data);
    if (!record) {
        score->DeleteSelectedObjects(nullptr, false);
        return;
    }
    score->DeleteSelectedObjects(nullptr, (record->option & 1) != 0);
    // The list holds the deleted objects of every score of the family; each score takes its own.
    if (record->pObjects) {
        for (int i = 0; i < record->pObjects->GetSize(); ++i) {
            auto* object = static_cast<CScObject*>(record->pObjects->GetAt(i));
            if (object && object->GetScore() == score)
                object->Delete(false);
        }
    }
    const auto* bars = static_cast<const CMDWordArray*>(record->pBarIndices);
    CScPartList* parts = score->GetPartList();
    if (!bars || !parts)
        return;
    for (int b = 0; b < bars->GetSize(); ++b) {
        const int index = static_cast<int>(bars->GetAt(b));
        // Each index is looked up on every staff of the part list, so endings go from the whole
        // column of bars. Staves without a bar at that index are passed over, and a negative index
        // never reaches GetBarAt.
        for (int s = 0; s < parts->GetStaffCount(); ++s) {
            CScStaff* staff = parts->GetStaffAt(s);
            CScBar* bar = staff && index >= 0 ? staff->GetBarAt(index) : nullptr;
            if (!bar)
                continue;
            for (CScObject* sub = bar->GetFirstSubObject(); sub;) {
                // The next object is fetched first, because after Delete the current one may no
                // longer lead to it.
                CScObject* next = sub->GetNextObject();
                if (sub->IsKindOf(ScKind::kEnding))
                    sub->Delete(true);
                sub = next;
            }
        }
    }
}

void CompleteDeleteTextAction(CScScore* score, int, void*)
{
    CScSelect* select = score->GetSelect();
    CScObject* text = select->GetFirstSelectedSubject();
    if (!text || !text->IsKindOf(ScKind::kText))
        return;
    // The text pointer was taken while the selection could still supply it. Clearing comes before
    // Delete so that the selection does not go on holding an object that is being removed.
    select->ClearSelection(false);
    text->Delete(true);
}

void CompletePlaySettingsAction(CScScore* score, int code, void* data)
{
    auto* given = static_cast<CScScoreHeadPlay*>(data);
    CScScoreHeadPlay* play = score->GetHeadPlay();
    if (!given || !play)
        return;
    play->SetPlayDynamicMsg(given->IsPlayDynamicMsg());
    play->SetPlayArticMsg(given->IsPlayArticMsg());
    play->SetPlayFermataMsg(given->IsPlayFermataMsg());
    for (int i = 0; i < 8; ++i)
        play->SetDynamicValue(i, given->GetDynamicValue(i));
    for (int i = 0; i < 6; ++i)
        play->SetArticValue(i, given->GetArticValue(i));
    // The values are already stored in the score's settings here. Without the apply flag the work
    // ends with that, and no bar is told.
    if (!given->GetScoreApply())
        return;
    // The bars apply the values to their notes again.
    CScPageList* pages = score->GetPageList();
    // The bars get the code with null data, so the new values have to be in the score's settings
    // before this loop. Each page's auxiliary system is reached through its first bar, apart from
    // the staves walked below.
    for (int i = 0; pages && i < score->GetPageCount(); ++i) {
        CScPage* page = pages->GetPageAt(i);
        if (CScBar* bar = page ? page->GetAuxiSystemFirstBar() : nullptr)
            bar->SetAttribute(code, 0, nullptr);
    }
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (CScBar* bar = staff ? staff->GetBarAt(0) : nullptr; bar; bar = bar->GetNextBar())
            bar->SetAttribute(code, 0, nullptr);
    }
}

// The code fixes what the data points to, so each cast must match the record its command made. A
// code that the action table routes here also needs a case, since without one it falls to the
// default and does nothing.
void CompleteScoreEditAction(CScScore* score, int code, void* data)
{
    switch (code) {
    case MakeActionCode("BkSp"):
        score->DeleteNoteBeforeCaret();
        break;
    case MakeActionCode("DelC"):
        score->DeleteNoteAtCaret();
        break;
    case MakeActionCode("MDTi"):
        score->ToggleTies();
        break;
    case MakeActionCode("MDFe"):
        // A missing record counts as 0.
        score->ToggleFermata(data ? *static_cast<const unsigned char*>(data) : 0);
        break;
    case MakeActionCode("ReCm"):
        score->ClearBarContents(static_cast<ScClearBarsRecord*>(data));
        break;
    case MakeActionCode("DeHi"):
        score->DeleteHighlights();
        break;
    case MakeActionCode("CNTu"):
        score->CreateTupletsOnSelection();
        break;
    case MakeActionCode("CDTu"):
        score->ApplyTupletToSelection();
        break;
    case MakeActionCode("CNtR"):
        score->ConvertSelectedChordsToRests();
        break;
    case MakeActionCode("Nmcl"):
        score->ClearNoteMarks();
        break;
    case MakeActionCode("MSlu"):
        score->ToggleSlurs();
        break;
    case MakeActionCode("MCho"):
        score->MakeChords();
        break;
    case MakeActionCode("MUNS"):
        score->ToggleNoteSplit();
        break;
    case MakeActionCode("CNHP"):
        score->ApplyNoteProperties(static_cast<ScNotePropertiesRecord*>(data));
        break;
    case MakeActionCode("IUDS"):
        // Without a direction there is no staff to move to.
        if (data)
            score->MoveNotesToOtherStaff(*static_cast<const unsigned char*>(data));
        break;
    case MakeActionCode("CDRL"):
        score->ChangeNoteDurations(static_cast<ScDurationRecord*>(data));
        break;
    case MakeActionCode("CrMB"):
        // The record is the template spanner itself, which stays the command's.
        if (auto* templateSpanner = static_cast<CScObject*>(data))
            score->CreateMultiBarMsgForSelection(templateSpanner,
                                                 templateSpanner->IsKindOf(ScKind::kHighlight));
        break;
    case MakeActionCode("MBea"):
        score->BeamSelection();
        break;
    case MakeActionCode("CViS"):
        score->SyncNoteHeadPitches(static_cast<ScHeadPitchRecord*>(data));
        break;
    case MakeActionCode("GuTx"):
        score->CopyTextToColumn(data);
        break;
    case MakeActionCode("RmRt"):
        score->RemoveRestsInSelection();
        break;
    case MakeActionCode("CbTn"):
        score->CombineTiedNotesInSelection();
        break;
    case MakeActionCode("ChPI"):
        // The record is the score whose staves give their channels.
        score->CopyStaffChannelsFrom(static_cast<CScScore*>(data));
        break;
    default:
        break;
    }
}

// Builds the play order anew from the guide staff. With no part list there is nothing to build
// from, so the order is emptied instead of keeping entries from an earlier structure.
// CompleteBarEdit calls this after bars or pages were added or removed.
void CScScore::RecalcPlaybackTimes()
{
    CScPartList* parts = GetPartList();
    if (parts)
        GetPlayOrderArray()->BuildPlayOrder(parts->GetGuideStaff(), false);
    else
        GetPlayOrderArray()->Clear();
}
