// Commands the selected notes carry out themselves: the score sends a four-character command with the
// current voice to the selection and decides the order, the toggles and what happens around them. Each runs
// inside the caller's transaction.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "score/connectors/CScBeam.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/ActionData.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spanners/CScMultiBarMsg.h"

namespace {

// Each command here becomes either SetAttribute calls carrying a four-character code and the
// current voice, or a loop over the selection's target groups that hands each index to a helper
// such as ToggleSlursOnSelection. Answers come back through the third argument or the helper's
// result and decide whether a second call follows, so the order of the calls is part of the
// behaviour. The voice sent is 0 when the score has no voice settings. A missing selection makes
// each command do nothing.
unsigned char VoiceOf(CScScore* score)
{
    return score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
}

// The beaming of rests is held on while the selection is beamed and comes back to what it was on every way
// out.
class RestBeamingOn
{
public:
    // The old setting is read in the initialisers, before the body overwrites it. Null defaults
    // are allowed: both the body and the destructor then do nothing.
    explicit RestBeamingOn(CScGraceNoteDefInfo* defaults)
        : m_pDefaults(defaults), m_bSaved(defaults && defaults->IsRestBeamConnect())
    {
        if (m_pDefaults)
            m_pDefaults->SetRestBeamConnect(true);
    }
    ~RestBeamingOn()
    {
        if (m_pDefaults)
            m_pDefaults->SetRestBeamConnect(m_bSaved);
    }
    // A copy would have a destructor of its own and write the saved value back a second time,
    // perhaps after the setting had changed again.
    RestBeamingOn(const RestBeamingOn&) = delete;
    RestBeamingOn& operator=(const RestBeamingOn&) = delete;

private:
    CScGraceNoteDefInfo* m_pDefaults;
    bool m_bSaved;
};

// Every selected chord shorter than a quarter already lies in one beam, and every chord of that beam is
// selected: beaming again would change nothing.
bool IsSelectionOneBeam(CScSelect* select)
{
    CMPtrArray chords;
    // Voice 0 is passed instead of the current voice, so this test is not tied to the voice
    // BeamSelection sends with its commands.
    select->CollectSelectedObjectsOfKind(&chords, ScKind::kStem, 0);
    CScBeam* beam = nullptr;
    bool anyShort = false;
    for (int i = 0; i < chords.GetSize(); ++i) {
        auto* chord = static_cast<CScBaseNote*>(chords.GetAt(i));
        // Chords of type 3 and below take no part: with a quarter and two shorter chords selected,
        // only the two shorter ones decide.
        if (!chord || chord->GetNoteType() <= 3)
            continue;
        anyShort = true;
        CScBeam* own = chord->GetBeam();
        // Chords in beams A, A and B fail at the third, and so does a single short chord without a
        // beam.
        if (!own || (beam && own != beam))
            return false;
        beam = own;
    }
    if (!anyShort || !beam)
        return false;
    // The other direction: with two chords of a four-chord beam selected the loop above passes,
    // but an unselected chord turns up here and the answer is false. Unselected rests inside the
    // beam do not count.
    for (CScBaseNote* note = beam->GetFirstNoteInBeam(); note; note = beam->GetNextNoteInBeam(note)) {
        if (note->IsKindOf(ScKind::kStem) && !note->IsSelected())
            return false;
    }
    return true;
}

} // namespace

void CScScore::ClearNoteMarks()
{
    if (CScSelect* select = GetSelect())
        select->SetAttribute(MakeActionCode("Nmcl"), VoiceOf(this), nullptr);
}

void CScScore::ToggleSlurs()
{
    CScSelect* select = GetSelect();
    if (!select)
        return;
    for (int group = 0; group < select->GetTargetCount(); ++group) {
        // Each group is toggled by itself: the call with true runs only when the one with false
        // reports nothing, so two groups may end up going opposite ways.
        if (!ToggleSlursOnSelection(group, false))
            ToggleSlursOnSelection(group, true);
    }
    // Swept once after the loop, so the cleanup does not disturb the groups while their indexes
    // are in use.
    select->RemoveDeletedObjects();
}

