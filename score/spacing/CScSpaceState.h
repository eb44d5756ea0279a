#pragma once

#include "foundation/containers/CMPtrArray.h"
#include "foundation/core/CMFraction.h"
#include "score/spacing/KF_IPointerList.h"
#include "score/spacing/KF_Vector.h"

#include <QVector>

#include <memory>

class CScBar;
class CScGuideBar;
class CScObject;
class CScPartList;
class CScSpacingMatrix;
class CScRod;
class CScSpaceForceFunc;
class CScSpring;

// One group of a bar's objects that start at the same time (ticks), in the order they were found; lives only
// while the collision rods of one bar are made.
class CTSSpaceInfo
{
public:
    CTSSpaceInfo() = default;
    virtual ~CTSSpaceInfo() = default;
    int nTime = 0;
    QVector<CScObject*> objects;
};

// The short-lived worker that rebuilds the spring model of one bar column: it keeps the column's spring array
// (owned by the column), files the rods that the column's objects need and stretches the springs until every
// rod holds. What it leaves in the springs is the column's rest state; every later width of the column is
// derived from it through working copies.
// Spring times are fractions of a whole note taken with the score's own whole-note ticks, so the same music
// gets the same springs whatever the score's tick resolution.
// A state lives for one rebuild and owns its rods; it runs on the GUI thread only.
class CScSpaceState
{
public:
    static constexpr int kDefaultWholeNoteTicks = 1920;

    CScSpaceState() = default;
    CScSpaceState(const CScSpaceState&) = delete;
    CScSpaceState& operator=(const CScSpaceState&) = delete;
    virtual ~CScSpaceState();

    // Deletes both rod lists with their rods.
    void Reset();
    // Reset, then takes the spring array to build into, the score's ticks per whole note (a value below 1
    // counts as 1920) and the column's duration in ticks, and creates the two owning rod lists.
    void InitSprings(CMPtrArray* pSprings, int nWholeNoteTicks, int nColumnDurationTicks);

    CMPtrArray* GetSpringArray() const { return m_pSprings; }
    int GetWholeNoteTicks() const { return m_nWholeNoteTicks; }
    int GetColumnDuration() const { return m_nColumnDuration; }
    KF_IPointerList<CScRod>* GetShortRods() const { return m_pShortRods; }
    KF_IPointerList<CScRod>* GetLongRods() const { return m_pLongRods; }
    // InitSprings with the column's spring array, the ticks and the column's whole-bar-rest duration; then
    // builds the arpeggio cache of the column's bar index.
    void Init(CScGuideBar* pColumn, int nWholeNoteTicks);
    CScGuideBar* GetColumn() const { return m_pColumn; }
    // The column's part list (null without a column) and bar index (-1 without one).
    CScPartList* GetPartList() const;
    int GetBarIndex() const;

    // A chord or rest that is not a grace note and (unless voice is 0) of that voice, or a clef in any voice.
    static bool IsSpacingObject(CScObject* pObject, unsigned char nVoice);
    // Ticks where the object ends: its time, plus a chord's or rest's duration; a whole-bar rest ends at its
    // column's whole-bar-rest duration. 0 for null.
    int GetNoteEndTime(CScObject* pObject) const;
    // The spring of the next spacing object of the voice after the object in its bar; else the spring where
    // the object ends; else the bar-end spring.
    int GetNextSpringIndex(CScObject* pObject, unsigned char nVoice) const;
    // One spring per onset of every staff's bar at the column's index, one per voice end, and the two fixed
    // boundary springs; numbered with their durations.
    void BuildSprings();
    // Note rates, voice and collision rods of every staff's bar, spring constants from the shortest note over
    // each spring, then the solver.
    void BuildRodsAndSolve();
    void CollectNoteRates(CScBar* pBar, int nVoice, CScSpacingMatrix* pMatrix);
    void AddVoiceRods(CScBar* pBar, int nVoice);
    void AddCollisionRods(CScBar* pBar);
    // Room for the syllables of each verse line: the onsets of two successive syllables of a verse stand at
    // least the right half of the first, a staff space and the left half of the second apart, and the bar's
    // last syllable keeps its right half and a staff space before the bar's end. Hyphen syllables stand
    // between words and ask for no room of their own.
    void AddLyricRods(CScBar* pBar);
    // The bar's counted objects grouped by exact time, ascending; the caller owns the groups.
    static void GroupByTime(QVector<CTSSpaceInfo*>* pGroups, CScBar* pBar);

