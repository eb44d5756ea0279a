// Keeping the part scores of a main score sound: the object ids that pair their objects with the main
// score's, the comparison of every mirrored note, and the removal of the part scores that no longer mirror
// it.
#include "score/root/CScScore.h"
#include "score/root/PartScoreCheck.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QHash>
#include <QVector>
#include <cstdlib>
#include <functional>

namespace {

using namespace PartScoreFinding;

// Notes in tuplets are placed by rounded fractions, so their times may drift by a few ticks between scores.
constexpr int kTupletTimeTolerance = 14;

// The const_cast is there only so that GetObjectID can be called on a const pointer. Null gives 0,
// so callers that must tell a missing object from a real one test the pointer as well.
unsigned short IdOf(const CScObject* object)
{
    return object ? const_cast<CScObject*>(object)->GetObjectID() : 0;
}

// The linked objects of two sides (slurs, tuplets, ties) matched index by index, then by id: the first side's
// object at an index must exist on both sides, and the second side must hold one of the same id.
using LinkedAt = std::function<CScObject*(int)>;

// Returns `missing` or `unmatched` as handed in, so each caller gets findings of its own kind; two
// empty lists give kSame. Order does not matter: ids 5, 7 against 7, 5 match, while 5, 7 against
// 7, 8 stop at the 5 with `unmatched`. Callers compare the two counts beforehand.
int MatchLinkedLists(int count, int secondCount, const LinkedAt& firstAt, const LinkedAt& secondAt,
                     int missing, int unmatched)
{
    for (int i = 0; i < count; ++i) {
        CScObject* own = firstAt(i);
        if (!own || !secondAt(i))
            return missing;
        bool found = false;
        for (int j = 0; j < secondCount && !found; ++j)
            found = secondAt(j) && IdOf(secondAt(j)) == IdOf(own);
        if (!found)
            return unmatched;
    }
    return kSame;
}

// Reports the first difference found, in the order of the tests. Neither pointer is tested for
// null, so the caller has to hand in an existing pair.
int CompareTuplets(CScTuplet* first, CScTuplet* second)
{
    if (first->GetUserText() != second->GetUserText())
        return kTupletTexts;
    if (first->GetKindA() != second->GetKindA())
        return kTupletFirstNumbers;
    if (first->GetKindB() != second->GetKindB())
        return kTupletSecondNumbers;
    if (first->IsViewTwoNumber() != second->IsViewTwoNumber())
        return kTupletTwoNumbers;
    if (first->IsLinkLine() != second->IsLinkLine())
        return kTupletLinkLines;
    return kSame;
}

// Null when the note lies in no tuplet of that id. CompareNotes calls it only after
// MatchLinkedLists has found every id on the second side, so there the result exists.
CScTuplet* TupletWithId(CScBaseNote* note, unsigned short id)
{
    for (int i = 0; i < note->GetTupletCount(); ++i) {
        CScTuplet* tuplet = note->GetTuplet(static_cast<short>(i));
        if (tuplet && IdOf(tuplet) == id)
            return tuplet;
    }
    return nullptr;
}

// Works for chords and rests alike: for a rest both casts to CScStem give null, which skips the
// head counts and the slurs. The cheap value tests come first and the linked lists last, and the
// first finding ends the comparison.
int CompareNotes(CScBaseNote* first, CScBaseNote* second)
{
    auto* firstChord = qobject_cast<CScStem*>(first);
    auto* secondChord = qobject_cast<CScStem*>(second);
    if (firstChord && secondChord && firstChord->GetNoteHeadCount() != secondChord->GetNoteHeadCount())
        return kHeadCounts;
    if (first->IsGrace() != second->IsGrace())
        return kGrace;
    // Grace notes are exempt from the time test. The flags are known to be equal here, so asking
    // the first note is enough.
    if (!first->IsGrace() && first->GetTimePosition() != second->GetTimePosition()) {
        // Outside a tuplet the times must agree exactly. Inside one, 480 against 494 passes with a
        // drift of 14, and 480 against 495 is a finding.
        if (first->GetTupletCount() == 0)
            return kTimePosition;
        if (std::abs(first->GetTimePosition() - second->GetTimePosition()) > kTupletTimeTolerance)
            return kTupletTimePosition;
    }
    if (first->GetNoteType() != second->GetNoteType())
        return kNoteValue;
    if (first->GetDotCount() != second->GetDotCount())
        return kDots;
    CScBeam* firstBeam = first->GetBeam();
    CScBeam* secondBeam = second->GetBeam();
    // Ids are compared only when both notes have a beam; a beam on just one side falls through to
    // the next test and gets its own finding.
    if (firstBeam && secondBeam && IdOf(firstBeam) != IdOf(secondBeam))
        return kBeamIDs;
    if ((firstBeam != nullptr) != (secondBeam != nullptr))
        return kBeamedOnOneSide;
    if (firstChord && secondChord) {
        if (firstChord->GetSlurCount() != secondChord->GetSlurCount())
            return kSlurCounts;
        const int slurs = MatchLinkedLists(
            firstChord->GetSlurCount(), secondChord->GetSlurCount(),
            [&](int i) -> CScObject* { return firstChord->GetSlur(static_cast<short>(i)); },
            [&](int i) -> CScObject* { return secondChord->GetSlur(static_cast<short>(i)); }, kSlurMissing,
            kSlurUnmatched);
        if (slurs != kSame)
            return slurs;
    }
    if (first->GetTupletCount() != second->GetTupletCount())
        return kTupletCounts;
    const int tuplets = MatchLinkedLists(
        first->GetTupletCount(), second->GetTupletCount(),
        [&](int i) -> CScObject* { return first->GetTuplet(static_cast<short>(i)); },
        [&](int i) -> CScObject* { return second->GetTuplet(static_cast<short>(i)); }, kTupletMissing,
        kTupletUnmatched);
    if (tuplets != kSame)
        return tuplets;
    // The matching above paired tuplets by id alone, so their contents are compared here. The
    // partner is looked up by id and not by index, as the two notes may list their tuplets in
    // different orders.
    for (int i = 0; i < first->GetTupletCount(); ++i) {
        CScTuplet* own = first->GetTuplet(static_cast<short>(i));
        // The condition treats any nonzero code as a difference, so it counts on kSame being 0.
        if (const int found = CompareTuplets(own, TupletWithId(second, IdOf(own))))
            return found;
    }
    return kSame;
}

// All values are compared exactly, with no tolerance as for note times. The tie counts come before
// the tie lists because MatchLinkedLists only walks the first side and would not notice extra ties
// on the second.
int CompareHeads(CScNoteHead* first, CScNoteHead* second)
{
    if (first->GetMIDIKey() != second->GetMIDIKey())
        return kMIDIKeys;
    if (first->GetRealDurRatio() != second->GetRealDurRatio())
        return kRealDurations;
    if (first->GetOffsetTimeRatio() != second->GetOffsetTimeRatio())
        return kOffsetTimes;
    if (first->GetHeadType() != second->GetHeadType())
        return kHeadTypes;
    if (first->GetVelocity() != second->GetVelocity())
        return kVelocities;
    if (first->GetRelease() != second->GetRelease())
        return kReleases;
    if (first->GetTieCount() != second->GetTieCount())
        return kTieCounts;
    return MatchLinkedLists(
        first->GetTieCount(), second->GetTieCount(),
        [&](int i) -> CScObject* { return first->GetTie(static_cast<short>(i)); },
        [&](int i) -> CScObject* { return second->GetTie(static_cast<short>(i)); }, kTieMissing,
        kTieUnmatched);
}

// One object of the compared set and the part score it lies in (null for the main score).
struct Member
{
    CScObject* object;
    CScObject* partScore;
};

// Decides where CompareSet recurses. Children of other kinds are compared themselves, but their
// own children are not visited.
bool IsDescendedKind(CScObject* object)
{
    return object->IsKindOf(ScKind::kBar) || object->IsKindOf(ScKind::kStem) ||
           object->IsKindOf(ScKind::kGuideBar);
}

// The comparison of one family of mirrored objects. The sound list holds the part scores that still agree.
class PartScoreComparison
{
public:
    // The list stays the caller's and is shortened in place; what is left in it afterwards is the
    // result of the comparison.
    explicit PartScoreComparison(CMPtrArray* sound) : m_sound(sound) {}

