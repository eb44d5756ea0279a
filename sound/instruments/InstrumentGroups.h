#pragma once

#include "foundation/core/CMString.h"

// Two group vocabularies that are not interchangeable: the eight instrument groups the catalogue rows name
// ("Woodwinds" .. "Other"), and the nine bracket groups of a part, whose display names put "Timpani" after
// "Brass" and end with "None" (their dictionary names are ScSoundCatalogue's).

int GetInstrumentGroupCount();
// Empty outside 0..7.
CMString GetInstrumentGroupName(int index);
// The index of the group named exactly so; -1 when none is.
int FindInstrumentGroup(const CMString& name);
int GetBracketGroupCount();
// Display names of the bracket groups 0..8; empty outside.
CMString GetBracketGroupName(int index);
// The catalogue name of a common instrument named in the interface's language (string table 10); any other
// text comes back unchanged.
CMString GetDefaultInstrumentName(const CMString& name);
