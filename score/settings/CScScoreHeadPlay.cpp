/*
 * Keeps a score's playback settings and moves them between callers, the change recorder and the
 * tagged stream. Setters hand the new value to ChangeObject or ChangeMember, while SetProperty and
 * the read path store into the fields directly. The five play switches live in the flag word and
 * are queried through an atomic mirror of it, so code here that may alter the flag word follows up
 * with SyncPlaySwitches. On load, ReadProperty fills the fields record by record, and ReadObject
 * then corrects what depends on the stream version.
 */
#include "score/settings/CScScoreHeadPlay.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/settings/SettingsStream.h"

#include <QIODevice>

using namespace ScSettingsStream;

namespace {

// MIDI velocities from the softest level to the loudest, 13 apart.
constexpr unsigned char kDefaultDynamicValues[CScScoreHeadPlay::kDynamicCount] = {23, 36, 49,  62,
                                                                                  75, 88, 101, 114};
// Velocity scales (0, 1), duration scales (2, 3, 4) and the fermata's tempo scale (5), in percent.
constexpr unsigned short kDefaultArticValues[CScScoreHeadPlay::kArticCount] = {140, 125, 100, 40, 30, 200};

// The bits that reach the atomic mirror. kFlagOldSwitch is left out, so it stays in the flag word
// alone.
constexpr unsigned int kPlaySwitchBits =
    CScScoreHeadPlay::kFlagPlayAutoAccompaniment | CScScoreHeadPlay::kFlagPlayDynamicMsg |
    CScScoreHeadPlay::kFlagPlayFermataMsg | CScScoreHeadPlay::kFlagPlayTempoMsg |
    CScScoreHeadPlay::kFlagPlayArticMsg;

// Versions whose streams need corrections.
constexpr unsigned short kLastVersionWithByteArticValues = 784;
// The "First" limits are tested with <, the "Last" limit with <=. A stream of version 784 still
// has one-byte articulation values, and one of version 1024 needs only the fermata correction.
constexpr unsigned short kFirstVersionWithDynamicsSwitch = 771;
constexpr unsigned short kFirstVersionWithAbsoluteVelocityScales = 1024;
constexpr unsigned short kFirstVersionWithFermataSwitch = 1025;

// Reads a counted record of values of one width; the first values fill the array, the rest are consumed.
template <typename T> bool ReadCountedValues(QIODevice* device, T* values, int capacity, int width)
{
    // The record is one count byte followed by that many values.
    quint8 count = 0;
    if (!ScStreamReadValue<quint8>(device, &count))
        return false;
    // Runs to the stored count, not to the capacity: with 10 values for an array of 6, the last
    // four must still be consumed, or the next tag would be read from the middle of this record.
    for (int i = 0; i < count; ++i) {
        // With width 1 only one byte of this variable is filled, so it has to start at zero for
        // each value.
        quint16 value = 0;
        if (!ScStreamRead(device, &value, width))
            return false;
        if (i < capacity)
            values[i] = static_cast<T>(value);
    }
    // A count below the capacity is no error; the remaining entries keep what they held before.
    return true;
}

} // namespace

// All five switches start on. The mirror itself starts at 0, so without the sync they would be
// reported as off. The two arrays start as zeros and get their defaults here.
CScScoreHeadPlay::CScScoreHeadPlay(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kScoreHeadPlay);
    for (unsigned int bit : {kFlagPlayAutoAccompaniment, kFlagPlayDynamicMsg, kFlagPlayTempoMsg,
                             kFlagPlayArticMsg, kFlagPlayFermataMsg})
        SetFlag(bit, true, false);
    SyncPlaySwitches();
    for (int i = 0; i < kDynamicCount; ++i)
        m_nDynamicValues[i] = kDefaultDynamicValues[i];
    for (int i = 0; i < kArticCount; ++i)
        m_nArticValues[i] = kDefaultArticValues[i];
}

// Both limits are included: 8 and 32767 pass, 7 and 0 do not. The setter refuses a bad value,
// while ReadProperty replaces it with the default.
bool CScScoreHeadPlay::IsValidQuarterTicks(unsigned int ticks)
{
    return ticks >= kMinQuarterTicks && ticks <= kMaxQuarterTicks;
}

void CScScoreHeadPlay::SetQuarterDeltaTime(unsigned int ticks)
{
    if (!IsValidQuarterTicks(ticks))
        return;
    // The old value is passed along, so this must come before the store. The field is atomic,
    // which is why the setter stores the value itself.
    ChangeObject<unsigned int>(this, kPropQuarterTicks, GetQuarterDeltaTime(), ticks);
    m_nQuarterTicks.store(ticks, std::memory_order_relaxed);
}

void CScScoreHeadPlay::SetRhythmVolume(unsigned char volume)
{
    ChangeObject<unsigned char>(this, kPropRhythmVolume, GetRhythmVolume(), volume);
    m_nRhythmVolume.store(volume, std::memory_order_relaxed);
}

