#pragma once

#include "score/spacing/KF_IPointerList.h"
#include "score/spacing/KF_NodePool.h"

class CScSpring;

// One spring of a force function with the force at which it counts as starting to stretch: the spring's own
// force, or 1e9 while the function holds it fixed.
struct CScSpringForceIndex
{
    KF_POOLED_ALLOCATION
    CScSpring* pSpring = nullptr;
    float fStartForce = 0;
};

// The width of a run of springs laid end to end as a function of the force pulling on it, and its inverse.
// Below its start force a spring keeps its extent; above it, it is force / constant long. The width is
// therefore piecewise linear and non-decreasing in the force, with one corner per spring, and both questions
// are answered by one walk over the springs in order of start force. Springs may be held fixed (they keep
// their extents) and released again. The function refers to its springs and never owns them; it is built,
// asked and dropped.
class CScSpaceForceFunc
{
public:
    CScSpaceForceFunc() = default;
    CScSpaceForceFunc(const CScSpaceForceFunc&) = delete;
    CScSpaceForceFunc& operator=(const CScSpaceForceFunc&) = delete;
    virtual ~CScSpaceForceFunc() = default;

    // Two springs in series: a x b / (a + b).
    static float CalcSpringConstant(float fFirst, float fSecond);

    // Adds the spring's extent and constant (in series) and files it after the springs whose start force is
    // not greater than its force.
    void AddSpring(CScSpring* pSpring);
    // The run's width (spring units) under a force.
    float GetWidthAtForce(float fForce);
    // The least force that makes the run a given width; 0 when the extents already reach it.
    float GetForceForWidth(float fWidth);
    // Holds the spring at its extent (its entry moves to the end with start force 1e9) and marks it fixed.
    // The total extent and the combined constant stay as they are.
    void FixSpring(CScSpring* pSpring);
    // Files the spring again by its own force and marks it not fixed.
    void UnfixSpring(CScSpring* pSpring);
    // All springs in series; 0 while none is added.
    float getMaxConstant() const { return m_fCombinedConstant; }
    float GetTotalExtent() const { return m_fTotalExtent; }
    // The springs in order of start force (the order both questions walk).
    const KF_IPointerList<CScSpringForceIndex>& GetEntries();

private:
    // Entries are appended and put in order of start force by one stable sort before they are read: the same
    // order as filing each entry after its equals, without a walk per added spring.
    void EnsureOrdered();

    KF_IPointerList<CScSpringForceIndex> m_entries{1};
    float m_fTotalExtent = 0;
    float m_fCombinedConstant = 0;
    bool m_bOrdered = true;
};
