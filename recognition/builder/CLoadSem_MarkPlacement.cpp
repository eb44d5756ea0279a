// Dynamic marks the engine found, moved from the engine's place to the score's.

#include "recognition/builder/CLoadSem.h"

#include "score/dynamics/CScDynamicMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

void CLoadSem::PlaceEngineMarksAtTheirEdge()
{
    for (const QPair<QPointer<CScObject>, int>& placed : m_middlePlacedMarks) {
        // A mark the reading took into a word is gone; the others keep their bar.
        auto* mark = qobject_cast<CScDynamicMsg*>(placed.first.data());
        auto* bar = mark && !mark->IsDeleted() ? qobject_cast<CScBar*>(mark->GetSuperObject()) : nullptr;
        if (!bar)
            continue;
        CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
        const int lineSpace = systemStaff ? systemStaff->GetStaffHeightPt() : 0;
        // The engine's row is the mark's middle; its letters stand on a baseline about half a space lower.
        const CMPoint move(-placed.second, lineSpace / 2);
        mark->SetPosX(mark->GetPosX() + move.x());
        mark->SetPosY(mark->GetPosY() + move.y());
        m_engineMarkMoves.insert(mark, qMakePair(QPointer<CScObject>(mark), move));
    }
    m_middlePlacedMarks.clear();
}

CMPoint CLoadSem::EngineMarkMiddle(CScObject* mark) const
{
    if (!mark)
        return CMPoint();
    // A mark made later at a freed mark's address is not the moved one.
    const auto moved = m_engineMarkMoves.value(mark);
    const CMPoint move = moved.first.data() == mark ? moved.second : CMPoint();
    return CMPoint(mark->GetPosX() - move.x(), mark->GetPosY() - move.y());
}
