#pragma once

#include <memory>

class CScChordSymbolMsg;

// A working copy of a chord symbol for the chord dialogs: all its values, its parent link to the source's
// parent so that it reaches the score's fonts, but no place in the parent's list; it records nothing and is
// not drawn as selected. Null for a null source.
std::unique_ptr<CScChordSymbolMsg> MakeChordSymbolCopy(CScChordSymbolMsg* source);
