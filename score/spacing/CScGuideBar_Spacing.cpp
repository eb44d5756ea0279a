// The spacing of one column: the entry every change of the column's notes ends in, the simple placement, the
// spring model's springs kept in the column, and the user's offsets of time slices.
#include "score/spacing/CScGuideBar.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/core/KindCode.h"
#include "score/core/LayoutScope.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScSpaceState.h"
#include "score/spacing/CScSpring.h"
#include "score/spacing/CScTimeSlice.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QVector>

#include <algorithm>

// Places the time slices of one column, either in proportion to their time or from springs that
// CScSpaceState solves. RecalcSpacing wraps CalcSpacing, which chooses the path from the score's
// note space settings. The spring path keeps its array in the column and rebuilds it only while
// m_bResetSpaceState is set. ApplyTimeSliceOffsets shifts slices from the positions they already
// have, so it needs a finished placement.
void CScGuideBar::SpringArrayDeleter::operator()(CMPtrArray* springs) const
{
    CScSpaceState::DeleteSpringArray(springs);
}

void CScGuideBar::RecalcSpacing()
{
    Invalidate();
    CalcSpacing();
    Invalidate();
}

// Returns false, with nothing moved, when the column has no parent, score or note space settings.
bool CScGuideBar::CalcSpacing()
{
    const ScLayoutScope scope;
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    CScScoreDefNoteSpace* noteSpace = score ? score->GetNoteSpaceInfo() : nullptr;
    if (!noteSpace)
        return false;
    return noteSpace->IsNoteSpaceSetDefVal() ? CalcSpringSpacing() : CalcSimpleSpacing();
}

int CScGuideBar::GetNoteSpaceWidth(unsigned char kind, unsigned char durationIndex)
{
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    CScScoreDefNoteSpace* noteSpace = score ? score->GetNoteSpaceInfo() : nullptr;
    // Without settings the factor is 1.0, so a head width of 100 gives 250; the fraction is cut
    // off.
    const double factor = noteSpace ? noteSpace->GetNoteSpaceFactor(kind, durationIndex) : 1.0;
    return static_cast<int>(GetNoteHeadWidth() * 2.5 * factor);
}

bool CScGuideBar::CalcSimpleSpacing()
{
    // Clearing the use flag starts a mark and sweep: slices that no note or rest claims below are
    // deleted at the end.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* slice = qobject_cast<CScTimeSlice*>(sub)) {
            slice->SetPosX(0);
            slice->SetUseFlag(false);
        }
    }
    const int duration = GetMaxVisibleBarDuration();
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    int whole = score ? score->GetWholeNoteTicks() : 0;
    // The tick count divides below, so zero must be replaced.
    if (whole == 0)
        whole = CScSpaceState::kDefaultWholeNoteTicks;
    const int base = std::max(400, 4 * GetNoteSpaceWidth(0, 3));
    // The width grows with the duration but never falls below base: with base 400 and 1920 ticks
    // to the whole note, 2880 ticks give 600, while 960 would give 200 and stay at 400.
    const int width = std::max(base, static_cast<int>(static_cast<long long>(base) * duration / whole));

    CScPartList* partList = GetPartList();
    CScStaff* first = partList ? partList->GetStaffAt(0) : nullptr;
    // Visits the bar with this column's index in each staff, so simultaneous notes of different
    // staves share one slice.
    for (CScBar* bar = first ? first->GetBarAt(GetBarIndex()) : nullptr; bar;
         bar = bar->GetBarInNextStaff()) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (!sub->IsKindOf(ScKind::kStem) && !sub->IsKindOf(ScKind::kRest))
                continue;
            // Grace notes neither create a slice nor keep one alive.
            if (static_cast<CScBaseNote*>(sub)->IsGrace())
                continue;
            sub->SetTimeSliceOffsetX(0);
            const int t = sub->GetTimePosition();
            CScTimeSlice* slice = FindTimeSlice(t);
            if (!slice) {
                slice = qobject_cast<CScTimeSlice*>(CreateScObject(&CScTimeSlice::staticMetaObject, this));
                if (!slice)
                    continue;
                slice->SetTimePosition(t);
                AddSubObject(slice);
            }
            // A zero duration would divide by zero; slices are then left unplaced and unmarked.
            // Otherwise tick 960 of 1920 in a width of 400 lands at 200, and the 64-bit product
            // cannot overflow.
            if (duration != 0) {
                slice->SetPosX(static_cast<int>(static_cast<long long>(t) * width / duration));
                slice->SetUseFlag(true);
            }
        }
    }
    for (CScObject* sub = GetFirstSubObject(); sub;) {
        // The successor is fetched first because Delete may take the slice out of the chain.
        CScObject* next = sub->GetNextObject();
        if (auto* slice = qobject_cast<CScTimeSlice*>(sub))
            if (!slice->GetUseFlag())
                slice->Delete(false);
        sub = next;
    }
    SetIdealNoteViewWidth(width);
    return true;
}

