// The bar's share of note pitch: key and clef in force, the x-ordered heads, and the two accidental walks.
#include "score/structure/CScBar.h"
#include "score/structure/DeferredRelayout.h"
#include "score/structure/StoredKeyAccidentals.h"

#include "score/spacing/BarArrangement.h"
#include "score/spacing/CScAutoLayout.h"
#include "score/structure/CScSystem.h"

#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScStaffLineKind.h"
#include "score/connectors/CScTie.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/KindCode.h"
#include "score/core/LayoutScope.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>

namespace {

// Step classes that carry a key's accidental, in the order sharps and flats are added.
constexpr std::array<int, 7> kSharpOrder = {3, 0, 4, 1, 5, 2, 6};
// Flats run through the sharp order backwards, so the two tables must stay mirror images. Two
// flats alter classes 6 and 2, two sharps alter 3 and 0.
constexpr std::array<int, 7> kFlatOrder = {6, 2, 5, 1, 4, 0, 3};
// Written steps run 0..74; the per-step table is indexed by them.
constexpr int kStepTableSize = 128;

// The accidental each step class carries in the bar's key (0 none). Number staves write every pitch relative
// to the tonic, so their key carries nothing.
std::array<short, 7> KeyTable(CScBar* bar)
{
    std::array<short, 7> table = {0, 0, 0, 0, 0, 0, 0};
    CScStaff* staff = bar->GetStaff();
    const unsigned char kind = bar->GetKeyAcciKind();
    const unsigned char count = bar->GetKeyAcciCount();
    // Any of these cases gives an all-zero table, which callers read as a key that alters nothing.
    // A bar without a staff therefore behaves as if it had no key.
    if (!staff || staff->GetStaffType() == CScStaff::kTypeNumber || kind == 0 || count == 0)
        return table;
    const auto& order = kind == 1 ? kSharpOrder : kFlatOrder;
    // The count comes straight from the key sign, so the bound of 7 keeps a larger one from
    // reading past the order table. Kind 1 with count 2 puts 1 into classes 3 and 0 and leaves the
    // other five at 0.
    for (int i = 0; i < count && i < 7; ++i)
        table[order[i]] = kind == 1 ? 1 : 2;
    return table;
}

int ClampStep(int step)
{
    // Out-of-range steps share the first or last slot instead of indexing outside the table. The
    // result is also non-negative, which the callers' step % 7 lookup into the key table relies
    // on.
    return std::clamp(step, 0, kStepTableSize - 1);
}

} // namespace

// The double modulo brings negative classes into 0..6: -1 % 7 is -1 in C++, and adding 7 makes it
// 6. A null bar answers 0, the same as an unaltered step.
short KeyAccidentalOf(CScBar* bar, int stepClass)
{
    return bar ? KeyTable(bar)[static_cast<std::size_t>(((stepClass % 7) + 7) % 7)] : 0;
}

unsigned char CScBar::GetKeyAcciKind() const
{
    auto* key = qobject_cast<CScKeySignMsg*>(m_pKeySign.data());
    return key ? key->GetAcciKind() : 0;
}

unsigned char CScBar::GetKeyAcciCount() const
{
    auto* key = qobject_cast<CScKeySignMsg*>(m_pKeySign.data());
    return key ? key->GetAcciCount() : 0;
}

// Changes an existing key sign in place; a bar without one stays as it is, since none is created
// here. No layout is run, so the caller has to lay the bar out for the accidentals to follow.
void CScBar::SetKeySign(unsigned char kind, unsigned char count)
{
    if (auto* key = qobject_cast<CScKeySignMsg*>(m_pKeySign.data()))
        key->SetKey(kind, count);
}

// Drum, number and tablature staves answer with a fixed type before any clef object is looked at,
// so clef changes in such bars have no influence.
unsigned char CScBar::GetClefTypeAtX(int x)
{
    if (CScStaff* staff = GetStaff()) {
        switch (staff->GetStaffType()) {
        case CScStaff::kTypeDrum1:
        case CScStaff::kTypeDrum2:
        case CScStaff::kTypeDrumMap:
            return 13;
        case CScStaff::kTypeNumber:
            return 16;
        case CScStaff::kTypeTablature:
            return 15;
        default:
            break;
        }
    }
    // The bar's own clef, replaced by each clef change that stands left of x.
    unsigned char clef = GetClefType();
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kClef))
            continue;
        auto* change = static_cast<CScClefMsg*>(sub);
        // The comparison is strict, so a clef does not govern an object at its own x. The loop
        // does not stop at x: the last matching change in list order wins. With changes at 100 and
        // 300, a query at 250 or at 300 gives the one at 100.
        if (change->GetPosX() < x)
            clef = change->GetClefType();
    }
    return clef;
}

