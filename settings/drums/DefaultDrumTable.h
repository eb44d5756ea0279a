#pragma once

#include "settings/drums/CDrumInfo.h"

// The process-wide default drum kit, one entry per MIDI key 0..127, starting from the built-in General MIDI
// kit. The editor environment file overwrites its flags from the drum mapping file, and a loaded drum set
// falls back on its head numbers.
class DefaultDrumTable
{
public:
    static constexpr int kKeyCount = 128;

    // A default-constructed entry for a key outside 0..127.
    static CDrumInfo GetEntry(int key);
    // The built-in entry of a key, whatever the environment changed.
    static CDrumInfo GetBuiltInEntry(int key);
    // Ignored for a key outside 0..127.
    static void SetEntry(int key, const CDrumInfo& entry);
    // Every entry back to its built-in value.
    static void Reset();
};
