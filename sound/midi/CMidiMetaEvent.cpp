/*
 * Stores a meta event's type with its own copy of the data, writes them as 0xFF, type,
 * variable-length size and data, and clones them along with the time stamp.
 */
#include "sound/midi/CMidiMetaEvent.h"

CMidiMetaEvent::CMidiMetaEvent(unsigned char type, const void* data, unsigned length)
    : CMidiBaseMsg(kMeta), m_nType(type)
{
    if (data && length > 0)
        m_Data = QByteArray(static_cast<const char*>(data), static_cast<int>(length));
}

bool CMidiMetaEvent::Write(QIODevice* out)
{
    const unsigned char head[2] = {0xFF, m_nType};
    return WriteBytes(out, head, 2) && WriteVarLen(out, m_Data.size()) &&
           WriteBytes(out, GetData(), m_Data.size());
}

CMidiBaseMsg* CMidiMetaEvent::Clone() const
{
    auto* copy = new CMidiMetaEvent(m_nType, m_Data.constData(), GetLength());
    copy->SetTime(GetTime());
    return copy;
}
