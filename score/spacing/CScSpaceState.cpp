#include "score/spacing/CScSpaceState.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/core/CScObject.h"
#include "score/spacing/CScRod.h"
#include "score/spacing/CScSpaceForceFunc.h"
#include "score/spacing/CScSpring.h"
#include "score/spacing/ObjectExtents.h"

#include <algorithm>

CScSpaceState::~CScSpaceState()
{
    Reset();
    ClearArpeggioCache();
}

void CScSpaceState::Reset()
{
    delete m_pShortRods;
    m_pShortRods = nullptr;
    delete m_pLongRods;
    m_pLongRods = nullptr;
    m_pShortRodsByFirst.reset();
    m_pLongRodsByFirst.reset();
}

void CScSpaceState::InitSprings(CMPtrArray* pSprings, int nWholeNoteTicks, int nColumnDurationTicks)
{
    Reset();
    m_nWholeNoteTicks = nWholeNoteTicks > 0 ? nWholeNoteTicks : kDefaultWholeNoteTicks;
    m_nColumnDuration = nColumnDurationTicks;
    m_pShortRods = new KF_IPointerList<CScRod>(1);
    m_pLongRods = new KF_IPointerList<CScRod>(1);
    m_pShortRodsByFirst = std::make_unique<KF_Vector<void*>>(nullptr);
    m_pLongRodsByFirst = std::make_unique<KF_Vector<void*>>(nullptr);
    m_pSprings = pSprings;
}

int CScSpaceState::GetSpringCount() const
{
    return m_pSprings ? m_pSprings->GetSize() : 0;
}

int CScSpaceState::FractionToTicks(const CMFraction& time, int nWholeNoteTicks)
{
    if (time.GetDenominator() == 0)
        return 0;
    return static_cast<int>(static_cast<long long>(time.GetNumerator()) * nWholeNoteTicks /
                            time.GetDenominator());
}

int CScSpaceState::OrderedSpringCount() const
{
    const int nCount = GetSpringCount();
    if (nCount < 2)
        return nCount;
    CScSpring* pLast = GetSpringAt(nCount - 1);
    CScSpring* pBefore = GetSpringAt(nCount - 2);
    if (pLast && pBefore && pLast->isFixed() && pLast->getStartTime() < pBefore->getStartTime())
        return nCount - 1;
    return nCount;
}

namespace {

bool IsEarlier(const CMFraction& a, const CMFraction& b)
{
    if (a.GetDenominator() == b.GetDenominator() && a.GetDenominator() > 0)
        return a.GetNumerator() < b.GetNumerator();
    return a < b;
}

} // namespace

int CScSpaceState::LowerBound(const CMFraction& time, int nCount) const
{
    // The search runs for every note of a column; its springs' times share the column's denominator, so the
    // order is mostly read from the numerators alone.
    if (!m_pSprings)
        return 0;
    void* const* ppSprings = m_pSprings->GetData();
    const int nSize = m_pSprings->GetSize();
    int nLow = 0;
    int nHigh = std::min(nCount, nSize);
    while (nLow < nHigh) {
        const int nMiddle = nLow + (nHigh - nLow) / 2;
        auto* pSpring = static_cast<const CScSpring*>(ppSprings[nMiddle]);
        if (pSpring && IsEarlier(pSpring->getStartTime(), time))
            nLow = nMiddle + 1;
        else
            nHigh = nMiddle;
    }
    return nLow;
}

CScSpring* CScSpaceState::FindOrAddSpring(int nTicks, bool bVoiceEnd)
{
    if (!m_pSprings)
        return nullptr;
    const CMFraction time = TimeToFraction(nTicks);
    const int nCount = GetSpringCount();
    const int nOrdered = OrderedSpringCount();
    int nAt = LowerBound(time, nOrdered);
    // Past the ordered springs only a misplaced bar-end spring can remain; it is taken as it stands: the
    // answer when it starts at the time, the place to insert before when it starts later, else the new spring
    // goes last.
    if (nAt == nOrdered && nOrdered < nCount && GetSpringAt(nOrdered)->getStartTime() < time)
        nAt = nCount;
    if (nAt < nCount) {
        CScSpring* pSpring = GetSpringAt(nAt);
        if (pSpring->getStartTime() == time)
            return pSpring;
    }
    auto* pSpring = new CScSpring(time, CMFraction(0, m_nWholeNoteTicks));
    pSpring->setVoiceEnd(bVoiceEnd);
    m_pSprings->InsertAt(nAt, pSpring);
    return pSpring;
}

