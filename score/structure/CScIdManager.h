#pragma once

#include "score/core/KindCode.h"

#include <QPointer>
#include <QVector>

class QIODevice;
class CScObject;
class CScObjectList;
class CScPart;
class CScPartList;

// The id register of a part list (stream record "IDMG"): the next part id and, per system, the next
// system-staff id. Not a score object; the part list owns it as a member and writes its record between the
// guide staff and the parts.
//
// Record: kind "IDMG" (4 bytes, or the compact one-byte index, which the registry does not have: such a
// record is skipped by readers and the register is rebuilt), int32 length of what follows, int16 next part
// id, int32 entry count, per entry int32 system number over all pages and int16 next system-staff id.
class CScIdManager
{
public:
    static constexpr int kKind = ScKind::kIdManager;

    CScIdManager() = default;
    CScIdManager(const CScIdManager& other) = default;
    CScIdManager& operator=(const CScIdManager& other) = default;

    // Gives a non-null part the next part id (CScPart::SetPartID) and counts on; -1 for null.
    short AssignPartID(CScPart* part);
    // The next system-staff id of the system holding the system staff (a new system starts at 1); -1 without
    // a system.
    short AssignSystemStaffID(CScObject* systemStaff);
    bool IsRegistered() const { return m_bRegistered; }
    // Next part id = largest part id of the list + 1 (1 when none is above 0); per system of the pages of the
    // list's score, next system-staff id = largest number of its system staves + 1 (1 for none). Marks the
    // register registered.
    void Register(CScPartList* partList);

    // Reads the body of a record whose kind and length the caller has read (length = bytes that follow).
    // System numbers are resolved among the systems of the owner's score; entries without a system are
    // dropped. False on a short or inconsistent record, with the register unchanged.
    bool Read(QIODevice* device, int length, CScPartList* owner);
    // Writes the whole record (kind, length, body). Entries whose system is gone are left out.
    bool Write(QIODevice* device, void* context) const;

    short GetNextPartID() const { return m_nNextPartID; }
    int GetSystemEntryCount() const { return m_entries.size(); }
    // The next id the system would get, 1 for a system not in the register.
    short GetNextSystemStaffID(CScObject* system) const;

    // The normal systems of a score's pages in order (the numbering of the record).
    static QVector<CScObject*> CollectScoreSystems(CScObject* score);

private:
    struct Entry
    {
        QPointer<CScObject> pSystem;
        short nNextID = 1;
    };

    short m_nNextPartID = 1;
    QVector<Entry> m_entries;
    bool m_bRegistered = false;
};
