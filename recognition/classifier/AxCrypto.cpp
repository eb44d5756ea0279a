/*
 * Scrambles bytes by XOR with a repeating table, in memory or from file to file. The file form
 * reads everything first, transforms the bytes in place and then replaces the destination. Running
 * it again on the result restores the input, provided the length is the same, since the length
 * sets the repeat.
 */
#include "recognition/classifier/AxCrypto.h"

#include <QFile>
#include <QSaveFile>
#include <cstdint>

namespace {

// Part of the package format: a package reads back only with the table it was scrambled with.
const uint32_t kScrambleTable[16] = {0x3A, 0x91, 0x5C, 0xE7, 0x28, 0xB4, 0x6F, 0x0D,
                                     0xC1, 0x73, 0x9E, 0x42, 0xF6, 0x1B, 0x85, 0xD9};

} // namespace

size_t AxCrypto::BlockLength(size_t count)
{
    // Largest first: 20 bytes fail 16 and 8 and give 4. Data must be restored in the same whole,
    // because two halves of 24 bytes would use blocks of 4 instead of 8.
    for (size_t block : {16u, 8u, 4u, 2u})
        if (count % block == 0)
            return block;
    return 1;
}

void AxCrypto::CryptBuffer(const unsigned char* source, unsigned char* destination, size_t count) const
{
    if (!source || !destination || count == 0)
        return;
    const size_t block = BlockLength(count);
    for (size_t i = 0; i < count; ++i)
        destination[i] = static_cast<unsigned char>(source[i] ^ (kScrambleTable[i % block] & 0xff));
}

void AxCrypto::CryptBuffer(const char* source, char* destination, size_t count) const
{
    CryptBuffer(reinterpret_cast<const unsigned char*>(source), reinterpret_cast<unsigned char*>(destination), count);
}

bool AxCrypto::CryptFile(const QString& sourcePath, const QString& destinationPath) const
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = source.readAll();
    if (bytes.size() != source.size())
        return false;
    source.close();
    CryptBuffer(bytes.constData(), bytes.data(), static_cast<size_t>(bytes.size()));
    // QSaveFile writes to a temporary file and commit puts it in place, reporting earlier write
    // errors too, so a failed write leaves an existing destination as it was.
    QSaveFile destination(destinationPath);
    if (!destination.open(QIODevice::WriteOnly))
        return false;
    destination.write(bytes);
    return destination.commit();
}

bool AxCrypto::CryptFile(const char* sourcePath, const char* destinationPath) const
{
    if (!sourcePath || !destinationPath)
        return false;
    return CryptFile(QString::fromUtf8(sourcePath), QString::fromUtf8(destinationPath));
}
