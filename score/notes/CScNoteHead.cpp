/*
 * Implements one head of a chord: its pitch and spelling, its accidental, its ties, its place on
 * the staff and its reading and writing. The stored key and step are the sounding ones; the
 * written pair, on which spelling and height rest, is derived by taking off the part's
 * transposition and, on number staves, the tonic of the key. An edit changes key or step through
 * the recorded setters and then calls UpdatePosY, which moves the head and has the chord and the
 * bar arrange themselves anew. A head can be shown in the bar of another staff, the view bar,
 * which then holds an alias of it. Free functions for key arithmetic supply the interval when a
 * head follows a change of key.
 */
#include "score/notes/CScNoteHead.h"

#include "foundation/outline/CMRectsBound.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/LayoutScope.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScStem.h"
#include "score/notes/NoteFonts.h"
#include "score/notes/NoteGlyphBoxes.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScPercInfo.h"
#include "score/staves/CScPercInfoList.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <QSet>
#include <algorithm>

namespace {

// Semitones above C of the seven step classes, 0 being C and 6 being B.
constexpr int kNaturalSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
// Step classes in the order in which a key signature gains them: sharps run F C G D A E B, flats
// the same row backwards.
constexpr int kSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};
constexpr int kFlatOrder[7] = {6, 2, 5, 1, 4, 0, 3};

// Number staves write a pitch relative to the tonic of the bar's key: semitone and step offsets by key kind
// (row 0 sharps, row 1 flats) and count.
constexpr int kNumberSemitoneOffset[2][8] = {{0, 7, 2, 9, 4, -1, 6, 1}, {0, 5, -2, 3, 8, 1, 6, -1}};
// Both tables keep the tonic close to C: five sharps (B) count as -1 semitone and -1 step, two
// flats (B flat) as -2 and -1, rather than as almost an octave upwards.
constexpr int kNumberStepOffset[2][8] = {{0, 4, 1, 5, 2, -1, 3, 0}, {0, 3, -1, 2, 5, 1, 4, 0}};

// Head glyph index per head type: short-note column, half-note column.
constexpr int kHeadGlyph[36][2] = {
    {3, 3},   {4, 4},   {6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10}, {11, 11}, {12, 12},
    {13, 13}, {14, 14}, {15, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 19}, {20, 20}, {21, 21},
    {22, 22}, {23, 23}, {24, 24}, {0, 0},   {4, 3},   {8, 6},   {16, 16}, {5, 25},  {8, 10},
    {15, 16}, {13, 14}, {11, 12}, {21, 22}, {23, 24}, {17, 18}, {19, 20}, {0, 3},   {7, 8}};

// Glyph widths by glyph index in font units; index 0 and any index above 25 count as 333.
int GlyphWidth(int glyph)
{
    static constexpr int kWidths[26] = {333, 685, 446, 358, 333, 580, 310, 376, 324, 329, 329, 348, 348,
                                        269, 269, 330, 330, 392, 392, 409, 409, 264, 264, 240, 240, 1111};
    return glyph >= 0 && glyph <= 25 ? kWidths[glyph] : 333;
}

int ClampInt(int value, int low, int high)
{
    return std::max(low, std::min(high, value));
}

// Rounds towards minus infinity, where the plain division would cut towards zero. FloorDiv(-1, 7)
// is -1, so a step just below 0 falls into the octave below instead of into octave 0.
int FloorDiv(int a, int b)
{
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// The accidental each step class carries in a bar's key (0 none), number staves excepted.
short KeyAccidental(CScBar* bar, int stepClass)
{
    if (!bar)
        return 0;
    CScStaff* staff = bar->GetStaff();
    const unsigned char kind = bar->GetKeyAcciKind();
    const unsigned char count = bar->GetKeyAcciCount();
    if (!staff || staff->GetStaffType() == CScStaff::kTypeNumber || kind == 0 || count == 0)
        return 0;
    // The first entries of the order, as many as the signature has signs, are the altered classes.
    // With two sharps these are 3 and 0, so F and C answer 1 and the other classes 0. The results
    // use the same codes as CalcVarietyKindOf: 1 sharp, 2 flat.
    const int* order = kind == 1 ? kSharpOrder : kFlatOrder;
    for (int i = 0; i < count && i < 7; ++i) {
        if (order[i] == stepClass)
            return kind == 1 ? 1 : 2;
    }
    return 0;
}

CScScore* ScoreOf(CScObject* object)
{
    // A head that is not in the tree yet has no super object and gets null here, without the score
    // being looked for.
    return object && object->GetSuperObject() ? object->GetScore() : nullptr;
}

int DefaultLineSpace(CScScore* score)
{
    if (score && score->GetHeadSize())
        return score->GetHeadSize()->GetStaffHeightPt();
    return CScScoreHeadSize::kDefaultStaffHeightPt;
}

} // namespace

CScNoteHead::CScNoteHead(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kNoteHead);
}

CScNoteHead::~CScNoteHead()
{
    // Deleting null does nothing, so a head that has no tie list needs no test.
    delete m_pTieAliasList.data();
}

CScBar* CScNoteHead::GetViewBarInStaffStep() const
{
    // The link is held as a plain object. Anything in it that is not a bar counts as no view bar,
    // and then GetViewBar answers the head's own bar.
    CScObject* bar = m_pViewBar.data();
    return bar && bar->IsKindOf(ScKind::kBar) ? static_cast<CScBar*>(bar) : nullptr;
}

// ---- recorded setters
// ----------------------------------------------------------------------------------------

void CScNoteHead::SetHeadType(unsigned char type)
{
    // The id given to each of these setters is one that SetProperty has a case for. A new recorded
    // field needs its case there too, or its value cannot be set by id.
    ChangeMember<unsigned char>(this, kPropHeadType, m_nHeadType, type);
}

void CScNoteHead::SetSizePercent(short percent)
{
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
}

void CScNoteHead::SetVarietyInfo(unsigned char info)
{
    ChangeMember<unsigned char>(this, kPropVarietyInfo, m_nVarietyInfo, info);
}

void CScNoteHead::SetVarietyPosX(short x)
{
    ChangeMember<short>(this, kPropVarietyPosX, m_nVarietyPosX, x);
}

void CScNoteHead::SetMIDIKey(unsigned char key)
{
    ChangeMember<unsigned char>(this, kPropMIDIKey, m_nMIDIKey, key);
}

void CScNoteHead::SetDiat(unsigned char step)
{
    ChangeMember<unsigned char>(this, kPropDiat, m_nDiat, step);
}

void CScNoteHead::SetRealDurRatio(short ratio)
{
    ChangeMember<short>(this, kPropRealDurRatio, m_nRealDurRatio, ratio);
}

void CScNoteHead::SetOffsetTimeRatio(short ratio)
{
    ChangeMember<short>(this, kPropOffsetTimeRatio, m_nOffsetTimeRatio, ratio);
}

void CScNoteHead::SetVelocity(unsigned char velocity)
{
    ChangeMember<unsigned char>(this, kPropVelocity, m_nVelocity, velocity);
}

void CScNoteHead::SetRelease(unsigned char release)
{
    ChangeMember<unsigned char>(this, kPropRelease, m_nRelease, release);
}

void CScNoteHead::SetTieAliasList(CScObjectList* list)
{
    // The old list is handed over before the member is overwritten in the next line; the other way
    // round the change would be recorded as from the new list to itself.
    ChangeObject<CScObject*>(this, kPropTieAliasList, m_pTieAliasList.data(), list);
    m_pTieAliasList = list;
}

void CScNoteHead::SetViewBarInStaffStep(CScObject* bar)
{
    ChangeObject<CScObject*>(this, kPropViewBar, m_pViewBar.data(), bar);
    m_pViewBar = bar;
}

// ---- chord and neighbours
// -------------------------------------------------------------------------------------

CScStem* CScNoteHead::GetSuperStem() const
{
    CScObject* super = GetSuperObject();
    return super && super->IsKindOf(ScKind::kStem) ? static_cast<CScStem*>(super) : nullptr;
}

CScBar* CScNoteHead::GetSuperBar() const
{
    // Null while the chord does not sit directly in a bar. GetStaff then gives null as well, and
    // IsOnDrumStaff answers false.
    CScStem* chord = GetSuperStem();
    CScObject* bar = chord ? chord->GetSuperObject() : nullptr;
    return bar && bar->IsKindOf(ScKind::kBar) ? static_cast<CScBar*>(bar) : nullptr;
}

CScNoteHead* CScNoteHead::GetNextNoteHead() const
{
    // The chord's children include marks as well as heads, so siblings of other kinds are stepped
    // over.
    for (CScObject* sub = GetNextObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kNoteHead))
            return static_cast<CScNoteHead*>(sub);
    }
    return nullptr;
}

CScNoteHead* CScNoteHead::GetPrevNoteHead() const
{
    for (CScObject* sub = GetPrevObject(); sub; sub = sub->GetPrevObject()) {
        if (sub->IsKindOf(ScKind::kNoteHead))
            return static_cast<CScNoteHead*>(sub);
    }
    return nullptr;
}

bool CScNoteHead::IsGrace() const
{
    CScStem* chord = GetSuperStem();
    return chord && chord->IsGrace();
}

CScStaff* CScNoteHead::GetStaff() const
{
    CScBar* bar = GetSuperBar();
    return bar ? bar->GetStaff() : nullptr;
}

bool CScNoteHead::IsOnDrumStaff() const
{
    CScStaff* staff = GetStaff();
    return staff && staff->IsDrumStaff();
}

unsigned char CScNoteHead::GetVoice()
{
    CScStem* stem = GetSuperStem();
    return stem ? stem->GetVoice() : 0;
}

// ---- ties
// -----------------------------------------------------------------------------------------------------

int CScNoteHead::GetTieCount() const
{
    return m_pTieAliasList ? m_pTieAliasList->GetSubObjectCount() : 0;
}

CScTie* CScNoteHead::GetTie(short index) const
{
    // A valid index can still give null, when the alias there does not lead to a tie. That is why
    // loops up to GetTieCount test each result.
    if (!m_pTieAliasList || index < 0)
        return nullptr;
    auto* alias = qobject_cast<CScObjectAlias*>(m_pTieAliasList->GetSubObjectAt(index));
    return alias ? qobject_cast<CScTie*>(alias->GetOriginalObject()) : nullptr;
}

