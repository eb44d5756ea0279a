/*
 * Walks the chunks of a PNG by seeking from header to header, without reading the data or testing
 * the check sums, and reports whether the file ends before an IEND chunk is complete.
 */
#include "platform/imaging/ImageFileCheck.h"

#include <QFile>

#include <cstring>

bool IsCutShortPng(const QString& path)
{
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char signature[8];
    if (file.read(signature, 8) != 8 || std::memcmp(signature, kSignature, 8) != 0)
        return false;
    // Chunk by chunk: a length, a type, the data and a check sum, up to the closing IEND.
    const qint64 size = file.size();
    qint64 at = 8;
    for (;;) {
        char head[8];
        if (!file.seek(at) || file.read(head, 8) != 8)
            return true;
        const quint32 length = (static_cast<quint32>(static_cast<unsigned char>(head[0])) << 24) |
                               (static_cast<quint32>(static_cast<unsigned char>(head[1])) << 16) |
                               (static_cast<quint32>(static_cast<unsigned char>(head[2])) << 8) |
                               static_cast<quint32>(static_cast<unsigned char>(head[3]));
        // The sum is 64-bit, so a huge stated length cannot wrap. An IEND of length 0 at offset 33
        // ends at 45, so a file of 44 bytes counts as cut short.
        at += 8 + static_cast<qint64>(length) + 4;
        if (at > size)
            return true;
        if (std::memcmp(head + 4, "IEND", 4) == 0)
            return false;
    }
}