bool CScGuideBar::CalcSpringSpacing()
{
    // The flag is cleared only after the rebuild; until it is set again, later passes place slices
    // from the springs already kept.
    if (m_bResetSpaceState)
        RebuildSpringArray();
    ClearTimeSliceOffsets();
    SetResetSpaceState(false);
    CScSpaceState::PlaceTimeSlices(this);
    return true;
}

// Frees the springs themselves, then empties the array but keeps it for reuse.
void CScGuideBar::ClearSpringArray()
{
    if (!m_pSpringArray)
        return;
    for (int i = 0; i < m_pSpringArray->GetSize(); ++i)
        delete static_cast<CScSpring*>(m_pSpringArray->GetAt(i));
    m_pSpringArray->RemoveAll();
}

void CScGuideBar::RebuildSpringArray()
{
    ClearSpringArray();
    if (!m_pSpringArray)
        m_pSpringArray.reset(new CMPtrArray);
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    CScSpaceState state;
    state.Init(this, score ? score->GetWholeNoteTicks() : CScSpaceState::kDefaultWholeNoteTicks);
    state.BuildSprings();
    state.BuildRodsAndSolve();
}

void CScGuideBar::ClearTimeSliceOffsets()
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
        if (sub->IsKindOf(ScKind::kTimeSlice))
            sub->SetTimeSliceOffsetX(0);
}

void CScGuideBar::ApplyTimeSliceOffsets()
{
    QVector<CScObject*> slices;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
        if (sub->IsKindOf(ScKind::kTimeSlice))
            slices.append(sub);
    // Neighbours below are neighbours in time, whatever the chain order; slices at equal times
    // keep their chain order.
    std::stable_sort(slices.begin(), slices.end(), [](CScObject* a, CScObject* b) {
        return a->GetStoredTimePosition() < b->GetStoredTimePosition();
    });
    const int width = m_nIdealNoteViewWidth;
    bool moved = false;
    for (int i = 0; i < slices.size(); ++i) {
        const int offset = slices[i]->GetTimeSliceOffsetX();
        if (offset <= 0)
            continue;
        // Offsets are thousandths of the ideal width: 50 in a width of 800 moves the slice 40 to
        // the right. Zero and negative offsets are skipped.
        int x = slices[i]->GetBasePosX() + static_cast<int>(static_cast<long long>(width) * offset / 1000);
        if (i > 0)
            x = std::max(x, slices[i - 1]->GetBasePosX());
        slices[i]->SetPosX(x);
        moved = true;
    }
    if (!moved)
        return;
    // Running from right to left lets a correction carry on to earlier slices: 0, 140, 100 becomes
    // 0, 99, 100. Equal positions stay, and none is pushed below 0.
    for (int i = slices.size() - 2; i >= 0; --i) {
        const int after = slices[i + 1]->GetBasePosX();
        if (slices[i]->GetBasePosX() > after)
            slices[i]->SetPosX(std::max(0, after - 1));
    }
}
