/*
 * Computes how wide a row of springs becomes under a pull, and which pull gives a wanted width.
 * AddSpring records each spring's start force and sums extents and constants; both questions then
 * walk the entries by start force and replace the extent of each spring that stretches by its
 * share of a combined constant. The walks read extents and constants from the springs themselves,
 * while the total is summed on adding, so springs must not change between adding and asking.
 * CScRod::getForce builds one such function for its own run.
 */
#include "score/spacing/CScSpaceForceFunc.h"

#include "score/spacing/CScSpring.h"

namespace {

// The start force of a fixed spring: beyond any force a layout asks for, so a fixed spring only ever counts
// with its extent.
constexpr float kFixedStartForce = 1e9f;

int CompareStartForce(const CScSpringForceIndex* pFirst, const CScSpringForceIndex* pSecond)
{
    if (pFirst->fStartForce < pSecond->fStartForce)
        return -1;
    // Equal start forces give 0, so the stable sort keeps them in the order they were added.
    return pFirst->fStartForce > pSecond->fStartForce ? 1 : 0;
}

} // namespace

float CScSpaceForceFunc::CalcSpringConstant(float fFirst, float fSecond)
{
    // Constants 2 and 1 give 2/3, softer than either alone. The sum of the two must not be zero.
    return fFirst * fSecond / (fFirst + fSecond);
}

void CScSpaceForceFunc::AddSpring(CScSpring* pSpring)
{
    if (!pSpring)
        return;
    m_fTotalExtent += pSpring->getExtent();
    // The first constant is taken as it is, since combining it with the initial 0 would give 0 for
    // good.
    m_fCombinedConstant = m_entries.IsEmpty()
                              ? pSpring->getConstant()
                              : CalcSpringConstant(m_fCombinedConstant, pSpring->getConstant());
    auto* pEntry = new CScSpringForceIndex;
    pEntry->pSpring = pSpring;
    pEntry->fStartForce = pSpring->getForce();
    // Only a spring that starts earlier than the tail breaks the order, so springs added in
    // ascending order need no sort.
    if (m_bOrdered && !m_entries.IsEmpty() && m_entries.GetTail()->fStartForce > pEntry->fStartForce)
        m_bOrdered = false;
    m_entries.AddTail(pEntry);
}

void CScSpaceForceFunc::EnsureOrdered()
{
    if (m_bOrdered)
        return;
    m_entries.SortStable(CompareStartForce);
    m_bOrdered = true;
}

const KF_IPointerList<CScSpringForceIndex>& CScSpaceForceFunc::GetEntries()
{
    EnsureOrdered();
    return m_entries;
}

float CScSpaceForceFunc::GetWidthAtForce(float fForce)
{
    if (m_entries.IsEmpty())
        return 0;
    EnsureOrdered();
    // From the last start force on every spring stretches, and the combined constant alone gives
    // the width. A fixed spring, filed at 1e9, keeps ordinary forces out of this shortcut.
    if (fForce >= m_entries.GetTail()->fStartForce && m_fCombinedConstant > 0)
        return fForce / m_fCombinedConstant;
    if (m_entries.GetHead()->pSpring->getForce() > fForce)
        return m_fTotalExtent;
    float fWidth = m_fTotalExtent;
    float fStretched = 0;
    bool bStretching = false;
    for (void* pos = m_entries.GetHeadPosition(); pos;) {
        const CScSpringForceIndex* pEntry = m_entries.GetNext(pos);
        // Springs from here on still keep their extents. Take A with constant 2, extent 1, start 2
        // and B with constant 1, extent 4, start 4: at force 3 only A stretches, and the width is
        // 4 + 3 / 2 = 5.5.
        if (pEntry->fStartForce >= fForce)
            return bStretching ? fWidth + fForce / fStretched : fWidth;
        const float fConstant = pEntry->pSpring->getConstant();
        fStretched = bStretching ? CalcSpringConstant(fStretched, fConstant) : fConstant;
        bStretching = true;
        fWidth -= pEntry->pSpring->getExtent();
    }
    // Reached only when the force exceeds every start force and the combined constant is not
    // positive.
    return 0;
}

float CScSpaceForceFunc::GetForceForWidth(float fWidth)
{
    if (m_fTotalExtent >= fWidth || m_entries.IsEmpty())
        return 0;
    EnsureOrdered();
    float fRest = m_fTotalExtent;
    float fStretched = m_entries.GetHead()->pSpring->getConstant();
    for (void* pos = m_entries.GetHeadPosition(); pos;) {
        const CScSpringForceIndex* pEntry = m_entries.GetNext(pos);
        fRest -= pEntry->pSpring->getExtent();
        // The force is right if only the springs passed so far stretch. With A and B above, width
        // 5.5 gives (5.5 - 4) x 2 = 3, below B's start of 4, so it is the answer.
        const float fForce = (fWidth - fRest) * fStretched;
        if (!pos)
            break;
        const CScSpringForceIndex* pNext = m_entries.GetAt(pos);
        if (pNext->fStartForce >= fForce)
            return fForce;
        // The assumed force would stretch the next spring too, so that one joins in. For width 8
        // the first try gives 8, B joins with a combined 2/3, and the result is 8 x 2/3 = 5.33.
        fStretched = CalcSpringConstant(fStretched, pNext->pSpring->getConstant());
    }
    return fWidth * fStretched;
}

void CScSpaceForceFunc::FixSpring(CScSpring* pSpring)
{
    for (void* pos = m_entries.GetHeadPosition(); pos;) {
        void* here = pos;
        CScSpringForceIndex* pEntry = m_entries.GetNext(pos);
        if (pEntry->pSpring != pSpring)
            continue;
        pEntry->fStartForce = kFixedStartForce;
        // Moved to the end without deleting the entry: it now counts as filed last.
        m_entries.SetAutoDelete(0);
        m_entries.RemoveAt(here);
        m_entries.SetAutoDelete(1);
        if (!m_entries.IsEmpty() && m_entries.GetTail()->fStartForce > kFixedStartForce)
            m_bOrdered = false;
        m_entries.AddTail(pEntry);
        break;
    }
    // The flag is set even if the spring has no entry in this function.
    if (pSpring)
        pSpring->setFixed(true);
}

void CScSpaceForceFunc::UnfixSpring(CScSpring* pSpring)
{
    // Searched from the tail, since fixing moves entries there.
    for (void* pos = m_entries.GetTailPosition(); pos;) {
        void* here = pos;
        CScSpringForceIndex* pEntry = m_entries.GetPrev(pos);
        if (pEntry->pSpring != pSpring)
            continue;
        pEntry->fStartForce = pSpring->getForce();
        m_entries.SetAutoDelete(0);
        m_entries.RemoveAt(here);
        m_entries.SetAutoDelete(1);
        // Filed after its equals, as a spring added now would be; the stable sort puts it in place.
        if (!m_entries.IsEmpty() && m_entries.GetTail()->fStartForce > pEntry->fStartForce)
            m_bOrdered = false;
        m_entries.AddTail(pEntry);
        break;
    }
    if (pSpring)
        pSpring->setFixed(false);
}
