#pragma once

#include "settings/drums/CDrumInfo.h"

#include <array>
#include <memory>

class QIODevice;

// One entry of an instrument list: an instrument as a user picks it for a new staff, with its names, staves,
// clefs, group, program (from 0), transposition (the note that sounds for a written C: note index 0..19 and
// octave, C in octave 5 for none), key range and, for a drum kit (staff type 1 or 2), a drum table of its own.
// Entries never share a table: copying copies its 128 entries.
class CInstrumentInfo
{
public:
    static constexpr int kKeyCount = 128;
    using DrumTable = std::array<CDrumInfo, kKeyCount>;

    CInstrumentInfo();
    explicit CInstrumentInfo(const CMString& name);
    CInstrumentInfo(const CInstrumentInfo& other);
    CInstrumentInfo& operator=(const CInstrumentInfo& other);
    ~CInstrumentInfo();

    CMString GetName() const { return m_strName; }
    void SetName(const CMString& name) { m_strName = name; }
    bool IsDrumKit() const { return m_nStaffType == 1 || m_nStaffType == 2; }

    bool HasDrumTable() const { return m_pDrumTable != nullptr; }
    const DrumTable* GetDrumTable() const { return m_pDrumTable.get(); }
    // A new table holding the default entry of every key; replaces a table the instrument had.
    void CreateDrumTable();
    void FreeDrumTable() { m_pDrumTable.reset(); }
    // A default entry when there is no table or the key lies outside 0..127.
    CDrumInfo GetDrumInfo(int key) const;
    // Ignored when there is no table or the key lies outside 0..127.
    void SetDrumInfo(int key, const CDrumInfo& entry);

    // Semitones of the transposition (Clarinet in Bb: -2).
    signed char GetTranspose() const;
    CMString GetTransposeNoteName() const;
    CMString GetTransposeOctaveText() const;

    // The "INSI" block: kind, length, tags 0 to 14 and, with a drum table, tag 15 and the table. The key
    // signature flag is not part of it.
    bool Write(QIODevice* device) const;
    // Reads one block; fields whose tags are missing keep their values. False when the block is cut short;
    // the fields read until then stay.
    bool Read(QIODevice* device);

    CMString m_strName;
    CMString m_strStaffName;
    CMString m_strShortName;
    int m_nStaffCount = 1;
    int m_nStaffType = 0;
    int m_nClef = 0;
    int m_nClef2 = 0;
    int m_nGroup = 0;
    int m_nProgram = 0;
    int m_nTransposeNote = 0;
    int m_nTransposeOctave = 5;
    int m_nLowestKey = 0;
    int m_nHighestKey = 127;
    int m_nLevel = 127;
    bool m_bNoKeySign = false;
    bool m_bExtra = false;

private:
    std::unique_ptr<DrumTable> m_pDrumTable;
};

// The names of the transposition notes 0..19 ("C", "C#", "Db", ... "B#"); empty outside.
CMString GetNoteName(int index);
// The sharp name of a key's pitch class; empty for a negative remainder.
CMString GetKeyName(int key);
