/*
 * Provides the common base of the dictionary files. Read checks two header texts and then hands
 * over to the ReadBody of the derived class, which uses the readers below for little-endian
 * numbers, length-prefixed texts and record counts. The readers report failure by returning false,
 * so callers can chain them and stop at the first one. The patch lookups find nothing here, and
 * those by index first turn the position into its sound-ID text through the owner.
 */
#include "sound/dictionary/CSDKelDict.h"

#include "sound/dictionary/CSDSynthesizer.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>

const char* const CSDKelDict::kHeaderText = "SYNTH DIC";
const char* const CSDKelDict::kVersionText = "Version=1.0";

CSDKelDict::CSDKelDict(CSDSynthesizer* owner)
    : m_strHeader(kHeaderText), m_strVersion(kVersionText), m_pOwner(owner)
{
}

CSDKelDict::~CSDKelDict() = default;

bool CSDKelDict::GetPatchByBank(const CSDSynthPatch**, int, int, int) const
{
    return false;
}

bool CSDKelDict::GetPatchBySoundID(const CSDSynthPatch**, const CMString&, bool, const CSDSynthSwitch**) const
{
    return false;
}

bool CSDKelDict::GetPreferredPatchBySoundID(const CSDSynthPatch**, const CMString&, bool,
                                            const CSDSynthSwitch**) const
{
    return false;
}

bool CSDKelDict::GetPatchBySoundIndex(const CSDSynthPatch** patch, int soundIndex, bool pitched,
                                      const CSDSynthSwitch** keySwitch) const
{
    // Without an owner the index cannot be translated, and the lookup runs with an empty text.
    const CMString soundId = m_pOwner ? m_pOwner->GetSoundID(soundIndex) : CMString();
    return GetPatchBySoundID(patch, soundId, pitched, keySwitch);
}

bool CSDKelDict::GetPreferredPatchBySoundIndex(const CSDSynthPatch** patch, int soundIndex, bool pitched,
                                               const CSDSynthSwitch** keySwitch) const
{
    const CMString soundId = m_pOwner ? m_pOwner->GetSoundID(soundIndex) : CMString();
    return GetPreferredPatchBySoundID(patch, soundId, pitched, keySwitch);
}

bool CSDKelDict::Read(QIODevice* device)
{
    return ReadHeader(device) && ReadBody(device);
}

bool CSDKelDict::ReadHeader(QIODevice* device)
{
    CMString text;
    // The result can be ignored because ReadString clears the text first: a failed read compares
    // as empty and does not match the expected header.
    ReadString(device, &text);
    if (text != m_strHeader)
        return false;
    ReadString(device, &text);
    return text == m_strVersion;
}

bool CSDKelDict::ReadBody(QIODevice*)
{
    // A dictionary that does not override ReadBody fails to load, even with a correct header.
    return false;
}

void CSDKelDict::Clear() {}

namespace {

// Builds the number from its bytes, so the result does not depend on the byte order of the
// machine: 01 02 00 00 gives 513. A null device or a short read fails and leaves the value
// unchanged.
template <typename T> bool ReadLittleEndian(QIODevice* device, T* value)
{
    if (!device)
        return false;
    uchar bytes[sizeof(T)];
    if (device->read(reinterpret_cast<char*>(bytes), sizeof(T)) != qint64(sizeof(T)))
        return false;
    *value = qFromLittleEndian<T>(bytes);
    return true;
}

} // namespace

bool CSDKelDict::ReadByte(QIODevice* device, quint8* value)
{
    return ReadLittleEndian(device, value);
}

bool CSDKelDict::ReadChar(QIODevice* device, qint8* value)
{
    return ReadLittleEndian(device, value);
}

bool CSDKelDict::ReadShort(QIODevice* device, qint16* value)
{
    return ReadLittleEndian(device, value);
}

bool CSDKelDict::ReadUInt(QIODevice* device, quint32* value)
{
    return ReadLittleEndian(device, value);
}

bool CSDKelDict::ReadInt(QIODevice* device, qint32* value)
{
    return ReadLittleEndian(device, value);
}

bool CSDKelDict::ReadDouble(QIODevice* device, double* value)
{
    // The eight bytes pass through an integer to get their byte order right; memcpy then moves the
    // bit pattern without converting the number.
    quint64 bits = 0;
    if (!ReadLittleEndian(device, &bits))
        return false;
    std::memcpy(value, &bits, sizeof(double));
    return true;
}

bool CSDKelDict::ReadString(QIODevice* device, CMString* text)
{
    text->clear();
    char* bytes = nullptr;
    if (!ReadString(device, &bytes))
        return false;
    if (bytes) {
        // The buffer is zero-terminated, so a zero byte inside the text ends it there.
        *text = CMString(QString::fromUtf8(bytes));
        delete[] bytes;
    }
    return true;
}

// On success the caller owns the buffer and frees it with delete[]. A zero length also succeeds
// but does not set the pointer, so the caller must start it at null to tell the two apart.
bool CSDKelDict::ReadString(QIODevice* device, char** bytes)
{
    qint8 length = 0;
    if (!ReadChar(device, &length))
        return false;
    // The length byte is signed: a byte of 128 or more is no length the format can hold.
    if (length < 0)
        return false;
    if (length == 0)
        return true;
    // One byte more than the text, kept zero as its terminator; the longest text, 127 bytes, takes
    // 128.
    char* buffer = new char[length + 1];
    std::memset(buffer, 0, length + 1);
    if (device->read(buffer, length) != length) {
        delete[] buffer;
        return false;
    }
    *bytes = buffer;
    return true;
}

bool CSDKelDict::ReadCount(QIODevice* device, quint32 minBytesEach, quint32* count)
{
    quint32 value = 0;
    if (!ReadUInt(device, &value))
        return false;
    const qint64 left = device->bytesAvailable();
    // The product is formed in 64 bits. In 32 bits, 0x40000000 records of 4 bytes would wrap to 0
    // and pass. A minimum of 0 skips the test.
    if (minBytesEach > 0 && qint64(value) * minBytesEach > left)
        return false;
    *count = value;
    return true;
}

bool CSDKelDict::ReadSignedCount(QIODevice* device, quint32 minBytesEach, qint32* count)
{
    qint32 value = 0;
    // Unlike ReadCount, this takes the number as signed, so FF FF FF FF is -1 and fails whatever
    // the minimum size.
    if (!ReadInt(device, &value) || value < 0)
        return false;
    if (minBytesEach > 0 && qint64(value) * minBytesEach > device->bytesAvailable())
        return false;
    *count = value;
    return true;
}

bool CSDKelDict::SplitString(const CMString& text, CMStringArray& pieces, int limit, const CMString& separator)
{
    QString rest = text;
    while (!rest.isEmpty()) {
        // An empty separator never cuts, so the whole text becomes one piece.
        int at = separator.isEmpty() ? -1 : rest.indexOf(separator, 0, Qt::CaseInsensitive);
        if (at < 0)
            at = rest.size();
        pieces.Add(CMString(rest.left(at)));
        // The separator is one character wherever the dictionaries cut texts.
        rest = at + 1 < rest.size() ? rest.mid(at + 1) : QString();
        // The limit counts cut pieces, and the uncut rest follows as one more: "a,b,c" with limit
        // 1 gives "a" and "b,c". Pieces already in the array count too, as new ones are appended.
        if (pieces.GetSize() >= limit) {
            pieces.Add(CMString(rest));
            break;
        }
    }
    return pieces.GetSize() > 0;
}
