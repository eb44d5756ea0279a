/*
 * Implements copying, drum table access, transposition arithmetic and the stored block of an
 * instrument entry. Write puts a tag byte before each value and returns at the end to fill in the
 * length, so the device must be seekable. Read follows the tags up to that length and stores
 * straight into the members. Both rely on the tag numbers matching the order of their local
 * arrays.
 */
#include "settings/drums/CInstrumentInfo.h"

#include "settings/drums/DefaultDrumTable.h"
#include "settings/names/PitchNames.h"

#include <QIODevice>
#include <QtEndian>

namespace {

// Semitones above C by note index. The values do not rise steadily: note 7 is 5 and note 8 is 4.
// The last, B#, is 12 rather than 0, so it lies above the B of its octave.
const int kNoteSemitone[20] = {0, 1, 1, 2, 3, 3, 4, 5, 4, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11, 12};
const char kBlockKind[4] = {'I', 'N', 'S', 'I'};

// These numbers are stored in the block. Read subtracts kTagStaffCount to index its integer array
// and Write adds to it, so inserting or reordering a tag breaks the arrays as well as blocks
// already written.
enum Tag {
    kTagName,
    kTagStaffName,
    kTagShortName,
    kTagStaffCount,
    kTagStaffType,
    kTagClef,
    kTagClef2,
    kTagGroup,
    kTagProgram,
    kTagTransposeNote,
    kTagTransposeOctave,
    kTagLowestKey,
    kTagHighestKey,
    kTagLevel,
    kTagExtra,
    kTagDrumTable,
};

bool IsKey(int key)
{
    return key >= 0 && key < CInstrumentInfo::kKeyCount;
}

bool WriteInt(QIODevice* device, qint32 value)
{
    const qint32 little = qToLittleEndian(value);
    return device->write(reinterpret_cast<const char*>(&little), 4) == 4;
}

// The value is assigned only once all four bytes have arrived; a short read leaves it unchanged.
bool ReadInt(QIODevice* device, int* value)
{
    qint32 little = 0;
    if (device->read(reinterpret_cast<char*>(&little), 4) != 4)
        return false;
    *value = qFromLittleEndian(little);
    return true;
}

bool WriteTagInt(QIODevice* device, int tag, int value)
{
    return device->putChar(static_cast<char>(tag)) && WriteInt(device, value);
}

bool WriteTagString(QIODevice* device, int tag, const CMString& text)
{
    return device->putChar(static_cast<char>(tag)) && text.Write(device);
}

bool ReadBool(QIODevice* device, bool* value)
{
    char byte = 0;
    if (!device->getChar(&byte))
        return false;
    *value = byte != 0;
    return true;
}

} // namespace

CInstrumentInfo::CInstrumentInfo() = default;

CInstrumentInfo::CInstrumentInfo(const CMString& name) : m_strName(name) {}

CInstrumentInfo::CInstrumentInfo(const CInstrumentInfo& other)
{
    *this = other;
}

// The unique_ptr member rules out an implicit copy, so every field is listed by hand. A new field
// must be added here, which also serves the copy constructor.
CInstrumentInfo& CInstrumentInfo::operator=(const CInstrumentInfo& other)
{
    if (this == &other)
        return *this;
    m_strName = other.m_strName;
    m_strStaffName = other.m_strStaffName;
    m_strShortName = other.m_strShortName;
    m_nStaffCount = other.m_nStaffCount;
    m_nStaffType = other.m_nStaffType;
    m_nClef = other.m_nClef;
    m_nClef2 = other.m_nClef2;
    m_nGroup = other.m_nGroup;
    m_nProgram = other.m_nProgram;
    m_nTransposeNote = other.m_nTransposeNote;
    m_nTransposeOctave = other.m_nTransposeOctave;
    m_nLowestKey = other.m_nLowestKey;
    m_nHighestKey = other.m_nHighestKey;
    m_nLevel = other.m_nLevel;
    m_bNoKeySign = other.m_bNoKeySign;
    m_bExtra = other.m_bExtra;
    // When both sides have a table the entries are copied into the existing array, so a pointer
    // from GetDrumTable stays valid; the other cases free the table or allocate one.
    if (!other.m_pDrumTable)
        m_pDrumTable.reset();
    else if (m_pDrumTable)
        *m_pDrumTable = *other.m_pDrumTable;
    else
        m_pDrumTable = std::make_unique<DrumTable>(*other.m_pDrumTable);
    return *this;
}

CInstrumentInfo::~CInstrumentInfo() = default;

void CInstrumentInfo::CreateDrumTable()
{
    m_pDrumTable = std::make_unique<DrumTable>();
    for (int key = 0; key < kKeyCount; ++key)
        (*m_pDrumTable)[key] = DefaultDrumTable::GetEntry(key);
}

CDrumInfo CInstrumentInfo::GetDrumInfo(int key) const
{
    // The fallback is a default-constructed CDrumInfo, with the key not used, and not the
    // DefaultDrumTable entry for that key.
    return m_pDrumTable && IsKey(key) ? (*m_pDrumTable)[key] : CDrumInfo();
}

void CInstrumentInfo::SetDrumInfo(int key, const CDrumInfo& entry)
{
    if (m_pDrumTable && IsKey(key))
        (*m_pDrumTable)[key] = entry;
}

