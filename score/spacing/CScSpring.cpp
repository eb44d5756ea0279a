#include "score/spacing/CScSpring.h"

#include "score/spacing/CScSpringCollider.h"

#include <cmath>
#include <cstdint>

namespace {

// The growth factor of the spring constant: 1.1 keeps a whole note's spring about two and a half times as
// soft as a sixteenth's. Single precision on purpose: the constants of the tables are those of this value.
constexpr float kConstantFactor = 1.1f;
// A spring over no time (the boundary springs) is stiff.
constexpr float kZeroDurationConstant = 20.0f;

float RoundTo(double dValue, double dScale, float fScale)
{
    const auto nScaled = static_cast<std::int64_t>(std::floor(dValue * dScale + 0.5));
    return static_cast<float>(nScaled) / fScale;
}

} // namespace

float ToSpringUnits(int nQuarterPoints)
{
    // Quarter points to millimetres plus the half millimetre, all in single precision.
    const float fMillimetres = static_cast<float>(nQuarterPoints) * 25.4f / 72.0f / 4.0f + 0.5f;
    const float fScaled = 237.10631f * fMillimetres;
    return static_cast<float>(static_cast<double>(fScaled) / 10.0);
}

int FromSpringUnits(float fSpringUnits)
{
    const float fCentimetres = 0.0042175176f * fSpringUnits * 10.0f;
    const double dQuarterPoints = static_cast<double>(fCentimetres) * 72.0 / 25.4 * 4.0;
    return static_cast<int>(static_cast<float>(dQuarterPoints));
}

float RoundSpring3(double dValue)
{
    return RoundTo(dValue, 1000.0, 1000.0f);
}
float RoundSpring5(double dValue)
{
    return RoundTo(dValue, 100000.0, 100000.0f);
}

CScSpring::CScSpring(const CMFraction& startTime, const CMFraction& duration)
    : m_startTime(startTime), m_duration(duration), m_fConstant(calcConstant(duration))
{
}

CScSpring::~CScSpring()
{
    delete m_pCollider;
}

float CScSpring::calcConstant(const CMFraction& duration)
{
    if (duration.GetNumerator() == 0 && duration.GetDenominator() != 0)
        return kZeroDurationConstant;
    return calcConstant(static_cast<float>(duration.ToDouble()));
}

float CScSpring::calcConstant(float fDuration)
{
    if (fDuration == 0.0f)
        return kZeroDurationConstant;
    const double dStretch = static_cast<double>(kConstantFactor) * (static_cast<double>(fDuration) + 1.0);
    const auto fConstant = static_cast<float>(1.0 / std::log(dStretch));
    return RoundSpring3(fConstant);
}

void CScSpring::copyFrom(const CScSpring& other)
{
    m_bFixed = other.m_bFixed;
    m_fPosition = other.m_fPosition;
    m_bVoiceEnd = other.m_bVoiceEnd;
    m_fMaxLeftLen = other.m_fMaxLeftLen;
    m_startTime = other.m_startTime;
    m_duration = other.m_duration;
    m_nID = other.m_nID;
    m_fForce = other.m_fForce;
    m_fExtent = other.m_fExtent;
    m_fConstant = other.m_fConstant;
    for (void* pos = other.m_attachedObjects.GetHeadPosition(); pos;)
        m_attachedObjects.AddTail(other.m_attachedObjects.GetNext(pos));
    // A collider indexes positions in its own spring's list, so a copy never shares one.
    delete m_pCollider;
    m_pCollider = other.m_pCollider ? new CScSpringCollider : nullptr;
}

void CScSpring::attachObject(CScObject* pObject)
{
    void* pos = m_attachedObjects.AddTail(pObject);
    if (!m_pCollider)
        m_pCollider = new CScSpringCollider;
    m_pCollider->AddObject(pObject, pos);
}

float CScSpring::applyForce(float fForce)
{
    if (fForce <= m_fForce || m_bFixed)
        return m_fExtent;
    return setForce(fForce);
}

float CScSpring::getLengthAtForce(float fForce) const
{
    return m_bFixed ? m_fExtent : fForce / m_fConstant;
}

float CScSpring::setExtent(float fExtent)
{
    m_fExtent = RoundSpring3(fExtent);
    m_fForce = RoundSpring3(m_fExtent * m_fConstant);
    return m_fForce;
}

float CScSpring::setForce(float fForce)
{
    m_fForce = RoundSpring3(fForce);
    m_fExtent = RoundSpring3(m_fForce / m_fConstant);
    return m_fExtent;
}

float CScSpring::setConstant(float fConstant)
{
    m_fConstant = RoundSpring5(fConstant);
    m_fExtent = RoundSpring5(m_fForce / m_fConstant);
    return m_fExtent;
}

float CScSpring::setDuration(const CMFraction& duration)
{
    // A zero denominator is no time at all; it is refused like a negative duration.
    if (duration.GetDenominator() != 0 && duration != m_duration && !(duration < CMFraction(0, 1))) {
        m_duration = duration;
        m_fConstant = calcConstant(duration);
    }
    return m_fConstant;
}

float CScSpring::ensureExtent(float fExtent)
{
    if (fExtent > m_fExtent)
        return setExtent(fExtent);
    return m_fForce;
}