void CScNoteHead::AddTie(CScObject* tie)
{
    if (!tie)
        return;
    // The list is made with the first tie. A tie is created by the part and shared by its two
    // heads, so each head refers to it through an alias rather than owning it as a child.
    if (!m_pTieAliasList) {
        auto* list = qobject_cast<CScObjectList*>(CreateScObject(&CScObjectList::staticMetaObject, this));
        if (!list)
            return;
        SetTieAliasList(list);
    }
    auto* alias =
        qobject_cast<CScObjectAlias*>(CreateScObject(&CScObjectAlias::staticMetaObject, m_pTieAliasList));
    if (!alias)
        return;
    alias->SetOriginalObject(tie);
    m_pTieAliasList->AddSubObject(alias);
}

void CScNoteHead::RemoveTie(CScObject* tie)
{
    CScObjectAlias* found = nullptr;
    if (m_pTieAliasList) {
        for (CScObject* sub = m_pTieAliasList->GetFirstSubObject(); sub && !found;
             sub = sub->GetNextObject()) {
            auto* alias = qobject_cast<CScObjectAlias*>(sub);
            if (alias && alias->GetOriginalObject() == tie)
                found = alias;
        }
    }
    if (!found) {
        if (CScBar* bar = GetSuperBar())
            bar->UpdateAccidentalVisibility();
        return;
    }
    m_pTieAliasList->RemoveSubObject(found, true);
    // An empty list is not kept. The link is cleared through the recorded setter first and the
    // list deleted afterwards, so the member does not point at a deleted list; the local copy is
    // needed because the member is null by then.
    if (m_pTieAliasList->IsEmpty()) {
        CScObjectList* list = m_pTieAliasList.data();
        SetTieAliasList(nullptr);
        list->Delete(false);
    }
}

CScTie* CScNoteHead::GetTieStartingHere() const
{
    // Ties that arrive at this head and ties that leave it share one list. They are told apart by
    // which of their ends names this head, and the first match is taken.
    for (int i = 0; i < GetTieCount(); ++i) {
        CScTie* tie = GetTie(static_cast<short>(i));
        if (tie && tie->GetStartNoteHead() == this)
            return tie;
    }
    return nullptr;
}

CScTie* CScNoteHead::GetTieEndingHere() const
{
    for (int i = 0; i < GetTieCount(); ++i) {
        CScTie* tie = GetTie(static_cast<short>(i));
        if (tie && tie->GetEndNoteHead() == this)
            return tie;
    }
    return nullptr;
}

// Gives the other heads of a tie chain this head's key and step. The walk first goes back to the
// head where the chain begins and then forward along the ties that leave each head. Called on the
// middle one of three tied heads, it returns to the first, changes it, passes over the middle one
// and changes the third.
void CScNoteHead::UpdateTiedHeads()
{
    // Back to the first head of the chain; a chain that loops (only a damaged file makes one) ends where it
    // meets a head again.
    QSet<CScNoteHead*> visited{this};
    CScNoteHead* first = this;
    for (;;) {
        CScTie* tie = first->GetTieEndingHere();
        CScNoteHead* start = tie ? tie->GetStartNoteHead() : nullptr;
        if (!start || visited.contains(start))
            break;
        visited.insert(start);
        first = start;
    }
    visited.clear();
    for (CScNoteHead* head = first; head && !visited.contains(head);) {
        visited.insert(head);
        if (head != this) {
            head->SetMIDIKey(m_nMIDIKey);
            head->SetDiat(m_nDiat);
            head->Invalidate();
            head->UpdatePosY(true, true, false);
        }
        CScTie* tie = head->GetTieStartingHere();
        head = tie ? tie->GetEndNoteHead() : nullptr;
    }
}

bool CScNoteHead::RemoveInvalidTies()
{
    // Deleting a tie takes it out of this head's list: walk a copy.
    QVector<CScTie*> ties;
    for (int i = 0; i < GetTieCount(); ++i)
        ties.append(GetTie(static_cast<short>(i)));
    CScStem* chord = GetSuperStem();
    const int quarter = (chord ? chord->GetStaffSize() : 1) / 4;
    bool removed = false;
    for (CScTie* tie : ties) {
        if (!tie)
            continue;
        CScNoteHead* other =
            tie->GetStartNoteHead() == this ? tie->GetEndNoteHead() : tie->GetStartNoteHead();
        // A tie joins equal keys at practically equal heights. With staff size 10 the quarter is
        // 2, so a difference of 1 passes and 2 does not. The lower bound of 1 keeps equal heights
        // valid when the staff size is below 4, where the quarter would be 0 and every tie would
        // fail.
        const bool valid = other && other->GetMIDIKey() == m_nMIDIKey &&
                           std::abs(other->GetHeadPosY() - GetHeadPosY()) < std::max(quarter, 1);
        if (!valid) {
            tie->Delete(true);
            removed = true;
        }
    }
    return removed;
}

CScNoteHead* CScNoteHead::GetFirstSelectedTiedHead()
{
    QSet<CScNoteHead*> visited{this};
    CScNoteHead* head = this;
    for (;;) {
        CScTie* tie = head->GetTieEndingHere();
        CScNoteHead* start = tie ? tie->GetStartNoteHead() : nullptr;
        // The walk goes back only over selected heads. A head whose predecessor is not selected,
        // or that has none, is returned itself, so the result is not null.
        if (!start || start == head || !start->IsSelected() || visited.contains(start))
            return head;
        visited.insert(start);
        head = start;
    }
}

// ---- view bar
// -------------------------------------------------------------------------------------------------

CScBar* CScNoteHead::GetViewBar() const
{
    CScBar* viewBar = GetViewBarInStaffStep();
    return viewBar ? viewBar : GetSuperBar();
}

CMPoint CScNoteHead::GetViewBarOffset()
{
    CScBar* viewBar = GetViewBarInStaffStep();
    CScBar* ownBar = GetSuperBar();
    // A head shown on its own staff has no offset, which lets callers add the result without
    // asking first.
    if (!viewBar || !ownBar)
        return CMPoint(0, 0);
    // Bars hang from their staves, which carry no place of their own: where two bars stand apart is known
    // on the pages, through their systems.
    CMPoint offset = viewBar->GetPositionOnPages();
    const CMPoint own = ownBar->GetPositionOnPages();
    return CMPoint(offset.x() - own.x(), offset.y() - own.y());
}

// Gives the view bar an alias of this head at the time position of its chord, so that the bar also
// holds something for a head shown in it. The link must be set before the call; without a view bar
// nothing happens. RemoveViewBarAlias takes away both the alias and the link.
void CScNoteHead::AddViewBarAlias()
{
    CScBar* viewBar = GetViewBarInStaffStep();
    if (!viewBar)
        return;
    auto* alias = qobject_cast<CScObjectAlias*>(CreateScObject(&CScObjectAlias::staticMetaObject, viewBar));
    if (!alias)
        return;
    alias->SetOriginalObject(this);
    CScStem* chord = GetSuperStem();
    alias->SetTimePosition(chord ? chord->GetTimePosition() : 0);
    viewBar->AddSubObject(alias);
}

void CScNoteHead::RemoveViewBarAlias()
{
    CScBar* viewBar = GetViewBarInStaffStep();
    if (viewBar) {
        for (CScObject* sub = viewBar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* alias = qobject_cast<CScObjectAlias*>(sub);
            if (alias && sub->IsKindOf(ScKind::kAlias) && alias->GetOriginalObject() == this) {
                alias->Delete(false);
                break;
            }
        }
    }
    // The link goes last, because it is the way to the bar that holds the alias.
    SetViewBarInStaffStep(nullptr);
}

// Shows the head on another staff: mode 1 takes the staff before the current one, mode 2 the one
// after it, mode 0 brings the head home. The search starts from the bar where the head is shown
// now, so calling mode 1 twice moves it two staves. Both the staff it leaves and the one it
// reaches must be of the normal type, otherwise nothing changes.
void CScNoteHead::SetViewStaff(unsigned char mode)
{
    CScStem* chord = GetSuperStem();
    if (!chord)
        return;
    chord->Invalidate();
    CScBar* current = GetViewBar();
    CScStaff* currentStaff = current ? current->GetStaff() : nullptr;
    if (!current || !currentStaff || currentStaff->GetStaffType() != CScStaff::kTypeNormal)
        return;
    CScBar* target = nullptr;
    if (mode == 1 || mode == 2) {
        target = mode == 1 ? current->GetBarInPrevStaff() : current->GetBarInNextStaff();
        // Staves that are not visible in this system are passed over; if no visible one is left
        // the head stays where it is.
        while (target && target->GetSuperSystemStaff() && !target->GetSuperSystemStaff()->IsVisible())
            target = mode == 1 ? target->GetBarInPrevStaff() : target->GetBarInNextStaff();
        if (!target)
            return;
        CScStaff* targetStaff = target->GetStaff();
        if (!targetStaff || targetStaff->GetStaffType() != CScStaff::kTypeNormal)
            return;
    } else if (mode != 0) {
        return;
    }
    CScBar* ownBar = GetSuperBar();
    // The head's own bar is stored as no view bar, so a null link is the one form of being at home
    // and no alias is made in its own bar.
    if (target == ownBar)
        target = nullptr;
    if (target == GetViewBarInStaffStep())
        return;
    // The order matters: the old alias is found through the old link, and the new alias needs the
    // new one. Spelling and height follow because they read the key and the clef of the view bar,
    // and the stem is laid out after the height is known.
    RemoveViewBarAlias();
    SetViewBarInStaffStep(target);
    AddViewBarAlias();
    UpdateVariety();
    UpdatePosY(true, true, false);
    chord->UpdateStemLayout();
    chord->Invalidate();
    // UpdatePosY refreshes the accidentals of the bar where the head is now shown; its own bar has
    // to be refreshed separately.
    if (ownBar)
        ownBar->UpdateAccidentalVisibility();
}

// ---- pitch
// ----------------------------------------------------------------------------------------------------

int CScNoteHead::GetNaturalSemitone(int step)
{
    // The key of a step without any accidental, seven steps to twelve semitones. Step 35 gives 60
    // and step 37 gives 64. The remainder is brought into 0 to 6 for negative steps too, so step
    // -1 gives -12 + 11 = -1.
    return 12 * FloorDiv(step, 7) + kNaturalSemitones[((step % 7) + 7) % 7];
}

short CScNoteHead::CalcVarietyKindOf(short key, short step)
{
    // Names the accidental that turns the plain step into the key: 1 sharp, 2 flat, 3 natural, 4
    // double sharp, 5 double flat. Key 61 is a sharp on step 35 (60) and a flat on step 36 (62).
    // Anything more than two semitones away cannot be written and gives -1.
    switch (key - GetNaturalSemitone(step)) {
    case 0:
        return 3;
    case 1:
        return 1;
    case 2:
        return 4;
    case -1:
        return 2;
    case -2:
        return 5;
    default:
        return -1;
    }
}

