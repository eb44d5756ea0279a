#pragma once

// Sounds of the desktop. Their own target (cantivo_platform_sound), so that only the programs that make a
// sound link the multimedia and widget libraries; the engine and the tools do not.

// Plays the desktop's alert sound.
void Beep();
// Plays the sound file named by the number in decimal ("12" for 12), relative to the working folder, without
// waiting for it. Returns false when the file is missing or no sound player could be started.
bool PlaySoundFile(int nSound);