void CScScoreHeadPlay::SetReverbMode(unsigned char mode)
{
    ChangeMember<unsigned char>(this, kPropReverbMode, m_nReverbMode, mode);
}

void CScScoreHeadPlay::SetDeviceID(unsigned char id)
{
    ChangeMember<unsigned char>(this, kPropDeviceID, m_nDeviceID, id);
}

unsigned char CScScoreHeadPlay::GetDynamicValue(int index) const
{
    return (index >= 0 && index < kDynamicCount) ? m_nDynamicValues[index] : 0;
}

void CScScoreHeadPlay::SetDynamicValue(int index, unsigned char value)
{
    if (index < 0 || index >= kDynamicCount)
        return;
    // Each level has its own property id, 52 to 59 (index 3 is id 55), although the stream carries
    // all eight under tag 52.
    ChangeObject<unsigned char>(this, kPropFirstDynamicValue + index, m_nDynamicValues[index], value);
    m_nDynamicValues[index] = value;
}

unsigned short CScScoreHeadPlay::GetArticValue(int index) const
{
    return (index >= 0 && index < kArticCount) ? m_nArticValues[index] : 0;
}

void CScScoreHeadPlay::SetArticValue(int index, unsigned short value)
{
    if (index < 0 || index >= kArticCount)
        return;
    // Ids 102 to 107, which stay below the reverb mode's 112.
    ChangeObject<unsigned short>(this, kPropFirstArticValue + index, m_nArticValues[index], value);
    m_nArticValues[index] = value;
}

unsigned char CScScoreHeadPlay::GetDefaultDynamicValue(int index)
{
    return (index >= 0 && index < kDynamicCount) ? kDefaultDynamicValues[index] : 0;
}

unsigned short CScScoreHeadPlay::GetDefaultArticValue(int index)
{
    return (index >= 0 && index < kArticCount) ? kDefaultArticValues[index] : 0;
}

// The flag word changes first, because the mirror is copied from it.
void CScScoreHeadPlay::SetSwitch(unsigned int bit, bool on)
{
    SetFlag(bit, on, true);
    SyncPlaySwitches();
}

// Relaxed order is enough, since the mirror is a single word and announces no other data. A flag
// word with bits 1, 8 and 9 set gives a mirror of 0x300.
void CScScoreHeadPlay::SyncPlaySwitches()
{
    m_nPlaySwitches.store(GetFlag() & kPlaySwitchBits, std::memory_order_relaxed);
}

// Switches are copied one at a time rather than as a whole flag word, so this object's base flags
// and old switch stay as they are.
void CScScoreHeadPlay::CopySettings(CScScoreHeadPlay* other)
{
    if (!other)
        return;
    SetQuarterDeltaTime(other->GetQuarterDeltaTime());
    SetRhythmVolume(other->GetRhythmVolume());
    SetReverbMode(other->m_nReverbMode);
    SetDeviceID(other->m_nDeviceID);
    for (int i = 0; i < kDynamicCount; ++i)
        SetDynamicValue(i, other->m_nDynamicValues[i]);
    for (int i = 0; i < kArticCount; ++i)
        SetArticValue(i, other->m_nArticValues[i]);
    SetPlayAutoAccompaniment(other->IsPlayAutoAccompaniment());
    SetPlayDynamicMsg(other->IsPlayDynamicMsg());
    SetPlayTempoMsg(other->IsPlayTempoMsg());
    SetPlayArticMsg(other->IsPlayArticMsg());
    SetPlayFermataMsg(other->IsPlayFermataMsg());
}

