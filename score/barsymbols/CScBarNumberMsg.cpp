#include "score/barsymbols/CScBarNumberMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"

#include <QIODevice>

CScBarNumberMsg::CScBarNumberMsg(CScObject* superObject) : CScGuideMsg(superObject)
{
    SetObjectKind(ScKind::kBarNumber);
}

void CScBarNumberMsg::SetOffsetNumber(short offset)
{
    ChangeMember<short>(this, kPropOffsetNumber, m_nOffsetNumber, offset);
}

int CScBarNumberMsg::GetShownNumber()
{
    auto* column = qobject_cast<CScGuideBar*>(GetSuperObject());
    const int index = column ? column->GetBarIndex() : -1;
    if (index < 0)
        return 0;
    CScGuideBar* first = column;
    while (first->GetPrevBar())
        first = first->GetPrevBar();
    const int pickup = first->IsUpbeatBar() ? 1 : 0;
    return index + 1 - pickup + m_nOffsetNumber;
}

void CScBarNumberMsg::CopyData(CScObject* other)
{
    CScGuideMsg::CopyData(other);
    if (auto* source = qobject_cast<CScBarNumberMsg*>(other))
        m_nOffsetNumber = source->m_nOffsetNumber;
}

void CScBarNumberMsg::SetProperty(int id, const void* value)
{
    if (id == kPropOffsetNumber) {
        m_nOffsetNumber = *static_cast<const short*>(value);
        return;
    }
    CScGuideMsg::SetProperty(id, value);
}

bool CScBarNumberMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropOffsetNumber)
        return ScStreamReadValue<qint16>(device, &m_nOffsetNumber);
    return CScGuideMsg::ReadProperty(device, tag, context);
}

bool CScBarNumberMsg::WriteProperties(QIODevice* device, void* context)
{
    if (m_nOffsetNumber != 0 &&
        !(device->putChar(static_cast<char>(kPropOffsetNumber)) && ScStreamWriteValue<qint16>(device, m_nOffsetNumber)))
        return false;
    return CScGuideMsg::WriteProperties(device, context);
}
