/*
 * Reads the stave types and, for percussion kinds, the drum kit that follows the common fields. A
 * kit is a list of positions, and a position is itself a list of drum sounds, so reading and
 * freeing both work on two levels. An object joins its list only after it has read completely;
 * until then the reading method must free it.
 */
#include "sound/dictionary/CSDStaveTypes.h"

namespace {
// Two length bytes, five numbers and a flag.
constexpr quint32 kMinDrumSoundBytes = 2 + 20 + 1;
// Kind, three length bytes, the flags, the line count and the layout values.
constexpr quint32 kMinStaveTypeBytes = 4 + 3 + 3 + 4 + 7 + 120 + 1;
} // namespace

bool CSDDrumKitSound::Read(QIODevice* device)
{
    return CSDKelDict::ReadString(device, &m_strTag) && CSDKelDict::ReadString(device, &m_strName) &&
           CSDKelDict::ReadInt(device, &m_nNoteHead) && CSDKelDict::ReadInt(device, &m_nInputPitch2) &&
           CSDKelDict::ReadInt(device, &m_nPatchID) && CSDKelDict::ReadInt(device, &m_nArticulation) &&
           CSDKelDict::ReadInt(device, &m_nExtra) && CSDKelDict::ReadByte(device, &m_nMouseUsed);
}

bool CSDStaveType::Read(QIODevice* device)
{
    // The fields have no markers, so this order is the file format. The three strings come first,
    // and the line count stands between the third and fourth display flags.
    if (!CSDKelDict::ReadString(device, &m_strTag) || !CSDKelDict::ReadString(device, &m_strName) ||
        !CSDKelDict::ReadString(device, &m_strId) || !CSDKelDict::ReadByte(device, &m_display1) ||
        !CSDKelDict::ReadByte(device, &m_display2) || !CSDKelDict::ReadByte(device, &m_display3) ||
        !CSDKelDict::ReadInt(device, &m_nLines) || !CSDKelDict::ReadByte(device, &m_display4) ||
        !CSDKelDict::ReadByte(device, &m_nKeySignatures))
        return false;
    for (quint8& flag : m_display5to9) {
        if (!CSDKelDict::ReadByte(device, &flag))
            return false;
    }
    for (qint32& value : m_layout) {
        if (!CSDKelDict::ReadInt(device, &value))
            return false;
    }
    return CSDKelDict::ReadByte(device, &m_closing);
}

CSDStaveDrum::~CSDStaveDrum()
{
    ClearDrumKit();
}

int CSDStaveDrum::GetStaveClass() const
{
    // The two IDs are tested before the line count, since either would otherwise be classed by its
    // lines alone. For other IDs, 1 line gives class 4 and 5 lines give class 2.
    const CMString id = GetId();
    if (id == QLatin1String("stafftype.pitched.1.rhythm"))
        return kRhythmClass;
    if (id == QLatin1String("stafftype.pitched.1.number"))
        return kNumberClass;
    return GetStaveLines() == 1 ? kOneLinePercussionClass : kPercussionClass;
}

bool CSDStaveDrum::Read(QIODevice* device)
{
    if (!CSDStaveType::Read(device))
        return false;
    quint32 count = 0;
    // A position takes at least 4 bytes, its own sound count, even when no sound is written there.
    if (!CSDKelDict::ReadCount(device, 4, &count))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        auto* position = new KitPosition;
        if (!ReadKitPosition(device, position)) {
            // This position is not in the kit yet, so ClearDrumKit would not find it. Positions
            // added earlier stay in the kit and go with the destructor.
            DeleteRecords(*position);
            delete position;
            return false;
        }
        m_kit.Add(position);
    }
    return true;
}

bool CSDStaveDrum::ReadKitPosition(QIODevice* device, KitPosition* position)
{
    return ReadRecordList(device, kMinDrumSoundBytes, *position, m_pOwner);
}

void CSDStaveDrum::ClearDrumKit()
{
    // The sounds are deleted before the list that points to them. Emptying the kit at the end lets
    // the destructor call this again after CSDStaveTypes::Clear without freeing anything twice.
    for (int i = 0; i < m_kit.GetSize(); ++i) {
        DeleteRecords(*m_kit.GetAt(i));
        delete m_kit.GetAt(i);
    }
    m_kit.RemoveAll();
}

CSDStaveTypes::~CSDStaveTypes()
{
    Clear();
}

bool CSDStaveTypes::ReadBody(QIODevice* device)
{
    CSDSynthesizer* owner = GetOwner();
    quint32 count = 0;
    // The minimum adds up to 142 bytes, kind included. It fits a pitched type; a percussion type
    // needs at least 4 more for its kit count.
    if (!ReadCount(device, kMinStaveTypeBytes, &count))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        qint32 kind = 0;
        if (!ReadInt(device, &kind))
            return false;
        // The kind must be known before the object is made, because it selects the Read that also
        // takes the kit.
        CSDStaveType* type = kind == 0 ? static_cast<CSDStaveType*>(new CSDStaveNormal(owner))
                                       : static_cast<CSDStaveType*>(new CSDStaveDrum(owner));
        if (!type->Read(device)) {
            // Deleting through the base also frees the part of a kit already read, by way of the
            // virtual destructor.
            delete type;
            return false;
        }
        m_staves.Add(type);
    }
    return true;
}

void CSDStaveTypes::Clear()
{
    for (int i = 0; i < m_staves.GetSize(); ++i)
        m_staves.GetAt(i)->ClearDrumKit();
    DeleteRecords(m_staves);
}
