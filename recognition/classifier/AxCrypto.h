#pragma once

#include <QString>
#include <cstddef>

// A byte scrambler for model packages: blocks of the largest of 16, 8, 4, 2, 1 bytes that divides the length,
// each byte XORed with the low byte of the table entry at its place in the block. The transformation is its
// own inverse. It hides nothing from anyone who looks; it only keeps a package from reading as a container.
class AxCrypto
{
public:
    virtual ~AxCrypto() = default;

    void CryptBuffer(const char* source, char* destination, size_t count) const;
    void CryptBuffer(const unsigned char* source, unsigned char* destination, size_t count) const;
    // Reads the whole source, transforms it and writes the destination (which may be the source).
    // False when the source cannot be read whole or the destination cannot be written.
    bool CryptFile(const char* sourcePath, const char* destinationPath) const;
    bool CryptFile(const QString& sourcePath, const QString& destinationPath) const;

    static size_t BlockLength(size_t count);
};
