// The spacing state's work on a real column: its springs from the notes of every staff, the rods and spring
// constants those notes ask for, and the placement of the column's time slices from the solved springs.

#include "score/spacing/CScSpaceState.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/spacing/BarArrangement.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScRod.h"
#include "score/spacing/CScSpaceForceFunc.h"
#include "score/spacing/CScSpacingMatrix.h"
#include "score/spacing/CScSpring.h"
#include "score/spacing/CScTimeSlice.h"
#include "score/spacing/ObjectExtents.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/texts/CScLyricMsg.h"

#include <QMap>
#include <QVector>

#include <algorithm>

namespace {

// Slots are indexed by voice: slot 0 stays unused because SpacingVoice turns voice 0 into 1, slots
// 1 to 7 hold one voice each, and slot 8 takes voice 8 and everything above it.
constexpr int kVoiceSlots = 9;

// The voice a note is spaced in: one without a voice of its own (as note input writes them while all voices
// are shown) is spaced as the first voice's, or it would take no room from the notes beside it.
int SpacingVoice(CScObject* note)
{
    const int voice = note->GetVoice();
    return voice == 0 ? 1 : voice;
}

// Caps the index at 8, so a voice number of 9 or more shares the last slot instead of running past
// an array of kVoiceSlots entries.
int VoiceSlot(CScObject* note)
{
    const int voice = SpacingVoice(note);
    return voice > 7 ? 8 : voice;
}

// A chord is represented by its stem. The static_casts to CScBaseNote in this file rely on this
// test, or on the same kind check, having passed first.
bool IsNote(CScObject* object)
{
    return object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest);
}

} // namespace

// Must run before BuildSprings, and that before BuildRodsAndSolve, since the rods refer to springs
// by the indexes BuildSprings settles. A null column gives a null spring array, on which
// BuildSprings does nothing.
void CScSpaceState::Init(CScGuideBar* pColumn, int nWholeNoteTicks)
{
    m_pColumn = pColumn;
    InitSprings(pColumn ? pColumn->GetSpringArray() : nullptr, nWholeNoteTicks,
                pColumn ? GetColumnRestDuration(pColumn) : 0);
    BuildArpeggioCache(pColumn);
}

CScPartList* CScSpaceState::GetPartList() const
{
    return m_pColumn ? qobject_cast<CScPartList*>(m_pColumn->GetSuperObjectOfKind(ScKind::kPartList))
                     : nullptr;
}

int CScSpaceState::GetBarIndex() const
{
    return m_pColumn ? m_pColumn->GetBarIndex() : -1;
}

QVector<CScBar*> CScSpaceState::CollectBars() const
{
    QVector<CScBar*> bars;
    CScPartList* partList = GetPartList();
    const int index = GetBarIndex();
    if (!partList || index < 0)
        return bars;
    for (CScStaff* staff = partList->GetStaffAt(0); staff; staff = staff->GetNextStaff()) {
        CScBar* bar = staff->GetBarAt(index);
        if (!bar)
            break;
        bars.append(bar);
    }
    return bars;
}

// The clef test comes before the voice test, so a clef belongs to the sequence of every voice. A
// note of voice 0 matches voice 1 and voice 0, but not voice 2.
bool CScSpaceState::IsSpacingObject(CScObject* pObject, unsigned char nVoice)
{
    if (!pObject)
        return false;
    if (pObject->IsKindOf(ScKind::kClef))
        return true;
    if (!IsNote(pObject) || static_cast<CScBaseNote*>(pObject)->IsGrace())
        return false;
    return nVoice == 0 || SpacingVoice(pObject) == nVoice;
}

// Clefs end where they start. A whole-bar rest takes its end from the column, not from its own
// duration; if no column is found above its parent, it falls through to the ordinary time plus
// duration.
int CScSpaceState::GetNoteEndTime(CScObject* pObject) const
{
    if (!pObject)
        return 0;
    const int time = pObject->GetTimePosition();
    if (!IsNote(pObject))
        return time;
    if (pObject->IsKindOf(ScKind::kRest) && static_cast<CScRest*>(pObject)->IsMeasureRest()) {
        CScObject* column = pObject->GetSuperObject()
                                ? pObject->GetSuperObject()->GetSuperObjectOfKind(ScKind::kGuideBar)
                                : nullptr;
        if (column)
            return GetColumnRestDuration(column);
    }
    // With its tuplets and, in a bar written in another time than its column's, stretched to the column.
    return time + static_cast<CScBaseNote*>(pObject)->GetDuration(true);
}

