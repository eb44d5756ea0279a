#pragma once

#include "foundation/core/CMString.h"

// One chord suffix the program knows by name: the text a chord symbol stores after its root, and its key
// number, whose decimal digits are the steps in semitones from the root to each next chord tone.
struct CHORD_INFO
{
    CMString m_strName;
    int m_nKeyNum = 0;
};

// The built-in table of the 43 chord suffixes, in ascending byte order of their texts. It is constant: the
// chord library file is filled from it once, and the user's edits of that file never reach it.
class CScChordSymbolDefInfo
{
public:
    virtual ~CScChordSymbolDefInfo() = default;

    static int GetDefChordCount();
    // The suffix text of a row; empty for an index outside the table.
    static CMString GetDefChordName(int index);
    // The key number of a row; -1 for an index outside the table.
    static int GetDefChordKeyNum(int index);
};
