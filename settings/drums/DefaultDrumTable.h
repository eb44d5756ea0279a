#pragma once

#include "settings/drums/CDrumInfo.h"

// The process-wide default drum kit, one entry per MIDI key 0..127. The editor environment file overwrites
// its flags from the drum mapping file, and a loaded drum set falls back on its head numbers.
class DefaultDrumTable
{
public:
    static constexpr int kKeyCount = 128;

    // A default entry for a key outside 0..127.
    static CDrumInfo GetEntry(int key);
    // Ignored for a key outside 0..127.
    static void SetEntry(int key, const CDrumInfo& entry);
    // Every entry back to its start value.
    static void Reset();
};