short CScNoteHead::CalcMIDIKeyOf(short step, short kind)
{
    // The reverse of CalcVarietyKindOf. Kinds 0 and 3 leave the step as it is, and so does a kind
    // outside 0 to 5, among them the -1 for a pitch that cannot be spelled.
    static constexpr int kShift[6] = {0, 1, -1, 0, 2, -2};
    const int shift = kind >= 0 && kind <= 5 ? kShift[kind] : 0;
    return static_cast<short>(GetNaturalSemitone(step) + shift);
}

QVector<QPoint> CScNoteHead::CollectSpellings(short key)
{
    static constexpr int kStepOfSemitone[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    QVector<QPoint> candidates;
    // The search starts at the step at or just below the key and looks three steps to either side,
    // which covers all spellings with up to a double accidental. Key 60 starts at step 35 and
    // yields B sharp on 34, C natural on 35 and D double flat on 36. Each point holds the step in
    // x and the accidental in y, in order of rising step.
    const int base = 7 * FloorDiv(key, 12) + kStepOfSemitone[((key % 12) + 12) % 12];
    for (int step = base - 3; step <= base + 3; ++step) {
        const int kind = CalcVarietyKindOf(key, static_cast<short>(step));
        if (kind >= 0)
            candidates.append(QPoint(step, kind));
    }
    return candidates;
}

short CScNoteHead::GetSpellingRank(short kind, bool preferSharps)
{
    // A lower rank is better: no sign at all, a natural, the single accidental of the preferred
    // side, the other single one, then the double ones. Kind 0 does not come from
    // CollectSpellings; Respell assigns it to spellings that need no sign.
    switch (kind) {
    case 0:
        return 1;
    case 3:
        return 2;
    case 1:
        return preferSharps ? 3 : 4;
    case 2:
        return preferSharps ? 4 : 3;
    case 4:
        return 5;
    case 5:
        return 6;
    default:
        return 10;
    }
}

short CScNoteHead::PickSpelling(const QVector<QPoint>& candidates, bool preferSharps, short preferredKind)
{
    if (candidates.isEmpty())
        return 0;
    // A wanted accidental beats the ranking if one of the candidates has it; -1 stands for no
    // wish. Otherwise the lowest rank wins, and on equal rank the candidate that comes first,
    // which is the lower step.
    if (preferredKind != -1) {
        for (const QPoint& candidate : candidates) {
            if (candidate.y() == preferredKind)
                return static_cast<short>(candidate.x());
        }
    }
    const QPoint* best = &candidates.first();
    for (const QPoint& candidate : candidates) {
        if (GetSpellingRank(static_cast<short>(candidate.y()), preferSharps) <
            GetSpellingRank(static_cast<short>(best->y()), preferSharps))
            best = &candidate;
    }
    return static_cast<short>(best->x());
}

short CScNoteHead::ChooseDiatForKey(CScBar* bar, short key, short preferredKind)
{
    // Flats are preferred only under a flat signature; no bar or no signature means sharps. Key 61
    // becomes D flat on step 36 in a flat key and C sharp on step 35 elsewhere.
    const bool preferSharps = !(bar && bar->GetKeyAcciCount() != 0 && bar->GetKeyAcciKind() == 2);
    return PickSpelling(CollectSpellings(key), preferSharps, preferredKind);
}

namespace {

// The offsets of a head's written pitch from its sounding one: the part's transposition and, on a number
// staff, the tonic of its bar's key.
struct WrittenOffset
{
    int semitones = 0;
    int steps = 0;
};

WrittenOffset WrittenOffsetOf(CScNoteHead* head)
{
    WrittenOffset offset;
    // Every pitch query of a head passes here: the part is found by kind codes on the way up (no link on
    // the way from a head to its part answers a part query otherwise).
    CScObject* up = head->GetSuperObject();
    while (up && !up->IsKindOf(ScKind::kPart))
        up = up->GetSuperObject();
    if (up) {
        auto* part = static_cast<CScPart*>(up);
        offset.semitones = part->GetCurrentTranspose();
        offset.steps = part->GetCurrentDiat();
    }
    CScBar* bar = head->GetSuperBar();
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (bar && staff && staff->GetStaffType() == CScStaff::kTypeNumber) {
        const unsigned char kind = bar->GetKeyAcciKind();
        const int count = std::min<int>(bar->GetKeyAcciCount(), 7);
        if (kind == 1 || kind == 2) {
            // Comes on top of the part's transposition, so both shifts are taken off together when
            // a written pitch is asked for.
            offset.semitones += kNumberSemitoneOffset[kind - 1][count];
            offset.steps += kNumberStepOffset[kind - 1][count];
        }
    }
    return offset;
}

} // namespace

int CScNoteHead::GetWrittenMIDIKey()
{
    // The sounding key less the offset. In a part that transposes by 2 semitones and 1 step, a
    // head stored as key 62 on step 36 is written as key 60 on step 35.
    return ClampInt(m_nMIDIKey - WrittenOffsetOf(this).semitones, 0, 127);
}

int CScNoteHead::GetWrittenDiat()
{
    return ClampInt(m_nDiat - WrittenOffsetOf(this).steps, 0, kMaxDiat);
}

void CScNoteHead::SetMIDIKeyWithTranspose(short written)
{
    // The reverse of GetWrittenMIDIKey, except at the limits: with an offset of 2 a written 127 is
    // stored as 127 and reads back as 125.
    SetMIDIKey(static_cast<unsigned char>(ClampInt(written + WrittenOffsetOf(this).semitones, 0, 127)));
}

void CScNoteHead::SetDiatWithTranspose(short written)
{
    SetDiat(static_cast<unsigned char>(ClampInt(written + WrittenOffsetOf(this).steps, 0, kMaxDiat)));
}

short CScNoteHead::CalcVarietyKind(bool onlyShown)
{
    // Answers the accidental that key and step need between them, whatever the bar already has in
    // force. With onlyShown, a head that displays none gives 0. A natural is 3 and not 0, and
    // callers rely on that difference. Drum staves, heads without a staff and pitches that cannot
    // be spelled give 0 as well.
    if (onlyShown && !IsShowVariety() && !IsForcedShowVariety())
        return 0;
    CScStaff* staff = GetStaff();
    if (!staff || staff->IsDrumStaff())
        return 0;
    const short kind =
        CalcVarietyKindOf(static_cast<short>(GetWrittenMIDIKey()), static_cast<short>(GetWrittenDiat()));
    return kind < 0 ? 0 : kind;
}

// Finds the accidental in force at a step just before this head: the last earlier head on the same
// written step decides, then the key signature, and failing both a natural. In a bar with one
// sharp the F step gives 1, but after an F natural in the same bar it gives 3. With useGivenStep
// the question can be asked about a step the head is not on yet.
short CScNoteHead::CalcCurrentVarietyKind(short step, bool useGivenStep)
{
    if (!useGivenStep)
        step = static_cast<short>(GetWrittenDiat());
    CScBar* bar = GetViewBar();
    short inForce = 0;
    if (bar) {
        QList<CScObject*> heads;
        bar->CollectHeadsAndClefsByX(&heads);
        for (CScObject* object : heads) {
            // The list has to run from left to right: heads from here on do not influence this
            // one, and among the earlier ones the last match overwrites the others.
            if (object == this)
                break;
            auto* other = qobject_cast<CScNoteHead*>(object);
            if (other && other->GetWrittenDiat() == step)
                inForce = other->CalcVarietyKind(false);
        }
        // A natural found above is 3, not 0, so it rightly keeps the signature from being
        // consulted.
        if (inForce == 0)
            inForce = KeyAccidental(bar, ((step % 7) + 7) % 7);
    }
    return inForce == 0 ? 3 : inForce;
}

// Keeps the key and looks for the step to write it on; UpdateMIDIKey works the other way round. On
// a drum staff the entry for the key supplies head type and position, and accidentals are switched
// off.
void CScNoteHead::UpdateVariety()
{
    SetVarietyForcedShow(false);
    if (IsOnDrumStaff()) {
        CScStaff* staff = GetStaff();
        CScPercInfoList* list = staff ? staff->GetPercInfoList() : nullptr;
        if (CScPercInfo* entry = list ? list->FindByMIDIKey(GetWrittenMIDIKey()) : nullptr) {
            SetHeadType(entry->GetHeadType());
            // The entry counts staff steps downwards and the head counts them upwards: staff step
            // 0 becomes 37 and staff step 4 becomes 33.
            SetDiat(static_cast<unsigned char>(ClampInt(35 - entry->GetStaffStep() + 2, 0, kMaxDiat)));
        }
        SetVarietyShow(false);
        return;
    }
    // A view variety kind from 1 to 5 asks for that accidental. The values 0 and -1 match no
    // candidate or mean no wish, so the ranking decides.
    SetDiatWithTranspose(
        ChooseDiatForKey(GetViewBar(), static_cast<short>(GetWrittenMIDIKey()), m_nViewVarietyKind));
}

void CScNoteHead::UpdateMIDIKey()
{
    if (IsOnDrumStaff()) {
        CScStaff* staff = GetStaff();
        CScPercInfoList* list = staff ? staff->GetPercInfoList() : nullptr;
        if (!list)
            return;
        const int step = GetWrittenDiat();
        // Several instruments may share a step and differ in their heads, so the match on head
        // type and step comes before the one on the step alone.
        CScPercInfo* entry = list->FindByHeadTypeAndDiat(GetBasicHeadType(), step);
        if (!entry)
            entry = list->FindByDiat(step);
        // A position the drum map does not name keeps the head's key: silence (key 0) would lose it.
        if (entry) {
            SetHeadType(entry->GetHeadType());
            SetMIDIKey(entry->GetMIDIKey());
        }
        return;
    }
    short kind = m_nViewVarietyKind;
    // Without a requested accidental the head takes the one already in force at its step, as a
    // note entered by position would be read.
    if (kind < 1)
        kind = CalcCurrentVarietyKind(0, false);
    SetMIDIKeyWithTranspose(CalcMIDIKeyOf(static_cast<short>(GetWrittenDiat()), kind));
}

void CScNoteHead::UpdatePitch(bool keepStep)
{
    if (IsOnDrumStaff()) {
        // The drum map names the instrument at the written step; a step it does not name keeps the key.
        CScStaff* staff = GetStaff();
        CScPercInfoList* list = staff ? staff->GetPercInfoList() : nullptr;
        if (CScPercInfo* entry = list ? list->FindByDiat(GetWrittenDiat()) : nullptr) {
            SetHeadType(entry->GetHeadType());
            SetMIDIKey(entry->GetMIDIKey());
        }
    } else if (keepStep) {
        // The view variety kind -1 means "none": the accidental in force decides, as in UpdateMIDIKey.
        UpdateMIDIKey();
    } else {
        // Here the key is the fixed side, so an accidental asked for earlier must not steer the
        // choice of the step.
        m_nViewVarietyKind = 0;
        UpdateVariety();
    }
    // The requested accidental holds for one update. Left in place it would also colour later
    // calls of UpdateVariety and UpdateMIDIKey.
    m_nViewVarietyKind = -1;
    UpdatePosY(true, true, false);
    // UpdatePosY re-inserts the head only when its height changes; this covers a new pitch at the
    // same height.
    if (CScStem* chord = GetSuperStem())
        chord->ReinsertNoteHead(this);
}

void CScNoteHead::MoveChromatic(short semitones, short steps)
{
    // Both targets are worked out before either is stored, from the written values.
    const int key = GetWrittenMIDIKey() + semitones;
    const int step = GetWrittenDiat() + steps;
    SetMIDIKeyWithTranspose(static_cast<short>(key));
    // The given steps are kept when the new key can be written there: key 60 on step 35, moved by
    // 3 semitones and 2 steps, becomes key 63 on step 37, an E flat. If it would take more than a
    // double accidental, UpdateVariety picks a fresh step for the new key.
    if (CalcVarietyKindOf(static_cast<short>(ClampInt(key, 0, 127)), static_cast<short>(step)) == -1)
        UpdateVariety();
    else
        SetDiatWithTranspose(static_cast<short>(step));
    UpdatePosY(true, true, false);
}

void CScNoteHead::MoveDiatonic(short steps)
{
    const short step = static_cast<short>(ClampInt(GetWrittenDiat() + steps, 0, kMaxDiat));
    if (IsOnDrumStaff()) {
        // On a drum staff the step chooses the instrument, so the key is looked up from the new
        // position instead of being calculated.
        SetDiatWithTranspose(step);
        UpdateMIDIKey();
    } else {
        // A move by whole octaves keeps the head's own accidental, so a C sharp stays a C sharp.
        // Any other move takes the accidental in force at the target step. The kind has to be read
        // before the step changes, since CalcVarietyKind looks at the step the head holds now.
        const short kind = steps % 7 != 0 ? CalcCurrentVarietyKind(step, true) : CalcVarietyKind(false);
        SetDiatWithTranspose(step);
        SetMIDIKeyWithTranspose(CalcMIDIKeyOf(step, kind));
    }
    UpdatePosY(true, true, false);
}

void CScNoteHead::TransposeByInterval(bool up, short quality, short number, short octaves)
{
    static constexpr int kSemitones[8][4] = {{0, 0, 0, 1}, {0, 1, 2, 3},  {2, 3, 4, 5},    {4, 0, 5, 6},
                                             {6, 0, 7, 8}, {7, 8, 9, 10}, {9, 10, 11, 12}, {11, 0, 12, 0}};
    // The row is the number of steps, so 2 is a third; the columns run diminished, minor, major or
    // perfect, augmented. Number 2 with quality 3 gives 4 semitones, and with one octave more 16
    // semitones and 9 steps. Values outside the table count as 0 semitones.
    int semitones =
        number >= 0 && number <= 7 && quality >= 1 && quality <= 4 ? kSemitones[number][quality - 1] : 0;
    int steps = number;
    if (octaves > 0) {
        steps += 7 * octaves;
        semitones += 12 * octaves;
    }
    const int sign = up ? 1 : -1;
    // Quality 0 means moving within the key: the steps alone count, and the accidentals in force
    // settle the semitones.
    if (quality == 0)
        MoveDiatonic(static_cast<short>(sign * steps));
    else
        MoveChromatic(static_cast<short>(sign * semitones), static_cast<short>(sign * steps));
}

// Writes the same key on another step, towards flats with mode 1, towards sharps with mode 2, else
// in whichever way needs the least sign. In a bar without signature or earlier accidentals a C
// sharp, key 61 on step 35, can move to B double sharp on 34 or D flat on 36; mode 1 takes the D
// flat. False means that nothing was changed.
bool CScNoteHead::Respell(unsigned char mode)
{
    if (IsOnDrumStaff() || !GetViewBar())
        return false;
    const short current = CalcVarietyKind(true);
    // The directed modes need a displayed accidental that can still go that way: a head without
    // one, or with a flat already, is refused here, and the next test does the same for sharps.
    if (mode == 1 && (current == 0 || current == 2 || current == 5))
        return false;
    if (mode == 2 && (current == 0 || current == 1 || current == 4))
        return false;
    const int ownStep = GetWrittenDiat();
    QVector<QPoint> candidates = CollectSpellings(static_cast<short>(GetWrittenMIDIKey()));
    // The present spelling is no alternative. Walking backwards keeps the indexes valid while
    // entries are removed.
    for (int i = candidates.size() - 1; i >= 0; --i) {
        if (candidates[i].x() == ownStep)
            candidates.remove(i);
    }
    for (QPoint& candidate : candidates) {
        // A spelling that agrees with what is in force at its step needs no sign; kind 0 makes it
        // rank first.
        if (candidate.y() == CalcCurrentVarietyKind(static_cast<short>(candidate.x()), true))
            candidate.setY(0);
    }
    // Towards flats the lowest step that takes a flat or no sign, towards sharps one that takes a sharp or no
    // sign. Without a direction the spelling that needs the least sign of all, once any of them needs no more
    // than a single accidental: the first such spelling from the lowest step up would turn a G double flat
    // into an E sharp rather than an F.
    int found = -1;
    for (const QPoint& candidate : candidates) {
        const int kind = candidate.y();
        const bool allowed = mode == 1   ? kind == 2 || kind == 0
                             : mode == 2 ? kind == 1 || kind == 0
                                         : kind >= 0 && kind <= 3;
        if (allowed) {
            found = mode == 1 || mode == 2 ? candidate.x() : PickSpelling(candidates, true, -1);
            break;
        }
    }
    if (found < 0)
        return false;
    SetDiatWithTranspose(static_cast<short>(found));
    // The notation layout reads the key back from what is written: a spelling other than the accidental in
    // force shows its own, or the bar's next pass would give the head the key's and change its pitch.
    const short spelled = CalcVarietyKind(false);
    // CalcVarietyKind gives 0 for a pitch it cannot spell, while the other call answers 3 for no
    // accidental; the two are brought to the same code before they are compared.
    SetVarietyShow((spelled == 0 ? 3 : spelled) != CalcCurrentVarietyKind(static_cast<short>(found), true));
    UpdatePosY(true, true, false);
    return true;
}

bool CScNoteHead::IsInInstrumentRange()
{
    auto* part = qobject_cast<CScPart*>(GetSuperObjectOfKind(ScKind::kPart));
    if (!part)
        return true;
    // Compares the sounding key, not the written one. A head outside any part has no range and
    // passes.
    return m_nMIDIKey >= part->GetLowestMidiKey() && m_nMIDIKey <= part->GetHighestMidiKey();
}

// ---- position and size
// ----------------------------------------------------------------------------------------

int CScNoteHead::GetClefStepOffset(unsigned char clef)
{
    // The number of steps by which a clef shifts the staff: the step 35 plus this offset lies at y
    // 0. By default that is step 37, with clef 3 it is step 35. UpdatePosY and CalcDiatAtPosY both
    // use it, which is what makes one undo the other.
    switch (clef) {
    case 2:
        return -10;
    case 3:
        return 0;
    case 4:
        return -2;
    case 5:
        return -4;
    case 6:
        return -6;
    case 7:
        return -4;
    case 8:
        return -6;
    case 9:
        return 9;
    case 10:
        return -5;
    case 11:
        return -3;
    case 12:
        return -17;
    default:
        return 2;
    }
}

short CScNoteHead::CalcDiatAtPosY(CScBar* bar, short x, int y)
{
    if (!bar)
        return GetDefaultDiat();
    CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
    // A line space below 2 still counts in steps of one unit rather than dividing by zero.
    const int half =
        std::max(1, (systemStaff ? systemStaff->GetStaffHeightPt() : DefaultLineSpace(bar->GetScore())) / 2);
    const int offset = GetClefStepOffset(bar->GetClefTypeAtX(x));
    // Turns a height back into a step. With half a line space of 5 and the default clef, y -20
    // gives 35 + (10 + 20) / 5 = 41, the step that UpdatePosY places at -20. A height between two
    // steps is cut by the integer division, so -18 gives 40.
    return static_cast<short>(35 + (offset * half - y) / half);
}

// Derives the head's height from its written step and the clef of the bar where it is shown, and
// tells whether it changed. With arrange the chord is laid out again as well; without it, or
// without a chord, only the position is stored. Since key and step setters do not move the head,
// methods that change the pitch call this afterwards.
bool CScNoteHead::UpdatePosY(bool updateAccidentals, bool arrange, bool explicitStem)
{
    CScBar* bar = GetViewBar();
    CScStem* chord = GetSuperStem();
    const int before = GetPosY();
    const int written = GetWrittenDiat();
    const unsigned char clef = bar ? bar->GetClefTypeAtX(chord ? chord->GetPosX() : 0) : 1;
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    const int lineSpace = systemStaff ? systemStaff->GetStaffHeightPt() : DefaultLineSpace(ScoreOf(this));
    // Each step is half a line space and higher pitches have smaller y. At line space 10 with the
    // default clef, step 41 gives 5 * (2 + 35 - 41) = -20.
    const int y = lineSpace / 2 * (GetClefStepOffset(clef) + 35 - written);
    if (!arrange || !chord) {
        SetPosY(y);
        return y != before;
    }
    chord->Invalidate();
    if (y != before) {
        // Read before the head moves, because the automatic stem type may come out differently
        // once it has.
        const unsigned char autoStem = chord->GetAutoStemType();
        SetPosY(y);
        // The head first takes its place among the others, then the heads are arranged, then the
        // stem direction follows, and the accidentals come last because they depend on where the
        // heads ended up.
        chord->ReinsertNoteHead(this);
        chord->ArrangeNoteHeads(true);
        if (explicitStem)
            chord->SetStemDirection(autoStem, false);
        else
            chord->ApplyAutoDirection();
        chord->ArrangeVarieties();
    }
    chord->Invalidate();
    // Runs even when the height stayed the same: going from C to C sharp changes no y but can
    // change which accidentals must be shown.
    if (updateAccidentals && bar)
        bar->UpdateAccidentalVisibility();
    return y != before;
}

CMPoint CScNoteHead::GetHeadPos()
{
    // A head's x is never derived from a column (its owner is a chord, not a bar): the stored x is its x.
    CMPoint position(GetBasePosX(), GetPosY());
    if (GetViewBarInStaffStep())
        position.Offset(0, GetViewBarOffset().y());
    return position;
}

int CScNoteHead::GetHeadPosY()
{
    const int y = GetPosY();
    // The stored y refers to the staff on which the head is shown. The offset turns it into the
    // frame of its own bar, so that heads of one chord on two staves can be compared.
    return GetViewBarInStaffStep() ? y + GetViewBarOffset().y() : y;
}

int CScNoteHead::GetHeadGlyphKind(short noteType) const
{
    return HeadGlyphKindOf(m_nHeadType, noteType);
}

int CScNoteHead::HeadGlyphKindOf(int headType, short noteType)
{
    // An unknown head type is treated as the default one, which keeps the table index within
    // bounds.
    const int type = headType >= 0 && headType <= 35 ? headType : kDefaultHeadType;
    if (type < 21) {
        // Head types 0 and 1 follow the note type directly: note types 0, 1 and 2 give glyphs 1, 2
        // and 3. For shorter notes, and for the other types below 21, the first column holds for
        // all lengths.
        if (noteType <= 2 && (type == 0 || type == 1))
            return noteType + 1;
        return kHeadGlyph[type][0];
    }
    // From type 21 on the second column serves note types 0 to 2 and the first one types 3 to 8.
    // Type 22 is the exception, with glyphs 1 and 2 for the two longest notes; note types beyond 8
    // fall back to glyph 4.
    if (noteType == 0)
        return type == 22 ? 1 : kHeadGlyph[type][1];
    if (noteType == 1)
        return type == 22 ? 2 : kHeadGlyph[type][1];
    if (noteType == 2)
        return kHeadGlyph[type][1];
    if (noteType >= 3 && noteType <= 8)
        return kHeadGlyph[type][0];
    return 4;
}

// Gives the width of the head, starting from four line spaces scaled by the size percentages of
// staff and head. At line space 100 with everything at 100 percent, a glyph 333 units wide comes
// to 400 * 54 * 333 / 63936 = 112.5, cut to 112. On a number staff the width is half of the scaled
// size, whatever the glyph.
int CScNoteHead::CalcHeadSize()
{
    CScStem* chord = GetSuperStem();
    // A chord's layout asks each head's width many times; inside a layout scope it is kept with what the
    // head itself contributes (the rest belongs to the staff and the score, which a scope does not change).
    const int inputs = chord ? (m_nHeadType | chord->GetNoteType() << 8 |
                                (chord->GetTremolo() ? 1 : 0) << 15 | (m_nSizePercent & 0xffff) << 16)
                             : 0;
    int kept = 0;
    // A kept width counts only for equal inputs. A further property of the head that influences
    // the width has to go into them too, or a scope would return an outdated value.
    if (chord && ScLayoutScope::FindHeadSize(this, inputs, &kept))
        return kept;
    CScScore* score = ScoreOf(this);
    if (!score)
        return 0;
    double f = 4.0 * DefaultLineSpace(score);
    // Without a chord there is no note type to choose a glyph by; the width is then one line
    // space.
    if (!chord)
        return static_cast<short>(f / 4);
    CScBar* bar = chord->GetSuperBar();
    // The system staff's own percentage takes precedence; the staff's is used when no system staff
    // is found.
    if (CScSystemStaff* systemStaff =
            bar ? bar->GetSuperSystemStaff()
                : qobject_cast<CScSystemStaff*>(GetSuperObjectOfKind(ScKind::kSystemStaff)))
        f = f * systemStaff->GetStaffSizePercent() / 100;
    else if (CScStaff* staff = GetStaff())
        f = f * staff->GetSizePercent() / 100;
    f = f * m_nSizePercent / 100;
    if (chord->IsOnNumberStaff())
        return static_cast<short>(f / 2);
    int type = chord->GetNoteType();
    if (chord->GetTremolo() && type >= 2)
        --type;
    const int glyph = GetHeadGlyphKind(static_cast<short>(type));
    const short size = static_cast<short>(f * 54 * GlyphWidth(glyph) / 63936);
    ScLayoutScope::KeepHeadSize(this, inputs, size);
    return size;
}

int CScNoteHead::GetStaffSize()
{
    CScStem* chord = GetSuperStem();
    return chord ? chord->GetStaffSize() : 1;
}

int CScNoteHead::GetGraceOffsetY()
{
    return IsGrace() ? -4 * GetStaffSize() : 0;
}

CMRect CScNoteHead::GetHeadGlyphRect()
{
    CScStem* chord = GetSuperStem();
    CScScore* score = ScoreOf(this);
    if (!chord || !score)
        return EmptyNoteRect();
    int type = chord->GetNoteType();
    if (chord->GetTremolo() && type != 0)
        --type;
    const int glyph = GetHeadGlyphKind(static_cast<short>(type));
    // The score's own drawing font decides the shape, with the built-in one as the fallback.
    const CScScoreFontCode* table =
        score->GetDrawingFontCode() ? score->GetDrawingFontCode() : CScKayFontCode::GetInstance();
    CMRect rect = NoteGlyphBoxes::GetScaledGlyphBox(table->GetNoteHead(glyph).unicode(),
                                                    4 * GetStaffSize() * m_nSizePercent / 100);
    if (glyph == 5)
        rect.OffsetRect(CalcHeadSize() / 2, GetStaffSize());
    return rect;
}

QChar CScNoteHead::GetVarietyGlyph(const CScScoreFontCode* table, unsigned char kind, bool styled)
{
    // Kinds outside 1 to 5, among them 0 for no accidental, give the null character, and so does a
    // missing font table.
    if (!table || kind < 1 || kind > 5)
        return QChar(0);
    if (!styled)
        return table->GetAccidental(kind);
    switch (kind) {
    case 1:
        return table->GetSharpInBrackets();
    case 2:
        return table->GetFlatInBrackets();
    case 3:
        return table->GetNaturalInBrackets();
    case 4:
        return table->GetDoubleSharpInBrackets();
    default:
        return table->GetDoubleFlatInBrackets();
    }
}

// Gives the accidental's box in the head's own frame, or an empty one if no accidental is shown.
// GetBracketRect and GetTotalBoundRect join it to rectangles in that frame as it is, while
// AddToOutline shifts it by the origin.
CMRect CScNoteHead::GetVarietyRect()
{
    const short kind = CalcVarietyKind(true);
    if (kind == 0)
        return EmptyNoteRect();
    int percent = m_nSizePercent;
    const int lineSpace = GetStaffSize();
    int extra = 0;
    CScStem* chord = GetSuperStem();
    if (chord && (chord->GetFlag(CScBaseNote::kFlag13) || chord->IsOnNumberStaff())) {
        const int graced = chord->IsGrace() ? 75 : 100;
        // The accidental stands at a fixed height here, not at that of the head: the negative head
        // height cancels the one added at the end. At line space 10 this leaves -25 for a normal
        // note. A grace note gets -18 and a further -40, so -58.
        extra = -GetHeadPosY() - lineSpace * 5 * graced / 200 + (chord->IsGrace() ? GetGraceOffsetY() : 0);
        percent = graced;
    }
    CScScore* score = ScoreOf(this);
    const CScScoreFontCode* table =
        score && score->GetDrawingFontCode() ? score->GetDrawingFontCode() : CScKayFontCode::GetInstance();
    const bool styled = GetVarietyStyle() != 0;
    // The plain double flat is drawn as two flats, but its room is that of the double-flat glyph.
    const ushort code = kind == 5 && !styled
                            ? ushort(0xF0AD)
                            : GetVarietyGlyph(table, static_cast<unsigned char>(kind), styled).unicode();
    CMRect rect = NoteGlyphBoxes::GetScaledGlyphBox(code, lineSpace * 4 * percent / 100);
    // The box ends where the head's column begins and is then shifted by the accidental's own x,
    // which is negative when the accidental stands further left.
    rect.OffsetRect(-rect.Width(), 0);
    rect.OffsetRect(m_nVarietyPosX, 0);
    // Leaves the chord's frame for the head's. For a head on its own staff this y shift and the
    // next one cancel out; for one shown elsewhere the offset of the view bar remains.
    rect.OffsetRect(-GetPosX(), -GetPosY());
    rect.OffsetRect(0, extra + GetHeadPosY());
    return rect;
}

CMRect CScNoteHead::GetVarietyRectInChord()
{
    CMRect rect = GetVarietyRect();
    if (rect.IsRectEmpty())
        return rect;
    rect.OffsetRect(GetPosX(), GetPosY());
    rect.OffsetRect(-GetOffsetX(), -GetHeadPosY());
    return rect;
}

CMRect CScNoteHead::GetBoundRect()
{
    CScBar* bar = GetViewBar();
    CScScore* score = ScoreOf(this);
    if (!bar && !score)
        return EmptyNoteRect();
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    int lineSpace = systemStaff ? systemStaff->GetStaffHeightPt() : 0;
    // Covers both a head without a system staff and a staff that reports no line space.
    if (lineSpace == 0)
        lineSpace = DefaultLineSpace(score);
    CScStem* chord = GetSuperStem();
    if (!chord)
        return EmptyNoteRect();
    if (chord->IsOnNumberStaff()) {
        // The digit stands on the chord's own line, whatever step the head holds: its box in the chord's
        // frame, given back in the head's.
        const int percent = chord->IsGrace() ? 75 : 100;
        CMRect rect(0, -4 * lineSpace, NumberDigitWidth(score, lineSpace * percent / 25), 0);
        if (chord->IsGrace())
            rect.OffsetRect(0, -3 * lineSpace);
        rect.OffsetRect(-GetOffsetPoint().x(), -GetHeadPosY());
        return rect;
    }
    const int dy = GetViewBarOffset().y();
    // The box reaches five eighths of a line space up and down: 25 at line space 40 and full size,
    // so it runs from -25 to 26 around the head's height. One unit is added on each side of the
    // width.
    const int half = lineSpace * m_nSizePercent / 100 * 5 / 8;
    CMRect rect(-1, -half + dy, CalcHeadSize() + 1, half + dy + 1);
    rect.NormalizeRect();
    return rect;
}

// ---- copies
// ---------------------------------------------------------------------------------------------------

void CScNoteHead::CopyNoteHead(CScNoteHead* other)
{
    if (!other || other == this)
        return;
    // Fields are assigned directly here and not through the recorded setters, which sets this
    // apart from CopyFrom.
    CopyBaseData(other);
    m_nHeadType = other->m_nHeadType;
    m_nSizePercent = other->m_nSizePercent;
    m_nVarietyInfo = other->m_nVarietyInfo;
    m_nVarietyPosX = other->m_nVarietyPosX;
    m_nMIDIKey = other->m_nMIDIKey;
    m_nDiat = other->m_nDiat;
    m_nRealDurRatio = other->m_nRealDurRatio;
    m_nOffsetTimeRatio = other->m_nOffsetTimeRatio;
    m_nVelocity = other->m_nVelocity;
    m_nRelease = other->m_nRelease;
    // The source's view bar belongs to the place of the source and is not taken over. A flag
    // remembers that the source was shown on another staff, or already carried that flag. Ties are
    // not copied either.
    m_pViewBar = nullptr;
    SetFlag(kFlagResetPosYInPaste, other->GetViewBarInStaffStep() || other->IsResetPosYInPaste(), false);
    m_nViewVarietyKind = other->m_nViewVarietyKind;
}

void CScNoteHead::CopyData(CScObject* other)
{
    CopyNoteHead(qobject_cast<CScNoteHead*>(other));
}

void CScNoteHead::CopyFrom(CScObject* other)
{
    auto* source = qobject_cast<CScNoteHead*>(other);
    if (!source || source == this)
        return;
    CScObject::CopyFrom(other);
    // The same values as in CopyNoteHead, but each through its recorded setter. The target keeps
    // its own view bar and its ties.
    SetHeadType(source->m_nHeadType);
    SetSizePercent(static_cast<short>(source->GetSizePercent()));
    SetVarietyInfo(source->m_nVarietyInfo);
    SetVarietyPosX(source->m_nVarietyPosX);
    SetMIDIKey(source->m_nMIDIKey);
    SetDiat(source->m_nDiat);
    SetRealDurRatio(source->m_nRealDurRatio);
    SetOffsetTimeRatio(source->m_nOffsetTimeRatio);
    SetVelocity(source->m_nVelocity);
    SetRelease(source->m_nRelease);
    SetResetPosYInPaste(source->GetViewBarInStaffStep() || source->IsResetPosYInPaste());
    m_nViewVarietyKind = source->m_nViewVarietyKind;
}

CScObject* CScNoteHead::Clone(CScObject*)
{
    // Callers must be ready for null. The content of a head is carried over by CopyData or
    // CopyFrom into a head that exists already.
    return nullptr;
}

void CScNoteHead::SetStaffStepOffsetY(short)
{
    // The argument is dropped on purpose and 0 passed on, so a head takes no staff-step offset
    // through this call.
    CScObjectList::SetStaffStepOffsetY(0);
}

void CScNoteHead::SetProperty(int id, const void* value)
{
    // Writes a field by its id without recording anything. The value must point to exactly the
    // type of the field: reading a short where an unsigned char was passed would take in a foreign
    // byte.
    switch (id) {
    case kPropHeadType:
        m_nHeadType = *static_cast<const unsigned char*>(value);
        return;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        return;
    case kPropVarietyInfo:
        m_nVarietyInfo = *static_cast<const unsigned char*>(value);
        return;
    case kPropVarietyPosX:
        m_nVarietyPosX = *static_cast<const short*>(value);
        return;
    case kPropMIDIKey:
        m_nMIDIKey = *static_cast<const unsigned char*>(value);
        return;
    case kPropDiat:
        m_nDiat = *static_cast<const unsigned char*>(value);
        return;
    case kPropRealDurRatio:
        m_nRealDurRatio = *static_cast<const short*>(value);
        return;
    case kPropOffsetTimeRatio:
        m_nOffsetTimeRatio = *static_cast<const short*>(value);
        return;
    case kPropVelocity:
        m_nVelocity = *static_cast<const unsigned char*>(value);
        return;
    case kPropRelease:
        m_nRelease = *static_cast<const unsigned char*>(value);
        return;
    case kPropTieAliasList:
        m_pTieAliasList = qobject_cast<CScObjectList*>(*static_cast<CScObject* const*>(value));
        return;
    case kPropViewBar:
        m_pViewBar = *static_cast<CScObject* const*>(value);
        return;
    default:
        CScObjectList::SetProperty(id, value);
    }
}

// ---- deletion
// -------------------------------------------------------------------------------------------------

bool CScNoteHead::OnDelete(bool invalidate)
{
    if (invalidate)
        Invalidate();
    // Has to happen while the link to the view bar still stands, or the alias would stay behind in
    // that bar.
    RemoveViewBarAlias();
    // Runs backwards because deleting a tie takes it out of this list; a forward loop would skip
    // the one that moves up into the gap.
    for (int i = GetTieCount() - 1; i >= 0; --i) {
        if (CScTie* tie = GetTie(static_cast<short>(i)))
            tie->Delete(true);
    }
    return CScObjectList::OnDelete(invalidate);
}

void CScNoteHead::DestroyObject()
{
    // The head owns its tie-alias list: the destructor frees it with the head.
    SetNoUndoable(true);
    CScObjectList::DestroyObject();
}

// ---- stream
// ---------------------------------------------------------------------------------------------------

bool CScNoteHead::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // Only values that differ from the default are written. A reader leaves a field alone when its
    // tag is absent, so each default tested here must equal the value a new head starts with.
    if (m_nHeadType != kDefaultHeadType && !Write<quint8>(device, kPropHeadType, m_nHeadType))
        return false;
    if (m_nSizePercent != 100 && !Write<qint16>(device, kPropSizePercent, m_nSizePercent))
        return false;
    if (m_nVarietyInfo != 0 && !Write<quint8>(device, kPropVarietyInfo, m_nVarietyInfo))
        return false;
    if (m_nVarietyPosX != 0 && !Write<qint16>(device, kPropVarietyPosX, m_nVarietyPosX))
        return false;
    if (m_nMIDIKey != 0 && !Write<quint8>(device, kPropMIDIKey, m_nMIDIKey))
        return false;
    if (m_nDiat != 0 && !Write<quint8>(device, kPropDiat, m_nDiat))
        return false;
    if (m_nRealDurRatio != 100 && !Write<qint16>(device, kPropRealDurRatio, m_nRealDurRatio))
        return false;
    if (m_nOffsetTimeRatio != 0 && !Write<qint16>(device, kPropOffsetTimeRatio, m_nOffsetTimeRatio))
        return false;
    if (m_nVelocity != 127 && !Write<quint8>(device, kPropVelocity, m_nVelocity))
        return false;
    if (m_nRelease != 0 && !Write<quint8>(device, kPropRelease, m_nRelease))
        return false;
    // A bar cannot be stored as a pointer, so the number of its staff is written. The bar itself
    // is found again from that staff and the number of the head's own bar in
    // ResolveViewBarsAfterRead.
    if (CScBar* viewBar = GetViewBarInStaffStep()) {
        CScStaff* staff = viewBar->GetStaff();
        if (!Write<qint32>(device, kPropViewBar, staff ? staff->GetStaffNo() : -1))
            return false;
    }
    auto* part = qobject_cast<CScPart*>(GetSuperObjectOfKind(ScKind::kPart));
    for (int i = 0; i < GetTieCount(); ++i) {
        CScTie* tie = GetTie(static_cast<short>(i));
        // A tie is stored as its index in the part and as the end this head forms: 1 for the
        // start, 2 for the end. The index has to come before the role, because on reading the role
        // is applied to the tie added last.
        const qint16 index = static_cast<qint16>(part && tie ? part->GetMultiNodeIndex(tie) : -1);
        const quint8 role = tie && tie->GetStartNoteHead() == this ? 1
                            : tie && tie->GetEndNoteHead() == this ? 2
                                                                   : 0;
        if (!Write<qint16>(device, kTagTieIndex, index) || !Write<quint8>(device, kTagTieRole, role))
            return false;
    }
    return CScObjectList::WriteProperties(device, context);
}

