#pragma once

#include <QHash>
#include <QPointer>

class CScMultiBarMsg;
class CScScore;

// Gathers the refresh of one edit that changes line spanners many times over before anything is shown
// again: a volta placement cuts, stretches and moves brackets in every staff, and each step invalidates
// them, which measures every piece by drawing it.
//
// While a batch is open on a score, the first invalidation of one of its spanners adds the area the spanner
// covers on screen, as ever; later ones only drop its pieces' rectangles, and so do the invalidations of its
// pieces. Closing the batch adds the area each live spanner covers in the end. A spanner made inside the
// batch was never on screen: only its final area is added. The score's refresh is one rectangle around every
// area added, and nothing is painted while the batch is open, so whatever was on screen and whatever will be
// is refreshed, and every rectangle dropped is measured again when it is next asked for.
//
// One batch at a time on the thread that edits the score; the questions answer false without one.
class SpannerRefreshBatch
{
public:
    explicit SpannerRefreshBatch(CScScore* score);
    // Closes the batch if it is still open.
    ~SpannerRefreshBatch();
    SpannerRefreshBatch(const SpannerRefreshBatch&) = delete;
    SpannerRefreshBatch& operator=(const SpannerRefreshBatch&) = delete;

    // A spanner just made: nothing of it is on screen yet.
    static void AddMade(CScMultiBarMsg* spanner);
    // Asked by the invalidation of a spanner or of one of its pieces: true when the spanner is in the batch
    // already, and the invalidation is left to the close.
    static bool Defers(const CScMultiBarMsg* spanner);
    // Told by a spanner's invalidation once it has added its area on screen: a spanner of the batch's score
    // enters the batch.
    static void Invalidated(CScMultiBarMsg* spanner);

    // Invalidates every live spanner of the batch where it ends up. Before the edit's step ends: the step's
    // end may hand the refresh to the views.
    void Close();

private:
    bool Holds(const CScMultiBarMsg* spanner) const;
    void Enter(CScMultiBarMsg* spanner);

    CScScore* m_pScore;
    SpannerRefreshBatch* m_pOuter;
    // Guarded: a spanner destroyed inside the batch may leave its address to a new one.
    QHash<const CScMultiBarMsg*, QPointer<CScMultiBarMsg>> m_spanners;
    bool m_bOpen = true;
};
