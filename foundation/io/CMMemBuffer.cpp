#include "foundation/io/CMMemBuffer.h"

#include "foundation/core/CMString.h"

#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr qint16 kLongFormMarker = -1;

bool WriteWhole(QIODevice* device, const char* bytes, qint64 n)
{
    return device->write(bytes, n) == n;
}

} // namespace

CMMemBuffer::CMMemBuffer() : QBuffer(static_cast<QObject*>(nullptr))
{
    open(QIODevice::ReadWrite);
}

CMMemBuffer::CMMemBuffer(const char* text) : CMMemBuffer()
{
    if (text)
        ReplaceContent(QByteArray(text, static_cast<int>(std::strlen(text))));
}

CMMemBuffer::CMMemBuffer(const char* bytes, int n) : CMMemBuffer()
{
    if (bytes && n > 0)
        ReplaceContent(QByteArray(bytes, n));
}

CMMemBuffer::CMMemBuffer(const unsigned char* bytes, int n)
    : CMMemBuffer(reinterpret_cast<const char*>(bytes), n)
{
}

CMMemBuffer::CMMemBuffer(int n, char value) : CMMemBuffer()
{
    if (n > 0)
        ReplaceContent(QByteArray(n, value));
}

CMMemBuffer::CMMemBuffer(const QByteArray& bytes) : CMMemBuffer()
{
    ReplaceContent(bytes);
}

CMMemBuffer::CMMemBuffer(const CMMemBuffer& other) : CMMemBuffer()
{
    ReplaceContent(other.data());
}

CMMemBuffer::~CMMemBuffer()
{
    close();
}

void CMMemBuffer::ReplaceContent(const QByteArray& bytes)
{
    close();
    // A deep copy, so that writing to either buffer afterwards never shows in the other.
    setData(bytes.constData(), bytes.size());
    open(QIODevice::ReadWrite);
}

unsigned char* CMMemBuffer::GetBuffer()
{
    return reinterpret_cast<unsigned char*>(buffer().data());
}

const unsigned char* CMMemBuffer::GetBuffer() const
{
    return reinterpret_cast<const unsigned char*>(data().constData());
}

int CMMemBuffer::GetBufferSize() const
{
    return data().size();
}

unsigned char* CMMemBuffer::SetBufferSize(int n)
{
    ReplaceContent(QByteArray(std::max(n, 0), '\0'));
    return GetBuffer();
}

void CMMemBuffer::SetBuffer(const unsigned char* bytes, int n)
{
    if (!bytes || n <= 0)
        return;
    ReplaceContent(QByteArray(reinterpret_cast<const char*>(bytes), n));
}

CMMemBuffer& CMMemBuffer::operator=(const CMMemBuffer& other)
{
    if (this != &other)
        ReplaceContent(other.data());
    else
        seek(0);
    return *this;
}

bool CMMemBuffer::operator==(const CMMemBuffer& other) const
{
    return data() == other.data();
}

bool CMMemBuffer::IsEqual(const char* bytes, int n) const
{
    const QByteArray& mine = data();
    if (n < 0 || mine.size() != n)
        return false;
    return n == 0 || (bytes && std::memcmp(mine.constData(), bytes, n) == 0);
}

void CMMemBuffer::Detach()
{
    close();
    setData(QByteArray());
}

bool CMMemBuffer::Write(QIODevice* device) const
{
    if (!device)
        return false;
    const QByteArray& bytes = data();
    if (bytes.size() <= kMaxShortStoredSize) {
        unsigned char head[2];
        qToLittleEndian<qint16>(static_cast<qint16>(bytes.size()), head);
        return WriteWhole(device, reinterpret_cast<const char*>(head), 2) &&
               WriteWhole(device, bytes.constData(), bytes.size());
    }
    // The 16-bit count cannot hold this blob; cutting it would lose data, so it takes the long form.
    unsigned char head[6];
    qToLittleEndian<qint16>(kLongFormMarker, head);
    qToLittleEndian<quint32>(static_cast<quint32>(bytes.size()), head + 2);
    return WriteWhole(device, reinterpret_cast<const char*>(head), 6) &&
           WriteWhole(device, bytes.constData(), bytes.size());
}

bool CMMemBuffer::Read(QIODevice* device)
{
    if (!device)
        return false;
    unsigned char head[2];
    if (device->read(reinterpret_cast<char*>(head), 2) != 2)
        return false;
    const qint16 count = qFromLittleEndian<qint16>(head);
    if (count >= 0) {
        unsigned char* bytes = SetBufferSize(count);
        if (count == 0)
            return true;
        return device->read(reinterpret_cast<char*>(bytes), count) == count;
    }
    if (count != kLongFormMarker)
        return false;

    unsigned char lengthBytes[4];
    if (device->read(reinterpret_cast<char*>(lengthBytes), 4) != 4)
        return false;
    const quint32 length = qFromLittleEndian<quint32>(lengthBytes);
    if (length > static_cast<quint32>(INT_MAX))
        return false;
    // A damaged length must not make us reserve memory for bytes that are not there.
    if (!device->isSequential() && static_cast<qint64>(length) > device->bytesAvailable())
        return false;
    QByteArray bytes;
    constexpr qint64 kChunk = 1 << 16;
    while (bytes.size() < static_cast<int>(length)) {
        const QByteArray chunk = device->read(std::min<qint64>(kChunk, length - bytes.size()));
        if (chunk.isEmpty())
            return false;
        bytes += chunk;
    }
    ReplaceContent(bytes);
    return true;
}

bool CMString::ReadToBuffer(QIODevice* device, CMMemBuffer** out, unsigned char kind)
{
    if (!out)
        return false;
    delete *out;
    *out = nullptr;
    if (!device)
        return false;
    char head[2];
    if (device->read(head, 2) != 2)
        return false;
    QByteArray bytes(head, 2);
    const qint16 count = qFromLittleEndian<qint16>(head);
    if (count > 0) {
        // Kind 3 stores 8-bit text bytes, every other kind UTF-16 units of two bytes.
        const int n = kind == 3 ? count : count * 2;
        const QByteArray body = device->read(n);
        if (body.size() != n)
            return false;
        bytes += body;
    }
    auto* copy = new CMMemBuffer();
    copy->SetBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    *out = copy;
    return true;
}