// Two kinds of object can change the line kind, a clef and a separate line-kind change. They
// compete on equal terms, and the later one in list order that stands left of x decides.
unsigned char CScBar::GetStaffLineKindAt(int x)
{
    unsigned char kind = GetStaffLineKind();
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* clef = qobject_cast<CScClefMsg*>(sub)) {
            if (clef->GetPosX() < x)
                kind = clef->GetStaffLineKind();
        } else if (auto* change = qobject_cast<CScStaffLineKind*>(sub)) {
            if (change->GetPosX() < x)
                kind = change->GetStaffLineKind();
        }
    }
    return kind;
}

unsigned char CScBar::GetStaffLineKindAtTime(short time)
{
    unsigned char kind = GetStaffLineKind();
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* clef = qobject_cast<CScClefMsg*>(sub);
        auto* change = qobject_cast<CScStaffLineKind*>(sub);
        if (!clef && !change)
            continue;
        // Stopping at the first later change relies on the sub-objects being in time order. A
        // change exactly at the asked time already counts, unlike in the lookup by x, where the
        // comparison is strict.
        if (sub->GetTimePosition() > time)
            break;
        kind = clef ? clef->GetStaffLineKind() : change->GetStaffLineKind();
    }
    return kind;
}

// Appends to the list without clearing it, so callers pass an empty one. The result holds both
// heads and clefs, and a caller that wants only heads must test each object.
void CScBar::CollectHeadsAndClefsByX(QList<CScObject*>* list)
{
    if (!list)
        return;
    struct Entry
    {
        int x;
        CScObject* object;
    };
    // Both accidental walks of every bar layout start here: a bar's heads fit without a heap allocation.
    QVarLengthArray<Entry, 64> entries;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kStem)) {
            // A head's x is relative to its chord, so the two are added to make heads of different
            // chords comparable with each other and with the clefs.
            const int chordX = sub->GetPosX();
            for (CScObject* head = static_cast<CScObjectList*>(sub)->GetFirstSubObject(); head;
                 head = head->GetNextObject()) {
                auto* noteHead =
                    head->IsKindOf(ScKind::kNoteHead) ? static_cast<CScNoteHead*>(head) : nullptr;
                // A head displayed in another bar is left out here and is picked up by that bar
                // through its alias. Taking it in both places would let it influence the
                // accidentals of two bars.
                if (noteHead && !noteHead->GetViewBarInStaffStep())
                    entries.append({chordX + noteHead->GetPosX(), noteHead});
            }
        } else if (sub->IsKindOf(ScKind::kAlias)) {
            auto* alias = static_cast<CScObjectAlias*>(sub);
            auto* noteHead = qobject_cast<CScNoteHead*>(alias->GetOriginalObject());
            CScStem* chord = noteHead ? noteHead->GetSuperStem() : nullptr;
            // The alias counts only while the head still names this bar as the one that shows it.
            // The x again comes from the head's own chord, not from the alias.
            if (chord && noteHead->GetViewBarInStaffStep() == this)
                entries.append({chord->GetPosX() + noteHead->GetPosX(), noteHead});
        } else if (sub->IsKindOf(ScKind::kClef)) {
            entries.append({sub->GetPosX(), sub});
        }
    }
    // Stability matters for heads at the same x: they keep list order, so the walks that carry
    // accidentals from head to head give the same result on each layout.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.x < b.x; });
    for (const Entry& entry : entries)
        list->append(entry.object);
}

void CScBar::UpdateAccidentalVisibility()
{
    if (ApplicationMode::Get() != ApplicationMode::kScan)
        return;
    ShowAccidentalsOfStoredKeys(this);
}

// Walks the heads from left to right and shows an accidental where the head's own kind differs
// from what is in force on its step. An accidental holds for its exact step, while the key holds
// for the step class in each octave.
void ShowAccidentalsOfStoredKeys(CScBar* bar)
{
    // The notation layout draws its keys from the accidentals shown: one the user forced is part of what he
    // wrote. A recognised page shows what its keys call for and nothing else.
    const bool keepForced = ApplicationMode::Get() != ApplicationMode::kScan;
    const ScLayoutScope scope;
    const std::array<short, 7> keyTable = KeyTable(bar);
    std::array<short, kStepTableSize> stepTable{};
    QList<CScObject*> heads;
    bar->CollectHeadsAndClefsByX(&heads);
    QList<CScStem*> changedChords;
    for (CScObject* object : heads) {
        auto* head = qobject_cast<CScNoteHead*>(object);
        if (!head)
            continue;
        bool show = false;
        if (!head->IsOnDrumStaff()) {
            const int step = ClampStep(head->GetWrittenDiat());
            // In the step table 0 means that nothing has been shown there yet, so an unaltered
            // note needs a value of its own and is counted as 3.
            short implied = head->CalcVarietyKind(false);
            if (implied == 0)
                implied = 3;
            // With class 3 sharpened by the key, take three heads on step 10: sharp, natural,
            // sharp. The first matches the key (1) and stays bare. The second is 3 against 1, so
            // it shows and stores 3. The third is 1 against 3 and shows again.
            short inForce = stepTable[step] ? stepTable[step] : keyTable[step % 7];
            if (inForce == 0)
                inForce = 3;
            // The end of a tie shows nothing by this rule and leaves the step table alone, so a
            // later head on that step is still compared with the earlier state.
            show = implied != inForce && !head->IsTieEnd();
            if (show)
                stepTable[step] = implied;
            // A forced head keeps its present visibility, whichever it is. The step table has
            // already been updated by the rule above, so forcing does not change what later heads
            // are compared with.
            if (keepForced && head->IsForcedShowVariety())
                show = head->IsShowVariety();
        }
        if (head->IsShowVariety() != show) {
            head->SetVarietyShow(show);
            CScStem* chord = head->GetSuperStem();
            // Each chord is gathered once and arranged after the walk, when the visibility of all
            // its heads is settled.
            if (chord && !changedChords.contains(chord))
                changedChords.append(chord);
        }
    }
    for (CScStem* chord : changedChords)
        chord->ArrangeVarieties();
}

