#include "recognition/builder/TremoloAttachment.h"

#include "recognition/builder/CLoadSem.h"
#include "recognition/engine/ResultTree.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTremolo.h"
#include "score/core/KindCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QtGlobal>

namespace {

// Beyond the first stroke the engine counts the stacked ones; four strokes is the most either kind draws.
int StrokeCount(const SEMTremol& record)
{
    return qBound(1, record.nFamilyCount + 1, 4);
}

struct StaffPoint
{
    CScStaff* staff = nullptr;
    CScBar* bar = nullptr;
    CMPoint point; // relative to the bar
};

// The bar of the system staff that holds the anchor, and the anchor in that bar: x in model units from the
// bar's start, y on the staff's step grid (half a line space per engine step).
bool LocateAnchor(CLoadSem& loader, int nStaff, CScSystem* system, QPoint point, const SEMSystem* pSystem,
                  StaffPoint* pOut)
{
    if (!system || !pSystem || !pSystem->pStaves || nStaff < 0 || nStaff >= pSystem->nStaffCount)
        return false;
    CScSystemStaff* systemStaff = system->GetVisibleSystemStaffAt(nStaff);
    CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
    if (!staff)
        return false;
    const int X = loader.PixelToModel(point.x());
    const int nBars = system->GetBarCount();
    CScBar* found = nullptr;
    for (int i = 0; i < nBars && !found; ++i) {
        CScBar* bar = staff->GetBarAt(system->GetFirstBarNo() + i);
        CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
        if (!column || !column->IsVisible())
            continue;
        const int b = bar->GetPosX();
        if (b < X && X <= b + column->GetViewWidth())
            found = bar;
    }
    if (!found && nBars > 0) {
        if (X < 1)
            found = staff->GetBarAt(system->GetFirstBarNo());
        else if (X >= system->GetWidth())
            found = staff->GetBarAt(system->GetFirstBarNo() + nBars - 1);
    }
    if (!found)
        return false;
    const SEMStaff& record = pSystem->pStaves[nStaff];
    const int x = point.x() + pSystem->nLeft - record.nLeft;
    const int y = point.y() + pSystem->nTop - record.nTop;
    const int h = record.nStaffSize / 4;
    const int half = qMax(1, h / 2);
    const int k = y >= 0 ? (y + h / 4) / half : (y - h / 4) / half;
    const int u = staff->GetStaffHeightPt(-1);
    pOut->staff = staff;
    pOut->bar = found;
    pOut->point = CMPoint(loader.PixelToModel(x) - found->GetOffsetPoint().x(), k * u / 2 - 4 * u);
    return true;
}

bool HasTremoloMark(CScBaseNote* chord)
{
    for (CScNoteMarkMsg* mark : chord->GetNoteMarks())
        if (mark && mark->IsTremoloStroke())
            return true;
    return false;
}

void AttachTwoNoteTremolo(CLoadSem& loader, CScSystem* system, const SEMSystem* pSystem, const SEMTremol& record)
{
    const QPoint start(record.ptLeftPos.x, record.ptLeftPos.y);
    const QPoint end(record.ptRightPos.x, record.ptRightPos.y);
    CScStem* first = GetNearestChordForTremolo(loader, record.nStaffNo, system, start, pSystem, nullptr);
    // Strokes between two beamed chords are the beam's own lines as the engine found them (cutting the
    // chords out of the beam and writing them one value shorter made beamed sixteenths of the corpus and
    // of rendered sets thirty-seconds): a beamed chord takes no two-note tremolo.
    if (!first || first->GetTremolo() || first->GetBeam())
        return;
    CScStem* second = GetNearestChordForTremolo(loader, record.nStaffNo, system, end, pSystem, first);
    if (!second || second == first || second->GetTremolo() || second->GetBeam() ||
        second->GetVoice() != first->GetVoice())
        return;
    CScPart* part = first->GetPart();
    auto* tremolo = part ? qobject_cast<CScTremolo*>(part->CreateMultiNodeObject(ScKind::kTremolo)) : nullptr;
    if (!tremolo)
        return;
    // The chords alternate: each sounds for the pair's whole value, so each is written one value shorter.
    for (CScStem* chord : {first, second})
        chord->SetNoteDuration(static_cast<unsigned char>(qMin(chord->GetNoteType() + 1, 8)), chord->GetDotCount());
    tremolo->SetStartStem(first);
    tremolo->SetLastStem(second);
    tremolo->SetTremoloKind(static_cast<unsigned char>(StrokeCount(record) - 1));
    first->SetTremolo(tremolo);
    second->SetTremolo(tremolo);
}

void AttachOneNoteTremolo(CLoadSem& loader, CScSystem* system, const SEMSystem* pSystem, const SEMTremol& record)
{
    const QPoint anchor(record.ptLeftPos.x, record.ptLeftPos.y);
    CScStem* chord = GetNearestChordForOneTremolo(loader, record.nStaffNo, system, anchor, pSystem);
    if (!chord)
        return;
    // Strokes across the stem of a short note stand for its flags or beams: the note keeps one flag's
    // value, and a beam read across its stem was those strokes, so the beam goes.
    if (chord->GetNoteType() > 4) {
        chord->SetNoteDuration(4, chord->GetDotCount());
        if (CScBeam* beam = chord->GetBeam())
            chord->DeleteBeam(beam);
    }
    if (HasTremoloMark(chord))
        return;
    // The strokes cross the stem, so the mark stands on the stem side.
    CLoadSem::AddNoteMark(chord, 19 + StrokeCount(record), 1);
}

} // namespace

CScStem* GetNearestChordForTremolo(CLoadSem& loader, int nStaff, CScSystem* system, QPoint point,
                                   const SEMSystem* pSystem, CScStem* first)
{
    StaffPoint at;
    if (!LocateAnchor(loader, nStaff, system, point, pSystem, &at))
        return nullptr;
    if (first && first->GetSuperObjectOfKind(ScKind::kStaff) != at.staff)
        return nullptr;
    CScObject* head = nullptr;
    return qobject_cast<CScStem*>(at.bar->FindInsertPosAtPoint(at.point, &head));
}

CScStem* GetNearestChordForOneTremolo(CLoadSem& loader, int nStaff, CScSystem* system, QPoint point,
                                      const SEMSystem* pSystem)
{
    StaffPoint at;
    if (!LocateAnchor(loader, nStaff, system, point, pSystem, &at))
        return nullptr;
    return qobject_cast<CScStem*>(at.bar->FindNoteAtPosX(at.point.x()));
}

void AttachTremolosToSystem(CLoadSem& loader, CScScore* /*score*/, CScSystem* system, const SEMSystem* pSystem)
{
    // Only the score this builder is making: a system of a score that is already shown or shared would be
    // changed behind its views and outside any undo step.
    if (!system || !pSystem || !pSystem->pTremols || !loader.GetScore() || system->GetScore() != loader.GetScore())
        return;
    for (int i = 0; i < pSystem->nTremolCount && i < pSystem->nTremolArraySize; ++i) {
        const SEMTremol& record = pSystem->pTremols[i];
        if (record.nFamilyCount < 0)
            continue; // removed by the engine's clean-up
        if (record.nKind == 2)
            AttachTwoNoteTremolo(loader, system, pSystem, record);
        else
            AttachOneNoteTremolo(loader, system, pSystem, record);
    }
}