    bool IsDone() const { return m_sound->GetSize() == 0; }

    // Expects an object of the main score, which becomes the first member of the set. A part score
    // without a counterpart is left out of the set and stays in the sound list, since having no
    // such object is not a finding here.
    void CompareWithCounterparts(CScObject* object)
    {
        QVector<Member> set{{object, nullptr}};
        for (int i = 0; i < m_sound->GetSize(); ++i) {
            auto* partScore = static_cast<CScObject*>(m_sound->GetAt(i));
            if (CScObject* same = FindSameObjectInScore(partScore, object))
                set.append(Member{same, partScore});
        }
        CompareSet(set);
    }

private:
    struct Group
    {
        unsigned short id;
        QVector<Member> members;
    };

    // Null stands for the main score, which cannot be dropped and so counts as sound.
    bool IsSound(CScObject* partScore) const { return !partScore || m_sound->Find(partScore) >= 0; }

    // Does nothing for the main score or for a part score already dropped, so repeated findings
    // against the same one do no harm.
    void Drop(CScObject* partScore)
    {
        const int index = partScore ? m_sound->Find(partScore) : -1;
        if (index >= 0)
            m_sound->RemoveAt(index);
    }

    // Sorts the children of all members into groups of equal id, compares each group against its
    // first member, then recurses into the children of the first object. The set must not be
    // empty, and its first object is the main score's at every depth, as the recursion starts each
    // child set with a child of that object.
    void CompareSet(const QVector<Member>& set)
    {
        QVector<Group> groups;
        // Maps an id to its index in groups. An index stays valid when append moves the vector's
        // storage, where a pointer to a group would not.
        QHash<unsigned short, int> groupOfId;
        for (const Member& member : set) {
            auto* list = qobject_cast<CScObjectList*>(member.object);
            for (CScObject* child = list ? list->GetFirstSubObject() : nullptr; child;
                 child = child->GetNextObject()) {
                const unsigned short id = child->GetObjectID();
                auto found = groupOfId.constFind(id);
                if (found == groupOfId.constEnd()) {
                    groupOfId.insert(id, groups.size());
                    groups.append(Group{id, {Member{child, member.partScore}}});
                } else {
                    groups[found.value()].members.append(Member{child, member.partScore});
                }
            }
        }
        for (int g = groups.size() - 1; g >= 0 && !IsDone(); --g) {
            const QVector<Member>& members = groups[g].members;
            // A group of one has nothing to be compared with. The kind of the first member decides
            // for the whole group; a member of another kind then shows up as kKinds.
            if (members.size() < 2 || !IsPartScoreLinkedKind(members[0].object))
                continue;
            for (int k = 1; k < members.size() && !IsDone(); ++k) {
                // Usually the first member is the main score's, and only the other one is dropped.
                // When the main object has no child of that id, the first member comes from a part
                // score too; nothing tells which of the two is off, so both go.
                if (FindPartScoreDifference(members[0].object, members[k].object) != kSame) {
                    Drop(members[0].partScore);
                    Drop(members[k].partScore);
                }
            }
        }
        // Bars, chords and columns are compared child by child in turn, each with the counterparts of the
        // part scores still sound.
        auto* own = qobject_cast<CScObjectList*>(set[0].object);
        for (CScObject* child = own ? own->GetFirstSubObject() : nullptr; child && !IsDone();
             child = child->GetNextObject()) {
            if (!IsDescendedKind(child))
                continue;
            QVector<Member> childSet{{child, set[0].partScore}};
            // The id is always found, because the loop at the top entered every child of the first
            // object into groupOfId.
            for (const Member& member : groups[groupOfId.value(child->GetObjectID())].members) {
                // Leaves out the child itself, anything else from the first object's own score,
                // and part scores dropped by the comparisons above or by an earlier sibling's
                // recursion.
                if (member.object != child && member.partScore != set[0].partScore &&
                    IsSound(member.partScore))
                    childSet.append(member);
            }
            CompareSet(childSet);
        }
    }

