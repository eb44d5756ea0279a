#pragma once

// The General MIDI program of a sound index (an index into the sound dictionary's list of sound IDs) on a
// synthesizer device definition, or -1 when the device has no program for it. Device 0 is the General MIDI
// definition; melodic is false on the drum channel (MIDI channel 9), where a program chooses a kit.
//
// The device definitions come from the sound dictionaries through ScSynthDevices. Until they register, the
// answer comes from the built-in catalogue: a melodic sound plays the General MIDI preset whose instrument
// has that sound, and the drum channel has the one standard kit, program 0.
int MapSoundToProgram(unsigned char device, int soundIndex, bool melodic);
