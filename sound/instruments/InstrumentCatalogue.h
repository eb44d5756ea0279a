#pragma once

#include "foundation/core/CMString.h"

#include <vector>

// The built-in instrument catalogue: 276 rows, each naming an instrument and its General MIDI program
// (counted from 1; 0 for none; the named percussion rows hold a percussion key instead). The sound database
// finds a catalogue instrument's sound through its program. Only the name and the program are kept so far;
// the staves, clefs, transposition and range of each row come with the catalogue's own code.
struct CDefaultInstrument_Info
{
    CMString m_strName;
    int m_nProgram = 0;
};

// Fills the catalogue once, registering the string tables first (twenty rows take their names from them);
// later calls do nothing.
void InitInstrumentCatalogue();
// The rows in catalogue order; empty before InitInstrumentCatalogue.
const std::vector<CDefaultInstrument_Info>& GetDefaultInstruments();
