#pragma once

#include "foundation/core/CMString.h"

// Small services of the desktop, and placeholders whose fixed results callers test.

// Plays the desktop's alert sound.
void Beep();
// Plays the sound file named by the number in decimal ("12" for 12), relative to the working folder, without
// waiting for it. Returns false when the file is missing or no sound player could be started.
bool PlaySoundFile(int nSound);
// The display name of the documents location, a name for users and not a path.
CMString GetDocumentsFolderName();

// The character set of a font face: always 0, the default set.
int GetFontCharset(const CMString& faceName);
// Whether a character is a single-byte character of a character set: always true, so the chord symbols treat
// exactly the digits 0 to 9 as digits.
bool IsSingleByteChar(char ch, short nCharset);
// Called for each printed page before its placement is computed; nothing to prepare here.
int PreparePrintPage();
