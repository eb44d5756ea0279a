// The score's side of an edit action: one table from action code to the operations that map its record into
// a score of the family, carry it out there and free the mapped record. The score the user edited has made
// the edit itself; the transaction's end brings the same code to every other score of the family.
#include "score/root/ScoreActions.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/barattributes/InsertionPlacement.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPartList.h"
#include "score/root/ActionCompletions.h"
#include "score/root/ActionData.h"
#include "score/root/ActionTranslations.h"
#include "score/root/CScScore.h"
#include "score/root/CurveActions.h"
#include "score/root/NoteValueActions.h"
#include "score/root/SplitStaffRecord.h"

#include "score/root/PlacementReplays.h"
#include "score/selection/CPtrConvertor.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/DeferredRelayout.h"

#include <QHash>

namespace {

// Builds a new list of copied records whose containers are this score's own. A record whose
// container has no counterpart here is dropped: three records with one unknown container give a
// list of two. If none matches, the list is empty but not null; null comes back only for a null
// input. FreeDropCopies releases the result.
void* PrepareDropCopies(CScScore* score, const CMPtrArray* given)
{
    if (!given)
        return nullptr;
    auto* mapped = new CMPtrArray;
    for (int i = 0; i < given->GetSize(); ++i) {
        const auto* record = static_cast<const CScContainerActionData*>(given->GetAt(i));
        CScObject* container = FindSameObjectInScore(score, record->pContainer);
        if (!container)
            continue;
        // The container is replaced in a copy, because the given record is still needed unchanged
        // for the other scores of the family.
        auto* copy = new CScContainerActionData(*record);
        copy->pContainer = container;
        mapped->Add(copy);
    }
    return mapped;
}

// Releases what PrepareDropCopies built, the records first and then the list, since the list holds
// bare pointers and does not delete what they point to.
void FreeDropCopies(CMPtrArray* records)
{
    if (!records)
        return;
    for (int i = 0; i < records->GetSize(); ++i)
        delete static_cast<CScContainerActionData*>(records->GetAt(i));
    delete records;
}

// The paste records of the edited score, with the destination staves this score's own; records whose staff
// this score does not show are left out (a part score shows its own part only).
void* PreparePasteRecords(CScScore* score, const CScPasteInfoList* given)
{
    if (!given)
        return nullptr;
    auto* mapped = new CScPasteInfoList;
    for (const CScPasteInfo* record : *given) {
        // The cast yields null both when this score has no counterpart and when the counterpart is
        // not a staff, so the one test below covers both cases.
        auto* staff = qobject_cast<CScStaff*>(FindSameObjectInScore(score, record->pDestination));
        if (!staff)
            continue;
        auto* copy = new CScPasteInfo(*record);
        // Only the destination is exchanged. The source pointer stays the one in the given record,
        // so every score pastes from the same source.
        copy->pDestination = staff;
        mapped->append(copy);
    }
    return mapped;
}

// Carries out the mapped records in list order, after dropping the current selection. A record
// lacking its source or destination is skipped whole, including its column symbols.
void RepeatPasteRecords(CScScore* score, const CScPasteInfoList& records)
{
    if (score->GetSelect())
        score->GetSelect()->ClearSelection(false);
    for (const CScPasteInfo* record : records) {
        if (!record->pDestination || !record->pSource)
            continue;
        // Kind 1 pastes whole bars and needs no time position. Every other kind pastes notes,
        // starting at the record's bar and time.
        if (record->nKind == 1) {
            record->pDestination->PasteBarsFrom(record->pSource, record->nBar, record->bVoiceOnly, nullptr, true,
                                                record->bFlag4);
        } else {
            // A new map is made for each record, so the object pairs collected in one paste do not
            // carry over into the next.
            CPtrConvertor map;
            record->pDestination->PasteNotesAt(record->pSource, &map, record->nBar, record->nTime, record->bContent,
                                               record->bVoiceOnly, record->bFlag3, nullptr, true, record->bFlag4);
        }
        // The column symbols come after the bars or notes of the same record, so they are replayed
        // onto a staff that already has the pasted content.
        ReplayPastedColumnSymbols(score, record->columnSymbols);
    }
}

// Deletes the copies made by PreparePasteRecords and then their list. It must never be given the
// command's own list, whose records are needed for further scores.
void FreePasteRecords(CScPasteInfoList* records)
{
    if (!records)
        return;
    qDeleteAll(*records);
    delete records;
}

// ---- records mapped into the score

void* PrepareContainerRecord(CScScore* score, int, void* data)
{
    if (!data)
        return nullptr;
    const auto* given = static_cast<const CScContainerActionData*>(data);
    auto* mapped = new CScContainerActionData(*given);
    // Unlike PrepareDropCopies, this keeps the record when the container is not found and leaves
    // the pointer null. Completions registered with this function must therefore expect a record
    // with a null container.
    mapped->pContainer = FindSameObjectInScore(score, given->pContainer);
    return mapped;
}

// Deleting null does nothing, so the null that PrepareContainerRecord returns for a missing record
// can come back here.
void FreeContainerRecord(CScScore*, int, void* data)
{
    delete static_cast<CScContainerActionData*>(data);
}

// Adapts the typed function to the untyped signature the action table needs. The result is a
// CScPasteInfoList, which CompletePaste and FreePaste cast back to, so the three must be
// registered together.
void* PreparePaste(CScScore* score, int, void* data)
{
    return PreparePasteRecords(score, static_cast<const CScPasteInfoList*>(data));
}

void FreePaste(CScScore*, int, void* data)
{
    FreePasteRecords(static_cast<CScPasteInfoList*>(data));
}

// The result is a list of container records, not a single record, so it has to be paired with
// FreeDrops. FreeContainerRecord would delete it as the wrong type.
void* PrepareDrops(CScScore* score, int, void* data)
{
    return PrepareDropCopies(score, static_cast<const CMPtrArray*>(data));
}

void FreeDrops(CScScore*, int, void* data)
{
    FreeDropCopies(static_cast<CMPtrArray*>(data));
}

void* PrepareBarLine(CScScore* score, int, void* data)
{
    return PrepareBarLineKindRecord(score, static_cast<const BarLineKindRecord*>(data));
}

void FreeBarLine(CScScore*, int, void* data)
{
    FreeBarLineKindRecord(static_cast<BarLineKindRecord*>(data));
}

// The score itself maps the record, depending on the code. The handled flag is required by the
// call but is not used here; just the returned pointer goes on to the completion.
void* PrepareBarEdit(CScScore* score, int code, void* data)
{
    bool handled = false;
    return score->PrepareBarEditData(code, data, &handled);
}

// The code is passed along again because the record's type depends on it, and the score needs that
// type to free it.
void FreeBarEdit(CScScore* score, int code, void* data)
{
    score->FreeBarEditData(code, data);
}

// ---- completions

void CompleteBarEdit(CScScore* score, int code, void* data)
{
    // The edit runs first so that the play order below is built from the bars as they stand
    // afterwards. The meter, key and tempo codes routed here end with this call and leave the play
    // order alone.
    score->CompleteBarEditAction(code, data);
    // Bars or pages in or out: the play order follows the bar structure again.
    if (code == MakeActionCode("ABar") || code == MakeActionCode("DBar") || code == MakeActionCode("PagD") ||
        code == MakeActionCode("PagI"))
        score->RecalcPlaybackTimes();
}

void CompletePaste(CScScore* score, int, void* data)
{
    if (data)
        RepeatPasteRecords(score, *static_cast<const CScPasteInfoList*>(data));
}

// The record is a single 32-bit number handed on to AppendBars. Without a record no bar is
// appended.
void CompleteAppendBars(CScScore* score, int, void* data)
{
    if (data)
        score->AppendBars(*static_cast<const qint32*>(data));
}

void CompleteBarLine(CScScore* score, int, void* data)
{
    if (!data)
        return;
    // Works on a copy, so the staff filled in below does not end up in the record that was passed
    // in.
    BarLineKindRecord record = *static_cast<const BarLineKindRecord*>(data);
    // A change of the whole column reaches a score that lacks the edited staff through its first staff.
    if (!record.staff && record.thisStaffOnly == 0)
        record.staff = score->GetStaffAt(0);
    ApplyBarLineKindRecord(record);
}

// The low byte of the score's current voice, between 0 and 255, or 0 when the score has no voice
// settings. The voice is read from the score being completed, not from the one the user edited, so
// the two can differ.
int CurrentVoice(CScScore* score)
{
    CScScoreHeadVoice* voice = score->GetHeadVoice();
    return voice ? voice->GetCurrentVoice() & 0xFF : 0;
}

// The selection items apply the code to their objects.
void SelectionWithVoice(CScScore* score, int code, void* data)
{
    score->GetSelect()->SetAttribute(code, CurrentVoice(score), data);
}

// Sends voice 0 whatever the current voice is, and invalidates the items once, after the change.
// RefreshAround also does so before it.
void SelectionAnyVoiceThenRefresh(CScScore* score, int code, void* data)
{
    score->GetSelect()->SetAttribute(code, 0, data);
    score->GetSelect()->InvalidateItems();
}

// Invalidates the items as they stand before the change and again afterwards, so an item that
// moves or shrinks has its old place covered as well as its new one. With the first call gone,
// traces of the old look could remain.
void RefreshAround(CScScore* score, int code, int voice, void* data)
{
    CScSelect* select = score->GetSelect();
    select->InvalidateItems();
    select->SetAttribute(code, voice, data);
    select->InvalidateItems();
}

void RefreshedWithVoice(CScScore* score, int code, void* data)
{
    RefreshAround(score, code, CurrentVoice(score), data);
}

void RefreshedAnyVoice(CScScore* score, int code, void* data)
{
    RefreshAround(score, code, 0, data);
}

// Drops the record on purpose of its signature: the items get null even if the action carries
// data.
void RefreshedAnyVoiceNoData(CScScore* score, int code, void*)
{
    RefreshAround(score, code, 0, nullptr);
}

// Passes -1 as the voice. Where a receiver narrows that to a byte it becomes 255, which matches no
// single voice, so this suits only attributes whose receivers treat -1 as all voices.
void RefreshedEveryVoice(CScScore* score, int code, void* data)
{
    RefreshAround(score, code, -1, data);
}

void SelectionAnyVoice(CScScore* score, int code, void* data)
{
    score->GetSelect()->SetAttribute(code, 0, data);
}

// The items get null data whatever the action carries, so these codes must mean something on their
// own.
void SelectionWithVoiceNoData(CScScore* score, int code, void*)
{
    score->GetSelect()->SetAttribute(code, CurrentVoice(score), nullptr);
}

void CompleteMoveToVoice(CScScore* score, int code, void* data)
{
    CScSelect* select = score->GetSelect();
    select->SetAttribute(code, CurrentVoice(score), data);
    // The selection is dropped only after the attribute has gone out, because SetAttribute reaches
    // the notes through it. An empty selection is left alone.
    if (select->GetSelectedCount() > 0)
        select->ClearSelection(false);
}

// Directions 1 and 2 are carried out by the command itself in each score.
void CompleteKeyboardMove(CScScore* score, int code, void* data)
{
    if (!data)
        return;
    // Kept in a local variable, since SetAttribute takes a pointer that allows writing while the
    // record is read as constant.
    unsigned char direction = *static_cast<const unsigned char*>(data);
    if (direction == 1 || direction == 2)
        return;
    score->GetSelect()->SetAttribute(code, CurrentVoice(score), &direction);
}

// The record is a 32-bit number of which the low byte is stored: 100 stays 100, but 300 becomes
// 44. Without a record or playback settings nothing changes.
void CompleteRhythmVolume(CScScore* score, int, void* data)
{
    if (data && score->GetHeadPlay())
        score->GetHeadPlay()->SetRhythmVolume(static_cast<unsigned char>(*static_cast<const qint32*>(data) & 0xFF));
}

// Here the record is a single byte, not the 32-bit number CompleteRhythmVolume reads, so the two
// completions cannot be swapped in the table.
void CompleteReverbMode(CScScore* score, int, void* data)
{
    if (data && score->GetHeadPlay())
        score->GetHeadPlay()->SetReverbMode(*static_cast<const unsigned char*>(data));
}

// The three re-flow preferences held at one value for one flush; every other state is the registered one's.
class FixedReflowStates : public ScPreferenceStates
{
public:
    // The base is borrowed, not owned. It has to be non-null and outlive this object, because the
    // forwarding methods call it without a check.
    FixedReflowStates(ScPreferenceStates* base, bool allow) : m_pBase(base), m_bAllow(allow) {}
    bool GetState_HidenObjectVisible() const override { return m_pBase->GetState_HidenObjectVisible(); }
    bool GetState_CtrlPointVisible() const override { return m_pBase->GetState_CtrlPointVisible(); }
    bool GetState_SystemStaffHighlightVisible() const override
    {
        return m_pBase->GetState_SystemStaffHighlightVisible();
    }
    bool GetState_PageLimitVisible() const override { return m_pBase->GetState_PageLimitVisible(); }
    bool GetState_EditingNotePlay() const override { return m_pBase->GetState_EditingNotePlay(); }
    bool GetState_MagneticStaffPos() const override { return m_pBase->GetState_MagneticStaffPos(); }
    // These three getters answer with the fixed value and do not ask the base. They share one
    // flag, so the re-flow is allowed or held as a whole and never in part.
    bool GetState_ChangeMeasWidth() const override { return m_bAllow; }
    bool GetState_ChangeBlockMeasCount() const override { return m_bAllow; }
    bool GetState_ChangeBlockNum() const override { return m_bAllow; }
    // Writes still go to the base. A change made during the flush is therefore kept after it,
    // though the getters above go on returning the fixed value until then.
    void SetState_ChangeMeasWidth(bool on) override { m_pBase->SetState_ChangeMeasWidth(on); }
    void SetState_ChangeBlockMeasCount(bool on) override { m_pBase->SetState_ChangeBlockMeasCount(on); }
    void SetState_ChangeBlockNum(bool on) override { m_pBase->SetState_ChangeBlockNum(on); }
    int GetState_Edit_NoteSpaceSetDefVal() const override { return m_pBase->GetState_Edit_NoteSpaceSetDefVal(); }
    int GetState_PlaySet_NoteUnit() const override { return m_pBase->GetState_PlaySet_NoteUnit(); }
    CScTupletDefInfo* GetTupletDefInfo() const override { return m_pBase->GetTupletDefInfo(); }
    int GetState_Edit_MIDIInputKind() const override { return m_pBase->GetState_Edit_MIDIInputKind(); }
    bool GetState_MIDIMessageVisible() const override { return m_pBase->GetState_MIDIMessageVisible(); }
    bool GetState_ErrorVisible() const override { return m_pBase->GetState_ErrorVisible(); }
    int GetState_RehearsalMarkPos() const override { return m_pBase->GetState_RehearsalMarkPos(); }

private:
    ScPreferenceStates* m_pBase;
    bool m_bAllow;
};

// "SpsB": first column, last column, switch. The columns from the first through the first one past the last
// are re-laid out in one flush, the re-flow allowed or held by the switch.
void CompleteRespace(CScScore* score, int, void* data)
{
    if (!data)
        return;
    // The record must hold at least three 32-bit numbers, as values 0, 1 and 2 are read without a
    // length.
    const auto* values = static_cast<const qint32*>(data);
    CScGuideStaff* guide = score->GetPartList() ? score->GetPartList()->GetGuideStaff() : nullptr;
    if (!guide)
        return;
    // Opens the collection that the flush below closes. There is no return between the two, and a
    // new one would have to keep them paired.
    BeginDeferredRelayout();
    // A negative first column starts at 0, and the column count ends the loop when the last column
    // is the final one. A column without a visible bar adds nothing but still counts as a step.
    for (int i = qMax(0, values[0]); i < guide->GetGuideBarCount(); ++i) {
        CScGuideBar* column = guide->GetGuideBarAt(i);
        if (CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr)
            AddDeferredRelayoutBar(bar);
        // Tested after the bar was added, which is what brings in the extra column. With first 2
        // and last 4, columns 2, 3, 4 and 5 are added and the loop stops at 5. Moving the test
        // above the add would lose column 5.
        if (i > values[1])
            break;
    }
    // Remembered for two uses: the wrapper forwards to it, and it is registered again after the
    // flush.
    ScPreferenceStates* saved = ScPreferenceStates::Get();
    FixedReflowStates fixed(saved, values[2] != 0);
    // Registered just before the flush, so that layout code asking for the current preferences
    // during it gets the fixed values. The user's own settings are not written.
    ScPreferenceStates::Register(&fixed);
    FlushDeferredRelayout();
    // The wrapper lives on the stack, so the earlier states must be registered again before this
    // function returns. Otherwise the registered pointer would lead to a destroyed object.
    ScPreferenceStates::Register(saved);
}

// One table line: the code as text and its operations in the order prepare, complete, free. In
// this table prepare and free are either both given or both null, because a mapped record needs
// the matching function to release it.
struct Registration
{
    // Must have at least four characters, as BuildTable reads exactly the first four.
    const char* code;
    ScScoreActionOps ops;
};

// One line per action code.
const Registration kRegistrations[] = {
    // Placements made by the user in one score (PlacementReplays.h).
    {"MgCr", {PrepareContainerRecord, CompletePlacedCopy, FreeContainerRecord}},
    {"OPst", {PrepareContainerRecord, CompletePlacedCopy, FreeContainerRecord}},
    {"AdMl", {PrepareContainerRecord, CompletePlacedCopy, FreeContainerRecord}},
    {"OSst", {PrepareDrops, CompletePlacedCopies, FreeDrops}},
    // A verse line copied from the lyrics strip: its syllables, each into its bar.
    {"CpyL", {PrepareDrops, CompletePlacedCopies, FreeDrops}},
    {"AdCd", {PrepareColumnMarkRecord, CompleteColumnMark, FreeColumnMarkRecord}},
    {"AdRM", {PrepareColumnMarkRecord, CompleteColumnMark, FreeColumnMarkRecord}},
    {"AdTp", {PrepareColumnMarkRecord, CompleteColumnMark, FreeColumnMarkRecord}},
    {"AdEd", {PrepareContainerRecord, CompleteAddEnding, FreeContainerRecord}},
    {"MgMv", {PrepareContainerRecord, CompleteDragMove, FreeContainerRecord}},
    {"MvMl", {PrepareContainerRecord, CompleteSpannerDrag, FreeContainerRecord}},
    {"MvGA", {nullptr, CompleteColumnSymbolDrag, nullptr}},
    {"OffX", {PrepareKeyMoveRecord, CompleteKeyMove, FreeKeyMoveRecord}},
    {"OffY", {PrepareKeyMoveRecord, CompleteKeyMove, FreeKeyMoveRecord}},
    {"Grup", {PrepareContainerRecord, CompleteGroup, FreeContainerRecord}},
    {"UnGp", {PrepareUngroupRecord, CompleteUngroup, FreeUngroupRecord}},
    {"Past", {PreparePaste, CompletePaste, FreePaste}},
    {"SpNo", {PrepareSplitStaffRecord, CompleteSplitStaff, FreeSplitStaffRecord}},
    {"CNSl", {PrepareSlurBetweenNotes, CompleteSlurBetweenNotes, FreeSlurBetweenNotes}},
    // Bars, pages, meters, keys and tempi.
    {"AOBE", {nullptr, CompleteAppendBars, nullptr}},
    {"BaLC", {PrepareBarLine, CompleteBarLine, FreeBarLine}},
    {"ABar", {nullptr, CompleteBarEdit, nullptr}},
    {"DBar", {nullptr, CompleteBarEdit, nullptr}},
    {"PagD", {nullptr, CompleteBarEdit, nullptr}},
    {"PagI", {PrepareBarEdit, CompleteBarEdit, FreeBarEdit}},
    {"TimS", {PrepareBarEdit, CompleteBarEdit, FreeBarEdit}},
    {"KeyS", {PrepareBarEdit, CompleteBarEdit, FreeBarEdit}},
    {"Tmpo", {nullptr, CompleteBarEdit, nullptr}},
    {"FSTS", {nullptr, CompleteBarEdit, nullptr}},
    {"SpsB", {nullptr, CompleteRespace, nullptr}},
    // Playback settings.
    {"ChRV", {nullptr, CompleteRhythmVolume, nullptr}},
    {"RvMd", {nullptr, CompleteReverbMode, nullptr}},
    // Attributes the selection hands to its items.
    {"CVoi", {nullptr, CompleteMoveToVoice, nullptr}},
    {"NoEM", {nullptr, CompleteKeyboardMove, nullptr}},
    {"NoEN", {nullptr, CompleteKeyboardMove, nullptr}},
    {"ASty", {nullptr, SelectionAnyVoiceThenRefresh, nullptr}},
    {"Alig", {nullptr, SelectionAnyVoiceThenRefresh, nullptr}},
    {"HSpc", {nullptr, SelectionAnyVoiceThenRefresh, nullptr}},
    {"VSpc", {nullptr, SelectionAnyVoiceThenRefresh, nullptr}},
    {"LSty", {nullptr, SelectionAnyVoiceThenRefresh, nullptr}},
    {"LWid", {nullptr, SelectionAnyVoiceThenRefresh, nullptr}},
    {"StTK", {nullptr, SelectionAnyVoiceThenRefresh, nullptr}},
    {"BRAC", {nullptr, RefreshedWithVoice, nullptr}},
    {"SHOb", {nullptr, RefreshedWithVoice, nullptr}},
    {"CgSu", {nullptr, RefreshedAnyVoice, nullptr}},
    {"FixC", {nullptr, RefreshedAnyVoiceNoData, nullptr}},
    {"FixL", {nullptr, RefreshedAnyVoiceNoData, nullptr}},
    {"FixR", {nullptr, RefreshedAnyVoiceNoData, nullptr}},
    // A whole font record from the property window.
    {"FtUp", {nullptr, SelectionAnyVoiceThenRefresh, nullptr}},
    {"FtNm", {nullptr, RefreshedEveryVoice, nullptr}},
    {"FtSt", {nullptr, RefreshedEveryVoice, nullptr}},
    {"FtSz", {nullptr, RefreshedEveryVoice, nullptr}},
    // In the voice the main score's command used: -1 ("every voice") reaches a note as voice 255, which no
    // note is in, so a part score's notes kept their size.
    {"SymZ", {nullptr, RefreshedWithVoice, nullptr}},
    {"Mnmd", {nullptr, SelectionAnyVoice, nullptr}},
    {"RpDy", {nullptr, SelectionAnyVoice, nullptr}},
    {"EdBk", {nullptr, SelectionWithVoiceNoData, nullptr}},
    {"EdFr", {nullptr, SelectionWithVoiceNoData, nullptr}},
    {"StBk", {nullptr, SelectionWithVoiceNoData, nullptr}},
    {"StFr", {nullptr, SelectionWithVoiceNoData, nullptr}},
    {"Mgrc", {nullptr, SelectionWithVoiceNoData, nullptr}},
    {"SCho", {nullptr, SelectionWithVoiceNoData, nullptr}},
    {"RSwg", {nullptr, SelectionWithVoiceNoData, nullptr}},
    {"8VAV", {nullptr, SelectionWithVoice, nullptr}},
    {"8VBV", {nullptr, SelectionWithVoice, nullptr}},
    {"8VKn", {nullptr, SelectionWithVoice, nullptr}},
    {"8VSV", {nullptr, SelectionWithVoice, nullptr}},
    {"ArKd", {nullptr, SelectionWithVoice, nullptr}},
    {"ArPD", {nullptr, SelectionWithVoice, nullptr}},
    {"ArTp", {nullptr, SelectionWithVoice, nullptr}},
    {"CEnh", {nullptr, SelectionWithVoice, nullptr}},
    {"CLDu", {nullptr, SelectionWithVoice, nullptr}},
    {"CTSC", {nullptr, SelectionWithVoice, nullptr}},
    {"CTSK", {nullptr, SelectionWithVoice, nullptr}},
    {"CTST", {nullptr, SelectionWithVoice, nullptr}},
    {"CTTy", {nullptr, SelectionWithVoice, nullptr}},
    {"CVaP", {nullptr, SelectionWithVoice, nullptr}},
    {"CVel", {nullptr, SelectionWithVoice, nullptr}},
    {"CoCo", {nullptr, SelectionWithVoice, nullptr}},
    {"CoJT", {nullptr, SelectionWithVoice, nullptr}},
    {"CoPM", {nullptr, SelectionWithVoice, nullptr}},
    {"CoRe", {nullptr, SelectionWithVoice, nullptr}},
    {"CoSB", {nullptr, SelectionWithVoice, nullptr}},
    {"CoSy", {nullptr, SelectionWithVoice, nullptr}},
    {"CoTB", {nullptr, SelectionWithVoice, nullptr}},
    {"CoTE", {nullptr, SelectionWithVoice, nullptr}},
    {"CrKd", {nullptr, SelectionWithVoice, nullptr}},
    {"CrSc", {nullptr, SelectionWithVoice, nullptr}},
    {"DuSc", {nullptr, SelectionWithVoice, nullptr}},
    {"VeSc", {nullptr, SelectionWithVoice, nullptr}},
    {"DyVa", {nullptr, SelectionWithVoice, nullptr}},
    {"EnTe", {nullptr, SelectionWithVoice, nullptr}},
    {"EnTp", {nullptr, SelectionWithVoice, nullptr}},
    {"FmSc", {nullptr, SelectionWithVoice, nullptr}},
    {"GlDT", {nullptr, SelectionWithVoice, nullptr}},
    {"GlEP", {nullptr, SelectionWithVoice, nullptr}},
    {"GlPM", {nullptr, SelectionWithVoice, nullptr}},
    {"GlSP", {nullptr, SelectionWithVoice, nullptr}},
    {"GlTE", {nullptr, SelectionWithVoice, nullptr}},
    {"LRPc", {nullptr, SelectionWithVoice, nullptr}},
    {"LRVw", {nullptr, SelectionWithVoice, nullptr}},
    {"MBBB", {nullptr, SelectionWithVoice, nullptr}},
    {"MBBe", {nullptr, SelectionWithVoice, nullptr}},
    {"MSBm", {nullptr, SelectionWithVoice, nullptr}},
    {"MTrm", {nullptr, SelectionWithVoice, nullptr}},
    {"MDBB", {nullptr, SelectionWithVoice, nullptr}},
    {"MDFB", {nullptr, SelectionWithVoice, nullptr}},
    {"MDMB", {nullptr, SelectionWithVoice, nullptr}},
    {"Mnmk", {nullptr, SelectionWithVoice, nullptr}},
    {"NtPr", {nullptr, SelectionWithVoice, nullptr}},
    {"NtST", {nullptr, SelectionWithVoice, nullptr}},
    {"SSwg", {nullptr, SelectionWithVoice, nullptr}},
    {"StBD", {nullptr, SelectionWithVoice, nullptr}},
    {"StSL", {nullptr, SelectionWithVoice, nullptr}},
    {"CNOf", {nullptr, SelectionWithVoice, nullptr}},
    {"SteD", {nullptr, SelectionWithVoice, nullptr}},
    {"TrAV", {nullptr, SelectionWithVoice, nullptr}},
    {"TrBV", {nullptr, SelectionWithVoice, nullptr}},
    {"TrKn", {nullptr, SelectionWithVoice, nullptr}},
    {"TrPM", {nullptr, SelectionWithVoice, nullptr}},
    {"TrPr", {nullptr, SelectionWithVoice, nullptr}},
    {"TrST", {nullptr, SelectionWithVoice, nullptr}},
    {"TrSV", {nullptr, SelectionWithVoice, nullptr}},
    {"TrVa", {nullptr, SelectionWithVoice, nullptr}},
    // A look of the tuplet defaults restyling the selected tuplets, never the tuplet command itself.
    {"STup", {nullptr, SelectionWithVoice, nullptr}},
    // Follow-ups of selection attributes, deletions, playback settings and edits of the selected notes
    // (ActionCompletions.h, ActionTranslations.h).
    {"CMOO", {nullptr, CompletePitchAction, nullptr}},
    {"CPbK", {nullptr, CompletePitchAction, nullptr}},
    {"CPit", {nullptr, CompletePitchAction, nullptr}},
    {"CTCh", {nullptr, CompleteChordToneAction, nullptr}},
    {"CTDo", {nullptr, CompleteChordToneAction, nullptr}},
    {"Mkap", {nullptr, CompleteArpeggioAction, nullptr}},
    {"ChKn", {PrepareObjectListActionData, CompleteSpannerKindAction, FreeObjectListActionData}},
    {"BaPl", {PrepareObjectListActionData, CompleteSpannerFlipAction, FreeObjectListActionData}},
    {"SetC", {nullptr, CompleteColourAction, nullptr}},
    {"CFCo", {nullptr, CompleteFillAction, nullptr}},
    {"DelO", {nullptr, CompleteDeleteSelectionAction, nullptr}},
    // A verse line deleted from the lyrics strip: its syllables, selected.
    {"DLyL", {nullptr, CompleteDeleteSelectionAction, nullptr}},
    {"TxDl", {nullptr, CompleteDeleteTextAction, nullptr}},
    {"DSPl", {nullptr, CompletePlaySettingsAction, nullptr}},
    {"BkSp", {nullptr, CompleteScoreEditAction, nullptr}},
    {"DelC", {nullptr, CompleteScoreEditAction, nullptr}},
    {"MDTi", {nullptr, CompleteScoreEditAction, nullptr}},
    {"MDFe", {nullptr, CompleteScoreEditAction, nullptr}},
    {"ReCm", {nullptr, CompleteScoreEditAction, nullptr}},
    {"DeHi", {nullptr, CompleteScoreEditAction, nullptr}},
    {"CNTu", {nullptr, CompleteScoreEditAction, nullptr}},
    {"CDTu", {nullptr, CompleteScoreEditAction, nullptr}},
    {"CNtR", {nullptr, CompleteScoreEditAction, nullptr}},
    {"Nmcl", {nullptr, CompleteScoreEditAction, nullptr}},
    {"MSlu", {nullptr, CompleteScoreEditAction, nullptr}},
    {"MCho", {nullptr, CompleteScoreEditAction, nullptr}},
    {"MUNS", {nullptr, CompleteScoreEditAction, nullptr}},
    {"CNHP", {nullptr, CompleteScoreEditAction, nullptr}},
    {"IUDS", {nullptr, CompleteScoreEditAction, nullptr}},
    {"CDRL", {nullptr, CompleteScoreEditAction, nullptr}},
    {"CrMB", {nullptr, CompleteScoreEditAction, nullptr}},
    {"MBea", {nullptr, CompleteScoreEditAction, nullptr}},
    {"CViS", {nullptr, CompleteScoreEditAction, nullptr}},
    {"GuTx", {nullptr, CompleteScoreEditAction, nullptr}},
    {"RmRt", {nullptr, CompleteScoreEditAction, nullptr}},
    {"CbTn", {nullptr, CompleteScoreEditAction, nullptr}},
    {"ChPI", {nullptr, CompleteScoreEditAction, nullptr}},
    // Note and rest values applied to the selection (NoteValueActions.h).
    {"NVSe", {nullptr, CompleteNoteValueAction, nullptr}},
    {"RVSe", {nullptr, CompleteNoteValueAction, nullptr}},
};

// Turns the list into a hash keyed by the numeric code. If a code were listed twice, insert would
// replace the earlier entry and the later line would win without notice.
QHash<int, const ScScoreActionOps*> BuildTable()
{
    QHash<int, const ScScoreActionOps*> table;
    for (const Registration& entry : kRegistrations) {
        const char* c = entry.code;
        // The four characters plus a closing zero give the same array size as a literal such as
        // "ABar", so the keys come out equal to the codes compared elsewhere.
        const char text[5] = {c[0], c[1], c[2], c[3], 0};
        // Stores the address of the entry's operations, not a copy. That holds because the
        // registrations have static storage and last as long as the table, and the loop variable
        // is a reference to them.
        table.insert(MakeActionCode(text), &entry.ops);
    }
    return table;
}

} // namespace

// Looks up the operations for an action code. A code without a table line gives null, so a caller
// has to test the result before using it. The pointer belongs to the table and must not be
// deleted.
const ScScoreActionOps* FindScoreActionOps(int code)
{
    // Built on the first call and kept for the rest of the run, so later calls only do a lookup.
    // C++ lets just one thread carry out this initialisation.
    static const QHash<int, const ScScoreActionOps*> table = BuildTable();
    return table.value(code, nullptr);
}
