#pragma once

#include "foundation/core/CMFraction.h"
#include "score/core/CScObject.h"
#include "score/spacing/KF_IPointerList.h"
#include "score/spacing/KF_NodePool.h"

class CScSpringCollider;

// Lengths inside the spring model are spring units, 23.710631 per millimetre; the model's own lengths are
// quarter points (288 per inch). Every conversion into spring units adds half a millimetre, so even an object
// of no width keeps a little air; converting back does not take it off again (q comes back as about q + 5).
float ToSpringUnits(int nQuarterPoints);
int FromSpringUnits(float fSpringUnits);

// Rounding of the spring setters: to 3 (R3) and 5 (R5) decimals, half away from zero in double precision,
// the final division in single precision.
float RoundSpring3(double dValue);
float RoundSpring5(double dValue);

// One spring of a bar column's spring model: the stretch between one onset time (or voice end) and the next.
// Below its start force (force = constant x extent) a spring keeps its extent; under a greater force F it is
// F / constant long. Longer durations give softer springs, on a logarithmic scale, so a half note is wider
// than a quarter but not twice as wide. A fixed spring never stretches: the two boundary springs of a column
// are fixed. Times are fractions of a whole note.
// A spring owns its collider and nothing else; the objects attached to it belong to the score.
class CScSpring final
{
public:
    KF_POOLED_ALLOCATION

    CScSpring(const CMFraction& startTime, const CMFraction& duration);
    CScSpring(const CScSpring&) = delete;
    CScSpring& operator=(const CScSpring&) = delete;
    virtual ~CScSpring();

    // 20 for a duration of exactly 0; else R3(1 / ln(1.1 x (d + 1))) with d in whole notes.
    static float calcConstant(const CMFraction& duration);
    static float calcConstant(float fDuration);

    // Makes this spring equal to the other: its fields, its attached objects appended to this spring's list,
    // and a new empty collider of its own when the other has one. Makes the working copies of a column.
    void copyFrom(const CScSpring& other);
    // Appends the object, creating the collider on the first one, and registers it with the collider.
    void attachObject(CScObject* pObject);
    // Stretches the spring to force F for good and returns its length; a fixed spring, or one whose force is
    // at least F, is left as it is and answers its extent.
    float applyForce(float fForce);

    void setID(int nID) { m_nID = nID; }
    int getID() const { return m_nID; }
    void setPosition(float fPosition) { m_fPosition = fPosition; }
    float getPosition() const { return m_fPosition; }
    float getForce() const { return m_fForce; }
    float getExtent() const { return m_fExtent; }
    float getMaxLeftLen() const { return m_fMaxLeftLen; }
    void setMaxLeftLen(float fLength) { m_fMaxLeftLen = fLength; }
    bool isFixed() const { return m_bFixed; }
    void setFixed(bool bFixed) { m_bFixed = bFixed; }
    bool isVoiceEnd() const { return m_bVoiceEnd; }
    void setVoiceEnd(bool bVoiceEnd) { m_bVoiceEnd = bVoiceEnd; }
    const KF_IPointerList<CScObject>& getAttachedObjects() const { return m_attachedObjects; }
    CScSpringCollider* getCollider() const { return m_pCollider; }

    void runHook() { hook(); }
    virtual void hook() {}
    // The extent when fixed, else F / constant; callers ask only for forces at or above the start force.
    virtual float getLengthAtForce(float fForce) const;
    // Extent := R3(x), force := R3(extent x constant); returns the force.
    virtual float setExtent(float fExtent);
    // Force := R3(F), extent := R3(force / constant); returns the extent.
    virtual float setForce(float fForce);
    // Constant := R5(k), extent := R5(force / constant) with the force kept; returns the extent. k must not
    // be 0.
    virtual float setConstant(float fConstant);
    // Stores a duration that differs in value from the present one and is not negative, with the constant
    // that belongs to it (force and extent unchanged); returns the constant.
    virtual float setDuration(const CMFraction& duration);
    // Raises the extent to x when it is shorter; returns the force.
    virtual float ensureExtent(float fExtent);
    virtual const CMFraction& getStartTime() const { return m_startTime; }
    virtual const CMFraction& getDuration() const { return m_duration; }
    virtual float getConstant() const { return m_fConstant; }

private:
    bool m_bFixed = false;
    float m_fPosition = 0;
    bool m_bVoiceEnd = false;
    float m_fMaxLeftLen = -1;
    CMFraction m_startTime;
    CMFraction m_duration;
    int m_nID = -1;
    float m_fForce = 0;
    float m_fExtent = 0;
    float m_fConstant;
    KF_IPointerList<CScObject> m_attachedObjects{0};
    CScSpringCollider* m_pCollider = nullptr;
};
