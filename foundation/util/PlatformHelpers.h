#pragma once

#include "foundation/core/CMString.h"

// Small services of the desktop, and placeholders whose fixed results callers test.

// The display name of the documents location, a name for users and not a path.
CMString GetDocumentsFolderName();

// The character set of a font face: always 0, the default set.
int GetFontCharset(const CMString& faceName);
// Whether a character is a single-byte character of a character set: always true, so the chord symbols treat
// exactly the digits 0 to 9 as digits.
bool IsSingleByteChar(char ch, short nCharset);
// Called for each printed page before its placement is computed; nothing to prepare here.
int PreparePrintPage();
