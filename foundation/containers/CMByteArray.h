#pragma once

#include <QByteArray>

class QIODevice;

// A value array of bytes (0 to 255) with a stored form: a signed 32-bit little-endian count, then the bytes.
// Reads outside the array, also through operator[] const, give 0; writes outside it do nothing.
class CMByteArray : public QByteArray
{
public:
    CMByteArray() = default;
    CMByteArray(const CMByteArray&) = default;
    CMByteArray(const QByteArray& bytes) : QByteArray(bytes) {}
    CMByteArray& operator=(const CMByteArray&) = default;

    int GetSize() const { return size(); }
    int GetUpperBound() const { return size() - 1; }
    // Bytes gained by growing are set to 0.
    void SetSize(int newSize);
    void RemoveAll() { clear(); }
    unsigned char GetAt(int index) const;
    using QByteArray::operator[];
    unsigned char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, unsigned char value);
    void SetAtGrow(int index, unsigned char value);
    int Add(unsigned char value);
    // Appends other's bytes; appending the array to itself doubles it.
    void Append(const CMByteArray& other);
    void Copy(const CMByteArray& other) { *this = other; }
    // An index or count outside the array removes nothing; a count past the end cuts the array at the index.
    void RemoveAt(int index, int count = 1);
    // A negative index inserts nothing; an index beyond the end first pads with blanks (0x20) up to it.
    void InsertAt(int index, unsigned char value, int count = 1);
    void InsertAt(int index, const CMByteArray* other);
    // Makes the storage this array's own; valid until the array next changes.
    unsigned char* GetData() { return reinterpret_cast<unsigned char*>(data()); }

    bool Write(QIODevice* device) const;
    // Fails, leaving the array as it was, when the count or the bytes cannot be read whole.
    bool Read(QIODevice* device);
};
