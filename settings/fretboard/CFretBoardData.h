#pragma once

#include "foundation/core/CMString.h"
#include "settings/fretboard/CFretSuffixEntry.h"

#include <QByteArray>

// The library of guitar chord diagrams, "/KelEnv/Library/FretBoard.ini": a tree of chord suffixes, root
// notes, bass notes and diagrams, looked up by exact (case-sensitive) names. The file is a byte file of its
// own line syntax, lines ended by CR LF:
//   [suffix]                      a new current suffix ("~", one character, then the suffix: the suffix)
//   root=diagram,diagram,...      diagrams of a root note under the current suffix
// A diagram is "%" bass "," frets "," strings "," fingers "," arcs "," base, or in the short form
// fingers "," arcs "," base (bass " ", 4 frets shown, 6 strings).
class CFretBoardData
{
public:
    static constexpr int kTextSize = CFretDiagramInfo::kTextSize;
    // Largest file that Load accepts.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    CFretBoardData();
    virtual ~CFretBoardData();

    CFretBoardData(const CFretBoardData&) = delete;
    CFretBoardData& operator=(const CFretBoardData&) = delete;

    static CMString GetFilePath();
    // The library the program ships, in its resource folder.
    static CMString GetDefaultFilePath();
    // Gives a user without a library the shipped one: copies it to GetFilePath() when nothing is there yet,
    // so that the user's own edits of the file are never overwritten. True when the user has a library
    // afterwards.
    static bool InstallDefaultFile(const CMString& source = GetDefaultFilePath());

    // Reads the library file; false when it is missing, unreadable or malformed (the diagrams before the
    // fault stay). A missing file leaves the library as it was.
    bool Load();
    // Writes the library through a temporary file; false, keeping the old file, when that fails.
    bool Save() const;
    // Replaces the library by the diagrams of the text; false at the first malformed line, keeping what was
    // read before it.
    bool ParseText(const char* buffer, int size);
    QByteArray ToText() const;

    // Copies one diagram out. The two text buffers must hold kTextSize bytes; they are zero-filled first and
    // stay so on failure. False for a null buffer, a name not in the library or an index out of range.
    bool GetChordFrets(const char* suffix, const char* root, const char* bass, int index,
                       signed char* fretsShown, signed char* strings, char* fingers, char* arcs,
                       unsigned char* base) const;
    // Flag set: every character becomes its digit value ('0'..'9' give 0..9, others 0). Flag clear: every
    // byte becomes the first character of its signed decimal text. Length -1: up to the terminating zero.
    static void ParseNumberList(char* text, bool toDigits, int length);

    // Appends a diagram, making missing entries; false (nothing added) when a name is empty or longer than
    // its field (suffix 15, root and bass 7) or the finger or arc text is empty or longer than 31.
    bool AddChordFrets(const char* suffix, const char* root, const char* bass, signed char fretsShown,
                       signed char strings, const char* fingers, const char* arcs, char base);
    // Overwrites an existing diagram; finger and arc texts longer than 31 characters are cut to 31. False
    // when the diagram does not exist.
    bool SetChordFrets(const char* suffix, const char* root, const char* bass, int index,
                       signed char fretsShown, signed char strings, const char* fingers, const char* arcs,
                       char base);
    bool RemoveChordFrets(const char* suffix, const char* root, const char* bass, int index);
    bool RemoveSuffix(const char* suffix);
    void RemoveAll();

    bool FindSuffix(const char* suffix, int* index) const;
    bool FindRoot(const char* root, int suffixIndex, int* index) const;
    bool FindBass(const char* bass, int suffixIndex, int rootIndex, int* index) const;
    bool AddSuffix(const char* suffix);
    bool AddRoot(const char* suffix, const char* root);
    bool AddBass(const char* suffix, const char* root, const char* bass);

private:
    CFretBassEntry* FindBassEntry(const char* suffix, const char* root, const char* bass) const;

    std::vector<std::unique_ptr<CFretSuffixEntry>> m_Suffixes;
};
