#include "recognition/classifier/AxZipFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <zlib.h>

namespace {

void Put16(QByteArray& out, uint16_t v)
{
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}

void Put32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

uint16_t Get16(const char* p)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}

uint32_t Get32(const char* p)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(p[0])) | static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24;
}

QByteArray RecordBytes(const AxFileHeader& h, uint32_t signature, bool directory)
{
    QByteArray out;
    Put32(out, signature);
    Put16(out, h.nMethod);
    Put32(out, h.nCrc32);
    Put32(out, h.nCompressedSize);
    Put32(out, h.nUncompressedSize);
    Put16(out, h.nNameLength);
    if (directory)
        Put32(out, h.nDataEnd);
    out += h.strName.toLatin1();
    return out;
}

bool ReadExactly(QIODevice& device, char* buffer, qint64 n)
{
    return device.read(buffer, n) == n;
}

} // namespace

bool AxFileHeader::IsSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QChar(0) || ch == QChar::ReplacementCharacter)
            return false;
    return !name.contains(QLatin1String(".."));
}

AxZipFile::AxZipFile() = default;

AxZipFile::~AxZipFile()
{
    Close();
}

void AxZipFile::Close()
{
    if (m_pFile) {
        if (auto* save = dynamic_cast<QSaveFile*>(m_pFile.get()))
            save->cancelWriting();
        m_pFile->close();
        m_pFile.reset();
    }
    m_bOpened = false;
    m_nState = 0;
    m_Headers.clear();
}

bool AxZipFile::WriteArchiveHeader()
{
    QByteArray header;
    Put32(header, m_nSignature);
    Put16(header, m_nEntryCount);
    Put16(header, m_nFirstEntryOffset);
    Put32(header, m_nField);
    Put32(header, m_nDirectoryOffset);
    return m_pFile->seek(0) && m_pFile->write(header) == header.size();
}

bool AxZipFile::Open(const QString& path, int mode)
{
    Close();
    m_nSignature = 0x06054b50;
    m_nFirstEntryOffset = kFirstEntryOffset;
    if (mode == 0) {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly))
            return false;
        m_nFileSize = file->size();
        char header[16] = {};
        if (file->read(header, 16) == 16) {
            m_nSignature = Get32(header);
            m_nEntryCount = Get16(header + 4);
            m_nFirstEntryOffset = Get16(header + 6);
            m_nField = Get32(header + 8);
            m_nDirectoryOffset = Get32(header + 12);
        } else {
            m_nEntryCount = 0;
            m_nDirectoryOffset = 0;
        }
        m_pFile = std::move(file);
    } else {
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly))
            return false;
        m_pFile = std::move(file);
        m_nField = 0;
        m_nDirectoryOffset = 0;
        if (!WriteArchiveHeader()) {
            Close();
            return false;
        }
    }
    m_bOpened = true;
    return true;
}

bool AxZipFile::CreateFromFiles(const QStringList& paths, const QString& archivePath, int)
{
    if (paths.isEmpty() || paths.size() > kMaxEntries)
        return false;
    m_nEntryCount = static_cast<uint16_t>(paths.size());
    if (!Open(archivePath, 1))
        return false;
    for (const QString& path : paths)
        AddFile(path, -1, kChunkSize);
    m_nEntryCount = static_cast<uint16_t>(m_Headers.size());
    m_nDirectoryOffset = static_cast<uint32_t>(m_pFile->pos());
    QByteArray directory;
    for (const auto& header : m_Headers)
        directory += RecordBytes(*header, 0x02014b50, true);
    bool written = m_pFile->write(directory) == directory.size();
    m_nField = m_pFile->seek(m_pFile->size()) ? 1 : 0;
    written = written && WriteArchiveHeader();
    auto* save = static_cast<QSaveFile*>(m_pFile.get());
    written = written && save->commit();
    m_pFile.reset();
    Close();
    return written;
}

