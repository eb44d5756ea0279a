#include "score/connectors/CScTie.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/structure/CScBar.h"

#include <tuple>

namespace {

// The place of a head in reading order: bar number, time in the bar, x offset from the time slice.
std::tuple<int, int, int> ReadingPlace(CScNoteHead* head)
{
    CScStem* chord = head->GetSuperStem();
    CScBar* bar = head->GetSuperBar();
    return std::make_tuple(bar ? bar->GetBarNo() : 0, chord ? chord->GetTimePosition() : 0,
                           chord ? chord->GetTimeSliceOffsetX() : 0);
}

} // namespace

CScTie::CScTie(CScObject* superObject) : CScBaseTieSlur(superObject)
{
    SetObjectKind(ScKind::kTie);
}

CScNoteHead* CScTie::GetStartNoteHead() const
{
    return qobject_cast<CScNoteHead*>(m_pStartNoteHead.data());
}

CScNoteHead* CScTie::GetEndNoteHead() const
{
    return qobject_cast<CScNoteHead*>(m_pEndNoteHead.data());
}

void CScTie::SetStartNoteHead(CScObject* head)
{
    ChangeObject<CScObject*>(this, kPropStartNoteHead, m_pStartNoteHead.data(), head);
    m_pStartNoteHead = head;
}

void CScTie::SetEndNoteHead(CScObject* head)
{
    ChangeObject<CScObject*>(this, kPropEndNoteHead, m_pEndNoteHead.data(), head);
    m_pEndNoteHead = head;
}

void CScTie::Connect(CScNoteHead* a, CScNoteHead* b, bool record)
{
    Q_UNUSED(record);
    if (!a || !b)
        return;
    if (ReadingPlace(b) < ReadingPlace(a))
        std::swap(a, b);
    SetStartNoteHead(a);
    SetEndNoteHead(b);
    a->AddTie(this);
    b->AddTie(this);
}

void CScTie::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropStartNoteHead:
        m_pStartNoteHead = *static_cast<CScObject* const*>(value);
        return;
    case kPropEndNoteHead:
        m_pEndNoteHead = *static_cast<CScObject* const*>(value);
        return;
    default:
        CScBaseTieSlur::SetProperty(id, value);
    }
}

bool CScTie::HasValidLinks()
{
    return m_pStartNoteHead && m_pEndNoteHead;
}

bool CScTie::OnDelete(bool invalidate)
{
    CScNoteHead* start = GetStartNoteHead();
    CScNoteHead* end = GetEndNoteHead();
    if (start)
        start->RemoveTie(this);
    if (end && end != start)
        end->RemoveTie(this);
    return CScBaseTieSlur::OnDelete(invalidate);
}
