#include "score/spanners/CScRongumMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/effects/CScRongumEffect.h"
#include "score/structure/TaggedValue.h"

CScRongumMsg::CScRongumMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kRongum);
    m_nDepth = static_cast<short>(GetLineSpace() / 2);
    m_nCycle = static_cast<short>(m_nDepth * 1.2);
    const bool quiet = IsNoUndoable();
    SetNoUndoable(true);
    InstallEffect(0, 0, 0, 0);
    SetFlags(static_cast<int>(GetFlag() | kFlagHorizoned), false);
    SetNoUndoable(quiet);
}

void CScRongumMsg::SetDepth(short depth)
{
    ChangeMember<short>(this, kPropDepth, m_nDepth, depth);
}

void CScRongumMsg::SetCycle(short cycle)
{
    ChangeMember<short>(this, kPropCycle, m_nCycle, cycle);
}

void CScRongumMsg::SetSustainTimeSlice(short time)
{
    ChangeMember<short>(this, kPropSustainTimeSlice, m_nSustainTimeSlice, time);
}

void CScRongumMsg::SetSustainTimeSliceOffsetX(short offset)
{
    ChangeMember<short>(this, kPropSustainTimeSliceOffsetX, m_nSustainTimeSliceOffsetX, offset);
}

void CScRongumMsg::SetSustainInterBarNum(short bars)
{
    ChangeMember<short>(this, kPropSustainInterBarNum, m_nSustainInterBarNum, bars);
}

void CScRongumMsg::InstallEffect(unsigned char kind, short depth, short delay, short cycle)
{
    auto* effect = new CScRongumEffect;
    effect->SetRongumKind(kind);
    effect->SetPlayDepth(depth);
    effect->SetDelay(delay);
    effect->SetPlayCycle(cycle);
    SetEffect(effect);
}

unsigned char CScRongumMsg::GetRongumKind() const
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    return effect ? effect->GetRongumKind() : 0;
}

short CScRongumMsg::GetPlayDepth() const
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    return effect ? effect->GetPlayDepth() : 0;
}

short CScRongumMsg::GetDelay() const
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    return effect ? effect->GetDelay() : 0;
}

short CScRongumMsg::GetPlayCycle() const
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    return effect ? effect->GetPlayCycle() : 0;
}

void CScRongumMsg::SetRongumKind(unsigned char kind)
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    if (effect && effect->GetRongumKind() == kind)
        return;
    InstallEffect(kind, GetPlayDepth(), GetDelay(), GetPlayCycle());
}

void CScRongumMsg::SetPlayDepth(short depth)
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    if (effect && effect->GetPlayDepth() == depth)
        return;
    InstallEffect(GetRongumKind(), depth, GetDelay(), GetPlayCycle());
}

void CScRongumMsg::SetDelay(short delay)
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    if (effect && effect->GetDelay() == delay)
        return;
    InstallEffect(GetRongumKind(), GetPlayDepth(), delay, GetPlayCycle());
}

void CScRongumMsg::SetPlayCycle(short cycle)
{
    auto* effect = dynamic_cast<CScRongumEffect*>(GetEffect());
    if (effect && effect->GetPlayCycle() == cycle)
        return;
    InstallEffect(GetRongumKind(), GetPlayDepth(), GetDelay(), cycle);
}

void CScRongumMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScRongumMsg*>(other)) {
        m_nDepth = source->m_nDepth;
        m_nCycle = source->m_nCycle;
        m_nSustainTimeSlice = source->m_nSustainTimeSlice;
        m_nSustainTimeSliceOffsetX = source->m_nSustainTimeSliceOffsetX;
        m_nSustainInterBarNum = source->m_nSustainInterBarNum;
    }
}

void CScRongumMsg::SetProperty(int id, const void* value)
{
    const short v = value ? *static_cast<const short*>(value) : 0;
    switch (id) {
    case kPropDepth:
        m_nDepth = v;
        break;
    case kPropCycle:
        m_nCycle = v;
        break;
    case kPropSustainTimeSlice:
        m_nSustainTimeSlice = v;
        break;
    case kPropSustainTimeSliceOffsetX:
        m_nSustainTimeSliceOffsetX = v;
        break;
    case kPropSustainInterBarNum:
        m_nSustainInterBarNum = v;
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

bool CScRongumMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropDepth:
        return ScStreamReadValue<qint16>(device, &m_nDepth);
    case kPropCycle:
        return ScStreamReadValue<qint16>(device, &m_nCycle);
    case kPropSustainTimeSlice:
        return ScStreamReadValue<qint16>(device, &m_nSustainTimeSlice);
    case kPropSustainTimeSliceOffsetX:
        return ScStreamReadValue<qint16>(device, &m_nSustainTimeSliceOffsetX);
    case kPropSustainInterBarNum:
        return ScStreamReadValue<qint16>(device, &m_nSustainInterBarNum);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

bool CScRongumMsg::WriteProperties(QIODevice* device, void* context)
{
    if (!ScTagged::Write<qint16>(device, kPropDepth, m_nDepth) || !ScTagged::Write<qint16>(device, kPropCycle, m_nCycle) ||
        !ScTagged::Write<qint16>(device, kPropSustainTimeSlice, m_nSustainTimeSlice) ||
        !ScTagged::Write<qint16>(device, kPropSustainTimeSliceOffsetX, m_nSustainTimeSliceOffsetX) ||
        !ScTagged::Write<qint16>(device, kPropSustainInterBarNum, m_nSustainInterBarNum))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}
