#pragma once

#include "foundation/core/CMString.h"

#include <QBuffer>

// An in-memory file that may be bound to a disk file: opening can load the disk file, closing can write the
// memory back, and SaveAs stores what has been written. Typed 16- and 32-bit values are big-endian (258 is
// stored as 01 02), unlike CMFile.
class CMMemFile : public QBuffer
{
public:
    enum OpenFlags
    {
        // Load the bound disk file into the buffer.
        kOpenLoad = 1,
        // Write the buffer back to the bound disk file on Close().
        kOpenWriteBack = 2,
    };

    CMMemFile();
    // Bound to a disk file; nothing is opened or loaded yet.
    explicit CMMemFile(const CMString& path);
    // n zero bytes, open read-write at position 0 (a writer's reserved room).
    explicit CMMemFile(int n);
    // Never writes back: only Close() does.
    ~CMMemFile() override;

    // Opens the buffer read-write; with kOpenLoad the bound file's content (if it can be read) is put at
    // the start. True when the buffer opened, whether or not a disk file was loaded.
    virtual bool Open(int flags);
    // Writes the whole buffer back when the file was opened with kOpenWriteBack, then closes the buffer.
    // False when that write-back failed; the old disk file is then left as it was.
    virtual bool Close();
    // Up to n bytes from the current position; the number read, 0 for n 0, -1 on a device error.
    virtual int Read(void* buffer, int n);
    // True only when all n bytes were written; false for n 0.
    virtual bool Write(const void* buffer, int n);
    virtual int GetLength() const;
    virtual int GetPosition() const;
    // Origin 0 from the start, 1 from the current position, 2 backwards from the end (length - offset).
    // Another origin or a position below 0 fails without moving.
    virtual bool Seek(int offset, int origin);

    // Stores the bytes written so far (up to the furthest point any write reached, loaded and given bytes
    // included, but not the zero bytes of reserved room) in a new file at the path. The old file is
    // replaced only when the new one was written whole. The codes are kept for callers and not used.
    bool SaveAs(const CMString& path, int unusedCreator = 0, int unusedType = 0);
    // Grows to n zero bytes, reopened read-write at position 0; a smaller n changes nothing.
    void SetLength(int n);
    // Replaces the content by a copy of n bytes; the buffer stays closed until the next Open.
    void SetData(const void* bytes, int n);
    const unsigned char* GetData() const;
    void Lock() {}
    int GetWrittenLength() const { return m_nWrittenEnd; }

    // Typed values, big-endian. A read succeeds only when the whole value came.
    bool ReadBool(bool* value);
    bool ReadByte(char* value);
    bool ReadByte(unsigned char* value);
    bool ReadWord(unsigned short* value);
    bool ReadShort(short* value);
    bool ReadDWord(unsigned int* value);
    bool ReadInt(int* value);
    bool ReadFloat(float* value);
    bool WriteBool(bool value);
    bool WriteByte(char value);
    bool WriteByte(unsigned char value);
    bool WriteWord(unsigned short value);
    bool WriteShort(short value);
    bool WriteDWord(unsigned int value);
    bool WriteInt(int value);
    bool WriteFloat(float value);

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    template <typename T> bool ReadBigEndian(T* value);
    template <typename T> bool WriteBigEndian(T value);

    CMString m_strPath;
    bool m_bWriteBack = false;
    bool m_bOpened = false;
    // End of the furthest write into the buffer: what SaveAs stores.
    int m_nWrittenEnd = 0;
};
