/*
 * Compares, orders and streams a named range of bars. Writing puts out four tagged values in a
 * row, while reading takes one value per call for a tag the caller has already read, so the order
 * of tags does not matter to it.
 */
#include "score/staves/CInstrumentRange.h"

#include "score/core/ObjectStream.h"

#include <QIODevice>

CInstrumentRange::CInstrumentRange(const QString& name, int startBar, int endBar)
    : m_strName(name), m_nStartBar(startBar), m_nEndBar(endBar)
{
}

bool CInstrumentRange::operator==(const CInstrumentRange& other) const
{
    return m_strName == other.m_strName && m_nStartBar == other.m_nStartBar && m_nEndBar == other.m_nEndBar &&
           m_bFlag == other.m_bFlag;
}

// The flag takes no part: two ranges that differ only in it are unequal, yet neither comes before
// the other.
bool CInstrumentRange::operator<(const CInstrumentRange& other) const
{
    if (m_nStartBar != other.m_nStartBar)
        return m_nStartBar < other.m_nStartBar;
    if (m_nEndBar != other.m_nEndBar)
        return m_nEndBar < other.m_nEndBar;
    return m_strName < other.m_strName;
}

bool CInstrumentRange::WriteTags(QIODevice* device, void*) const
{
    if (!device)
        return false;
    const QByteArray name = m_strName.toUtf8();
    // The length counts UTF-8 bytes, not characters: a name of one "é" is written with length 2.
    if (!device->putChar(kTagName) || !ScStreamWriteValue<qint32>(device, name.size()))
        return false;
    if (!name.isEmpty() && device->write(name) != name.size())
        return false;
    return device->putChar(kTagStartBar) && ScStreamWriteValue<qint32>(device, m_nStartBar) &&
           device->putChar(kTagEndBar) && ScStreamWriteValue<qint32>(device, m_nEndBar) &&
           device->putChar(kTagFlag) && ScStreamWriteValue<quint8>(device, m_bFlag ? 1 : 0);
}

bool CInstrumentRange::ReadTag(QIODevice* device, char tag, void*)
{
    if (!device)
        return false;
    switch (tag) {
    case kTagName: {
        qint32 length = 0;
        // Checked against the bytes left before the buffer is allocated, so a damaged length
        // cannot ask for a huge or negative size.
        if (!ScStreamReadValue<qint32>(device, &length) || length < 0 || length > ScStreamBytesLeft(device))
            return false;
        QByteArray bytes(length, Qt::Uninitialized);
        if (length > 0 && !ScStreamRead(device, bytes.data(), length))
            return false;
        // Assigned only after all bytes have arrived; a failed read keeps the old name.
        m_strName = QString::fromUtf8(bytes);
        return true;
    }
    case kTagStartBar:
        return ScStreamReadValue<qint32>(device, &m_nStartBar);
    case kTagEndBar:
        return ScStreamReadValue<qint32>(device, &m_nEndBar);
    case kTagFlag: {
        quint8 flag = 0;
        if (!ScStreamReadValue<quint8>(device, &flag))
            return false;
        // Any non-zero byte loads as true, though only 0 and 1 are written.
        m_bFlag = flag != 0;
        return true;
    }
    default:
        return false;
    }
}
