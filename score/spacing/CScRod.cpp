/*
 * Turns a required distance between two places in a spring array into a force, and stretches the
 * springs with it. CScSpaceState::SolveRods asks getForce of the long rods, queues them with
 * forcerodcomp and calls applyForce for the most demanding one. It then calls resetForceIfOverlaps
 * on the rods still queued, so that their next getForce sees the lengthened springs. Without that
 * reset the cached force would be stale.
 */
#include "score/spacing/CScRod.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/spacing/CScSpaceForceFunc.h"
#include "score/spacing/CScSpaceState.h"
#include "score/spacing/CScSpring.h"
#include "score/spacing/ObjectExtents.h"

CScRod::CScRod(int nFirstSpring, int nEndSpring, float fLength)
    : m_nFirstSpring(nFirstSpring), m_nEndSpring(nEndSpring), m_fLength(fLength)
{
}

CScRod::CScRod(CScSpaceState* pState, CScObject* pLeft, CScObject* pRight, int nFallbackEnd, float fLength)
    : m_nFirstSpring(pState ? pState->GetSpringIndex(pLeft) : -1),
      m_nEndSpring(pState ? pState->GetSpringIndex(pRight) : -1), m_fLength(fLength)
{
    if (m_nEndSpring < 0)
        m_nEndSpring = nFallbackEnd;
}

CScRod::CScRod(CScSpaceState* pState, CScObject* pLeft, CScObject* pRight, int nFallbackEnd)
    : CScRod(pState, pLeft, pRight, nFallbackEnd,
             ToSpringUnits(GetObjectRightExtent(pLeft)) + ToSpringUnits(GetObjectLeftExtent(pRight)))
{
}

float CScRod::getForce(CMPtrArray* pSprings)
{
    // Zero is a valid cached answer; only a negative value means that the force must be computed.
    if (m_fForce >= 0)
        return m_fForce;
    CScSpaceForceFunc forceFunc;
    if (pSprings) {
        for (int i = m_nFirstSpring; i < m_nEndSpring; ++i) {
            auto* pSpring = static_cast<CScSpring*>(pSprings->GetAt(i));
            if (!pSpring)
                continue;
            forceFunc.AddSpring(pSpring);
            // The spring was just added with its own force as start force. Fixing it in the
            // function makes it count with its extent alone, however strong the pull.
            if (pSpring->isFixed())
                forceFunc.FixSpring(pSpring);
        }
    }
    // The extents may already be long enough. With no array the function is empty and the result
    // is 0 as well.
    if (forceFunc.GetWidthAtForce(0) >= m_fLength)
        m_fForce = 0;
    else
        m_fForce = forceFunc.GetForceForWidth(m_fLength);
    return m_fForce;
}

void CScRod::applyForce(CMPtrArray* pSprings, float fForce)
{
    if (!pSprings)
        return;
    bool bAllFixed = true;
    CScSpring* pLast = nullptr;
    for (int i = m_nFirstSpring; i < m_nEndSpring; ++i) {
        auto* pSpring = static_cast<CScSpring*>(pSprings->GetAt(i));
        if (!pSpring)
            continue;
        // Set only for the spring at the last index, so when that slot is null there is no spring
        // to yield.
        pLast = i == m_nEndSpring - 1 ? pSpring : nullptr;
        if (!pSpring->isFixed()) {
            bAllFixed = false;
            // Forces are only ever raised, so a weaker rod cannot undo the stretch of a stronger
            // one.
            if (pSpring->getForce() < fForce)
                pSpring->setForce(fForce);
        }
    }
    // Between two fixed boundary springs nothing else can give: the last one yields so the rod still holds.
    if (bAllFixed && pLast && pLast->getForce() < fForce) {
        // The fixed flag is lifted just for the change of force and then set again.
        pLast->setFixed(false);
        pLast->setForce(fForce);
        pLast->setFixed(true);
    }
}

bool CScRod::resetForceIfOverlaps(const CScRod* pOther)
{
    if (m_fForce < 0 || !pOther)
        return false;
    const int a1 = m_nFirstSpring;
    const int a2 = m_nEndSpring;
    const int b1 = pOther->m_nFirstSpring;
    const int b2 = pOther->m_nEndSpring;
    // Runs are half open: 2..5 and 5..7 share nothing, while 2..5 and 4..6 share spring 4.
    const bool bEndInside = b2 > a1 && b2 <= a2;
    const bool bStartInside = b1 >= a1 && b1 < a2;
    // Needed for a rod that encloses this one, such as 1..8 around 2..5, where neither end lies
    // inside.
    const bool bCovers = b1 <= a1 && b2 >= a2;
    if (!bEndInside && !bStartInside && !bCovers)
        return false;
    m_fForce = -1;
    return true;
}

int rodpcomp(CScRod const* pFirst, CScRod const* pSecond)
{
    const bool bFirstOne = pFirst->spansOne();
    const bool bSecondOne = pSecond->spansOne();
    if (bFirstOne != bSecondOne)
        return bFirstOne ? -1 : 1;
    if (pFirst->getSpr1() < pSecond->getSpr1())
        return -1;
    // CScSpaceState::AddRod tests for exactly 1 to detect a rod out of order, so another positive
    // value would not do. Rods with the same first spring are equal whatever their end.
    return pFirst->getSpr1() > pSecond->getSpr1() ? 1 : 0;
}

int forcerodcomp(CScForceRodEntry const* pFirst, CScForceRodEntry const* pSecond)
{
    // Ascending order puts the most demanding rod at the tail, where SolveRods takes it.
    if (pFirst->fForce < pSecond->fForce)
        return -1;
    if (pFirst->fForce == pSecond->fForce)
        return 0;
    return 1;
}
