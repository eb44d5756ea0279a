// The read operations of the device definition's fixed lists: header, controllers, loudness and attack types,
// switches and drum kits.
#include "sound/devices/CSDSynthAttack.h"
#include "sound/devices/CSDSynthController.h"
#include "sound/devices/CSDSynthDrumDef.h"
#include "sound/devices/CSDSynthHeader.h"
#include "sound/devices/CSDSynthSwitchDef.h"
#include "sound/devices/CSDSynthVolume.h"

#include <QIODevice>

namespace {
using D = CSDKelDict;
// Sound-ID change, tremolo flag, key switch, control count, volume and attack ids.
constexpr quint32 kMinSwitchBytes = 1 + 1 + 4 + 4 + 8;
// Pitch, patch id, name and flag.
constexpr quint32 kMinDrumSoundBytes = 4 + 4 + 1 + 1;

// Reads count pairs stored alternately, first and second value in turn, into two parallel vectors.
// A zero or negative count succeeds without consuming bytes or touching the vectors.
bool ReadPairs(QIODevice* device, qint32 count, std::vector<qint32>* first, std::vector<qint32>* second)
{
    if (count <= 0)
        return true;
    // A pair takes 8 bytes, so a count the remaining data cannot hold is refused before memory is
    // allocated for it. The product is formed in 64 bits because 600,000,000 pairs would already
    // overflow 32.
    if (qint64(count) * 8 > device->bytesAvailable())
        return false;
    first->assign(count, 0);
    second->assign(count, 0);
    for (qint32 i = 0; i < count; ++i) {
        if (!D::ReadInt(device, &(*first)[i]) || !D::ReadInt(device, &(*second)[i]))
            return false;
    }
    return true;
}
} // namespace

bool CSDSynthHeader::Read(QIODevice* device)
{
    // The && chain reads strictly left to right, so its order is the layout of the record; moving
    // one field would shift all that follow.
    return D::ReadInt(device, &m_nDeviceNumber) && D::ReadString(device, &m_strName) &&
           D::ReadString(device, &m_strMechanism) && D::ReadInt(device, &m_nChannels) &&
           D::ReadByte(device, &m_nFirstFlag) && D::ReadInt(device, &m_nProgramsRelativeTo) &&
           D::ReadByte(device, &m_nSecondFlag);
}

bool CSDSynthController::Read(QIODevice* device)
{
    if (!D::ReadString(device, &m_strName) || !D::ReadString(device, &m_strKind) || !D::ReadInt(device, &m_nNumber) ||
        !D::ReadInt(device, &m_nDefault) || !D::ReadByte(device, &m_nOnOff))
        return false;
    // The two values are in the record only when bit 0 is set. Otherwise nothing more may be read,
    // or the next record would start 8 bytes late.
    if (m_nOnOff & 1)
        return D::ReadInt(device, &m_nOnValue) && D::ReadInt(device, &m_nOffValue);
    return true;
}

bool CSDSynthVolume::Read(QIODevice* device)
{
    return D::ReadString(device, &m_strName) && D::ReadString(device, &m_strKind) &&
           D::ReadInt(device, &m_nControlID);
}

bool CSDSynthAttack::Read(QIODevice* device)
{
    return D::ReadString(device, &m_strName) && D::ReadString(device, &m_strKind) &&
           D::ReadInt(device, &m_nControlID);
}

CSDSynthSwitch::~CSDSynthSwitch() = default;

bool CSDSynthSwitch::Read(QIODevice* device)
{
    qint32 count = 0;
    // The pairs sit between their count and the volume and attack ids, so with a count of 0 the
    // two ids follow directly.
    return D::ReadString(device, &m_strChange) && D::ReadByte(device, &m_nTremolo) &&
           D::ReadInt(device, &m_nKeySwitch) && D::ReadInt(device, &count) &&
           ReadPairs(device, count, &m_controlIds, &m_controlValues) && D::ReadInt(device, &m_nVolumeID) &&
           D::ReadInt(device, &m_nAttackID);
}

CSDSynthSwitchDef::~CSDSynthSwitchDef()
{
    // The list holds plain pointers, so the switches have to be deleted explicitly.
    Clear();
}

bool CSDSynthSwitchDef::Read(QIODevice* device)
{
    return D::ReadString(device, &m_strName) &&
           ReadRecordList(
               device, kMinSwitchBytes, m_switches, [] { return new CSDSynthSwitch; },
               [device](CSDSynthSwitch* item) { return item->Read(device); });
}

void CSDSynthSwitchDef::Clear()
{
    DeleteRecords(m_switches);
}

bool CSDSynthDrumSound::Read(QIODevice* device)
{
    if (!D::ReadInt(device, &m_nPitch2) || !D::ReadInt(device, &m_nPatchID) || !D::ReadString(device, &m_strName) ||
        !D::ReadByte(device, &m_nBlockFlag))
        return false;
    // Without the block the record ends here, and a newly created sound keeps -1 in both of its
    // ids.
    if (!(m_nBlockFlag & 1))
        return true;
    qint32 count = 0;
    return D::ReadByte(device, &m_nBlockByte) && D::ReadInt(device, &count) &&
           ReadPairs(device, count, &m_firstValues, &m_secondValues) && D::ReadInt(device, &m_nId1) &&
           D::ReadInt(device, &m_nId2);
}

CSDSynthDrumDef::~CSDSynthDrumDef()
{
    Clear();
}

bool CSDSynthDrumDef::Read(QIODevice* device)
{
    // The owner is passed on so that the new drum sounds belong to the same synthesizer as the
    // kit.
    return D::ReadString(device, &m_strName) && D::ReadInt(device, &m_nPatchID) &&
           ReadRecordList(device, kMinDrumSoundBytes, m_sounds, m_pOwner);
}

void CSDSynthDrumDef::Clear()
{
    DeleteRecords(m_sounds);
}

const CSDSynthDrumSound* CSDSynthDrumDef::FindByPitch(int key) const
{
    for (int i = 0; i < m_sounds.GetSize(); ++i) {
        // GetPitch halves the stored value with integer division, so stored 72 and 73 both answer
        // to key 36; the first in list order wins.
        if (m_sounds.GetAt(i)->GetPitch() == key)
            return m_sounds.GetAt(i);
    }
    return nullptr;
}

int CSDSynthDrumDef::FindPitchOfSound(int soundIndex) const
{
    for (int i = 0; i < m_sounds.GetSize(); ++i) {
        // The test for a negative index keeps a query for -1, no sound, from matching a drum sound
        // whose patch id is -1. If several keys play the sound, the first listed is returned.
        if (soundIndex >= 0 && m_sounds.GetAt(i)->GetPatchID() == soundIndex)
            return m_sounds.GetAt(i)->GetPitch();
    }
    return -1;
}
