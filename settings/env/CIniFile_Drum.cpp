/*
 * Stores drum mappings as ini sections, one per set, with four values for a used key. The current
 * section name is shared state: the single-key methods work on it, and the table methods switch it
 * to the set they are given, so later single-key calls go to that set. The table methods call no
 * save, which leaves writing the file to the caller.
 */
#include "settings/env/CIniFile_Drum.h"

#include "settings/drums/DefaultDrumTable.h"
#include "settings/drums/CInstrumentInfo.h"

namespace {

CMString Key(const char* format, int key)
{
    return QString::asprintf(format, key);
}

} // namespace

CIniFile_Drum::CIniFile_Drum(const CMString& fullPath, const CMString& setName)
    : m_strSection(SectionNameOf(setName))
{
    // The mapping file normally lives in the environment's library folder, which may not exist yet.
    CreateEnvFolders();
    SetPath(fullPath);
    Load();
}

CIniFile_Drum::~CIniFile_Drum() = default;

CMString CIniFile_Drum::SectionNameOf(const CMString& setName)
{
    return QStringLiteral("Drum_") + (setName.isEmpty() ? QStringLiteral("Custom") : QString(setName));
}

bool CIniFile_Drum::IsDrumUsed(int key)
{
    // A missing key reads as -1 and so counts as unused, the same as a stored 0.
    return GetInt(m_strSection, Key("Drum%d_Used", key), -1) > 0;
}

bool CIniFile_Drum::IsDrumMouse(int key)
{
    return GetInt(m_strSection, Key("Drum%d_Mouse", key), -1) > 0;
}

int CIniFile_Drum::GetDrumHead(int key)
{
    return GetInt(m_strSection, Key("Drum%d_Head", key), -1);
}

int CIniFile_Drum::GetDrumPos(int key)
{
    return GetInt(m_strSection, Key("Drum%d_Pos", key), 0);
}

void CIniFile_Drum::AddDrumUsed(int key, bool used)
{
    AddInt(m_strSection, Key("Drum%d_Used", key), used ? 1 : 0);
}

void CIniFile_Drum::AddDrumMouse(int key, bool mouse)
{
    AddInt(m_strSection, Key("Drum%d_Mouse", key), mouse ? 1 : 0);
}

void CIniFile_Drum::AddDrumHead(int key, int head)
{
    AddInt(m_strSection, Key("Drum%d_Head", key), head);
}

void CIniFile_Drum::AddDrumPos(int key, int pos)
{
    AddInt(m_strSection, Key("Drum%d_Pos", key), pos);
}

void CIniFile_Drum::SaveDrumTable(CInstrumentInfo* instrument)
{
    if (!instrument || !instrument->HasDrumTable())
        return;
    SaveDrumTable(instrument->GetName(), *instrument->GetDrumTable());
}

void CIniFile_Drum::SaveDrumTable(const CMString& name, const std::array<CDrumInfo, 128>& table)
{
    m_strSection = SectionNameOf(name);
    // Dropped first, or keys the table no longer uses would keep their old entries.
    RemoveSection(m_strSection);
    for (int key = 0; key < CInstrumentInfo::kKeyCount; ++key) {
        const CDrumInfo& entry = table[static_cast<size_t>(key)];
        // Unused keys need no entry, since a missing one reads back as unused.
        if (!entry.m_bUsed)
            continue;
        AddDrumUsed(key, true);
        AddDrumMouse(key, entry.m_bMouse);
        AddDrumHead(key, entry.m_nHead);
        AddDrumPos(key, entry.m_nPos);
    }
}

void CIniFile_Drum::LoadDrumTable(CInstrumentInfo* instrument)
{
    if (!instrument)
        return;
    if (!instrument->HasDrumTable())
        instrument->CreateDrumTable();
    m_strSection = SectionNameOf(instrument->GetName());
    for (int key = 0; key < CInstrumentInfo::kKeyCount; ++key) {
        // Starts from the present entry, so whatever the section does not store is kept.
        CDrumInfo entry = instrument->GetDrumInfo(key);
        entry.m_bUsed = IsDrumUsed(key);
        entry.m_bMouse = IsDrumMouse(key);
        const int head = GetDrumHead(key);
        // The default head is also given to unused keys. With no section at all, the keys come out
        // unused, at position 0.
        entry.m_nHead = head == -1 ? DefaultDrumTable::GetEntry(key).m_nHead : head;
        entry.m_nPos = GetDrumPos(key);
        instrument->SetDrumInfo(key, entry);
    }
}