// Note 17 (10 semitones) in octave 4 gives 10 + 48 = 58, then 58 - 60 = -2. A note index outside
// 0..19 counts as 0 semitones.
signed char CInstrumentInfo::GetTranspose() const
{
    const int semitone = m_nTransposeNote >= 0 && m_nTransposeNote < 20 ? kNoteSemitone[m_nTransposeNote] : 0;
    // Kept to a byte before and after the octave 5 origin is taken off, as the stored transpositions are bytes.
    const auto sum = static_cast<signed char>(semitone + 12 * m_nTransposeOctave);
    return static_cast<signed char>(sum - 60);
}

CMString CInstrumentInfo::GetTransposeNoteName() const
{
    return GetNoteName(m_nTransposeNote);
}

CMString CInstrumentInfo::GetTransposeOctaveText() const
{
    return CMString(QString::number(m_nTransposeOctave));
}

bool CInstrumentInfo::Write(QIODevice* device) const
{
    if (!device || device->write(kBlockKind, 4) != 4)
        return false;
    // Remembers where the length stands; the 0 written next only holds its place.
    const qint64 lengthAt = device->pos();
    if (!WriteInt(device, 0))
        return false;
    // Must keep the order of the tags from kTagStaffCount to kTagLevel, since the loop below
    // derives each tag from the index.
    const int values[] = {m_nStaffCount,    m_nStaffType,       m_nClef,       m_nClef2,       m_nGroup, m_nProgram,
                          m_nTransposeNote, m_nTransposeOctave, m_nLowestKey, m_nHighestKey, m_nLevel};
    bool ok = WriteTagString(device, kTagName, m_strName) && WriteTagString(device, kTagStaffName, m_strStaffName) &&
              WriteTagString(device, kTagShortName, m_strShortName);
    for (int i = 0; ok && i < 11; ++i)
        ok = WriteTagInt(device, kTagStaffCount + i, values[i]);
    ok = ok && device->putChar(kTagExtra) && device->putChar(m_bExtra ? 1 : 0);
    if (ok && m_pDrumTable) {
        ok = device->putChar(kTagDrumTable);
        // Entries carry no key number; their position gives the key, so all 128 are written, used
        // or not.
        for (int key = 0; ok && key < kKeyCount; ++key) {
            const CDrumInfo& drum = (*m_pDrumTable)[key];
            ok = drum.m_strName.Write(device) && device->putChar(drum.m_bUsed ? 1 : 0) &&
                 device->putChar(drum.m_bMouse ? 1 : 0) && WriteInt(device, drum.m_nHead) &&
                 WriteInt(device, drum.m_nPos);
        }
    }
    if (!ok)
        return false;
    const qint64 end = device->pos();
    // The length counts only the bytes after itself, hence the 4 taken off. The last seek puts the
    // device behind the block, ready for whatever is written next.
    return device->seek(lengthAt) && WriteInt(device, static_cast<qint32>(end - lengthAt - 4)) && device->seek(end);
}

bool CInstrumentInfo::Read(QIODevice* device)
{
    char kind[4];
    int length = 0;
    if (!device || device->read(kind, 4) != 4 || !ReadInt(device, &length) || length < 0)
        return false;
    const qint64 end = device->pos() + length;
    int* const values[] = {&m_nStaffCount,    &m_nStaffType,       &m_nClef,       &m_nClef2,       &m_nGroup,
                           &m_nProgram,       &m_nTransposeNote,   &m_nTransposeOctave, &m_nLowestKey,
                           &m_nHighestKey,    &m_nLevel};
    CMString* const texts[] = {&m_strName, &m_strStaffName, &m_strShortName};
    // A length of 0 succeeds and changes nothing. A record that starts before the end but runs
    // past it makes the read fail, though its value is already stored.
    while (device->pos() < end) {
        char tagByte = 0;
        if (!device->getChar(&tagByte))
            return false;
        // Without the unsigned step a byte of 128 or more could turn negative, pass the first
        // comparison and index texts out of range.
        const int tag = static_cast<unsigned char>(tagByte);
        bool ok = true;
        if (tag <= kTagShortName) {
            ok = texts[tag]->Read(device);
        } else if (tag <= kTagLevel) {
            ok = ReadInt(device, values[tag - kTagStaffCount]);
        } else if (tag == kTagExtra) {
            ok = ReadBool(device, &m_bExtra);
        } else if (tag == kTagDrumTable) {
            // Replaces any earlier table before its entries are read, so a failure part way leaves
            // the later keys at CDrumInfo's defaults.
            m_pDrumTable = std::make_unique<DrumTable>();
            for (int key = 0; ok && key < kKeyCount; ++key) {
                CDrumInfo& drum = (*m_pDrumTable)[key];
                ok = drum.m_strName.Read(device) && ReadBool(device, &drum.m_bUsed) &&
                     ReadBool(device, &drum.m_bMouse) && ReadInt(device, &drum.m_nHead) &&
                     ReadInt(device, &drum.m_nPos);
            }
        }
        // A tag above 15 stands alone, without a value.
        if (!ok || device->pos() > end)
            return false;
    }
    return true;
}

CMString GetNoteName(int index)
{
    // The pitch names run from B# up: note 0 "C" is pitch name 1, note 19 "B#" pitch name 0.
    return index >= 0 && index < 20 ? GetPitchName(index == 19 ? 0 : index + 1) : CMString();
}

CMString GetKeyName(int key)
{
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // The remainder takes the sign of the key: 61 gives 1, "C#"; -1 gives -1 and an empty name,
    // but -12 gives 0 and "C".
    const int remainder = key % 12;
    return remainder >= 0 ? CMString(kNames[remainder]) : CMString();
}
