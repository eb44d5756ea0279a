/*
 * Adds range-checked access and a stored form to Qt's byte array. The growing setter goes through
 * SetSize, so gaps are filled with zeros, while Write and Read agree on a four-byte count, lowest
 * byte first, followed by the bytes themselves.
 */
#include "foundation/containers/CMByteArray.h"

#include <QIODevice>

void CMByteArray::SetSize(int newSize)
{
    if (newSize < 0)
        return;
    const int oldSize = size();
    resize(newSize);
    // QByteArray leaves the bytes gained by resize uninitialised, so they are cleared here.
    if (newSize > oldSize)
        std::fill(data() + oldSize, data() + newSize, '\0');
}

unsigned char CMByteArray::GetAt(int index) const
{
    return index >= 0 && index < size() ? static_cast<unsigned char>(at(index)) : 0;
}

void CMByteArray::SetAt(int index, unsigned char value)
{
    if (index >= 0 && index < size())
        data()[index] = char(value);
}

void CMByteArray::SetAtGrow(int index, unsigned char value)
{
    if (index < 0)
        return;
    // Setting index 5 of a two-byte array grows it to six, with bytes 2 to 4 left at 0.
    if (index >= size())
        SetSize(index + 1);
    data()[index] = char(value);
}

int CMByteArray::Add(unsigned char value)
{
    append(char(value));
    return size() - 1;
}

void CMByteArray::Append(const CMByteArray& other)
{
    // This second handle keeps the old bytes alive while the array changes, even when other is
    // this array.
    const QByteArray source(other);
    append(source);
}

void CMByteArray::RemoveAt(int index, int count)
{
    remove(index, count);
}

void CMByteArray::InsertAt(int index, unsigned char value, int count)
{
    if (index < 0 || count <= 0)
        return;
    insert(index, count, char(value));
}

void CMByteArray::InsertAt(int index, const CMByteArray* other)
{
    if (!other || index < 0)
        return;
    const QByteArray source(*other);
    insert(index, source);
}

bool CMByteArray::Write(QIODevice* device) const
{
    if (!device)
        return false;
    const quint32 count = quint32(size());
    // A count of 258 (0x102) is stored as 02 01 00 00 on every platform.
    const char header[4] = {char(count & 0xFF), char((count >> 8) & 0xFF), char((count >> 16) & 0xFF),
                            char(count >> 24)};
    if (device->write(header, 4) != 4)
        return false;
    if (count == 0)
        return true;
    return device->write(constData(), size()) == size();
}

bool CMByteArray::Read(QIODevice* device)
{
    if (!device)
        return false;
    const QByteArray header = device->read(4);
    if (header.size() != 4)
        return false;
    // Going through quint8 stops a byte such as 0xFF from being sign-extended over the higher
    // bytes.
    const qint32 count = qint32(quint32(quint8(header[0])) | quint32(quint8(header[1])) << 8 |
                                quint32(quint8(header[2])) << 16 | quint32(quint8(header[3])) << 24);
    // A negative count is accepted as an empty array, not reported as a failure.
    if (count <= 0) {
        clear();
        return true;
    }
    // The count comes from the stream: a device that knows its size must hold that many bytes, and a
    // sequential one is read in steps so that a damaged count cannot claim a large allocation up front.
    if (!device->isSequential() && device->bytesAvailable() < count)
        return false;
    constexpr qint64 kStep = 1 << 16;
    QByteArray bytes;
    while (bytes.size() < count) {
        // For a count of 100000 the requests are 65536 and then at most 34464 bytes, so nothing
        // after the array is consumed.
        const QByteArray chunk = device->read(qMin<qint64>(kStep, count - bytes.size()));
        if (chunk.isEmpty())
            return false;
        bytes.append(chunk);
    }
    QByteArray::operator=(bytes);
    return true;
}
