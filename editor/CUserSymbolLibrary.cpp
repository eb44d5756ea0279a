/*
 * Keeps a list of custom symbol objects that it owns and moves them between memory and a file.
 * Load opens the file and hands it to Read, which empties the list and refills it record by
 * record; Save hands a temporary file to Write, which puts a header before the symbols. Read also
 * takes data that starts directly with a symbol record and has no header.
 */
#include "editor/CUserSymbolLibrary.h"

#include "score/core/CScObject.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "settings/env/CIniFile.h"
#include "settings/names/PitchNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace {

// The file-name text of the library's file in the music-symbol folder.
constexpr int kFileNameTextIndex = 11;

} // namespace

CUserSymbolLibrary::~CUserSymbolLibrary()
{
    Clear();
}

QString CUserSymbolLibrary::DefaultPath()
{
    return CIniFile::GetEnvRoot() + QStringLiteral("/KelEnv/MusicSymbols") + QDir::separator() +
           GetFileNameText(kFileNameTextIndex);
}

// The library takes ownership and deletes the symbol in Clear, so the same pointer must not be
// added twice. Null is ignored.
void CUserSymbolLibrary::Add(CScObject* symbol)
{
    if (symbol)
        m_symbols.append(symbol);
}

void CUserSymbolLibrary::Clear()
{
    qDeleteAll(m_symbols);
    m_symbols.clear();
}

bool CUserSymbolLibrary::Read(QIODevice* device)
{
    Clear();
    if (!device)
        return false;
    // Peeking leaves the position at the start, so data without a header is read from its first
    // record.
    const QByteArray head = device->peek(kHeaderSize);
    // Kinds are stored as ReadObjectKind reads them.
    const qint32 firstWord = head.size() >= 4 ? qFromLittleEndian<qint32>(head.constData()) : 0;
    if (firstWord != ScKind::kCustomSymbol) {
        if (head.size() < kHeaderSize || head.at(0) != 0)
            return false;
        // The version is stored high byte first: bytes 1 and 2 combine to 258.
        const unsigned short version = (static_cast<unsigned char>(head.at(1)) << 8) |
                                       static_cast<unsigned char>(head.at(2));
        if (version != kVersion || !ScStreamSkipTo(device, device->pos() + kHeaderSize))
            return false;
    }
    // One record at a time, so that a damaged record ends the reading but keeps the symbols before it.
    while (ScStreamBytesLeft(device) > 0) {
        const int kind = ReadObjectKind(device, nullptr);
        qint32 length = 0;
        if (kind == 0 || !ScStreamReadValue(device, &length))
            break;
        if (length < 0 || length > ScStreamBytesLeft(device))
            break;
        // The end is fixed before the body is read, so a record of another kind, or one that fails
        // to read, can be skipped by its length.
        const qint64 end = device->pos() + length;
        CScObject* object = kind == ScKind::kCustomSymbol ? VRObjectClassTable::CreateObject(kind, nullptr) : nullptr;
        // A symbol is kept only if it consumed exactly its stated length.
        if (object && object->ReadObject(device, length, nullptr) && device->pos() == end)
            m_symbols.append(object);
        else
            delete object;
        if (!ScStreamSkipTo(device, end))
            break;
    }
    // Also true when the loop stopped early; the symbols read so far remain.
    return true;
}

bool CUserSymbolLibrary::Load(const QString& path)
{
    Clear();
    QFile file(path);
    // A missing file counts as an empty library, not as a failure.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return Read(&file);
}

bool CUserSymbolLibrary::Write(QIODevice* device) const
{
    if (!device)
        return false;
    const char header[kHeaderSize] = {0, static_cast<char>(kVersion >> 8), static_cast<char>(kVersion & 0xFF),
                                      0, 0, 0, 0};
    if (device->write(header, kHeaderSize) != kHeaderSize)
        return false;
    for (CScObject* symbol : m_symbols) {
        if (!symbol->WriteObject(device, nullptr))
            return false;
    }
    return true;
}

bool CUserSymbolLibrary::Save(const QString& path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the target only on commit, so a failed write leaves the earlier file
    // intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!Write(&file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