// Prefers the next object over the written end, so a gap in a voice belongs to the note before it:
// with 1920 ticks per whole note, a quarter at 0 whose voice goes on at 960 reaches to the spring
// at 960, not to 480.
int CScSpaceState::GetNextSpringIndex(CScObject* pObject, unsigned char nVoice) const
{
    if (!pObject)
        return GetSpringCount() - 1;
    for (CScObject* next = pObject->GetNextObject(); next; next = next->GetNextObject()) {
        if (!IsSpacingObject(next, nVoice))
            continue;
        const int index = GetSpringIndex(next);
        if (index >= 0)
            return index;
        // Just the nearest following object of the voice counts; if it has no spring, the search
        // goes on by end time rather than with later objects.
        break;
    }
    // The lookup passes over fixed springs, so a note that ends exactly at the bar's end finds
    // nothing here and gets the last index, which is the bar-end spring.
    const int atEnd = GetSpringIndexAtTime(GetNoteEndTime(pObject));
    return atEnd >= 0 ? atEnd : GetSpringCount() - 1;
}

// All staves file into the one spring array, so notes that sound together in different staves
// share a spring and therefore a horizontal place.
void CScSpaceState::BuildSprings()
{
    if (!m_pSprings)
        return;
    // Voice ends are held back until every staff's onsets have springs. Filed earlier, an end
    // could create a spring marked as a voice end that a later onset at the same time would then
    // find and reuse, and PlaceTimeSlices makes no slice for such a spring.
    QVector<int> voiceEnds;
    for (CScBar* bar : CollectBars()) {
        // Starts at 0 for each bar, so a voice without notes reports an end at time 0; that finds
        // the spring of an onset at 0 if there is one.
        int ends[kVoiceSlots] = {};
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (!IsSpacingObject(sub, 0))
                continue;
            const int t = sub->GetTimePosition();
            // A clef needs a spring to stand on, but it has no duration, so it neither moves a
            // voice's end nor counts for the left length below.
            if (sub->IsKindOf(ScKind::kClef)) {
                FindOrAddSpring(t, false)->attachObject(sub);
                continue;
            }
            int& end = ends[VoiceSlot(sub)];
            end = std::max(end, GetNoteEndTime(sub));
            CScSpring* spring = FindOrAddSpring(t, false);
            spring->attachObject(sub);
            // For onsets at the bar's start, the spring remembers the widest left extent among all
            // staves, for instance that of a chord with an accidental; the comparison keeps the
            // maximum whatever the order of the staves.
            if (t == 0) {
                const float left = ToSpringUnits(GetObjectLeftExtent(sub));
                if (spring->getMaxLeftLen() < left)
                    spring->setMaxLeftLen(left);
            }
        }
        for (int slot = 1; slot < kVoiceSlots; ++slot)
            voiceEnds.append(ends[slot]);
    }
    // An end at the column duration is left out because FinishSpringArray puts the fixed bar-end
    // spring there.
    for (int end : voiceEnds)
        if (end != m_nColumnDuration)
            FindOrAddSpring(end, true);
    // Has to come last: it sets the ids and durations from the final order, and a spring inserted
    // afterwards would shift the indexes.
    FinishSpringArray();
}

void CScSpaceState::BuildRodsAndSolve()
{
    // One matrix serves all staves and voices, so after the loops each spring's entry holds the
    // highest rate, that is the shortest note, found over it anywhere in the column.
    CScSpacingMatrix matrix;
    const int count = GetSpringCount();
    matrix.SetSize(count);
    for (CScBar* bar : CollectBars()) {
        for (int voice = 1; voice <= 8; ++voice) {
            CollectNoteRates(bar, voice, &matrix);
            AddVoiceRods(bar, voice);
        }
        AddCollisionRods(bar);
        AddLyricRods(bar);
    }
    for (int i = 0; i < count; ++i) {
        CScSpring* spring = GetSpringAt(i);
        if (!spring)
            continue;
        const CMFraction& duration = spring->getDuration();
        const double rate = matrix.GetValue(i, CScSpacingMatrix::kNoteRateRow);
        // Skips the two boundary springs, whose duration is 0 and which keep their fixed constant,
        // and springs that no note spans, which keep the constant they have.
        if (!(duration > CMFraction(0, 1)) || !(rate > 0))
            continue;
        CMFraction span(1.0 / rate);
        const double dSpan = span.ToDouble();
        // A spring may cover only part of its shortest note, and a piece of a spring is stiffer
        // than the whole. If that note is a quarter and the spring lasts an eighth, the factor is
        // (1/4) / (1/8) = 2; two such pieces in series stretch like one quarter.
        const double constant =
            static_cast<double>(CScSpring::calcConstant(span)) * (dSpan / duration.ToDouble());
        spring->setConstant(static_cast<float>(constant));
    }
    // The solver comes after the constants, because the force a rod needs depends on the stiffness
    // of the springs it spans.
    SolveRods();
}

