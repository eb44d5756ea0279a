/*
 * Converts bytes to and from spaced hex text and wraps them in in-memory devices for reader and
 * writer tests.
 */
#include "Bytes.h"

namespace kit {

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ')).toUpper();
}

QByteArray FromHex(const char* spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

QByteArray Written(const std::function<bool(QIODevice*)>& write, bool* ok)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    const bool result = write(&buffer);
    if (ok)
        *ok = result;
    return out;
}

// m_buffer keeps a pointer to m_bytes, so m_bytes must stay declared before it.
ReadDevice::ReadDevice(const QByteArray& bytes) : m_bytes(bytes), m_buffer(&m_bytes)
{
    m_buffer.open(QIODevice::ReadOnly);
}

} // namespace kit