bool CScNoteHead::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The tag arrives as a plain char, which may be signed; without the cast, ids above 127 would
    // turn negative and match no case.
    switch (static_cast<unsigned char>(tag)) {
    case kPropHeadType:
        return ScStreamReadValue<quint8>(device, &m_nHeadType);
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    case kPropVarietyInfo:
        return ScStreamReadValue<quint8>(device, &m_nVarietyInfo);
    case kPropVarietyPosX:
        return ScStreamReadValue<qint16>(device, &m_nVarietyPosX);
    case kPropMIDIKey:
        return ScStreamReadValue<quint8>(device, &m_nMIDIKey);
    case kPropDiat:
        return ScStreamReadValue<quint8>(device, &m_nDiat);
    case kPropRealDurRatio:
        return ScStreamReadValue<qint16>(device, &m_nRealDurRatio);
    case kPropOffsetTimeRatio:
        return ScStreamReadValue<qint16>(device, &m_nOffsetTimeRatio);
    case kPropVelocity:
        return ScStreamReadValue<quint8>(device, &m_nVelocity);
    case kPropRelease:
        return ScStreamReadValue<quint8>(device, &m_nRelease);
    case kPropViewBar: {
        qint32 staffNo = -1;
        if (!ScStreamReadValue<qint32>(device, &staffNo))
            return false;
        // The staff number waits in its own member until the whole score is read; the view-bar link only
        // ever holds a bar.
        CScScore* score = ScoreOf(this);
        CMPtrArray* pending = score ? score->GetTempNoteHeadArray() : nullptr;
        if (pending && staffNo >= 0) {
            m_nPendingViewStaffNo = staffNo;
            pending->Add(this);
        }
        return true;
    }
    case kTagTieIndex: {
        qint16 index = 0;
        if (!ScStreamReadValue<qint16>(device, &index))
            return false;
        // The part must already hold its ties at this point, since the index is resolved at once.
        // AddTie ignores null, so an index that leads nowhere adds nothing.
        auto* part = qobject_cast<CScPart*>(GetSuperObjectOfKind(ScKind::kPart));
        AddTie(qobject_cast<CScTie*>(part ? part->GetMultiNodeAt(index) : nullptr));
        return true;
    }
    case kTagTieRole: {
        quint8 role = 0;
        if (!ScStreamReadValue<quint8>(device, &role))
            return false;
        // The tie just added by the index tag is the last in the list. With an empty list the
        // index is -1 and GetTie answers null.
        if (CScTie* tie = GetTie(static_cast<short>(GetTieCount() - 1))) {
            if (role == 1)
                tie->SetStartNoteHead(this);
            else if (role == 2)
                tie->SetEndNoteHead(this);
        }
        return true;
    }
    default:
        return CScObjectList::ReadProperty(device, tag, context);
    }
}