int CScSpaceState::GetSpringIndexAtTime(int nTicks) const
{
    const CMFraction time = TimeToFraction(nTicks);
    const int nOrdered = OrderedSpringCount();
    for (int i = LowerBound(time, nOrdered); i < nOrdered; ++i) {
        CScSpring* pSpring = GetSpringAt(i);
        if (!pSpring || pSpring->getStartTime() != time)
            break;
        if (!pSpring->isFixed())
            return pSpring->getID();
    }
    return -1;
}

int CScSpaceState::GetSpringIndex(CScObject* pObject) const
{
    return pObject ? GetSpringIndexAtTime(pObject->GetTimePosition()) : -1;
}

void CScSpaceState::FinishSpringArray()
{
    if (!m_pSprings)
        return;
    auto* pStart = new CScSpring(CMFraction(0, m_nWholeNoteTicks), CMFraction(0, m_nWholeNoteTicks));
    pStart->setFixed(true);
    m_pSprings->InsertAt(0, pStart);
    auto* pEnd = new CScSpring(TimeToFraction(m_nColumnDuration), CMFraction(0, m_nWholeNoteTicks));
    pEnd->setFixed(true);
    m_pSprings->Add(pEnd);

    const int nCount = GetSpringCount();
    for (int i = 0; i < nCount; ++i) {
        CScSpring* pSpring = GetSpringAt(i);
        if (!pSpring)
            continue;
        pSpring->setID(i);
        if (i == 0 || i == nCount - 1)
            continue;
        if (CScSpring* pNext = GetSpringAt(i + 1))
            pSpring->setDuration(pNext->getStartTime() - pSpring->getStartTime());
    }
}

void CScSpaceState::AddRod(CScRod* pRod)
{
    if (!pRod)
        return;
    const bool bShort = pRod->spansOne();
    KF_IPointerList<CScRod>* pList = bShort ? m_pShortRods : m_pLongRods;
    KF_Vector<void*>* pFirstAt = bShort ? m_pShortRodsByFirst.get() : m_pLongRodsByFirst.get();
    if (!pList || !pFirstAt) {
        delete pRod;
        return;
    }
    const int nFirst = pRod->getSpr1();
    if (!pList->IsEmpty() && rodpcomp(pList->GetTail(), pRod) == 1) {
        // Out of order: after the last rod that starts earlier, so ahead of the rods with the same first
        // spring. The tail starts later, so some rod starts at nFirst or later.
        void* pBefore = nullptr;
        for (int j = std::max(nFirst, pFirstAt->GetMinimum()); !pBefore && j <= pFirstAt->GetMaximum(); ++j)
            pBefore = pFirstAt->Get(j);
        pFirstAt->Set(nFirst, pList->AddElementAt(pBefore, pRod));
    } else {
        void* pos = pList->AddTail(pRod);
        if (!pFirstAt->Get(nFirst))
            pFirstAt->Set(nFirst, pos);
    }
}

