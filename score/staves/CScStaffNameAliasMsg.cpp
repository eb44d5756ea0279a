#include "score/staves/CScStaffNameAliasMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/staves/CScStaffNameList.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/TaggedValue.h"

CScStaffNameAliasMsg::CScStaffNameAliasMsg(CScObject* superObject) : CScObjectAlias(superObject)
{
    SetObjectKind(ScKind::kStaffNameAlias);
}

CScStaffNameMsg* CScStaffNameAliasMsg::GetStaffNameMsg() const
{
    return qobject_cast<CScStaffNameMsg*>(GetOriginalObject());
}

void CScStaffNameAliasMsg::SetOriginalObject(CScObject* object)
{
    CScObjectAlias::SetOriginalObject(object);
    auto* list = object ? qobject_cast<CScStaffNameList*>(object->GetSuperObject()) : nullptr;
    if (list)
        m_nNameIndex = static_cast<short>(list->GetStaffNameIndex(object));
}

void CScStaffNameAliasMsg::SetShownText(unsigned char shown)
{
    if (shown > kShowAbbreviation || shown == m_nShownText)
        return;
    ChangeMember<unsigned char>(this, kPropShownText, m_nShownText, shown);
}

CMString CScStaffNameAliasMsg::GetDisplayText() const
{
    CScStaffNameMsg* name = GetStaffNameMsg();
    if (!name)
        return CMString();
    if (m_nShownText == kShowAbbreviation)
        return name->GetAbbrevName();
    return CMString(name->GetFullName(' ').trimmed());
}

short CScStaffNameAliasMsg::GetAlignType() const
{
    CScStaffNameMsg* name = GetStaffNameMsg();
    return name ? name->GetAlignType() : 0;
}

void CScStaffNameAliasMsg::CopyData(CScObject* other)
{
    CScObjectAlias::CopyData(other);
    auto* source = qobject_cast<CScStaffNameAliasMsg*>(other);
    if (!source || source == this)
        return;
    m_nNameIndex = source->m_nNameIndex;
    m_nShownText = source->m_nShownText;
}

void CScStaffNameAliasMsg::SetProperty(int id, const void* value)
{
    if (value && id == kPropShownText) {
        m_nShownText = *static_cast<const unsigned char*>(value);
        return;
    }
    CScObjectAlias::SetProperty(id, value);
}

bool CScStaffNameAliasMsg::WriteProperties(QIODevice* device, void* context)
{
    if (m_nNameIndex >= 0 && !ScTagged::Write<qint16>(device, kPropNameIndex, m_nNameIndex))
        return false;
    if (m_nShownText != kShowFullName && !ScTagged::Write<quint8>(device, kPropShownText, m_nShownText))
        return false;
    return CScObjectAlias::WriteProperties(device, context);
}

bool CScStaffNameAliasMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropNameIndex:
        return ScStreamReadValue<qint16>(device, &m_nNameIndex);
    case kPropShownText: {
        quint8 shown = 0;
        if (!ScStreamReadValue<quint8>(device, &shown))
            return false;
        m_nShownText = shown == kShowAbbreviation ? kShowAbbreviation : kShowFullName;
        return true;
    }
    default:
        return CScObjectAlias::ReadProperty(device, tag, context);
    }
}
