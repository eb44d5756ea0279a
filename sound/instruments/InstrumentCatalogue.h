#pragma once

#include "foundation/core/CMString.h"

#include <vector>

// One row of the built-in instrument catalogue. Pitches are note names ("C5" is MIDI key 60); the program is
// General MIDI counted from 1 with 0 for none, except in the seven named percussion rows, which hold the
// General MIDI percussion key of their instrument there.
struct CDefaultInstrument_Info
{
    CDefaultInstrument_Info(const CMString& name, const CMString& staffName, const CMString& shortName,
                            const CMString& soundID, int staffCount, int staffType, int clef, int clef2,
                            const CMString& group, bool noKeySign, int program, const CMString& transpose,
                            const CMString& lowest, const CMString& highest, int level, bool hidden);

    CMString m_strName;      // the key readers find a row by, compared exactly
    CMString m_strStaffName; // the full name a staff or part set up from the row gets
    CMString m_strShortName;
    CMString m_strSoundID; // dotted: group, instrument, variants; empty in the rows named from string table 11
    int m_nStaffCount = 1;
    int m_nStaffType = 0; // 0 normal, 1 five-line percussion, 2 one-line percussion
    int m_nClef = 1;      // score clef type of the upper staff
    int m_nClef2 = 0;     // 2 (bass) for the second staff of a two-staff row, else 0
    CMString m_strGroup;  // "Woodwinds", "Brass", "Percussion", "Singers", "Keyboards", "Guitars", "Strings", "Other"
    bool m_bNoKeySign = false;
    int m_nProgram = 0;
    CMString m_strTranspose; // the pitch that sounds for a written C5
    CMString m_strLowest;    // sounding range; "C0" to "G10" is the whole key range
    CMString m_strHighest;
    int m_nLevel = 100;
    bool m_bHidden = false;
    // A German or Italian name of an instrument that an English row names already ("Sopran", "Flöte"): kept
    // so that a printed staff name in those languages finds its instrument, but not offered in the lists,
    // which would show the instrument twice.
    bool m_bForeignName = false;
};

constexpr int kDefaultInstrumentCount = 276;

// Fills the catalogue and the program names once, registering the string tables first (twenty rows take their
// names from them); later calls do nothing.
void InitInstrumentCatalogue();
// The rows in catalogue order; empty before InitInstrumentCatalogue. Readers that stop at the first match of a
// name find the first row of it (two rows are named "Glockenspiel").
const std::vector<CDefaultInstrument_Info>& GetDefaultInstruments();
// The first row named exactly so; null when there is none or before InitInstrumentCatalogue.
const CDefaultInstrument_Info* FindDefaultInstrument(const CMString& name);
// The program's own name of a 0-based General MIDI program; 128 and above name the drum kit.
CMString GetProgramName(unsigned char program);
