/*
 * Maps places in the score tree to the plane of the pages and gives selection items their neutral
 * defaults. The mapping keeps an object's offset from its bar and adds it to the place where the
 * bar is shown; the refresh and mouse helpers build on that same shift. The class's own event and
 * query methods do nothing or answer null, false or 0, so a subclass overrides just what it can
 * answer.
 */
#include "score/selection/CScSelectItem.h"

#include "score/connectors/CScBaseTieSlur.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTremolo.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"

CMPoint GetPositionOnPages(CScObject* object)
{
    if (!object)
        return CMPoint();
    auto* bar = qobject_cast<CScBar*>(object->GetSuperObjectOfKind(ScKind::kBar));
    if (!bar)
        return object->GetAbsolutePos();
    // With the bar at (100, 50) in the tree and shown at (400, 900), an object at (130, 60) keeps
    // its offset of (30, 10) and lands at (430, 910).
    return bar->GetPositionOnPages() + (object->GetAbsolutePos() - bar->GetAbsolutePos());
}

void AddRefreshRectThroughNotes(CScObject* object, const CMRect& rect,
                                std::initializer_list<CScObject*> notes)
{
    CScScore* score = object ? object->GetScore() : nullptr;
    if (!score || !score->IsAbleToRefresh() || rect.IsRectEmpty())
        return;
    for (CScObject* note : notes) {
        if (!note)
            continue;
        CMRect onPages = rect;
        // The difference is the shift from tree to pages at this note. A note at x 100 shown at x
        // 400 moves the rectangle by 300, so a left edge of 20 becomes 320. The copy is fresh for
        // each note, or the shifts would add up.
        onPages.OffsetRect(GetPositionOnPages(note) - note->GetAbsolutePos());
        score->AddRefreshRect(onPages);
    }
}

CMRect GetRectOnPages(CScObject* object)
{
    if (!object)
        return CMRect();
    CMRect rect = object->GetBoundRect();
    rect.OffsetRect(GetPositionOnPages(object));
    return rect;
}

CMPoint GetMouseFrameOnPages(CScObject* object)
{
    CScObject* first = nullptr;
    if (auto* tuplet = qobject_cast<CScTuplet*>(object))
        first = tuplet->GetFirstNote();
    else if (auto* beam = qobject_cast<CScBeam*>(object))
        first = beam->GetFirstNoteInBeam();
    else if (auto* tremolo = qobject_cast<CScTremolo*>(object))
        first = tremolo->GetStartStem();
    else if (auto* curve = qobject_cast<CScBaseTieSlur*>(object))
        first = curve->GetStartNoteObject(); // a tie, slur or fermata curve: points in its notes' frame
    else
        return GetPositionOnPages(object);
    // For a connector this is the origin of the note's frame, not the note's own place, because
    // the connector's points already include the note's absolute position. A connector with no
    // first note falls back to its own position.
    return first ? GetPositionOnPages(first) - first->GetAbsolutePos() : GetPositionOnPages(object);
}

CScSelectItem::CScSelectItem(CScObject* superObject) : CScObject(superObject) {}

bool CScSelectItem::MouseDown(CMDC*, QPoint*, int)
{
    return false;
}

bool CScSelectItem::MouseUp(CMDC*, QPoint*, int)
{
    return false;
}

bool CScSelectItem::MouseMove(CMDC*, QPoint*, int)
{
    return false;
}

bool CScSelectItem::MouseDoubleClick(CMDC*, QPoint*, int)
{
    return false;
}

int CScSelectItem::SetAttribute(int, int, void*)
{
    return 0;
}

void CScSelectItem::DoCommand(CScObject*, int, int) {}

void CScSelectItem::RelayoutNoteMarks(unsigned char) {}

void CScSelectItem::DrawBackground(CMDC*, CScScore*) {}

CScObject* CScSelectItem::GetFirstSelectedSubject()
{
    return nullptr;
}

CScObject* CScSelectItem::GetFirstSelectedObject(int, unsigned char)
{
    return nullptr;
}

CScObject* CScSelectItem::GetFirstObjectNotOfKind(int, unsigned char)
{
    return nullptr;
}

bool CScSelectItem::IsNoteMarksOfKinds(CMByteArray*)
{
    return false;
}

CScObject* CScSelectItem::GetFirstUnbeamedChord(unsigned char)
{
    return nullptr;
}

CScPartList* CScSelectItem::GetSelectRange(int*, int*, int*, int*, char*)
{
    // The range pointers stay untouched, so an item without an extent does not disturb what other
    // items have gathered.
    return nullptr;
}

void CScSelectItem::GetStaffRange(int*, int*) {}

void CScSelectItem::GetPageRange(int*, int*) {}

void CScSelectItem::CollectBars(CMPtrArray*) {}
