#pragma once

#include <QString>
#include <cstdint>

// One entry of the model container, as its directory record describes it.
struct AxFileHeader
{
    uint32_t nSignature = 0x02014b50;
    uint16_t nMethod = 8;          // 8 deflate, 0 stored
    uint32_t nCrc32 = 0;           // of the uncompressed data
    uint32_t nCompressedSize = 0;
    uint32_t nUncompressedSize = 0;
    uint16_t nNameLength = 0;
    uint32_t nDataEnd = 0;         // archive position just after the entry's compressed data
    QString strName;

    virtual ~AxFileHeader() = default;

    // An entry name becomes a file inside the destination folder: a bare name only, never a path or a name
    // that the file system treats specially.
    static bool IsSafeEntryName(const QString& name);
};
