/*
 * Changes, streams and copies the three jump values of the mark, all of them shorts. Edits by a
 * user go through ChangeMember, which records them, while the property, read and copy paths write
 * the members directly. The property and read methods return false for an id outside this group,
 * so a caller can try another one.
 */
#include "score/barsymbols/CScCodaMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/structure/TaggedValue.h"

void CScCodaMsg::SetJumpType(short type)
{
    ChangeMember<short>(this, kPropJumpType, m_nJumpType, type);
}

void CScCodaMsg::SetCount(short count)
{
    ChangeMember<short>(this, kPropCount, m_nCount, count);
}

void CScCodaMsg::SetTargetMeas(short bar)
{
    ChangeMember<short>(this, kPropTargetMeas, m_nTargetMeas, bar);
}

bool CScCodaMsg::SetJumpProperty(int id, const void* value)
{
    switch (id) {
    case kPropJumpType:
        m_nJumpType = *static_cast<const short*>(value);
        return true;
    case kPropCount:
        m_nCount = *static_cast<const short*>(value);
        return true;
    case kPropTargetMeas:
        m_nTargetMeas = *static_cast<const short*>(value);
        return true;
    default:
        return false;
    }
}

// The return value tells only whether the tag belongs here; success of the reading goes to ok,
// which stays untouched for a foreign tag.
bool CScCodaMsg::ReadJumpProperty(QIODevice* device, char tag, bool* ok)
{
    short* field = nullptr;
    // Where char is signed, a tag of 200 arrives as -56 and would match no case without the cast.
    switch (static_cast<unsigned char>(tag)) {
    case kPropJumpType:
        field = &m_nJumpType;
        break;
    case kPropCount:
        field = &m_nCount;
        break;
    case kPropTargetMeas:
        field = &m_nTargetMeas;
        break;
    default:
        return false;
    }
    *ok = ScStreamReadValue<qint16>(device, field);
    return true;
}

bool CScCodaMsg::WriteJumpProperties(QIODevice* device) const
{
    using ScTagged::Write;
    return Write<qint16>(device, kPropJumpType, m_nJumpType) && Write<qint16>(device, kPropCount, m_nCount) &&
           Write<qint16>(device, kPropTargetMeas, m_nTargetMeas);
}

void CScCodaMsg::CopyJumpData(const CScCodaMsg* source)
{
    m_nJumpType = source->m_nJumpType;
    m_nCount = source->m_nCount;
    m_nTargetMeas = source->m_nTargetMeas;
}