bool AxZipFile::AddFile(const QString& sourcePath, int level, int chunkSize)
{
    if (!m_bOpened || !m_pFile || !(m_pFile->openMode() & QIODevice::WriteOnly))
        return false;
    if (static_cast<int>(m_Headers.size()) >= kMaxEntries)
        return false;
    auto header = std::make_unique<AxFileHeader>();
    header->strName = QFileInfo(sourcePath).fileName();
    if (header->strName.size() > 65535)
        return false;
    header->nNameLength = static_cast<uint16_t>(header->strName.toLatin1().size());
    const qint64 localOffset = m_pFile->pos();
    AxFileHeader* current = header.get();
    m_Headers.push_back(std::move(header));
    if (m_pFile->write(RecordBytes(*current, 0x04034b50, false)) != kLocalRecordSize + current->nNameLength)
        return false;

    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    m_nState = 1;
    QFile source(sourcePath);
    bool ok = source.open(QIODevice::ReadOnly);
    std::vector<unsigned char> in(static_cast<size_t>(chunkSize > 0 ? chunkSize : kChunkSize));
    std::vector<unsigned char> out(kIoBufferSize);
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto pump = [&](int flush) {
        int status = Z_OK;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR)
                return false;
            const qint64 produced = static_cast<qint64>(out.size() - stream.avail_out);
            if (produced && m_pFile->write(reinterpret_cast<const char*>(out.data()), produced) != produced)
                return false;
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        return true;
    };
    while (ok) {
        const qint64 n = source.read(reinterpret_cast<char*>(in.data()), static_cast<qint64>(in.size()));
        if (n < 0) {
            ok = false;
            break;
        }
        if (n > 0) {
            crc = crc32(crc, in.data(), static_cast<uInt>(n));
            stream.next_in = in.data();
            stream.avail_in = static_cast<uInt>(n);
            ok = pump(Z_NO_FLUSH);
        }
        if (n < static_cast<qint64>(in.size()))
            break;
    }
    // A source that cannot be read still leaves a complete (empty) entry, so the archive stays whole.
    stream.next_in = nullptr;
    stream.avail_in = 0;
    const bool finished = pump(Z_FINISH);
    current->nCrc32 = ok ? static_cast<uint32_t>(crc) : 0;
    current->nCompressedSize = static_cast<uint32_t>(stream.total_out);
    current->nUncompressedSize = ok ? static_cast<uint32_t>(stream.total_in) : 0;
    deflateEnd(&stream);
    current->nDataEnd = static_cast<uint32_t>(m_pFile->pos());
    m_nState = 0;
    if (!finished)
        return false;
    if (!m_pFile->seek(localOffset) ||
        m_pFile->write(RecordBytes(*current, 0x04034b50, false)) != kLocalRecordSize + current->nNameLength ||
        !m_pFile->seek(current->nDataEnd))
        return false;
    return ok;
}

bool AxZipFile::ReadDirectory()
{
    if (m_nEntryCount == 0 || m_nDirectoryOffset < kFirstEntryOffset || m_nDirectoryOffset > m_nFileSize)
        return false;
    if (!m_pFile->seek(m_nDirectoryOffset))
        return false;
    for (int i = 0; i < m_nEntryCount; ++i) {
        char record[kDirectoryRecordSize];
        if (!ReadExactly(*m_pFile, record, kDirectoryRecordSize))
            return false;
        auto header = std::make_unique<AxFileHeader>();
        header->nSignature = Get32(record);
        header->nMethod = Get16(record + 4);
        header->nCrc32 = Get32(record + 6);
        header->nCompressedSize = Get32(record + 10);
        header->nUncompressedSize = Get32(record + 14);
        header->nNameLength = Get16(record + 18);
        header->nDataEnd = Get32(record + 20);
        if (header->nSignature != 0x02014b50)
            return false;
        QByteArray name(header->nNameLength, Qt::Uninitialized);
        if (!ReadExactly(*m_pFile, name.data(), name.size()))
            return false;
        if (name.contains('\0'))
            return false;
        header->strName = QString::fromUtf8(name);
        m_Headers.push_back(std::move(header));
    }
    return true;
}

bool AxZipFile::ExtractAll(const QString& archivePath, const QString& destinationFolder)
{
    if (!Open(archivePath, 0))
        return false;
    if (m_nEntryCount == 0) {
        Close();
        return false;
    }
    bool all = ReadDirectory();
    // Entries follow one another from the first-entry offset; each one's place comes from the sizes of
    // those before it, so a damaged entry does not shift the rest.
    uint64_t offset = m_nFirstEntryOffset;
    for (int i = 0; i < static_cast<int>(m_Headers.size()); ++i) {
        const AxFileHeader& h = *m_Headers[static_cast<size_t>(i)];
        if (!ExtractEntry(i, static_cast<uint32_t>(std::min<uint64_t>(offset, UINT32_MAX)), destinationFolder))
            all = false;
        offset += kLocalRecordSize + static_cast<uint64_t>(h.nNameLength) + h.nCompressedSize;
    }
    Close();
    return all;
}

