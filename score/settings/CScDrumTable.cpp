/*
 * Keeps one drum entry per key, each changeable as a property, and reads and writes the whole set
 * as one tagged record. Edits go through SetDrumInfo, which reports the change before storing it,
 * while SetProperty, CopyData and ReadProperty store directly. A table equal to the built-in kit
 * writes no record of its own. ReadDrumInfo and WriteDrumInfo must keep the same field order and
 * the same choice of string form.
 */
#include "score/settings/CScDrumTable.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/settings/SettingsStream.h"
#include "settings/drums/DefaultDrumTable.h"

#include <QIODevice>

using namespace ScSettingsStream;

namespace {

bool IsKey(int key)
{
    return key >= 0 && key < CScDrumTable::kKeyCount;
}

} // namespace

CScDrumTable::CScDrumTable(CScObject* superObject) : CScObject(superObject)
{
    // The kind is set here as well as by the registry, so a table made directly is written under its kind.
    SetObjectKind(ScKind::kDrumTable);
    for (int key = 0; key < kKeyCount; ++key)
        m_entries[key] = DefaultDrumTable::GetEntry(key);
}

CDrumInfo CScDrumTable::GetDrumInfo(int key) const
{
    return IsKey(key) ? m_entries[key] : CDrumInfo();
}

void CScDrumTable::SetDrumInfo(int key, const CDrumInfo& entry)
{
    if (!IsKey(key))
        return;
    // The old value is passed from the member itself, so this call has to come before the
    // assignment. The id is the first entry id plus the key, which SetProperty turns back into the
    // key.
    ChangeObject<CDrumInfo>(this, kFirstEntryProperty + key, m_entries[key], entry);
    m_entries[key] = entry;
}

void CScDrumTable::SetDefaultDrums()
{
    for (int key = 0; key < kKeyCount; ++key)
        SetDrumInfo(key, DefaultDrumTable::GetBuiltInEntry(key));
}

// Copies the entries without reporting changes, unlike CopyFrom, which sends every key through
// SetDrumInfo.
void CScDrumTable::CopyData(CScObject* other)
{
    auto* table = qobject_cast<CScDrumTable*>(other);
    if (!table || table == this)
        return;
    for (int key = 0; key < kKeyCount; ++key)
        m_entries[key] = table->m_entries[key];
}

void CScDrumTable::CopyFrom(CScObject* other)
{
    // An object of another class casts to null, which the overload ignores, so the table stays as
    // it is.
    CopyFrom(qobject_cast<CScDrumTable*>(other));
}

void CScDrumTable::CopyFrom(CScDrumTable* other)
{
    if (!other || other == this)
        return;
    for (int key = 0; key < kKeyCount; ++key)
        SetDrumInfo(key, other->m_entries[key]);
}

void CScDrumTable::SetProperty(int id, const void* value)
{
    if (!value)
        return;
    // Ids below the first entry id give a negative key and fall through to the base class. For an
    // entry id, value must point to a CDrumInfo, as nothing here can check its type.
    const int key = id - kFirstEntryProperty;
    if (IsKey(key)) {
        m_entries[key] = *static_cast<const CDrumInfo*>(value);
        return;
    }
    // Ids above the last key name nothing of this class.
    if (key >= kKeyCount)
        return;
    CScObject::SetProperty(id, value);
}

bool CScDrumTable::IsBuiltInKit() const
{
    for (int key = 0; key < kKeyCount; ++key) {
        // A single differing entry is enough for WriteProperties to write all keys, since the
        // record has no form for a partial set.
        if (m_entries[key] != DefaultDrumTable::GetBuiltInEntry(key))
            return false;
    }
    return true;
}

bool CScDrumTable::ReadProperty(QIODevice* device, char tag, void* context)
{
    // Plain char may be signed, so without the cast a tag of 0x80 or above would be negative and
    // never equal an unsigned constant.
    if (static_cast<unsigned char>(tag) != kTagEntries)
        return CScObject::ReadProperty(device, tag, context);
    quint8 count = 0;
    // The count must match exactly, because the loop below reads a fixed number of entries and any
    // other count would leave the stream at the wrong place.
    if (!ScStreamReadValue<quint8>(device, &count) || count != kKeyCount)
        return false;
    // All or nothing: a damaged record leaves the table as it was.
    CDrumInfo entries[kKeyCount];
    for (CDrumInfo& entry : entries) {
        if (!ReadDrumInfo(device, &entry, context))
            return false;
    }
    for (int key = 0; key < kKeyCount; ++key)
        m_entries[key] = entries[key];
    return true;
}

bool CScDrumTable::WriteProperties(QIODevice* device, void* context)
{
    if (!CScObject::WriteProperties(device, context))
        return false;
    if (IsBuiltInKit())
        return true;
    if (!WriteTagged<quint8>(device, kTagEntries, kKeyCount))
        return false;
    for (const CDrumInfo& entry : m_entries) {
        if (!WriteDrumInfo(device, entry, context))
            return false;
    }
    return true;
}

bool CScDrumTable::ReadDrumInfo(QIODevice* device, CDrumInfo* entry, void* context)
{
    if (!device || !entry)
        return false;
    CMString name;
    // The context decides how the name is stored: with one, in the string kind it names; without
    // one, as UTF-8. WriteDrumInfo branches on the same condition.
    const bool nameRead = context ? name.Read(device, StringKindOf(context)) : name.ReadUtf8(device);
    quint8 used = 0;
    quint8 preferred = 0;
    qint32 head = 0;
    qint32 pos = 0;
    if (!nameRead || !ScStreamReadValue<quint8>(device, &used) ||
        !ScStreamReadValue<quint8>(device, &preferred) || !ScStreamReadValue<qint32>(device, &head) ||
        !ScStreamReadValue<qint32>(device, &pos))
        return false;
    entry->m_strName = name;
    // Only the lowest bit of each flag byte counts, so 1 and 3 read as true, 0 and 2 as false. The
    // entry is filled only after every read has succeeded.
    entry->m_bUsed = (used & 1) != 0;
    entry->m_bMouse = (preferred & 1) != 0;
    entry->m_nHead = head;
    entry->m_nPos = pos;
    return true;
}

bool CScDrumTable::WriteDrumInfo(QIODevice* device, const CDrumInfo& entry, void* context)
{
    if (!device)
        return false;
    bool nameWritten = false;
    if (context) {
        nameWritten = entry.m_strName.Write(device);
    } else {
        const QByteArray bytes = entry.m_strName.toUtf8();
        // The limit is 32767 bytes, not characters: 20000 letters of two bytes each make 40000
        // bytes and the write fails. An empty name passes, as a zero length followed by no bytes.
        nameWritten = bytes.size() <= 0x7FFF &&
                      ScStreamWriteValue<quint16>(device, static_cast<quint16>(bytes.size())) &&
                      device->write(bytes) == bytes.size();
    }
    // The && chain fixes the order of the fields and stops at the first failure; bytes already
    // written stay in the device, so a false result means an incomplete record.
    return nameWritten && ScStreamWriteValue<quint8>(device, entry.m_bUsed ? 1 : 0) &&
           ScStreamWriteValue<quint8>(device, entry.m_bMouse ? 1 : 0) &&
           ScStreamWriteValue<qint32>(device, entry.m_nHead) &&
           ScStreamWriteValue<qint32>(device, entry.m_nPos);
}
