/*
 * Holds the display choices of a score as small members and moves them along three paths. Edits go
 * through the setters, which hand the property id, the member and the new value to ChangeMember.
 * SetProperty assigns a value by id straight to the member, without recording it. ReadProperty and
 * WriteProperties carry the same members through the file, the property id serving as the record's
 * tag, so a new setting needs its case in both and in SetProperty.
 */
#include "score/settings/CScScoreHeadView.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/settings/SettingsStream.h"

#include <QIODevice>

using namespace ScSettingsStream;

CScScoreHeadView::CScScoreHeadView(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kScoreHeadView);
    // The GetDefault functions have the last word on these four settings, as they overwrite the
    // header's initialisers. The other members start from the header alone.
    m_nShowSystemBar = GetDefaultShowSystemBar();
    m_nShowStaffName = GetDefaultShowStaffName();
    m_nShowNatural = GetDefaultShowNatural();
    m_nShowPreChange = GetDefaultShowPreChange();
}

void CScScoreHeadView::SetShowSystemBar(unsigned char show)
{
    ChangeMember<unsigned char>(this, kPropShowSystemBar, m_nShowSystemBar, show);
}

void CScScoreHeadView::SetShowStaffName(unsigned char mode)
{
    ChangeMember<unsigned char>(this, kPropShowStaffName, m_nShowStaffName, mode);
}

void CScScoreHeadView::SetShowNatural(unsigned char mode)
{
    ChangeMember<unsigned char>(this, kPropShowNatural, m_nShowNatural, mode);
}

void CScScoreHeadView::SetShowPreChange(unsigned char bits)
{
    ChangeMember<unsigned char>(this, kPropShowPreChange, m_nShowPreChange, bits);
}

void CScScoreHeadView::SetViewByte(unsigned char frame)
{
    ChangeMember<unsigned char>(this, kPropViewByte, m_nViewByte, frame);
}

void CScScoreHeadView::SetViewValue(short interval)
{
    ChangeMember<short>(this, kPropViewValue, m_nViewValue, interval);
}

void CScScoreHeadView::SetViewTransScore(bool transposed)
{
    // Writes a clean 0 or 1, so other bits that a file may have left in this byte do not survive
    // the edit.
    const unsigned char value = transposed ? 1 : 0;
    ChangeMember<unsigned char>(this, kPropViewTransScore, m_nViewTransScore, value);
}

// The bit argument is a mask, not a bit number. Switching off 0x02 in flags 0x13 gives 0x11. The
// change covers the whole byte, so putting back an old value also puts back the other four flags
// as they were then.
void CScScoreHeadView::SetViewFlagBit(unsigned char bit, bool on)
{
    const auto flags = static_cast<unsigned char>(on ? (m_nViewFlags | bit) : (m_nViewFlags & ~bit));
    ChangeMember<unsigned char>(this, kPropViewFlags, m_nViewFlags, flags);
}

void CScScoreHeadView::CopySettings(CScScoreHeadView* other)
{
    if (!other)
        return;
    SetShowSystemBar(other->m_nShowSystemBar);
    SetShowStaffName(other->m_nShowStaffName);
    SetShowNatural(other->m_nShowNatural);
    SetShowPreChange(other->m_nShowPreChange);
    m_nViewFlags = other->m_nViewFlags;
    m_nViewByte = other->m_nViewByte;
    m_nViewValue = other->m_nViewValue;
    m_nPartNameMode = other->m_nPartNameMode;
    m_nReserved = other->m_nReserved;
    m_nViewTransScore = other->m_nViewTransScore;
}

