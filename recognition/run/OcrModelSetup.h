#pragma once

// The recognition model and the classifier's set-up at the start of the application. The model ships
// unenciphered in the resource folder (ocr/OCRBinary), so it is loaded as it stands; there is no
// deciphering step.

#include "foundation/core/CMString.h"

#include <utility>

// ocr/OCRBinary in the application's resource folder.
CMString GetOcrModelResourcePath();
// Loads the model file (the resource's by default) for the engine; false, and no model, when it cannot
// be read or is shorter than the model's layout.
bool LoadOcrModelResource(const CMString& path = GetOcrModelResourcePath());


class AxMusicSymbolRecognizer;

// The one symbol classifier of the process, which the builder classifies bitmap pieces with. Created and
// released on the GUI thread when the main window is made and destroyed; null before, after, and when its
// networks could not all be read (nothing is shown to the user then).
bool CreateSymbolRecognizer();
void ReleaseSymbolRecognizer();
AxMusicSymbolRecognizer* GetSymbolRecognizer();