void CScScoreHeadPlay::SetProperty(int id, const void* value)
{
    if (!value)
        return;
    // The id decides the type behind the pointer, so the caller must pass a value of exactly the
    // field's type. Reverb mode and device id are handled here because 112 and 113 would otherwise
    // fall into the articulation range below.
    switch (id) {
    case kPropQuarterTicks:
        m_nQuarterTicks.store(*static_cast<const unsigned int*>(value), std::memory_order_relaxed);
        return;
    case kPropRhythmVolume:
        m_nRhythmVolume.store(*static_cast<const unsigned char*>(value), std::memory_order_relaxed);
        return;
    case kPropReverbMode:
        m_nReverbMode = *static_cast<const unsigned char*>(value);
        return;
    case kPropDeviceID:
        m_nDeviceID = *static_cast<const unsigned char*>(value);
        return;
    default:
        break;
    }
    // Tested before the dynamic range, whose lower limit these ids pass too. Id 104 is index 2; id
    // 108 gives index 6 and changes nothing.
    if (id >= kPropFirstArticValue) {
        const int index = id - kPropFirstArticValue;
        if (index < kArticCount)
            m_nArticValues[index] = *static_cast<const unsigned short*>(value);
        return;
    }
    if (id >= kPropFirstDynamicValue) {
        // Ids 60 to 101 belong to no value and change nothing.
        const int index = id - kPropFirstDynamicValue;
        if (index < kDynamicCount)
            m_nDynamicValues[index] = *static_cast<const unsigned char*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
    // The base may have replaced the flag word, for instance when an undo restores it.
    SyncPlaySwitches();
}

bool CScScoreHeadPlay::ReadObject(QIODevice* device, int length, void* context)
{
    const bool read = CScObject::ReadObject(device, length, context);
    // Done before the result is checked, so the mirror matches the flag word even after a failed
    // read.
    SyncPlaySwitches();
    if (!read)
        return false;
    unsigned short version = 0;
    // Without a known version no correction is made.
    if (!GetStreamVersion(context, &version))
        return true;
    // The corrections follow the base read, since the flag word from the stream would overwrite
    // them.
    if (version < kFirstVersionWithDynamicsSwitch)
        SetFlag(kFlagPlayDynamicMsg, false, false);
    if (version < kFirstVersionWithAbsoluteVelocityScales) {
        SetFlag(kFlagOldSwitch, false, false);
        // Older files stored the two velocity scales as additions to 100 %.
        m_nArticValues[0] = static_cast<unsigned short>(m_nArticValues[0] + 100);
        m_nArticValues[1] = static_cast<unsigned short>(m_nArticValues[1] + 100);
    }
    // In these versions the articulation switch also governed fermatas, so its value is carried
    // over.
    if (version < kFirstVersionWithFermataSwitch)
        SetFlag(kFlagPlayFermataMsg, GetFlag(kFlagPlayArticMsg), false);
    // The corrections above changed the flag word after the first sync.
    SyncPlaySwitches();
    return true;
}

bool CScScoreHeadPlay::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropQuarterTicks: {
        quint32 ticks = 0;
        if (!ScStreamReadValue<quint32>(device, &ticks))
            return false;
        // A damaged or hostile file must not hand the tick arithmetic a zero divisor: an unusable resolution
        // reads as the default one.
        m_nQuarterTicks.store(IsValidQuarterTicks(ticks) ? ticks : kDefaultQuarterTicks,
                              std::memory_order_relaxed);
        return true;
    }
    // Read into a local first, because the atomic field cannot be filled through a plain pointer.
    case kPropRhythmVolume: {
        quint8 volume = 0;
        if (!ScStreamReadValue<quint8>(device, &volume))
            return false;
        m_nRhythmVolume.store(volume, std::memory_order_relaxed);
        return true;
    }
    case kPropReverbMode:
        return ScStreamReadValue<quint8>(device, &m_nReverbMode);
    case kPropDeviceID:
        return ScStreamReadValue<quint8>(device, &m_nDeviceID);
    case kPropFirstDynamicValue:
        return ReadCountedValues(device, m_nDynamicValues, kDynamicCount, 1);
    // Up to version 784 each value takes one byte, later two. An unknown version is read as two,
    // the width WriteProperties uses.
    case kPropFirstArticValue: {
        unsigned short version = 0;
        const bool byteValues =
            GetStreamVersion(context, &version) && version <= kLastVersionWithByteArticValues;
        return ReadCountedValues(device, m_nArticValues, kArticCount, byteValues ? 1 : 2);
    }
    default: {
        const bool read = CScObject::ReadProperty(device, tag, context);
        // The flag word is among the records the base reads.
        SyncPlaySwitches();
        return read;
    }
    }
}

bool CScScoreHeadPlay::WriteProperties(QIODevice* device, void*)
{
    if (!WriteTagged<quint32>(device, kPropQuarterTicks, GetQuarterDeltaTime()) ||
        !WriteTagged<quint8>(device, kPropRhythmVolume, GetRhythmVolume()))
        return false;
    // Reverb mode and device id are left out at their defaults; a newly made object already holds
    // those when it is read back.
    if (m_nReverbMode != kDefaultReverbMode && !WriteTagged<quint8>(device, kPropReverbMode, m_nReverbMode))
        return false;
    if (m_nDeviceID != kDefaultDeviceID && !WriteTagged<quint8>(device, kPropDeviceID, m_nDeviceID))
        return false;
    // The count byte follows the tag, then the values, as ReadCountedValues expects.
    if (!WriteTagged<quint8>(device, kPropFirstDynamicValue, kDynamicCount))
        return false;
    for (unsigned char value : m_nDynamicValues) {
        if (!ScStreamWriteValue<quint8>(device, value))
            return false;
    }
    if (!WriteTagged<quint8>(device, kPropFirstArticValue, kArticCount))
        return false;
    for (unsigned short value : m_nArticValues) {
        if (!ScStreamWriteValue<quint16>(device, value))
            return false;
    }
    // The flag word without the editing bits (edit started, selected).
    return WriteTagged<quint32>(device, kPropFlags, GetFlag() & ~(kFlagEditStarted | kFlagSelected));
}

// Passes the request on to the score that owns these settings.
void CScScoreHeadPlay::Invalidate()
{
    InvalidateOwningScore(this);
}