// The caller's pointer must lead to a value of the member's own type, since nothing here can check
// it. A null pointer changes nothing.
void CScScoreHeadView::SetProperty(int id, const void* value)
{
    if (!value)
        return;
    const unsigned char byte = *static_cast<const unsigned char*>(value);
    switch (id) {
    case kPropShowSystemBar:
        m_nShowSystemBar = byte;
        return;
    case kPropShowStaffName:
        m_nShowStaffName = byte;
        return;
    case kPropShowNatural:
        m_nShowNatural = byte;
        return;
    case kPropShowPreChange:
        m_nShowPreChange = byte;
        return;
    case kPropViewFlags:
        m_nViewFlags = byte;
        return;
    case kPropViewByte:
        m_nViewByte = byte;
        return;
    case kPropViewValue:
        // Needs the full two bytes. The single byte taken above would turn 300 (0x012C) into 44 on
        // a little-endian machine.
        m_nViewValue = *static_cast<const short*>(value);
        return;
    case kPropPartNameMode:
        m_nPartNameMode = byte;
        return;
    case kPropReserved:
        m_nReserved = byte;
        return;
    case kPropViewTransScore:
        m_nViewTransScore = byte & 0x01;
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScScoreHeadView::ReadObject(QIODevice* device, int length, void* context)
{
    // The check below must follow the reading, and it also runs when reading failed. A stored 0 or
    // -5 becomes 3, while 1 stays. The result handed back is still that of the base class.
    const bool read = CScObject::ReadObject(device, length, context);
    // The bar numbers sit on every interval-th bar: an interval below 1 from a damaged file would divide by
    // zero, so it reads as the default.
    if (m_nViewValue < 1)
        m_nViewValue = kDefaultBarNumberInterval;
    return read;
}

bool CScScoreHeadView::ReadProperty(QIODevice* device, char tag, void* context)
{
    // Plain char may be signed, so the tag is compared by its unsigned byte value.
    switch (static_cast<unsigned char>(tag)) {
    case kPropShowSystemBar:
        return ScStreamReadValue<quint8>(device, &m_nShowSystemBar);
    case kPropShowStaffName:
        return ScStreamReadValue<quint8>(device, &m_nShowStaffName);
    case kPropShowNatural:
        return ScStreamReadValue<quint8>(device, &m_nShowNatural);
    case kPropShowPreChange:
        return ScStreamReadValue<quint8>(device, &m_nShowPreChange);
    case kPropViewFlags:
        return ScStreamReadValue<quint8>(device, &m_nViewFlags);
    case kPropViewByte:
        return ScStreamReadValue<quint8>(device, &m_nViewByte);
    case kPropViewValue:
        // The one 16-bit record among the ten. A record is a tag followed by the bare value, so
        // the width read here has to match the one in WriteProperties, or the next tag would be
        // looked for at the wrong byte.
        return ScStreamReadValue<qint16>(device, &m_nViewValue);
    case kPropPartNameMode:
        return ScStreamReadValue<quint8>(device, &m_nPartNameMode);
    case kPropReserved:
        return ScStreamReadValue<quint8>(device, &m_nReserved);
    case kPropViewTransScore:
        // Kept as stored; only bit 0 is asked.
        return ScStreamReadValue<quint8>(device, &m_nViewTransScore);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScScoreHeadView::WriteProperties(QIODevice* device, void*)
{
    // The chain stops at the first record that fails and returns false. Records written before
    // that stay in the device.
    return WriteTagged<quint8>(device, kPropShowSystemBar, m_nShowSystemBar) &&
           WriteTagged<quint8>(device, kPropShowStaffName, m_nShowStaffName) &&
           WriteTagged<quint8>(device, kPropShowNatural, m_nShowNatural) &&
           WriteTagged<quint8>(device, kPropShowPreChange, m_nShowPreChange) &&
           WriteTagged<quint8>(device, kPropViewFlags, m_nViewFlags) &&
           WriteTagged<quint8>(device, kPropViewByte, m_nViewByte) &&
           WriteTagged<qint16>(device, kPropViewValue, m_nViewValue) &&
           WriteTagged<quint8>(device, kPropPartNameMode, m_nPartNameMode) &&
           WriteTagged<quint8>(device, kPropReserved, m_nReserved) &&
           WriteTagged<quint8>(device, kPropViewTransScore, m_nViewTransScore);
}

void CScScoreHeadView::Invalidate()
{
    InvalidateOwningScore(this);
}
