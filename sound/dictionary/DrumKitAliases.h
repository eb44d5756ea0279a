#pragma once

class QString;

// The drums of the styled kits (dance, jazz, rods, ...) that stand for a General MIDI drum: each entry names the
// General MIDI drum and its sound ID in the General MIDI kit; every source sound ID belongs to one entry.
struct DrumKitAlias
{
    const char* drumName; // "Snare Drum 1"
    const char* target;   // "unpitched.drum.medium.snare drum.snares on"
};

// The entry of a source sound ID; null for any other text.
const DrumKitAlias* FindDrumKitAlias(const QString& soundId);
int GetDrumKitAliasCount();
int GetDrumKitAliasSourceCount();