// Raises the rate, in notes per whole note, of every spring a note of the voice lies over. A
// quarter gives 1 / (1/4) = 4 to its springs; where an eighth in another voice gives 8, the 8
// stays.
void CScSpaceState::CollectNoteRates(CScBar* pBar, int nVoice, CScSpacingMatrix* pMatrix)
{
    if (!pBar || !pMatrix)
        return;
    double* values = pMatrix->GetData();
    // The matrix is one flat block whose rows are a capacity apart, not a size apart, so the row
    // offset must use GetCapacity.
    const int row = CScSpacingMatrix::kNoteRateRow * pMatrix->GetCapacity();
    const int count = std::min(GetSpringCount(), pMatrix->GetSize());
    for (CScObject* sub = pBar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // A clef gives no rate of its own, yet GetNextSpringIndex still stops at it, so a clef in
        // mid-bar ends the span of the note before it.
        if (sub->IsKindOf(ScKind::kClef) || !IsSpacingObject(sub, static_cast<unsigned char>(nVoice)))
            continue;
        const int first = GetSpringIndex(sub);
        const int end = GetNextSpringIndex(sub, static_cast<unsigned char>(nVoice));
        CScSpring* from = GetSpringAt(first);
        CScSpring* to = GetSpringAt(end);
        if (!from || !to)
            continue;
        const CMFraction span = to->getStartTime() - from->getStartTime();
        // Two objects of a voice on the same onset have a span of 0; leaving them out also keeps
        // the division below from dividing by zero.
        if (!(span > CMFraction(0, 1)))
            continue;
        const float rate = static_cast<float>(1.0 / span.ToDouble());
        // The spring at the end index belongs to the next note and is excluded; the bounds on both
        // sides keep the writes within the row.
        for (int i = std::max(first, 0); i < end && i < count; ++i)
            if (rate > values[row + i])
                values[row + i] = rate;
    }
}

// Chains the voice from end to end: one rod before its first object, one between each pair of
// neighbours, and one after the last. A voice with no objects adds nothing.
void CScSpaceState::AddVoiceRods(CScBar* pBar, int nVoice)
{
    if (!pBar)
        return;
    const auto voice = static_cast<unsigned char>(nVoice);
    CScObject* previous = nullptr;
    for (CScObject* sub = pBar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsSpacingObject(sub, voice))
            continue;
        if (!previous) {
            const int s = GetSpringIndex(sub);
            // The first object's left extent must fit into the spring just before its onset. For
            // an onset at time 0 that is the fixed bar-start spring at index 0.
            AddRod(new CScRod(s - 1, s, ToSpringUnits(GetObjectLeftExtent(sub))));
        } else {
            AddRod(new CScRod(this, previous, sub, 0));
        }
        previous = sub;
    }
    if (!previous)
        return;
    const int b = GetSpringIndex(previous);
    const int c = GetNextSpringIndex(previous, voice);
    // A note keeps one staff space of air before the bar's end or the next spring; a clef at the
    // end of the voice keeps just its own right extent.
    const int air = IsNote(previous) ? pBar->GetLineSpace() : 0;
    AddRod(new CScRod(b, c, ToSpringUnits(air + GetObjectRightExtent(previous))));
}

