#include "score/spanners/CScMultiBarMsg.h"

#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

CScMultiBarMsg::CScMultiBarMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kMultiBar);
}

CScBar* CScMultiBarMsg::GetStartBar() const
{
    return qobject_cast<CScBar*>(GetSuperObject());
}

CScBar* CScMultiBarMsg::GetEndBar()
{
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i < m_nInterBarNum; ++i)
        bar = bar->GetNextBar();
    return bar;
}

void CScMultiBarMsg::SetInterBarNum(int count)
{
    ChangeMember<short>(this, kPropInterBarNum, m_nInterBarNum, static_cast<short>(qMax(0, count)));
}

void CScMultiBarMsg::SetEndPoint(CScBar* endBar, CMPoint point)
{
    ChangeMember<short>(this, kPropEndX, m_nEndX, static_cast<short>(point.x()));
    CScSystemStaff* systemStaff = endBar ? endBar->GetSuperSystemStaff() : nullptr;
    const int half = systemStaff ? systemStaff->GetStaffHeight() / 2 : 0;
    const int step = half > 0 ? point.y() / half : 0;
    const int offset = half > 0 ? point.y() - step * half : point.y();
    ChangeMember<short>(this, kPropEndStep, m_nEndStep, static_cast<short>(step));
    ChangeMember<short>(this, kPropEndStepOffset, m_nEndStepOffset, static_cast<short>(offset));
}

void CScMultiBarMsg::CreateAliases(bool layout)
{
    // Every bar from the start to the end holds one, the start bar too: the bars a spanner covers are found
    // by their aliases alone.
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i <= m_nInterBarNum; ++i) {
        CreateAliasInBar(bar, layout);
        bar = bar->GetNextBar();
    }
}

CScObject* CScMultiBarMsg::CreateAliasInBar(CScObject* barObject, bool /*layout*/)
{
    auto* bar = qobject_cast<CScBar*>(barObject);
    if (!bar)
        return nullptr;
    if (CScMultiBarMsgAlias* present = CScMultiBarMsgAlias::FindAliasIn(bar, this))
        return present;
    auto* alias = new CScMultiBarMsgAlias(bar);
    alias->SetOriginalObject(this);
    if (!IsVisible())
        alias->SetFlag(kFlagVisible, false, false);
    bar->AddSubObject(alias);
    return alias;
}

void CScMultiBarMsg::DeleteAliases()
{
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i <= m_nInterBarNum; ++i) {
        if (CScMultiBarMsgAlias* alias = CScMultiBarMsgAlias::FindAliasIn(bar, this))
            alias->Delete(true);
        bar = bar->GetNextBar();
    }
}

void CScMultiBarMsg::AttachToBar(int x, int y)
{
    SetPosX(x);
    SetPosY(y);
}

void CScMultiBarMsg::SetEndStaffStep(short step)
{
    ChangeMember<short>(this, kPropEndStep, m_nEndStep, step);
}

void CScMultiBarMsg::SetEndStaffStepOffsetY(short offset)
{
    ChangeMember<short>(this, kPropEndStepOffset, m_nEndStepOffset, offset);
}

void CScMultiBarMsg::SetEndAtPosX(int x)
{
    ChangeMember<short>(this, kPropEndX, m_nEndX, static_cast<short>(x));
}

void CScMultiBarMsg::SetEndAtNote(CScObject* noteObject)
{
    auto* note = qobject_cast<CScBaseNote*>(noteObject);
    CScBar* endBar = GetEndBar();
    if (!note || !endBar || note->GetSuperBar() != endBar)
        return;
    CScGuideBar* column = endBar->GetSuperGuideBar();
    const int noteX = note->GetPosX();
    const int next = note->GetTimePosition() + note->GetTimeToNextOnset();
    const int before = column ? column->GetPosXAtTime(next, 0) - endBar->GetLineSpace() : noteX;
    if (before > noteX) {
        SetEndTimeSlice(next);
        SetEndAtPosX(before);
    } else {
        SetEndTimeSlice(note->GetTimePosition());
        SetEndAtPosX(noteX + 2 * note->GetStaffSize());
    }
}

void CScMultiBarMsg::SetEndTimeSlice(int ticks)
{
    ChangeMember<short>(this, kPropEndTimeSlice, m_nEndTimeSlice, static_cast<short>(ticks));
}

void CScMultiBarMsg::RescaleEnd(int newDuration)
{
    const int old = m_nEndBarOldDuration;
    if (old == 0)
        return;
    // 32-bit products of the 16-bit values, truncated toward zero.
    SetEndTimeSlice(static_cast<short>(static_cast<int>(m_nEndTimeSlice) * newDuration / old));
    SetEndAtPosX(static_cast<short>(static_cast<int>(m_nEndX) * newDuration / old));
}

void CScMultiBarMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScMultiBarMsg*>(other)) {
        m_nEndX = source->m_nEndX;
        m_nEndStep = source->m_nEndStep;
        m_nEndStepOffset = source->m_nEndStepOffset;
        m_nInterBarNum = source->m_nInterBarNum;
        m_nEndTimeSlice = source->m_nEndTimeSlice;
    }
}

void CScMultiBarMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropEndX:
        m_nEndX = *static_cast<const short*>(value);
        break;
    case kPropEndStep:
        m_nEndStep = *static_cast<const short*>(value);
        break;
    case kPropEndStepOffset:
        m_nEndStepOffset = *static_cast<const short*>(value);
        break;
    case kPropInterBarNum:
        m_nInterBarNum = *static_cast<const short*>(value);
        break;
    case kPropEndTimeSlice:
        m_nEndTimeSlice = *static_cast<const short*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScMultiBarMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropEndX:
        return ScStreamReadValue<qint16>(device, &m_nEndX);
    case kPropEndStep:
        return ScStreamReadValue<qint16>(device, &m_nEndStep);
    case kPropEndStepOffset:
        return ScStreamReadValue<qint16>(device, &m_nEndStepOffset);
    case kPropEndTimeSlice:
        return ScStreamReadValue<qint16>(device, &m_nEndTimeSlice);
    case kPropInterBarNum:
        if (!ScStreamReadValue<qint16>(device, &m_nInterBarNum))
            return false;
        return m_nInterBarNum >= 0;
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScMultiBarMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if ((m_nEndX != 0 && !Write<qint16>(device, kPropEndX, m_nEndX)) ||
        (m_nEndStep != 0 && !Write<qint16>(device, kPropEndStep, m_nEndStep)) ||
        (m_nEndStepOffset != 0 && !Write<qint16>(device, kPropEndStepOffset, m_nEndStepOffset)) ||
        (m_nInterBarNum != 0 && !Write<qint16>(device, kPropInterBarNum, m_nInterBarNum)) ||
        (m_nEndTimeSlice != 0 && !Write<qint16>(device, kPropEndTimeSlice, m_nEndTimeSlice)))
        return false;
    return CScObject::WriteProperties(device, context);
}