    CMPtrArray* m_sound;
};

// An object that is not in the list is ignored.
void RemoveFrom(CMPtrArray* list, CScObject* object)
{
    const int index = list->Find(object);
    if (index >= 0)
        list->RemoveAt(index);
}

} // namespace

// Null on either side counts as no difference. Objects other than heads, chords and rests are
// compared by kind alone.
int FindPartScoreDifference(CScObject* first, CScObject* second)
{
    if (!first || !second)
        return kSame;
    // Must come before the head comparison: only equal kinds justify the static_cast of the second
    // object to CScNoteHead.
    if (first->GetObjectKind() != second->GetObjectKind())
        return kKinds;
    if (auto* head = qobject_cast<CScNoteHead*>(first))
        return CompareHeads(head, static_cast<CScNoteHead*>(second));
    const bool notes = (first->IsKindOf(ScKind::kStem) || first->IsKindOf(ScKind::kRest));
    auto* firstNote = qobject_cast<CScBaseNote*>(first);
    auto* secondNote = qobject_cast<CScBaseNote*>(second);
    if (notes && firstNote && secondNote)
        return CompareNotes(firstNote, secondNote);
    return kSame;
}

// A score without a part list has no duplicates.
bool CScScore::HasDuplicateObjectIDs()
{
    return GetPartList() && GetPartList()->HasDuplicateObjectIDs();
}