bool CScNoteHead::ReadObject(QIODevice* device, int length, void* context)
{
    const qint64 start = device->pos();
    if (!ReadBody(device, context))
        return false;
    auto* streamContext = static_cast<CScStreamContext*>(context);
    CScScore* score = ScoreOf(this);
    // In stream version 768 a head without any of the lower seven info bits starts with both
    // display flags off. Heads still waiting for their view bar are left out here;
    // ResolveViewBarsAfterRead does the same for them later.
    if (streamContext && streamContext->nVersion == 768 && (m_nVarietyInfo & 0x7F) == 0 &&
        !HasPendingViewStaff() && GetSuperBar()) {
        SetFlag(kFlagShowVariety, false, false);
        SetFlag(kFlagForcedShowVariety, false, false);
    }
    // A head is read once, so it can only be the last entry already; looking further would make reading a
    // score quadratic in its heads.
    if (CMPtrArray* all = score ? score->GetTempAllNotesArray() : nullptr) {
        if (all->GetSize() == 0 || all->GetAt(all->GetSize() - 1) != this)
            all->Add(this);
    }
    // What the properties did not use belongs to the children: of a length of 120 with 80 bytes
    // read, 40 are left. A negative rest means that the properties ran past the end of the object,
    // and reading fails.
    const qint64 left = length - (device->pos() - start);
    if (left < 0)
        return false;
    return ReadSubObjects(device, static_cast<int>(left), context);
}

