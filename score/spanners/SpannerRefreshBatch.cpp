/*
 * Collects spanners whose refresh is put off while a batch is open, then invalidates each
 * surviving one once at the close. The static calls reach the current batch through a per-thread
 * pointer and do nothing without one.
 */
#include "score/spanners/SpannerRefreshBatch.h"

#include "score/root/CScScore.h"
#include "score/spanners/CScMultiBarMsg.h"

namespace {

// Per thread: a recognition worker building its own score never meets the editor's batch.
thread_local SpannerRefreshBatch* tOpenBatch = nullptr;

} // namespace

// Remembers the batch that was open before, which Close makes current again.
SpannerRefreshBatch::SpannerRefreshBatch(CScScore* score) : m_pScore(score), m_pOuter(tOpenBatch)
{
    tOpenBatch = this;
}

SpannerRefreshBatch::~SpannerRefreshBatch()
{
    Close();
}

void SpannerRefreshBatch::AddMade(CScMultiBarMsg* spanner)
{
    if (tOpenBatch && spanner && !tOpenBatch->Holds(spanner))
        tOpenBatch->Enter(spanner);
}

bool SpannerRefreshBatch::Defers(const CScMultiBarMsg* spanner)
{
    return tOpenBatch && spanner && tOpenBatch->Holds(spanner);
}

void SpannerRefreshBatch::Invalidated(CScMultiBarMsg* spanner)
{
    SpannerRefreshBatch* batch = tOpenBatch;
    // Another score's spanners keep their own refresh.
    if (batch && spanner && !batch->Holds(spanner) && spanner->GetScore() == batch->m_pScore)
        batch->Enter(spanner);
}

void SpannerRefreshBatch::Close()
{
    // A second call does nothing, so the destructor may follow an explicit Close.
    if (!m_bOpen)
        return;
    m_bOpen = false;
    // Closed first, so that the invalidations below measure and add.
    if (tOpenBatch == this)
        tOpenBatch = m_pOuter;
    // Works on a copy, since Invalidate can call back into the static methods.
    const auto spanners = m_spanners.values();
    m_spanners.clear();
    for (const QPointer<CScMultiBarMsg>& spanner : spanners) {
        if (spanner && !spanner->IsDeleted())
            spanner->Invalidate();
    }
}

bool SpannerRefreshBatch::Holds(const CScMultiBarMsg* spanner) const
{
    const auto it = m_spanners.constFind(spanner);
    // A dead entry counts as absent, so a new spanner at the same address can enter and replace
    // it.
    return it != m_spanners.constEnd() && !it->isNull();
}

void SpannerRefreshBatch::Enter(CScMultiBarMsg* spanner)
{
    m_spanners.insert(spanner, QPointer<CScMultiBarMsg>(spanner));
}
