#pragma once

// Returns every process-wide value of sound output, and of the score model, settings and foundation below it,
// to its state before start-up: no player (its devices stopped), no SoundFont synthesizer, the system clock,
// the velocity variation seeded afresh, the built-in synthesizer's SoundFont chosen by the system, no device
// patches registered. Tests run it after every test.
void ResetSoundProcessState();