void CScSpaceState::SolveRods()
{
    const int nSprings = GetSpringCount();
    if (!m_pSprings || !m_pShortRods || !m_pLongRods)
        return;

    // A short rod simply lengthens its one spring. The list is ordered by first spring, so the rods without
    // a spring of their own (first spring below 0) sit at its head and end the walk.
    for (void* pos = m_pShortRods->GetTailPosition(); pos;) {
        CScRod* pRod = m_pShortRods->GetPrev(pos);
        if (pRod->getSpr1() < 0)
            break;
        if (pRod->getSpr2() <= nSprings - 1)
            if (CScSpring* pSpring = GetSpringAt(pRod->getSpr1()))
                pSpring->ensureExtent(pRod->getLength());
    }

    // The long rods that reach into the column's springs, in the list's order.
    KF_IPointerList<CScRod> selection(0);
    for (void* pos = m_pLongRods->GetTailPosition(); pos;) {
        CScRod* pRod = m_pLongRods->GetPrev(pos);
        const int nFirst = pRod->getSpr1();
        const int nEnd = pRod->getSpr2();
        const bool bStartsInside = nFirst >= 0 && nFirst < nSprings - 1;
        const bool bEndsInside = nEnd > 0 && nEnd <= nSprings - 1;
        const bool bCovers = nFirst <= 0 && nEnd >= nSprings - 1;
        if (bStartsInside || bEndsInside || bCovers)
            selection.AddHead(pRod);
    }

    // The queue holds the rods that need force, ascending; its tail is the most demanding rod. Appending all
    // and sorting once stably gives the order of sorting after each append.
    KF_IPointerList<CScForceRodEntry> queue(1);
    while (!selection.IsEmpty()) {
        CScRod* pRod = selection.GetHead();
        selection.RemoveAt(selection.GetHeadPosition());
        const float fForce = pRod->getForce(m_pSprings);
        if (fForce > 0) {
            auto* pEntry = new CScForceRodEntry;
            pEntry->fForce = fForce;
            pEntry->pRod = pRod;
            queue.AddTail(pEntry);
        }
    }
    queue.SortStable(forcerodcomp);

    while (!queue.IsEmpty()) {
        CScForceRodEntry* pEntry = queue.RemoveTail();
        if (!pEntry || pEntry->fForce == 0) {
            delete pEntry;
            break;
        }
        CScRod* pApplied = pEntry->pRod;
        if (pApplied->getSpr1() >= 0 && pApplied->getSpr2() <= nSprings - 1)
            pApplied->applyForce(m_pSprings, pEntry->fForce);

        // Stretching only lengthens springs, so the rods sharing springs with this one need at most their old
        // force; those that need none leave the queue.
        bool bChanged = false;
        for (void* pos = queue.GetHeadPosition(); pos;) {
            void* here = pos;
            CScForceRodEntry* pOther = queue.GetNext(pos);
            if (!pOther->pRod->resetForceIfOverlaps(pApplied))
                continue;
            pOther->fForce = pOther->pRod->getForce(m_pSprings);
            if (pOther->fForce == 0)
                queue.RemoveAt(here);
            else
                bChanged = true;
        }
        if (bChanged)
            queue.SortStable(forcerodcomp);
        delete pEntry;
    }
}

CMPtrArray* CScSpaceState::CopySpringArray(CMPtrArray* pSprings)
{
    if (!pSprings)
        return nullptr;
    auto* pCopy = new CMPtrArray;
    pCopy->reserve(pSprings->GetSize());
    for (int i = 0; i < pSprings->GetSize(); ++i) {
        auto* pSpring = static_cast<CScSpring*>(pSprings->GetAt(i));
        if (!pSpring)
            continue;
        auto* pSame = new CScSpring(pSpring->getStartTime(), pSpring->getDuration());
        pSame->copyFrom(*pSpring);
        pCopy->Add(pSame);
    }
    return pCopy;
}

void CScSpaceState::DeleteSpringArray(CMPtrArray* pSprings)
{
    if (!pSprings)
        return;
    for (int i = 0; i < pSprings->GetSize(); ++i)
        delete static_cast<CScSpring*>(pSprings->GetAt(i));
    pSprings->RemoveAll();
    delete pSprings;
}

CScSpaceForceFunc* CScSpaceState::CreateForceFunc(CMPtrArray* pSprings)
{
    if (!pSprings)
        return nullptr;
    auto* pForceFunc = new CScSpaceForceFunc;
    for (int i = 0; i < pSprings->GetSize(); ++i)
        if (auto* pSpring = static_cast<CScSpring*>(pSprings->GetAt(i)))
            pForceFunc->AddSpring(pSpring);
    return pForceFunc;
}

void CScSpaceState::DeleteForceFunc(CScSpaceForceFunc* pForceFunc)
{
    delete pForceFunc;
}