// Adds the default part scores first, then the user ones, and returns how many there are. With a
// null list it only counts.
int CScScore::CollectPartScores(CMPtrArray* list)
{
    int count = 0;
    for (CScPartScoreList* scores : {static_cast<CScPartScoreList*>(GetDefPartScoreList()),
                                     static_cast<CScPartScoreList*>(GetUsrPartScoreList())}) {
        for (int i = 0; scores && i < scores->GetPartScoreCount(); ++i) {
            CScPartScore* partScore = scores->GetPartScoreAt(i);
            if (!partScore)
                continue;
            ++count;
            if (list)
                list->Add(partScore);
        }
    }
    return count;
}

// With resetUndo the undo history is reset and nothing done here is recorded; without it the
// manager's recording state is left as it is. Called on a part score it does nothing.
void CScScore::DropPartScores(bool resetUndo)
{
    if (IsPartScore())
        return;
    CScActionManager* manager = GetActionManager();
    // Read before recording is switched off, so that the end restores the former state instead of
    // simply switching recording on.
    const bool recordable = manager && manager->GetActionRecordable();
    if (resetUndo && manager) {
        manager->Reset();
        manager->SetActionRecordable(false);
    }
    // The part scores are gathered before the first one is deleted, so the loop does not index the
    // score's own lists while they change.
    CMPtrArray partScores;
    CollectPartScores(&partScores);
    for (int i = 0; i < partScores.GetSize(); ++i)
        static_cast<CScObject*>(partScores.GetAt(i))->Delete(false);
    // Without part scores nothing is paired any more: a later part score numbers the objects afresh.
    if (CScPartList* partList = GetPartList())
        partList->RenumberObjectID(0, true);
    if (resetUndo) {
        SetModified(true);
        if (manager)
            manager->SetActionRecordable(recordable);
    }
}

// A null list means that no part score is sound, so all of them are deleted.
void CScScore::DeletePartScoresNotIn(CMPtrArray* sound)
{
    CMPtrArray partScores;
    CollectPartScores(&partScores);
    for (int i = 0; i < partScores.GetSize(); ++i) {
        auto* partScore = static_cast<CScObject*>(partScores.GetAt(i));
        if (!sound || sound->Find(partScore) < 0)
            partScore->Delete(false);
    }
    // With no part score left, this call is what renumbers the main score's objects. While even
    // one sound part score remains, the ids must stay, since they pair its objects with the main
    // score's.
    if (!sound || sound->GetSize() == 0)
        DropPartScores(false);
}

// Returns whether at least one part score fails to mirror the main score, whether or not it is
// removed; `fix` only decides on the removal. With three part scores of which one is dropped, 2 <
// 3 gives true. A part score, or a score without any, gives false.
bool CScScore::CheckPartScores(bool fix)
{
    if (IsPartScore())
        return false;
    CMPtrArray sound;
    const int count = CollectPartScores(&sound);
    if (count == 0)
        return false;
    // Pairing needs unique ids. Duplicates in the main score spoil it for every part score, so the
    // list is emptied and the bar walk below ends at once; duplicates inside one part score rule
    // out only that one.
    if (HasDuplicateObjectIDs()) {
        sound.RemoveAll();
    } else {
        // Runs backwards because RemoveFrom shrinks the list: the entries that move up have
        // already been checked.
        for (int i = sound.GetSize() - 1; i >= 0; --i) {
            auto* partScore = static_cast<CScScore*>(static_cast<CScObject*>(sound.GetAt(i)));
            if (partScore->HasDuplicateObjectIDs())
                RemoveFrom(&sound, partScore);
        }
    }
    PartScoreComparison comparison(&sound);
    // Both loops end as soon as no sound part score is left, as further bars could not change the
    // result.
    for (int s = 0; s < GetStaffCount() && !comparison.IsDone(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount() && !comparison.IsDone(); ++b) {
            if (CScBar* bar = staff->GetBarAt(b))
                comparison.CompareWithCounterparts(bar);
        }
    }
    const bool differs = sound.GetSize() < count;
    if (fix && differs)
        DeletePartScoresNotIn(&sound);
    return differs;
}

// Part ids must be unique in the score, staff ids only within their part: two parts may each have
// a staff 1, but parts numbered 1, 2, 1 give true at the third.
bool CScScore::HasDuplicatePartOrStaffIDs()
{
    CScPartList* partList = GetPartList();
    if (!partList)
        return false;
    QVector<unsigned short> partIds;
    for (int p = 0; p < partList->GetPartCount(); ++p) {
        CScPart* part = partList->GetPartAt(p);
        if (!part)
            continue;
        if (partIds.contains(part->GetObjectID()))
            return true;
        partIds.append(part->GetObjectID());
        // Started afresh for each part, which is what limits the staff test to one part.
        QVector<unsigned short> staffIds;
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            if (!staff)
                continue;
            if (staffIds.contains(staff->GetObjectID()))
                return true;
            staffIds.append(staff->GetObjectID());
        }
    }
    return false;
}
