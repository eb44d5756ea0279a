#include "score/texts/CScLyricMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"

CScLyricMsg::CScLyricMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kLyric);
}

void CScLyricMsg::SetVerse(short verse)
{
    if (verse == m_nVerse)
        return;
    ChangeMember<short>(this, kPropVerse, m_nVerse, verse);
}

void CScLyricMsg::SetTextBlock(const unsigned char* block, int count)
{
    if (count < 0 || (!block && count > 0))
        return;
    QByteArray bytes(reinterpret_cast<const char*>(block), count);
    ChangeMember<QByteArray>(this, kPropTextBlock, m_textBlock, bytes);
}

void CScLyricMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropVerse:
        m_nVerse = *static_cast<const short*>(value);
        return;
    case kPropTextBlock:
        m_textBlock = *static_cast<const QByteArray*>(value);
        return;
    default:
        break;
    }
    CScObject::SetProperty(id, value);
}