// Second half of reading view bars, to be run once all staves and bars exist. ReadProperty has
// only noted a staff number and queued the head; here the bar with the same number on that staff
// becomes the view bar. The list itself is not emptied.
void CScNoteHead::ResolveViewBarsAfterRead(CScScore* score, int version)
{
    CMPtrArray* pending = score ? score->GetTempNoteHeadArray() : nullptr;
    if (!pending)
        return;
    for (int i = 0; i < pending->GetSize(); ++i) {
        auto* head = static_cast<CScNoteHead*>(pending->GetAt(i));
        if (!head || !head->HasPendingViewStaff())
            continue;
        const int staffNo = head->m_nPendingViewStaffNo;
        // Cleared at once, so a head that is queued twice, or a second call, finds nothing left to
        // do.
        head->m_nPendingViewStaffNo = -1;
        CScStaff* staff = score->GetStaffAt(staffNo);
        CScBar* ownBar = head->GetSuperBar();
        CScBar* viewBar = staff && ownBar ? staff->GetBarAt(ownBar->GetBarNo()) : nullptr;
        // A link to the head's own bar would mean nothing, so it stays null, as in SetViewStaff.
        // The member is assigned directly, so loading records no change.
        if (viewBar && viewBar != ownBar) {
            head->m_pViewBar = viewBar;
            head->AddViewBarAlias();
        }
        if (version == 768 && (head->m_nVarietyInfo & 0x7F) == 0) {
            head->SetFlag(kFlagShowVariety, false, false);
            head->SetFlag(kFlagForcedShowVariety, false, false);
        }
    }
}

