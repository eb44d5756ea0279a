/*
 * Keeps a status byte and its own copy of the data; in a file the status comes first, then a
 * length that leaves the status byte out, then the data.
 */
#include "sound/midi/CMidiRawMsg.h"

CMidiRawMsg::CMidiRawMsg(const void* data, unsigned length, unsigned char status)
    : CMidiBaseMsg(kRaw), m_nStatus(status)
{
    if (data && length > 0)
        m_Data = QByteArray(static_cast<const char*>(data), static_cast<int>(length));
}

bool CMidiRawMsg::Write(QIODevice* out)
{
    return WriteBytes(out, &m_nStatus, 1) && WriteVarLen(out, m_Data.size()) &&
           WriteBytes(out, GetData(), m_Data.size());
}

CMidiBaseMsg* CMidiRawMsg::Clone() const
{
    auto* copy = new CMidiRawMsg(m_Data.constData(), static_cast<unsigned>(m_Data.size()), m_nStatus);
    copy->SetTime(GetTime());
    return copy;
}
