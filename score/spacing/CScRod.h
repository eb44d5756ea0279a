#pragma once

#include "score/spacing/KF_NodePool.h"

class CMPtrArray;
class CScObject;
class CScSpaceState;

// A minimum length over a run of consecutive springs of a column: the springs first .. end - 1 together must
// be at least the rod's length (spring units) long, because an object at the left end reaches so far right,
// the one at the right end so far left, or two objects would collide. The force the rod needs is computed on
// demand and cached until a rod that shares springs with it stretches them.
class CScRod
{
public:
    KF_POOLED_ALLOCATION

    CScRod(int nFirstSpring, int nEndSpring, float fLength);
    // From the left object's spring to the right object's spring (the fallback when the right object has
    // none), with the given length.
    CScRod(CScSpaceState* pState, CScObject* pLeft, CScObject* pRight, int nFallbackEnd, float fLength);
    // As above, as long as the left object reaches right plus the right object reaches left (each converted
    // on its own, so never shorter than a millimetre).
    CScRod(CScSpaceState* pState, CScObject* pLeft, CScObject* pRight, int nFallbackEnd);
    CScRod(const CScRod&) = delete;
    CScRod& operator=(const CScRod&) = delete;
    virtual ~CScRod() = default;

    int getSpr1() const { return m_nFirstSpring; }
    int getSpr2() const { return m_nEndSpring; }
    float getLength() const { return m_fLength; }
    bool spansOne() const { return m_nEndSpring == m_nFirstSpring + 1; }
    void setSpringIDs(int nFirstSpring, int nEndSpring)
    {
        m_nFirstSpring = nFirstSpring;
        m_nEndSpring = nEndSpring;
    }
    // The cached force, -1 while it is not computed or no longer valid.
    float getCachedForce() const { return m_fForce; }

    // The force at which the rod's springs (those of the array that exist; fixed ones count with their
    // extents) reach its length; 0 when they already do. Cached: a second call answers the same value even if
    // the springs changed, until resetForceIfOverlaps clears it.
    float getForce(CMPtrArray* pSprings);
    // Stretches the rod's springs that start to stretch below the force to it. Fixed springs stay, except
    // that a rod of nothing but fixed springs stretches its last one (and leaves it fixed).
    void applyForce(CMPtrArray* pSprings, float fForce);
    // Forgets the cached force when the other rod shares a spring with this one; true when it did. Rods that
    // only touch at an end share nothing.
    bool resetForceIfOverlaps(const CScRod* pOther);

private:
    float m_fForce = -1;
    int m_nFirstSpring;
    int m_nEndSpring;
    float m_fLength;
};

// A rod with the force it needs, as queued by the rod solver (the rod is not owned).
struct CScForceRodEntry
{
    KF_POOLED_ALLOCATION
    float fForce = 0;
    CScRod* pRod = nullptr;
};

// Rods spanning one spring before rods spanning several; within each kind by first spring ascending.
int rodpcomp(CScRod const* pFirst, CScRod const* pSecond);
// By force ascending; an unordered pair (a NaN force) counts as greater.
int forcerodcomp(CScForceRodEntry const* pFirst, CScForceRodEntry const* pSecond);