void CScScore::MakeChords()
{
    CScSelect* select = GetSelect();
    if (!select)
        return;
    for (int group = 0; group < select->GetTargetCount(); ++group)
        JoinSelectedChords(group);
    select->ClearSelection(false);
}

void CScScore::ToggleNoteSplit()
{
    CScSelect* select = GetSelect();
    if (!select)
        return;
    // UMCS reports here whether it undid anything. It has to start at 0, since that value lets
    // MChS go out.
    unsigned char undone = 0;
    select->SetAttribute(MakeActionCode("UMCS"), VoiceOf(this), &undone);
    if (undone == 0)
        select->SetAttribute(MakeActionCode("MChS"), VoiceOf(this), nullptr);
}

void CScScore::ApplyNoteProperties(ScNotePropertiesRecord* record)
{
    CScSelect* select = GetSelect();
    if (!select || !record)
        return;
    const unsigned char voice = VoiceOf(this);
    // Only values whose flag is set are sent, so the others stay as they are on the notes: a
    // record with just hasHeadType and hasTailVisible set sends NtHT, then StTH.
    if (record->hasHeadType)
        select->SetAttribute(MakeActionCode("NtHT"), voice, &record->headType);
    if (record->hasRestType)
        select->SetAttribute(MakeActionCode("RstT"), voice, &record->restType);
    if (record->hasStemType)
        select->SetAttribute(MakeActionCode("SteT"), voice, &record->stemType);
    if (record->hasStemPosition)
        select->SetAttribute(MakeActionCode("SteJ"), voice, &record->stemPosition);
    if (record->hasTailVisible)
        select->SetAttribute(MakeActionCode("StTH"), voice, &record->tailVisible);
    if (record->hasGraceSlash)
        select->SetAttribute(MakeActionCode("StHS"), voice, &record->graceSlash);
}

void CScScore::MoveNotesToOtherStaff(unsigned char direction)
{
    CScSelect* select = GetSelect();
    if (!select)
        return;
    select->SetAttribute(MakeActionCode("IUDS"), VoiceOf(this), &direction);
    if (!select->IsObjectSelectMode())
        select->ClearSelection(false);
}

void CScScore::ChangeNoteDurations(ScDurationRecord* record)
{
    CScSelect* select = GetSelect();
    if (!select || !record)
        return;
    // The value goes out before the scale, so with both flags set the scale works on what CLDu
    // left behind.
    if (record->changeValue)
        select->SetAttribute(MakeActionCode("CLDu"), VoiceOf(this), &record->value);
    if (record->changeScale)
        select->SetAttribute(MakeActionCode("CDur"), VoiceOf(this), &record->scale);
}

bool CScScore::CreateMultiBarMsgForSelection(CScObject* templateSpanner, bool isHighlight)
{
    CScSelect* select = GetSelect();
    if (!templateSpanner || !select)
        return false;
    // Ranges get one highlight for each range item instead of one for each group. The answer is
    // true however many were made, because CreateHighlightsOverRanges reports nothing back.
    if (select->IsRangeSelectMode() && isHighlight) {
        CreateHighlightsOverRanges(templateSpanner);
        return true;
    }
    bool created = false;
    // The call stands left of the || on purpose: with created first, the groups after the first
    // success would be skipped.
    for (int group = 0; group < select->GetTargetCount(); ++group)
        created = ApplySpannerToSelection(group, templateSpanner, isHighlight) || created;
    return created;
}

void CScScore::BeamSelection()
{
    CScSelect* select = GetSelect();
    if (!select || IsSelectionOneBeam(select))
        return;
    const unsigned char voice = VoiceOf(this);
    unsigned char flag = 0;
    // The flag is passed because the command takes a place for its answer, but MBea follows
    // whatever it holds: this is no toggle.
    select->SetAttribute(MakeActionCode("UMBe"), voice, &flag);
    CScActionProcess::SetActionName(LoadTableString(4, 318));
    // Declared after UMBe, so the setting is on for the next two commands only and goes back when
    // the function returns.
    RestBeamingOn restsToo(GetGraceDefInfo());
    select->SetAttribute(MakeActionCode("MBea"), voice, nullptr);
    select->SetAttribute(MakeActionCode("MBPT"), voice, nullptr);
}