bool AxZipFile::ExtractEntry(int index, uint32_t localOffset, const QString& destinationFolder)
{
    const AxFileHeader& h = *m_Headers[static_cast<size_t>(index)];
    if (!AxFileHeader::IsSafeEntryName(h.strName))
        return false;
    if (h.nMethod != 0 && h.nMethod != 8)
        return false;
    const uint64_t dataStart = static_cast<uint64_t>(localOffset) + kLocalRecordSize + h.nNameLength;
    if (dataStart + h.nCompressedSize > static_cast<uint64_t>(m_nFileSize) || !m_pFile->seek(localOffset))
        return false;
    char record[kLocalRecordSize];
    if (!ReadExactly(*m_pFile, record, kLocalRecordSize))
        return false;
    if (Get32(record) != 0x04034b50 || Get16(record + 4) != h.nMethod || Get16(record + 18) != h.nNameLength)
        return false;
    if (!m_pFile->seek(static_cast<qint64>(dataStart)))
        return false;

    // The entry is written beside its destination and takes its place only once it has been checked whole:
    // a damaged entry must not cost the file of the same name an earlier unpacking left there.
    const QString outPath = destinationFolder + QDir::separator() + h.strName;
    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    m_nState = -1;
    z_stream stream{};
    if (h.nMethod == 8 && inflateInit2(&stream, -15) != Z_OK) {
        out.cancelWriting();
        m_nState = 0;
        return false;
    }
    std::vector<unsigned char> in(kIoBufferSize);
    std::vector<unsigned char> buffer(kChunkSize);
    uint32_t compressedLeft = h.nCompressedSize;
    uint32_t uncompressedLeft = h.nUncompressedSize;
    uLong crc = crc32(0L, Z_NULL, 0);
    bool ok = true;
    bool streamEnded = h.nMethod == 0;
    while (ok && (uncompressedLeft > 0 || (h.nMethod == 8 && !streamEnded))) {
        if (stream.avail_in == 0 && compressedLeft > 0) {
            const uint32_t n = std::min<uint32_t>(kIoBufferSize, compressedLeft);
            if (!ReadExactly(*m_pFile, reinterpret_cast<char*>(in.data()), n)) {
                ok = false;
                break;
            }
            compressedLeft -= n;
            stream.next_in = in.data();
            stream.avail_in = n;
        }
        if (h.nMethod == 0) {
            const uint32_t n = std::min<uint32_t>(stream.avail_in, uncompressedLeft);
            if (n == 0) {
                ok = false; // stored data shorter than declared
                break;
            }
            crc = crc32(crc, stream.next_in, n);
            ok = out.write(reinterpret_cast<const char*>(stream.next_in), n) == n;
            stream.next_in += n;
            stream.avail_in -= n;
            uncompressedLeft -= n;
            continue;
        }
        // Never let inflate write past the declared size: one byte of room beyond it shows excess data.
        const uint32_t room = std::min<uint32_t>(static_cast<uint32_t>(buffer.size()), uncompressedLeft == 0 ? 1 : uncompressedLeft);
        stream.next_out = buffer.data();
        stream.avail_out = room;
        const uInt availBefore = stream.avail_in;
        const int status = inflate(&stream, Z_SYNC_FLUSH);
        const uint32_t produced = room - stream.avail_out;
        if (produced > uncompressedLeft || (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)) {
            ok = false;
            break;
        }
        if (produced) {
            crc = crc32(crc, buffer.data(), produced);
            ok = out.write(reinterpret_cast<const char*>(buffer.data()), produced) == produced;
            uncompressedLeft -= produced;
        }
        if (status == Z_STREAM_END) {
            streamEnded = true;
            if (uncompressedLeft > 0)
                ok = false; // the stream ends before the declared size
        } else if (produced == 0 && stream.avail_in == availBefore) {
            ok = false; // no progress: the data end early or are damaged
        }
    }
    // The entry must use exactly its compressed bytes and give exactly its declared size.
    if (ok && (uncompressedLeft != 0 || stream.avail_in != 0 || compressedLeft != 0))
        ok = false;
    if (h.nMethod == 8)
        inflateEnd(&stream);
    ok = ok && static_cast<uint32_t>(crc) == h.nCrc32;
    if (ok)
        ok = out.commit();
    else
        out.cancelWriting();
    m_nState = 0;
    return ok;
}
