#include "score/parts/CScPart.h"

#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

namespace {

// The kinds that live in a multi-node list, each joining two or more notes.
bool IsMultiNodeKind(int kind)
{
    return kind == ScKind::kTie || kind == ScKind::kSlur || kind == ScKind::kBeam ||
           kind == ScKind::kTuplet || kind == ScKind::kTremolo || kind == ScKind::kMultiFermata;
}

// Deletes, without refresh, every multi-node object that lost one of the notes it joins: each class answers
// HasValidLinks() from its own end notes (tie heads, slur chords, first and last notes of beams and tuplets,
// fermata ends, tremolo chords). A tremolo is examined like the others, so that no file keeps a tremolo that
// playback would follow to a missing chord. Objects of other kinds are left alone.
void DeleteObjectsWithLostNotes(CScMultiNodeList* list)
{
    for (CScObject* object = list->GetFirstSubObject(); object;) {
        CScObject* next = object->GetNextObject();
        if (IsMultiNodeKind(object->GetObjectKind()) && !object->HasValidLinks())
            object->Delete(false);
        object = next;
    }
}

// Streams up to these versions measured the two pieces of a curve broken by a system end from elsewhere: the
// first piece's end from before the last bar's closing signs, the second piece's start from the bar line
// instead of the note space of a system's first bar.
constexpr int kLastVersionWithEndBeforeTail = 769;
constexpr int kLastVersionWithStartAtBarLine = 774;

void MoveOldCrossSystemPieces(CScBaseTieSlur* curve, CScBar* startBar, int version)
{
    CScSystemStaff* systemStaff = startBar ? startBar->GetSuperSystemStaff() : nullptr;
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    if (!system || !curve->IsCrossSystem())
        return;
    if (version <= kLastVersionWithEndBeforeTail) {
        const CMPoint end = curve->GetVirEndOffset();
        const int tail = system->GetBarTailWidth(system->GetBarCount() - 1);
        curve->SetVirEndOffset(static_cast<short>(end.x() + tail), static_cast<short>(end.y()));
    }
    CScScore* score = startBar->GetScore();
    if (version <= kLastVersionWithStartAtBarLine && score && score->GetHeadSpacing()) {
        int lineSpace = systemStaff->GetStaffHeightPt();
        if (lineSpace < 1)
            lineSpace = score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt()
                                             : CScScoreHeadSize::kDefaultStaffHeightPt;
        const CMPoint start = curve->GetVirStartOffset();
        const int space = score->GetHeadSpacing()->GetSpaceBeforeNoteInFirstBar() * lineSpace / 4;
        curve->SetVirStartOffset(static_cast<short>(start.x() + space), static_cast<short>(start.y()));
    }
}

} // namespace

CScObject* CScPart::CreateMultiNodeObject(int kind)
{
    if (!IsMultiNodeKind(kind))
        return nullptr;
    CScObject* object = VRObjectClassTable::CreateObject(kind, m_pMultiNodeList);
    if (object)
        m_pMultiNodeList->AddSubObject(object);
    return object;
}

CScObject* CScPart::GetMultiNodeAt(int index)
{
    return m_pMultiNodeList->GetSubObjectAt(static_cast<short>(index));
}

int CScPart::GetMultiNodeIndex(CScObject* object)
{
    return object ? m_pMultiNodeList->GetSubObjectIndex(object) : -1;
}

void CScPart::CleanUpMultiNodes()
{
    DeleteObjectsWithLostNotes(m_pMultiNodeList);
}

void CScPart::ApplyPostLoadFixups(int version)
{
    DeleteObjectsWithLostNotes(m_pMultiNodeList);
    if (version > kLastVersionWithStartAtBarLine)
        return;
    for (CScObject* object = m_pMultiNodeList->GetFirstSubObject(); object; object = object->GetNextObject()) {
        if (auto* tie = qobject_cast<CScTie*>(object)) {
            CScNoteHead* head = tie->GetStartNoteHead();
            MoveOldCrossSystemPieces(tie, head ? head->GetSuperBar() : nullptr, version);
        } else if (auto* slur = qobject_cast<CScSlur*>(object)) {
            CScStem* chord = slur->GetStartStem();
            MoveOldCrossSystemPieces(slur, chord ? chord->GetSuperBar() : nullptr, version);
        }
    }
}

void CScPart::AdoptMultiNode(CScObject* object)
{
    if (!object)
        return;
    CScObject* owner = object->GetSuperObjectOfKind(ScKind::kPart);
    auto* oldPart = qobject_cast<CScPart*>(owner);
    if (!oldPart || oldPart == this)
        return;
    if (CScMultiNodeList* oldList = oldPart->GetMultiNodeList())
        oldList->RemoveSubObject(object, false);
    m_pMultiNodeList->AddSubObject(object);
}
