#pragma once

#include "settings/drums/CInstrumentInfo.h"

class CMPtrArray;

// The drum-set file InstrumentDrum.ini of the environment's library folder: the drum tables of drum-kit
// entries (staff types 1 and 2) by instrument name, one "Drum_<name>" section each with four lines per used
// key. Each operation opens, reads or writes and closes the file; none reports an error, and a missing file
// reads as one without sections. The lists hold CInstrumentInfo pointers and are not owned.

CMString GetInstrumentDrumFilePath();
// Replaces the section of one name (an empty name is "Custom"); a table without used drums leaves none.
void SaveInstrumentDrumTable(const CMString& name, const CInstrumentInfo::DrumTable* table);
// Writes the file anew: one section per drum-kit entry with a table, a later entry of a name replacing an
// earlier one; sections of other names are dropped.
void SaveInstrumentDrumTables(CMPtrArray* list);
// Gives every drum-kit entry its table from the file; a kit without a section ends with no drum used.
void LoadInstrumentDrumTables(CMPtrArray* list);
