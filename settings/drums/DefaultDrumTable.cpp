#include "settings/drums/DefaultDrumTable.h"

#include <array>

namespace {

struct BuiltInDrum
{
    int nKey;
    const char* pName;
    bool bUsed;
    bool bPreferred;
    int nHead;
    int nPos;
};

// The General MIDI percussion key map with the General MIDI Level 2 additions below 35 and above 81: sound
// name, whether the key belongs to the kit, whether it is the preferred key of its staff step, note-head type
// and staff step (half line spaces).
constexpr BuiltInDrum kBuiltInDrums[] = {
    {27, "High Q", false, false, 1, 4},
    {28, "Slap", false, false, 1, 3},
    {29, "Scratch Push", false, false, 1, 2},
    {30, "Scratch Pull", false, false, 1, 0},
    {31, "Sticks", false, false, 1, -1},
    {32, "Square Click", false, false, 1, -2},
    {33, "Metronome Click", false, false, 1, -3},
    {34, "Metronome Bell", false, false, 1, -4},
    {35, "Acoustic Bass Drum", true, true, 4, 2},
    {36, "Bass Drum", true, true, 1, -4},
    {37, "Rim Shot(Side Stick)", true, true, 11, -8},
    {38, "Snare Drum", true, true, 3, 0},
    {39, "Hand Clap", false, false, 1, -6},
    {40, "Electric Snare", false, false, 1, -7},
    {41, "Low Floor Tom", true, true, 1, -2},
    {42, "Closed Hi-Hat", true, false, 4, -9},
    {43, "High Floor Tom", true, true, 1, -3},
    {44, "Foot Hi-Hat", true, true, 4, 1},
    {45, "Low Tom", true, false, 1, -4},
    {46, "Open Hi-Hat", true, true, 4, -9},
    {47, "Low-Mid Tom", true, true, 1, -6},
    {48, "Hi-Mid Tom", true, true, 1, -7},
    {49, "Crash Cymbal 1", true, true, 4, -11},
    {50, "High Tom", true, false, 1, -1},
    {51, "Ride Cymbal 1", true, true, 4, -10},
    {52, "Chinese Cymbal", true, true, 1, -5},
    {53, "Ride Bell", false, false, 4, 3},
    {54, "Tambourine", false, false, 4, 0},
    {55, "Splash Cymbal", false, false, 4, -1},
    {56, "Cowbell", false, false, 4, -2},
    {57, "Crash Cymbal 2", false, false, 4, -3},
    {58, "Vibra Slap", false, false, 4, -4},
    {59, "Ride Cymbal 2", false, false, 4, -5},
    {60, "Hi Bongo", false, false, 4, -6},
    {61, "Low Bongo", false, false, 4, -6},
    {62, "Mute Hi Conga", false, false, 4, -7},
    {63, "Open Hi Conga", false, false, 3, 4},
    {64, "Low Conga", false, false, 3, 2},
    {65, "High Timbale", true, false, 3, -4},
    {66, "Low Timbale", false, false, 3, 0},
    {67, "High Agogo", false, false, 3, -1},
    {68, "Low Agogo", false, false, 3, -2},
    {69, "Cabasa", false, false, 3, -3},
    {70, "Maracas", false, false, 3, -5},
    {71, "Short Whistle", false, false, 3, -6},
    {72, "Long Whistle", false, false, 3, -7},
    {73, "Short Guiro", false, false, 3, -8},
    {74, "Long Guiro", false, false, 12, 4},
    {75, "Clavas", false, false, 12, 3},
    {76, "Hi Wood Block", false, false, 12, 1},
    {77, "Low Wood Block", false, false, 12, 0},
    {78, "Mute Cuica", false, false, 12, -1},
    {79, "Open Cuica", false, false, 12, -2},
    {80, "Mute Triangle", false, false, 12, -3},
    {81, "Open Triangle", false, false, 11, -5},
    {82, "Shaker", false, false, 12, -6},
    {83, "Jingle Bell", true, false, 4, -1},
    {84, "Bell Tree", false, false, 11, 2},
    {85, "Castanets", false, false, 3, 1},
    {86, "Mute Surdo", false, false, 3, 0},
    {87, "Open Surdo", false, false, 11, -3},
};

// Keys without a sound: a plain head at the staff's middle; the highest keys take the other head.
constexpr int kUnnamedHead = 3;
constexpr int kUnnamedPos = -4;
constexpr int kFirstKeyWithOtherHead = 123;
constexpr int kOtherHead = 35;

CDrumInfo BuiltInEntry(int key)
{
    CDrumInfo entry;
    for (const BuiltInDrum& drum : kBuiltInDrums) {
        if (drum.nKey == key) {
            entry.m_strName = CMString(drum.pName);
            entry.m_bUsed = drum.bUsed;
            entry.m_bMouse = drum.bPreferred;
            entry.m_nHead = drum.nHead;
            entry.m_nPos = drum.nPos;
            return entry;
        }
    }
    entry.m_nHead = key >= kFirstKeyWithOtherHead ? kOtherHead : kUnnamedHead;
    entry.m_nPos = kUnnamedPos;
    return entry;
}

using Entries = std::array<CDrumInfo, DefaultDrumTable::kKeyCount>;

Entries BuiltInEntries()
{
    Entries entries;
    for (int key = 0; key < DefaultDrumTable::kKeyCount; ++key)
        entries[key] = BuiltInEntry(key);
    return entries;
}

// Built once, on first use; the editor environment may change it afterwards.
Entries& CurrentEntries()
{
    static Entries gEntries = BuiltInEntries();
    return gEntries;
}

bool IsKey(int key)
{
    return key >= 0 && key < DefaultDrumTable::kKeyCount;
}

} // namespace

CDrumInfo DefaultDrumTable::GetEntry(int key)
{
    return IsKey(key) ? CurrentEntries()[key] : CDrumInfo();
}

CDrumInfo DefaultDrumTable::GetBuiltInEntry(int key)
{
    return IsKey(key) ? BuiltInEntry(key) : CDrumInfo();
}

void DefaultDrumTable::SetEntry(int key, const CDrumInfo& entry)
{
    if (IsKey(key))
        CurrentEntries()[key] = entry;
}

void DefaultDrumTable::Reset()
{
    CurrentEntries() = BuiltInEntries();
}