    // Puts every onset's time slice of the column at the left end of its spring, stretched to the column's
    // pak width, and sets the ideal note view width; nothing while the column's springs wait for a rebuild.
    static void PlaceTimeSlices(CScGuideBar* pColumn);
    // The score's space before the first note in quarter points; 0 when the column's bar lies in no system.
    static int GetSpaceBeforeNote(CScGuideBar* pColumn);
    // The width of the column's springs under a force (848 for no column).
    static int GetColumnWidthAtForce(CScGuideBar* pColumn, double dForce);
    // All of the column's springs in series; 1 when that is 0.
    static float GetColumnConstant(CScGuideBar* pColumn);

    // Asked in every spring search: kept inline.
    CScSpring* GetSpringAt(int nIndex) const
    {
        return m_pSprings ? static_cast<CScSpring*>(m_pSprings->GetAt(nIndex)) : nullptr;
    }
    int GetSpringCount() const;

    // Ticks from the bar start as a fraction of a whole note (t / whole-note ticks, not reduced).
    CMFraction TimeToFraction(int nTicks) const { return CMFraction(nTicks, m_nWholeNoteTicks); }
    // A time in whole notes back to ticks at the given resolution, truncated toward zero; 0 for a fraction
    // with denominator 0.
    static int FractionToTicks(const CMFraction& time, int nWholeNoteTicks);

    // The spring starting at the time, else a new one (duration 0, the given voice-end mark) inserted in
    // time order. Springs keep ascending start times, so the search is a bisection.
    CScSpring* FindOrAddSpring(int nTicks, bool bVoiceEnd);
    // The id of the first spring that is not fixed and starts at the time; -1 when none.
    int GetSpringIndexAtTime(int nTicks) const;
    // The spring index of an object: that of its time position; -1 for null or when no spring starts there.
    int GetSpringIndex(CScObject* pObject) const;
    // Closes the array once every onset and voice end has its spring: a fixed bar-start spring (time 0) at
    // index 0, a fixed bar-end spring at the column duration, ids equal to the indexes, and every inner
    // spring given the duration up to the next one's start (the boundary springs keep duration 0 and constant
    // 20).
    void FinishSpringArray();

    // Files a rod in the short list (it spans one spring) or the long list, keeping each in rodpcomp order; a
    // rod that arrives out of order goes ahead of the rods with the same first spring. The state takes
    // ownership; without rod lists (no InitSprings) the rod is deleted.
    void AddRod(CScRod* pRod);
    // Makes every rod hold with the least force: short rods raise their spring's extent; long rods are served
    // in descending order of the force they need, and after each the rods sharing springs with it are
    // measured again (and dropped when they no longer need force).
    void SolveRods();

    // A working copy of a spring array (new springs equal to the old ones), and its disposal.
    static CMPtrArray* CopySpringArray(CMPtrArray* pSprings);
    static void DeleteSpringArray(CMPtrArray* pSprings);
    // A force function over every spring of the array in order (fixed ones added like the others).
    static CScSpaceForceFunc* CreateForceFunc(CMPtrArray* pSprings);
    static void DeleteForceFunc(CScSpaceForceFunc* pForceFunc);

private:
    // Springs in [0, n) have ascending start times, except perhaps a last fixed bar-end spring placed at a
    // column duration shorter than an onset; the bisections run over the ordered prefix.
    int OrderedSpringCount() const;
    // The first index in [0, nCount) whose spring starts at or after the time; nCount when none.
    int LowerBound(const CMFraction& time, int nCount) const;

    // Every staff's bar at the column's index, from the first staff, up to the first staff without one.
    QVector<CScBar*> CollectBars() const;

    CScGuideBar* m_pColumn = nullptr;
    int m_nWholeNoteTicks = kDefaultWholeNoteTicks;
    int m_nColumnDuration = 0;
    KF_IPointerList<CScRod>* m_pShortRods = nullptr;
    KF_IPointerList<CScRod>* m_pLongRods = nullptr;
    // Per rod list, the position of the first rod with each first spring. Within one list rods compare by
    // first spring alone, so a rod that arrives out of order belongs just before the first rod whose first
    // spring is at least its own; the index finds that place without walking the list back from its tail.
    std::unique_ptr<KF_Vector<void*>> m_pShortRodsByFirst;
    std::unique_ptr<KF_Vector<void*>> m_pLongRodsByFirst;
    CMPtrArray* m_pSprings = nullptr;
};