// Covers what the voice chains cannot see: objects of different voices in one bar that would run
// into each other. Only neighbouring time groups are compared, which needs the ascending order
// GroupByTime leaves. A null bar gives no groups and so no rods.
void CScSpaceState::AddCollisionRods(CScBar* pBar)
{
    QVector<CTSSpaceInfo*> groups;
    GroupByTime(&groups, pBar);
    const int halfSpace = pBar ? pBar->GetLineSpace() / 2 : 0;
    for (int g = 0; g + 1 < groups.size(); ++g) {
        for (CScObject* o : groups[g]->objects) {
            for (CScObject* q : groups[g + 1]->objects) {
                // Neighbours of one voice already have their rod from AddVoiceRods. The raw voice
                // is compared here, so objects of voice 0 are measured against each other and
                // against voice 1.
                if (o->GetVoice() == q->GetVoice() && o->GetVoice() != 0)
                    continue;
                int w = GetObjectsOverlap(o, q, true);
                if (w < 1)
                    continue;
                // Half a staff space is added only where there is an overlap: with a line space of
                // 10, an overlap of 3 asks for 8, while one of 0 asks for no rod at all.
                w += halfSpace;
                AddRod(new CScRod(this, o, q, 0, ToSpringUnits(w)));
            }
        }
    }
    // Frees the groups alone; the objects listed in them belong to the score.
    qDeleteAll(groups);
}

void CScSpaceState::AddLyricRods(CScBar* pBar)
{
    if (!pBar)
        return;
    struct Syllable
    {
        int nSpring;
        int nLeftReach;  // model units left of the onset
        int nRightReach; // model units right of the onset
    };
    QMap<int, QVector<Syllable>> verses;
    for (CScObject* sub = pBar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* lyric = qobject_cast<CScLyricMsg*>(sub);
        if (!lyric || lyric->IsDeleted() || !lyric->IsVisible() || lyric->IsHyphen() ||
            lyric->GetText().trimmed().isEmpty())
            continue;
        const int spring = GetSpringIndex(lyric);
        if (spring < 0)
            continue;
        // The rectangle lies around the anchor, the middle of the baseline, which stands the time-slice
        // offset away from the onset.
        const CMRect rect = lyric->GetBoundRect();
        const int offset = lyric->GetTimeSliceOffsetX();
        // Both reaches are measured from the onset and never drop below 0. A rectangle from -30 to
        // 30 with an offset of 5 reaches 25 to the left and 35 to the right; a syllable wholly
        // right of its onset has a left reach of 0.
        verses[lyric->GetVerse()].append({spring, std::max(0, -(rect.left() + offset)), std::max(0, rect.right() + offset)});
    }
    // The next bar's first syllable of each verse may reach back over the bar line: the last one here leaves
    // it that room too, as far as it goes past the next bar's own head room.
    QMap<int, int> reachBack;
    QMap<int, int> firstTime;
    CScBar* next = pBar->GetNextBar();
    for (CScObject* sub = next ? next->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* lyric = qobject_cast<CScLyricMsg*>(sub);
        if (!lyric || lyric->IsDeleted() || !lyric->IsVisible() || lyric->IsHyphen() ||
            lyric->GetText().trimmed().isEmpty())
            continue;
        const int verse = lyric->GetVerse();
        // Keeps the earliest syllable of each verse, without relying on the order of the bar's
        // objects; of two at the same time, the one met first stays.
        if (firstTime.contains(verse) && firstTime.value(verse) <= lyric->GetTimePosition())
            continue;
        firstTime.insert(verse, lyric->GetTimePosition());
        reachBack.insert(verse, std::max(0, -(lyric->GetBoundRect().left() + lyric->GetTimeSliceOffsetX())));
    }
    const int air = pBar->GetLineSpace();
    const int end = GetSpringCount() - 1;
    for (auto it = verses.begin(); it != verses.end(); ++it) {
        QVector<Syllable>& line = it.value();
        const int back = reachBack.value(it.key(), 0);
        // The pairing below walks the line by onset, so it has to be sorted by spring; the stable
        // sort keeps lines on one onset in the order they were found.
        std::stable_sort(line.begin(), line.end(),
                         [](const Syllable& a, const Syllable& b) { return a.nSpring < b.nSpring; });
        for (int i = 0; i < line.size(); ++i) {
            const Syllable& left = line[i];
            // Two syllables of one verse on one onset are one lyric's lines; the next onset's syllable counts.
            int next = i + 1;
            while (next < line.size() && line[next].nSpring == left.nSpring)
                ++next;
            if (next < line.size()) {
                const Syllable& right = line[next];
                // With a right reach of 35, an air of 10 and a left reach of 25, the two onsets
                // are held at least 70 model units apart.
                AddRod(new CScRod(left.nSpring, right.nSpring,
                                  ToSpringUnits(left.nRightReach + air + right.nLeftReach)));
            } else if (left.nSpring < end) {
                // The last syllable is held against the bar-end spring. Without a next bar, or
                // without this verse in it, back is 0; a syllable already on the last spring gets
                // no rod, as there would be nothing to span.
                AddRod(new CScRod(left.nSpring, end, ToSpringUnits(left.nRightReach + air + back)));
            }
        }
    }
}

