#pragma once

#include "score/core/CScObject.h"
#include "settings/drums/CDrumInfo.h"

// A drum kit as a score object (kind "Drum"): one CDrumInfo per MIDI key 0..127, starting as a copy of the
// program's default drum table. The entry of key k is property 50 + k for undo.
//
// Stream: the base properties; a table whose entries differ from the built-in kit also writes tag 50 with a
// count byte (128) and every entry in its stored form, so an edited kit survives a save. A table read without
// that tag keeps the entries it was made with.
class CScDrumTable : public CScObject
{
    Q_OBJECT

public:
    static constexpr int kKeyCount = 128;
    static constexpr int kFirstEntryProperty = 50;
    static constexpr int kTagEntries = 50;

    // Not invokable through the meta-object system: a drum table is made directly or by kind.
    explicit CScDrumTable(CScObject* superObject);

    // The entry of a key 0..127; a default-constructed entry for any other key.
    CDrumInfo GetDrumInfo(int key) const;
    // Recorded (property 50 + key); a key outside 0..127 changes nothing.
    void SetDrumInfo(int key, const CDrumInfo& entry);
    // Every entry back to the built-in General MIDI kit, recorded.
    void SetDefaultDrums();

    // The 128 entries of another table; nothing of the base fields. CopyData copies plainly, CopyFrom through
    // the recorded setter so that a copy inside a transaction is undone with it.
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    virtual void CopyFrom(CScDrumTable* other);

    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

    // One entry in its stored form: the name (with a context as a counted string in the context's encoding;
    // without one a 16-bit byte count and 8-bit text), used and preferred (1 byte each), head type and staff
    // step (4 bytes each, little-endian). A failed read leaves the entry unchanged.
    static bool ReadDrumInfo(QIODevice* device, CDrumInfo* entry, void* context);
    static bool WriteDrumInfo(QIODevice* device, const CDrumInfo& entry, void* context);

private:
    bool IsBuiltInKit() const;

    CDrumInfo m_entries[kKeyCount];
};