// ---- key arithmetic
// -------------------------------------------------------------------------------------------

void KeySignOfIndex(int index, short* kind, short* count)
{
    *kind = 0;
    *count = 0;
    // Index 7 means no signature. Smaller ones count sharps and larger ones flats: 5 gives two
    // sharps, 9 two flats. Values below 0 or above 14 stop at seven signs.
    if (index < 7) {
        *kind = 1;
        *count = static_cast<short>(7 - std::max(index, 0));
    } else if (index > 7) {
        *kind = 2;
        *count = static_cast<short>(std::min(index - 7, 7));
    }
}

int GetKeyTonicSemitone(unsigned char kind, unsigned char count)
{
    // Each sharp raises the tonic by a fifth, 7 semitones, and each flat lowers it by one. Adding
    // 84, a multiple of 12, keeps the dividend positive: two flats give -14 + 84 = 70, so 10,
    // which is B flat.
    return ((kind == 2 ? -7 : 7) * count + 84) % 12;
}

int GetKeyTonicStep(unsigned char kind, unsigned char count)
{
    // The same in steps, where a fifth is 4. For two flats -8 + 350 = 342 leaves 6, the class of
    // B; 350 is a multiple of 7.
    return ((kind == 2 ? -4 : 4) * count + 350) % 7;
}

// Replaces a sounding key signature by the one a transposing part writes, taking off the interval
// as WrittenOffsetOf does for single pitches. With -2 semitones and -1 step, no signature becomes
// a tonic of 2 and step 1, so two sharps. A transposition of 0 semitones leaves the signature
// alone even if the steps are not 0.
void TransposeKeySign(short semitones, short steps, short* kind, short* count)
{
    if (!kind || !count || semitones == 0)
        return;
    const unsigned char fromKind = *kind == 2 ? 2 : 1;
    const unsigned char fromCount = static_cast<unsigned char>(std::min<int>(std::max<int>(*count, 0), 7));
    const int t = (GetKeyTonicSemitone(fromKind, fromCount) - semitones + 1200) % 12;
    const int u = (GetKeyTonicStep(fromKind, fromCount) - steps + 700) % 7;
    struct Key
    {
        short kind;
        short count;
    };
    QVector<Key> candidates;
    if (t == 0)
        candidates.append({1, 0});
    for (short n = 1; n <= 7; ++n) {
        for (short k : {short(1), short(2)}) {
            // Some tonics can be written in two ways: five sharps and seven flats both give
            // semitone 11. Both are collected.
            if (GetKeyTonicSemitone(static_cast<unsigned char>(k), static_cast<unsigned char>(n)) == t)
                candidates.append({k, n});
        }
    }
    if (candidates.isEmpty())
        return;
    const Key* chosen = nullptr;
    for (const Key& key : candidates) {
        // The step tells enharmonic keys apart: for semitone 11, step 6 is B with five sharps and
        // step 0 is C flat with seven flats.
        if (GetKeyTonicStep(static_cast<unsigned char>(key.kind), static_cast<unsigned char>(key.count)) == u)
            chosen = &key;
    }
    if (!chosen) {
        chosen = &candidates.first();
        for (const Key& key : candidates) {
            // When no candidate has the expected step, the one with the fewest signs is taken.
            if (key.count < chosen->count)
                chosen = &key;
        }
    }
    *kind = chosen->count == 0 ? 0 : chosen->kind;
    *count = chosen->count;
}

void CalcKeySignInterval(unsigned char fromKind, unsigned char fromCount, unsigned char toKind,
                         unsigned char toCount, char* direction, short* steps, short* semitones)
{
    // The upward distance from the old tonic to the new one, within one octave: l in steps, m in
    // semitones.
    const int l = (GetKeyTonicStep(toKind, toCount) - GetKeyTonicStep(fromKind, fromCount) + 7) % 7;
    const int m = (GetKeyTonicSemitone(toKind, toCount) - GetKeyTonicSemitone(fromKind, fromCount) + 12) % 12;
    char dir = direction ? *direction : 0;
    // Direction 0 asks for the shorter way and 1 means up, 2 down. From C to G, l is 4 and m is 7,
    // so the way is down by 3 steps and 5 semitones. With equal steps the semitones decide: from C
    // to C flat is 11 up, hence 1 down. The choice is written back to the caller.
    if (dir == 0)
        dir = (l > 3 || (l == 0 && m > 5)) ? 2 : 1;
    if (direction)
        *direction = dir;
    if (steps)
        *steps = static_cast<short>(dir == 1 ? l : (7 - l) % 7);
    if (semitones)
        *semitones = static_cast<short>(dir == 1 ? m : (12 - m) % 12);
}

// ---- ties to neighbouring chords
// ------------------------------------------------------------------------------

namespace {

CScStem* NextChordOf(CScNoteHead* head)
{
    CScStem* chord = head->GetSuperStem();
    CScBaseNote* next = chord ? chord->GetNextNote(true, true, true) : nullptr;
    // Null when the following note is a rest or there is none; a tie does not reach over a rest.
    return next && next->IsKindOf(ScKind::kStem) ? static_cast<CScStem*>(next) : nullptr;
}

CScTie* TieBetween(CScNoteHead* start, CScNoteHead* end)
{
    for (int i = 0; i < start->GetTieCount(); ++i) {
        CScTie* tie = start->GetTie(static_cast<short>(i));
        // Both ends must fit in this order, so a tie running the other way does not count.
        if (tie && tie->GetStartNoteHead() == start && tie->GetEndNoteHead() == end)
            return tie;
    }
    return nullptr;
}

CScTie* NewTie(CScNoteHead* start, CScNoteHead* end)
{
    auto* part = qobject_cast<CScPart*>(start->GetSuperObjectOfKind(ScKind::kPart));
    // The part creates the tie, so a head outside a part cannot be tied. Connect then joins it to
    // both ends.
    auto* tie = part ? qobject_cast<CScTie*>(part->CreateMultiNodeObject(ScKind::kTie)) : nullptr;
    if (!tie)
        return nullptr;
    tie->Connect(start, end, true);
    tie->Invalidate();
    return tie;
}

} // namespace

// Ties this head to a selected head of the next chord, or with add false removes the ties to such
// heads. Adding stops at the first tie made, removing goes on over the whole chord. The removed
// flag is set to true but not reset, so the caller has to initialise it.
CScTie* CScNoteHead::TieToNextChord(bool add, bool* removed)
{
    if (!ScoreOf(this))
        return nullptr;
    CScStem* next = NextChordOf(this);
    if (!next)
        return nullptr;
    const bool otherBar = next->GetSuperObject() != GetSuperBar();
    for (CScNoteHead* other = next->GetFirstNoteHead(); other; other = other->GetNextNoteHead()) {
        const bool sameKey = other->GetMIDIKey() == m_nMIDIKey;
        // Across a bar line, heads at the same height may differ in key because the accidental
        // ended with the bar: an F sharp followed by a plain F. They can still be tied if the
        // second shows no accidental of its own.
        const bool sameHeight =
            other->GetHeadPosY() == GetHeadPosY() && otherBar && other->CalcVarietyKind(true) == 0;
        if (!(sameKey || sameHeight) || !other->IsSelected())
            continue;
        if (CScTie* existing = TieBetween(this, other)) {
            if (!add) {
                existing->Invalidate();
                existing->Delete(true);
                if (removed)
                    *removed = true;
            }
            continue;
        }
        if (!add)
            continue;
        CScTie* tie = NewTie(this, other);
        if (!tie || sameKey)
            return tie;
        // The second head takes over the accidental of the first, so the F after the bar line
        // becomes an F sharp too. UpdateMIDIKey reads the requested kind, which is why it is set
        // just before and cleared just after the call.
        other->SetViewVarietyKind(CalcVarietyKind(false));
        other->UpdateMIDIKey();
        other->SetViewVarietyKind(-1);
        if (CScBar* bar = other->GetSuperBar())
            bar->UpdateAccidentalVisibility();
        return tie;
    }
    return nullptr;
}

