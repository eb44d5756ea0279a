#include "foundation/io/CMMemFile.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Writes the bytes through a temporary file that replaces the target only once it is complete, so a failed
// write keeps the old file.
bool SaveWhole(const QString& path, const char* bytes, int n)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    // Folders where no temporary file can be made beside the target are still written, directly.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (n > 0 && file.write(bytes, n) != n) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

} // namespace

CMMemFile::CMMemFile() : QBuffer(static_cast<QObject*>(nullptr)) {}

CMMemFile::CMMemFile(const CMString& path) : QBuffer(static_cast<QObject*>(nullptr)), m_strPath(path) {}

CMMemFile::CMMemFile(int n) : QBuffer(static_cast<QObject*>(nullptr))
{
    SetLength(n);
}

CMMemFile::~CMMemFile()
{
    if (isOpen())
        QBuffer::close();
}

bool CMMemFile::Open(int flags)
{
    if (!open(QIODevice::ReadWrite))
        return false;
    m_bOpened = true;
    if (flags & kOpenWriteBack)
        m_bWriteBack = true;
    if ((flags & kOpenLoad) && !m_strPath.isEmpty()) {
        QFile disk(m_strPath);
        if (disk.open(QIODevice::ReadOnly)) {
            const QByteArray content = disk.readAll();
            write(content);
            seek(0);
            disk.close();
        }
    }
    return true;
}

bool CMMemFile::Close()
{
    bool ok = true;
    if (m_bWriteBack) {
        const QByteArray& content = data();
        ok = SaveWhole(m_strPath, content.constData(), content.size());
        m_bWriteBack = false;
    }
    if (m_bOpened) {
        QBuffer::close();
        m_bOpened = false;
    }
    return ok;
}

int CMMemFile::Read(void* buffer, int n)
{
    if (n == 0)
        return 0;
    if (!buffer || n < 0 || !isReadable())
        return -1;
    return static_cast<int>(read(static_cast<char*>(buffer), n));
}

bool CMMemFile::Write(const void* buffer, int n)
{
    if (!buffer || n <= 0 || !isWritable())
        return false;
    return write(static_cast<const char*>(buffer), n) == n;
}

int CMMemFile::GetLength() const
{
    return data().size();
}

int CMMemFile::GetPosition() const
{
    return static_cast<int>(std::min<qint64>(pos(), INT_MAX));
}

bool CMMemFile::Seek(int offset, int origin)
{
    qint64 target;
    switch (origin) {
    case 0:
        target = offset;
        break;
    case 1:
        target = pos() + offset;
        break;
    case 2:
        target = static_cast<qint64>(GetLength()) - offset;
        break;
    default:
        return false;
    }
    if (target < 0 || !isOpen())
        return false;
    return seek(target);
}

bool CMMemFile::SaveAs(const CMString& path, int, int)
{
    const QByteArray& content = data();
    return SaveWhole(path, content.constData(), std::min(m_nWrittenEnd, content.size()));
}

void CMMemFile::SetLength(int n)
{
    if (n < GetLength())
        return;
    if (isOpen())
        QBuffer::close();
    setData(QByteArray(std::max(n, 0), '\0'));
    open(QIODevice::ReadWrite);
    m_bWriteBack = false;
    m_bOpened = false;
    m_nWrittenEnd = 0;
}

void CMMemFile::SetData(const void* bytes, int n)
{
    if (isOpen())
        QBuffer::close();
    if (bytes && n > 0)
        setData(static_cast<const char*>(bytes), n);
    else
        setData(QByteArray());
    m_bWriteBack = false;
    m_bOpened = false;
    m_nWrittenEnd = GetLength();
}

const unsigned char* CMMemFile::GetData() const
{
    return reinterpret_cast<const unsigned char*>(data().constData());
}

qint64 CMMemFile::writeData(const char* bytes, qint64 len)
{
    const qint64 start = pos();
    const qint64 written = QBuffer::writeData(bytes, len);
    if (written > 0)
        m_nWrittenEnd =
            static_cast<int>(std::max<qint64>(m_nWrittenEnd, std::min<qint64>(start + written, INT_MAX)));
    return written;
}

template <typename T> bool CMMemFile::ReadBigEndian(T* value)
{
    unsigned char bytes[sizeof(T)];
    if (Read(bytes, sizeof(T)) != static_cast<int>(sizeof(T)))
        return false;
    *value = qFromBigEndian<T>(bytes);
    return true;
}

template <typename T> bool CMMemFile::WriteBigEndian(T value)
{
    unsigned char bytes[sizeof(T)];
    qToBigEndian<T>(value, bytes);
    return Write(bytes, sizeof(T));
}

bool CMMemFile::ReadBool(bool* value)
{
    unsigned char byte;
    if (!ReadByte(&byte))
        return false;
    *value = byte != 0;
    return true;
}

bool CMMemFile::ReadByte(char* value)
{
    return Read(value, 1) == 1;
}

bool CMMemFile::ReadByte(unsigned char* value)
{
    return Read(value, 1) == 1;
}

bool CMMemFile::ReadWord(unsigned short* value)
{
    return ReadBigEndian(value);
}

bool CMMemFile::ReadShort(short* value)
{
    return ReadBigEndian(value);
}

bool CMMemFile::ReadDWord(unsigned int* value)
{
    return ReadBigEndian(value);
}

bool CMMemFile::ReadInt(int* value)
{
    return ReadBigEndian(value);
}

bool CMMemFile::ReadFloat(float* value)
{
    quint32 bits;
    if (!ReadBigEndian(&bits))
        return false;
    std::memcpy(value, &bits, sizeof(bits));
    return true;
}

bool CMMemFile::WriteBool(bool value)
{
    return WriteByte(static_cast<unsigned char>(value ? 1 : 0));
}

bool CMMemFile::WriteByte(char value)
{
    return Write(&value, 1);
}

bool CMMemFile::WriteByte(unsigned char value)
{
    return Write(&value, 1);
}

bool CMMemFile::WriteWord(unsigned short value)
{
    return WriteBigEndian(value);
}

bool CMMemFile::WriteShort(short value)
{
    return WriteBigEndian(value);
}

bool CMMemFile::WriteDWord(unsigned int value)
{
    return WriteBigEndian(value);
}

bool CMMemFile::WriteInt(int value)
{
    return WriteBigEndian(value);
}

bool CMMemFile::WriteFloat(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return WriteBigEndian(bits);
}
