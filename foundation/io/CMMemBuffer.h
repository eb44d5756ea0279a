#pragma once

#include <QBuffer>
#include <QByteArray>

// A growable byte blob that is always open for reading and writing: the binary blocks inside score objects
// (playback effects, rich-text blocks, long MIDI messages) and an undoable property value.
//
// Stored form: a signed 16-bit little-endian count, then the bytes ({1,2,3} is 03 00 01 02 03). A blob longer
// than that count can hold is stored whole in a long form: the count -1 (FF FF), a 32-bit little-endian
// length, then the bytes. Every blob of up to 32,767 bytes keeps the short form.
class CMMemBuffer : public QBuffer
{
public:
    static constexpr int kMaxShortStoredSize = 32767;

    CMMemBuffer();
    // The bytes of a zero-terminated string, without the terminator.
    explicit CMMemBuffer(const char* text);
    CMMemBuffer(const char* bytes, int n);
    CMMemBuffer(const unsigned char* bytes, int n);
    CMMemBuffer(int n, char value);
    explicit CMMemBuffer(const QByteArray& bytes);
    CMMemBuffer(const CMMemBuffer& other);
    ~CMMemBuffer() override;

    // The bytes, for reading and writing in place.
    unsigned char* GetBuffer();
    const unsigned char* GetBuffer() const;
    int GetBufferSize() const;
    // Replaces the content by n zero bytes and returns the bytes.
    unsigned char* SetBufferSize(int n);
    // Replaces the content by a copy of n bytes; a count of 0 or less changes nothing.
    void SetBuffer(const unsigned char* bytes, int n);

    CMMemBuffer& operator=(const CMMemBuffer& other);
    bool operator==(const CMMemBuffer& other) const;
    bool operator!=(const CMMemBuffer& other) const { return !(*this == other); }
    bool IsEqual(const char* bytes, int n) const;

    // Closes the buffer and drops its content.
    void Detach();

    // Writes the stored form; true only when all of it was written.
    bool Write(QIODevice* device) const;
    bool Save(QIODevice* device) const { return Write(device); }
    // Reads the stored form. An incomplete count leaves the buffer unchanged. A short-form count takes that
    // many zero bytes and fills them with what comes; a long-form length is never trusted beyond the bytes
    // the device still holds. True only when every byte came.
    bool Read(QIODevice* device);
    bool Load(QIODevice* device) { return Read(device); }

private:
    // Every operation that replaces the content leaves the buffer open read-write at position 0.
    void ReplaceContent(const QByteArray& bytes);
};