CScTie* CScNoteHead::ToggleTieToNext(bool remove)
{
    CScStem* next = NextChordOf(this);
    for (CScNoteHead* other = next ? next->GetFirstNoteHead() : nullptr; other;
         other = other->GetNextNoteHead()) {
        if (other->GetMIDIKey() != m_nMIDIKey)
            continue;
        CScTie* existing = TieBetween(this, other);
        if (!existing)
            return NewTie(this, other);
        // Without remove an existing tie stays as it is and the loop looks for another head of the
        // same key.
        if (remove) {
            existing->Invalidate();
            existing->Delete(true);
            return nullptr;
        }
    }
    return nullptr;
}

CScTie* CScNoteHead::TieFromPrevChord()
{
    CScStem* chord = GetSuperStem();
    CScBaseNote* prev = chord ? chord->GetPrevNote(true, true, true) : nullptr;
    if (!prev || !prev->IsKindOf(ScKind::kStem))
        return nullptr;
    for (CScNoteHead* other = static_cast<CScStem*>(prev)->GetFirstNoteHead(); other;
         other = other->GetNextNoteHead()) {
        // Heads already tied to this one are passed over, so no second tie is made between the
        // same pair.
        if (other->GetMIDIKey() == m_nMIDIKey && !TieBetween(other, this))
            return NewTie(other, this);
    }
    return nullptr;
}

bool CScNoteHead::CanTieToNextChord()
{
    CScStem* next = NextChordOf(this);
    for (CScNoteHead* other = next ? next->GetFirstNoteHead() : nullptr; other;
         other = other->GetNextNoteHead()) {
        // Both conditions count: the same key at another height is an enharmonic spelling, which
        // is not offered a tie here.
        if (other->GetMIDIKey() == m_nMIDIKey && other->GetHeadPosY() == GetHeadPosY())
            return true;
    }
    return false;
}

bool CScNoteHead::CanTieTo(CScNoteHead* other)
{
    CScStem* chord = GetSuperStem();
    CScBaseNote* next = chord ? chord->GetNextNote(true, true, false) : nullptr;
    return other && next && other->GetSuperStem() == next && other->GetMIDIKey() == m_nMIDIKey &&
           other->GetHeadPosY() == GetHeadPosY();
}

// ---- range, key changes, head types
// ---------------------------------------------------------------------------

bool CScNoteHead::CheckInstrumentRange()
{
    CScScore* score = ScoreOf(this);
    // True means no complaint. Locked scores and heads outside a score are not checked, and
    // neither are hidden heads or those of hidden chords further down.
    if (!score || score->IsScoreLocked())
        return true;
    CScStem* chord = GetSuperStem();
    // The chord being placed, or the one the note-input caret stands on, is not complained about yet.
    if (score->IsEditStatus() && chord) {
        CScObject* target = score->GetEditTarget();
        if (target == chord || (target && target->GetSuperObject() == chord) ||
            score->GetEditStatusObject() == chord)
            return true;
    }
    if (!IsVisible() || (chord && !chord->IsVisible()))
        return true;
    return IsInInstrumentRange();
}

// Moves the head by the interval between its bar's present key and the new one: from C major to D
// major a head on key 60 goes up 2 semitones and 1 step. The bar's signature is read here, so this
// has to run before the bar gets the new key; afterwards the interval would be 0.
void CScNoteHead::TransposeToKey(char direction, short keyKind, short keyCount, bool skipPartTranspose)
{
    CScBar* bar = GetSuperBar();
    if (!bar)
        return;
    if (!skipPartTranspose) {
        // Unless told otherwise, the new key is taken as the sounding one and turned into the
        // part's written key, the form it is compared in.
        if (auto* part = qobject_cast<CScPart*>(GetSuperObjectOfKind(ScKind::kPart)))
            TransposeKeySign(part->GetCurrentTranspose(), part->GetCurrentDiat(), &keyKind, &keyCount);
    }
    short steps = 0;
    short semitones = 0;
    CalcKeySignInterval(bar->GetKeyAcciKind(), bar->GetKeyAcciCount(), static_cast<unsigned char>(keyKind),
                        static_cast<unsigned char>(keyCount), &direction, &steps, &semitones);
    if (direction == 1)
        MoveChromatic(semitones, steps);
    else if (direction == 2)
        MoveChromatic(static_cast<short>(-semitones), static_cast<short>(-steps));
}

unsigned char CScNoteHead::GetBasicHeadType()
{
    CScStem* chord = GetSuperStem();
    const int glyph = GetHeadGlyphKind(chord ? chord->GetNoteType() : 3);
    // Finds the lowest plain type whose short-note glyph is the one this head shows now. Type 35
    // on note type 3 shows glyph 7, which type 3 owns. UpdateMIDIKey uses the result as a search
    // key, so heads that look alike lead to the same drum instrument.
    for (int type = 0; type <= 21; ++type) {
        if (kHeadGlyph[type][0] == glyph)
            return static_cast<unsigned char>(type);
    }
    return 1;
}

// ---- total rectangles and outlines
// ----------------------------------------------------------------------------

CMPoint CScNoteHead::GetViewPos()
{
    CScStem* chord = GetSuperStem();
    // A head on another staff is placed from the chord's position, because GetHeadPos already
    // includes the distance between the two bars.
    if (GetViewBarInStaffStep() && chord) {
        CMPoint position = chord->GetAbsolutePos();
        const CMPoint head = GetHeadPos();
        position.Offset(head.x(), head.y());
        return position;
    }
    return GetAbsolutePos();
}

CMRect CScNoteHead::GetBracketRect()
{
    CScStem* chord = GetSuperStem();
    // Brackets of the chord enclose the chord; so do those of its only head, which the chord answers as its
    // own and draws: the head then has none of its own to draw.
    if (!chord || chord->GetBracketKind() != 0)
        return EmptyNoteRect();
    const int lineSpace = GetStaffSize();
    CMRect rect = GetBoundRect();
    rect.InflateRect(lineSpace / 2, lineSpace / 4);
    if (IsShowVariety() || IsForcedShowVariety()) {
        const CMRect accidental = GetVarietyRect();
        if (!accidental.IsRectEmpty())
            rect = rect.united(accidental);
    }
    if (chord->GetDotCount() > 0) {
        // Brackets also take in the chord's dots: two dots at line space 10 and full size reach 2
        // * 10 * 100 / 200 = 10 past the dots' own x. The right edge is only moved outwards.
        const int dotEnd = chord->GetDotCount() * lineSpace * m_nSizePercent / 200 + chord->GetDotPosX();
        if (dotEnd > rect.right())
            rect.setRight(dotEnd);
    }
    return rect;
}

CMRect CScNoteHead::GetTotalBoundRect()
{
    CMRect rect = CScObjectList::GetTotalBoundRect();
    CScBar* viewBar = GetViewBar();
    CScSystemStaff* systemStaff = viewBar ? viewBar->GetSuperSystemStaff() : nullptr;
    const int lineSpace = systemStaff ? systemStaff->GetStaffHeightPt() : DefaultLineSpace(ScoreOf(this));
    const int y = GetPosY();
    auto include = [&rect](int px, int py) {
        // An empty rectangle is replaced by a single unit around the point, so that its old
        // corners do not count.
        if (rect.IsRectEmpty())
            rect = CMRect(px, py, px + 1, py + 1);
        else
            rect.IncludePoint(CMPoint(px, py));
    };
    CScBar* ownBar = GetSuperBar();
    if (ownBar && viewBar && ownBar != viewBar) {
        include(0, GetHeadPosY() - 2 * y);
    } else {
        // In the head's frame -y is the staff's zero line and four line spaces above it the top
        // one. With both included, the space between head and staff is covered, which is where
        // ledger lines fall.
        include(0, -y);
        include(0, -y - 4 * lineSpace);
    }
    if (IsShowVariety() || IsForcedShowVariety()) {
        CMRect accidental = GetVarietyRect();
        if (!accidental.IsRectEmpty()) {
            // The accidental gets a margin of 4 units on every side.
            accidental.InflateRect(4, 4);
            rect = rect.united(accidental);
        }
    }
    const int x = GetPosX();
    const int width = CalcHeadSize();
    const int dy = GetViewBarOffset().y();
    const int half = lineSpace * m_nSizePercent / 100;
    // Half a head width is added on either side, and the height runs a full line space up and down
    // instead of the five eighths used in GetBoundRect.
    rect = rect.united(CMRect(x - width / 2, -half + dy, x + width * 3 / 2, half + dy + 1));
    const CMPoint absolute = GetAbsolutePos();
    for (int i = 0; i < GetTieCount(); ++i) {
        if (CScTie* tie = GetTie(static_cast<short>(i))) {
            CMRect tieRect = tie->GetTotalBoundRect();
            if (!tieRect.IsRectEmpty()) {
                // Tie rectangles are in absolute coordinates and are brought into the head's frame
                // before they are joined.
                tieRect.OffsetRect(-absolute.x(), -absolute.y());
                rect = rect.united(tieRect);
            }
        }
    }
    if (GetBracketKind() != 0) {
        CMRect bracket = GetBracketRect();
        if (!bracket.IsRectEmpty()) {
            bracket.InflateRect(bracket.Height() / 4 + lineSpace / 2, lineSpace / 2);
            rect = rect.united(bracket);
        }
    }
    rect.NormalizeRect();
    return rect;
}

void CScNoteHead::AddToOutline(CMRectsBound* outline, CMPoint origin, bool flag)
{
    // A head shown on another staff adds nothing, as it does not lie where its own chord's outline
    // runs.
    if (!outline || !IsVisible() || GetViewBarInStaffStep())
        return;
    CMRect accidental = GetVarietyRect();
    if (!accidental.IsRectEmpty()) {
        // The rectangle is in the head's frame; the origin carries it into that of the outline.
        accidental.OffsetRect(origin);
        outline->AddRect(accidental);
    }
    CScObjectList::AddToOutline(outline, origin, flag);
}
