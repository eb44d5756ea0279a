/*
 * Removal identifies an entry by its position alone and scans the whole key range, while the
 * paired walk keeps its progress in the caller's cursor.
 */
#include "score/spacing/CScSpringCollider.h"

#include <climits>

void CScSpringCollider::AddObject(CScObject*, void*) {}

void CScSpringCollider::RemoveObject(CScObject*, void* pos)
{
    const int nLast = m_index.GetMaximum();
    for (int i = m_index.GetMinimum(); i <= nLast; ++i) {
        KF_List<void*>* pList = m_index.Get(i);
        if (!pList)
            continue;
        for (void* at = pList->GetHeadPosition(); at;) {
            // The step to the next node comes before the removal, because RemoveAt frees the node
            // whose link is needed.
            void* here = at;
            if (pList->GetNext(at) == pos)
                pList->RemoveAt(here);
        }
        if (pList->IsEmpty())
            m_index.RemoveAt(i); // deletes the list: the index owns it
    }
}

int CScSpringCollider::NextCommonEntry(int& nCursor, const CScSpringCollider* pOther, KF_List<void*>*& pMine,
                                       KF_List<void*>*& pTheirs) const
{
    if (nCursor == INT_MIN)
        nCursor = m_index.GetMinimum();
    for (;;) {
        if (nCursor == INT_MIN) {
            pMine = nullptr;
            pTheirs = nullptr;
            return 0;
        }
        const int nKey = nCursor;
        pMine = m_index.Get(nKey);
        pTheirs = pOther ? pOther->m_index.Get(nKey) : nullptr;
        // The cursor advances before the match test, so the final common pair can arrive with the
        // cursor already at INT_MIN.
        nCursor = m_index.GetNextIndex(nKey);
        if (pMine && pTheirs)
            return 0;
        pMine = nullptr;
        pTheirs = nullptr;
    }
}
