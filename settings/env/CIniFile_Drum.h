#pragma once

#include "settings/drums/CDrumInfo.h"
#include "settings/env/CIniFile.h"

#include <array>

class CInstrumentInfo;

// The drum mapping file: one section per drum set ("Drum_" + set name, "Drum_Custom" for an unnamed set)
// holding, per MIDI key 0..127 of the kit, "Drum%d_Used", "Drum%d_Mouse", "Drum%d_Head" and "Drum%d_Pos".
class CIniFile_Drum : public CIniFile
{
public:
    // Reads the file at a complete path; the set's section becomes the current one.
    CIniFile_Drum(const CMString& fullPath, const CMString& setName);
    ~CIniFile_Drum() override;

    CMString GetSectionName() const { return m_strSection; }
    static CMString SectionNameOf(const CMString& setName);

    bool IsDrumUsed(int key);
    bool IsDrumMouse(int key);
    // -1 when the key has no head number.
    int GetDrumHead(int key);
    int GetDrumPos(int key);
    void AddDrumUsed(int key, bool used);
    void AddDrumMouse(int key, bool mouse);
    void AddDrumHead(int key, int head);
    void AddDrumPos(int key, int pos);

    // Rewrites the instrument's section with the keys its drum table uses; nothing for a null instrument or
    // one without a drum table.
    void SaveDrumTable(CInstrumentInfo* instrument);
    // Replaces the section of a name by the used drums of a table (no section when none is used); the section
    // goes to the end of the file.
    void SaveDrumTable(const CMString& name, const std::array<CDrumInfo, 128>& table);
    // Fills the instrument's drum table (made first when it has none) from its section; a key without a head
    // number takes the head of the default drum table.
    void LoadDrumTable(CInstrumentInfo* instrument);

private:
    CMString m_strSection;
};
