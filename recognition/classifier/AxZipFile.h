#pragma once

#include "recognition/classifier/AxFileHeader.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QFileDevice;

// The model container: a 16-byte archive header (signature PK 5 6, entry count, first-entry offset 16, a
// field written as 1, directory offset), then per entry a 20-byte local record with its name and the entry's
// raw deflate data, then one 24-byte directory record with the name per entry. All integers little-endian.
// It reads only containers of its own kind.
//
// Reading trusts nothing: counts, offsets, sizes and names are checked against the file, inflation stops at
// the declared size and fails on short or excess data, and an entry replaces a file of its name only once it
// has been read whole and its CRC-32 matches; a damaged one leaves that file as it was. Every operation
// reports failure by returning false.
class AxZipFile
{
public:
    static constexpr int kFirstEntryOffset = 16;
    static constexpr int kLocalRecordSize = 20;
    static constexpr int kDirectoryRecordSize = 24;
    static constexpr int kMaxEntries = 65535;
    static constexpr int kChunkSize = 65535;
    static constexpr int kIoBufferSize = 16384;

    AxZipFile();
    AxZipFile(const AxZipFile&) = delete;
    AxZipFile& operator=(const AxZipFile&) = delete;
    virtual ~AxZipFile();

    // Mode 0 opens an existing archive and reads its header (a file shorter than the header holds no
    // entries); mode 1 creates or empties the archive and writes the header.
    bool Open(const QString& path, int mode);
    void Close();
    bool IsFileOpend() const { return m_bOpened; }

    bool CreateFromFiles(const QStringList& paths, const QString& archivePath, int unused = 0);
    bool AddFile(const QString& sourcePath, int level = -1, int chunkSize = kChunkSize);
    // True only when every entry was extracted whole and checked; entries before a damaged one stay.
    bool ExtractAll(const QString& archivePath, const QString& destinationFolder);
    int GetEntryCount() const { return static_cast<int>(m_Headers.size()); }
    int GetDeclaredEntryCount() const { return m_nEntryCount; }
    uint32_t GetDirectoryOffset() const { return m_nDirectoryOffset; }

private:
    bool WriteArchiveHeader();
    bool ReadDirectory();
    bool ExtractEntry(int index, uint32_t localOffset, const QString& destinationFolder);

    int8_t m_nState = 0; // 0 idle, 1 writing an entry, -1 reading an entry
    bool m_bOpened = false;
    uint32_t m_nSignature = 0x06054b50;
    uint16_t m_nEntryCount = 0;
    uint16_t m_nFirstEntryOffset = kFirstEntryOffset;
    uint32_t m_nField = 0;
    uint32_t m_nDirectoryOffset = 0;
    std::vector<std::unique_ptr<AxFileHeader>> m_Headers;
    std::unique_ptr<QFileDevice> m_pFile;
    qint64 m_nFileSize = 0;
};