// Grace notes and whole-bar rests are left out, so they cause no collision rods. Groups are
// created in the order their times are first met and sorted at the end.
void CScSpaceState::GroupByTime(QVector<CTSSpaceInfo*>* pGroups, CScBar* pBar)
{
    if (!pGroups || !pBar)
        return;
    for (CScObject* sub = pBar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        CScObject* counted = nullptr;
        if (sub->IsKindOf(ScKind::kStem)) {
            if (!static_cast<CScBaseNote*>(sub)->IsGrace())
                counted = sub;
        } else if (sub->IsKindOf(ScKind::kRest)) {
            if (!static_cast<CScRest*>(sub)->IsMeasureRest())
                counted = sub;
        } else if (sub->IsKindOf(ScKind::kAlias)) {
            // An alias of a note head counts as the stem that carries the head, and it is grouped
            // under that stem's time rather than the alias's own.
            CScObject* original = static_cast<CScObjectAlias*>(sub)->GetOriginalObject();
            if (original && original->IsKindOf(ScKind::kNoteHead))
                counted = static_cast<CScNoteHead*>(original)->GetSuperStem();
        }
        if (!counted)
            continue;
        const int t = counted->GetTimePosition();
        auto it =
            std::find_if(pGroups->begin(), pGroups->end(), [t](CTSSpaceInfo* g) { return g->nTime == t; });
        if (it != pGroups->end()) {
            (*it)->objects.append(counted);
        } else {
            auto* group = new CTSSpaceInfo;
            group->nTime = t;
            group->objects.append(counted);
            pGroups->append(group);
        }
    }
    std::stable_sort(pGroups->begin(), pGroups->end(),
                     [](CTSSpaceInfo* a, CTSSpaceInfo* b) { return a->nTime < b->nTime; });
}

// Works by mark and sweep: all slices are unmarked, those whose onset still has a spring are
// placed and marked, and the rest are deleted. Existing slices are thus reused.
void CScSpaceState::PlaceTimeSlices(CScGuideBar* pColumn)
{
    if (!pColumn || pColumn->GetResetSpaceState())
        return;
    for (CScObject* sub = pColumn->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* slice = qobject_cast<CScTimeSlice*>(sub)) {
            slice->SetPosX(0);
            slice->SetUseFlag(false);
        }
    }
    const float before = ToSpringUnits(GetSpaceBeforeNote(pColumn));
    const int pakWidth = pColumn->GetPakWidth();
    const auto width = static_cast<float>(static_cast<int>(ToSpringUnits(pakWidth)));
    CScScore* score = pColumn->GetScore();
    // Should be the resolution the springs were built with, as start times are turned back into
    // ticks here and slices are looked up by exactly those ticks.
    const int wholeNoteTicks =
        score && score->GetWholeNoteTicks() > 0 ? score->GetWholeNoteTicks() : kDefaultWholeNoteTicks;
    // Stretching changes the springs' extents and positions, so it is done on a copy; the column's
    // own springs must keep their rest state for later widths.
    CMPtrArray* copy = CopySpringArray(pColumn->GetSpringArray());
    CScSpaceForceFunc* forceFunc = CreateForceFunc(copy);
    // Springs in a row all carry the same force, so one value, found for the whole width,
    // stretches each of them.
    const float force = forceFunc ? forceFunc->GetForceForWidth(width) : 0;
    float x = 0;
    for (int i = 0; copy && i < copy->GetSize(); ++i) {
        auto* spring = static_cast<CScSpring*>(copy->GetAt(i));
        if (!spring)
            continue;
        // Boundary and voice-end springs still take up width below, but no onset stands on them,
        // so they get no slice.
        if (!spring->isFixed() && !spring->isVoiceEnd()) {
            const int t = FractionToTicks(spring->getStartTime(), wholeNoteTicks);
            // Moves the first onset left by the space before the note, not past 0. As x runs on,
            // everything after it moves too: with x at 20 and 12 before, the first slice stands at
            // 8 and the final width is 12 less.
            if (t == 0 && x > 0)
                x = std::max(0.0f, x - before);
            CScTimeSlice* slice = pColumn->FindTimeSlice(t);
            if (!slice) {
                slice = qobject_cast<CScTimeSlice*>(CreateScObject(&CScTimeSlice::staticMetaObject, pColumn));
                if (slice) {
                    slice->SetTimePosition(t);
                    pColumn->AddSubObject(slice);
                }
            }
            if (slice) {
                slice->SetPosX(FromSpringUnits(x));
                slice->SetUseFlag(true);
            }
        }
        // Comes after the slice is placed, since a slice stands at the left end of its spring; the
        // stretched extent then leads to the next onset.
        spring->applyForce(force);
        spring->setPosition(x);
        x += spring->getExtent();
    }
    for (CScObject* sub = pColumn->GetFirstSubObject(); sub;) {
        // The successor is read before Delete, because the object may no longer be linked
        // afterwards.
        CScObject* next = sub->GetNextObject();
        if (auto* slice = qobject_cast<CScTimeSlice*>(sub))
            if (!slice->GetUseFlag())
                slice->Delete(false);
        sub = next;
    }
    int ideal = FromSpringUnits(x);
    // With no springs, or none with any extent, the pak width stands in, so the ideal width is not
    // set to 0 by an empty column.
    if (ideal <= 0)
        ideal = pakWidth;
    pColumn->SetIdealNoteViewWidth(ideal);
    pColumn->ApplyTimeSliceOffsets();
    DeleteForceFunc(forceFunc);
    DeleteSpringArray(copy);
}