// Works out the accidental kind each head sounds with and refreshes its MIDI key. A head with its
// own accidental sets the state of its step; the others inherit from the step, the key or a tie.
void CScBar::RefreshInVrcMode()
{
    if (ApplicationMode::Get() != ApplicationMode::kNotation)
        return;
    const ScLayoutScope scope;
    const std::array<short, 7> keyTable = KeyTable(this);
    std::array<short, kStepTableSize> stepTable{};
    QList<CScObject*> heads;
    CollectHeadsAndClefsByX(&heads);
    for (CScObject* object : heads) {
        if (!object->IsKindOf(ScKind::kNoteHead))
            continue;
        auto* head = static_cast<CScNoteHead*>(object);
        const int step = ClampStep(head->GetWrittenDiat());
        short kind = head->CalcVarietyKind(true);
        if (kind == 0) {
            CScStem* chord = head->GetSuperStem();
            CScTie* tie = head->GetTieEndingHere();
            CScNoteHead* start = tie ? tie->GetStartNoteHead() : nullptr;
            // The step table starts empty in each bar, so a note tied in from an earlier head
            // would lose that head's accidental at the bar's start. At time 0 the kind is
            // therefore taken from the head where the tie begins.
            if (chord && chord->GetTimePosition() == 0 && start && start != head)
                kind = start->CalcVarietyKind(false);
            else
                kind = stepTable[step] ? stepTable[step] : keyTable[step % 7];
            if (kind == 0)
                kind = 3;
            head->SetVarietyShow(false);
        }
        // The resolved kind is stored even when it came from a tie or the key, so the following
        // heads on this step inherit it.
        stepTable[step] = kind;
        // The view kind is set just for the MIDI key calculation and put back to -1 straight
        // after, so the resolved kind does not stay behind as an override.
        head->SetViewVarietyKind(kind);
        head->UpdateMIDIKey();
        head->SetViewVarietyKind(-1);
    }
}

int CScBar::GetFilledDuration()
{
    CScScore* score = GetScore();
    if (!score)
        return 0;
    // The result is the latest end over all voices, not a sum. Lengths come from note type and
    // dots alone, so tuplet scaling does not enter. A bar with nothing but grace notes gives 0.
    int end = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kStem) && !sub->IsKindOf(ScKind::kRest))
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        if (note->IsGrace())
            continue;
        const int ticks = score->GetNoteTicks(note->GetNoteType(), static_cast<char>(note->GetDotCount()));
        end = std::max(end, note->GetTimePosition() + ticks);
    }
    return end;
}

void CScBar::UpdateLayout(unsigned char mode, bool deferrable)
{
    Q_UNUSED(mode);
    // Inside a multi-bar edit the bar waits for the edit's end and is laid out once then.
    if (deferrable && IsDeferredRelayout()) {
        AddDeferredRelayoutBar(this);
        return;
    }
    const ScLayoutScope scope;
    // Accidentals are settled before the stems are laid out and the bar's objects arranged, as
    // both work on the heads as they then stand. The two calls belong to different application
    // modes, so at most one of them does any work.
    RefreshInVrcMode();
    UpdateAccidentalVisibility();
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kStem))
            static_cast<CScStem*>(sub)->UpdateStemLayout();
    }
    if (CScGuideBar* column = GetSuperGuideBar())
        column->SetResetSpaceState(true);
    ArrangeBarObjects(this);
}

void CScBar::UpdateLayoutAndSpacing(unsigned char mode)
{
    // The layout must not be deferred here: the spacing below would otherwise be computed from
    // notes that have not been laid out yet.
    UpdateLayout(mode, false);
    CScGuideBar* column = GetSuperGuideBar();
    if (!column)
        return;
    // The layout set the column's reset flag: its springs are rebuilt from the notes as they now stand. Only
    // this column is spaced again; the system then shares its width anew.
    column->RecalcSpacing();
    if (auto* system = qobject_cast<CScSystem*>(GetSuperObjectOfKind(ScKind::kSystem)))
        CScAutoLayout::JustifySystem(system, true);
}