int CScSpaceState::GetSpaceBeforeNote(CScGuideBar* pColumn)
{
    CScScore* score = pColumn ? pColumn->GetScore() : nullptr;
    if (!score)
        return 0;
    CScStaff* staff = score->GetStaffAt(0);
    CScBar* bar = staff ? staff->GetBarAt(pColumn->GetBarIndex()) : nullptr;
    if (!bar || !bar->GetSuperObjectOfKind(ScKind::kSystem))
        return 0;
    CScScoreHeadSpacing* spacing = score->GetHeadSpacing();
    CScScoreHeadSize* size = score->GetHeadSize();
    if (!spacing || !size)
        return 0;
    // The smaller of the two settings applies to every bar, not just the first. Multiplying before
    // dividing keeps the precision: a height of 30 with 3 units gives 90 / 4 = 22.
    const int units = std::min<int>(spacing->GetSpaceBeforeNote(), spacing->GetSpaceBeforeNoteInFirstBar());
    const int space = size->GetStaffHeightPt() * units / 4;
    // Behind a clef, key or time signature the note start leaves only the head's own gap free: what the
    // first notes need on their left (an accidental) beyond that gap is room the slices make, or it would
    // be drawn over the signs. A recognised page keeps the places its image gave.
    auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
    if (!system || ApplicationMode::Get() == ApplicationMode::kScan)
        return space;
    const int barNo = pColumn->GetBarIndex();
    const int signs = system->MeasureBarHeadSignsWidth(barNo, barNo == system->GetFirstBarNo());
    if (signs <= 0)
        return space;
    // What is left between the signs and the note start, within 0 and the full space: with a space
    // of 21, a note start at 50 behind signs of 44 gives 6, and one at 70 gives 21 instead of 26.
    return std::clamp(pColumn->GetPosNoteStart() - signs, 0, space);
}

int CScSpaceState::GetColumnWidthAtForce(CScGuideBar* pColumn, double dForce)
{
    if (!pColumn)
        return static_cast<int>(ToSpringUnits(400));
    // The force function only reads its springs, so the column's own springs serve without a working copy.
    CScSpaceForceFunc* forceFunc = CreateForceFunc(pColumn->GetSpringArray());
    const int width =
        forceFunc ? static_cast<int>(forceFunc->GetWidthAtForce(static_cast<float>(dForce))) : 0;
    DeleteForceFunc(forceFunc);
    return width;
}

float CScSpaceState::GetColumnConstant(CScGuideBar* pColumn)
{
    CMPtrArray* springs = pColumn ? pColumn->GetSpringArray() : nullptr;
    // Springs in series: the combined constant needs only the constants, not working copies.
    float constant = 0;
    bool first = true;
    for (int i = 0; springs && i < springs->GetSize(); ++i) {
        auto* spring = static_cast<CScSpring*>(springs->GetAt(i));
        if (!spring)
            continue;
        // The first constant is taken as it is; combining it with the initial 0 would treat that 0
        // as a real spring in the series.
        constant = first ? spring->getConstant()
                         : CScSpaceForceFunc::CalcSpringConstant(constant, spring->getConstant());
        first = false;
    }
    return constant == 0 ? 1.0f : constant;
}
