#pragma once

#include "settings/env/CIniFile.h"

// The chord library: "All Chord" holds the chord suffixes the chord naming knows, "User Chord" the user's
// own; each entry is a suffix name ("Name%d") and its interval digits ("KeyNum%d": the semitones from one
// chord note to the next, lowest first, "(major)" 43, "7" 433).
class CIniFile_Chord : public CIniFile
{
public:
    static const char* const kFileName;

    // Opens the library, creating it from the built-in chord definitions when it does not exist.
    CIniFile_Chord();
    ~CIniFile_Chord() override;

    // The sections now held are dropped and the file of that name below the environment root is read; a
    // missing file is created and filled with the built-in definitions, which are saved at once. False when
    // the name leads outside the environment root, the file cannot be read or the definitions could not be
    // saved (they are kept in memory then). A library without built-in rows (an earlier build's) gets them
    // and is saved.
    virtual bool LoadOrCreate(const CMString& name);

    int GetAllChordCount();
    int GetUserChordCount();
    // True only for an entry with a name and interval digits.
    bool GetAllChord(int index, CMString* name, int* keyNum);
    bool GetUserChord(int index, CMString* name, int* keyNum);
    void AddAllChordCount(int count);
    void AddUserChordCount(int count);
    void AddAllChord(int index, const CMString& name, int keyNum);
    void AddUserChord(int index, const CMString& name, int keyNum);

private:
    void AddBuiltInChords();
    bool GetChord(const CMString& section, int index, CMString* name, int* keyNum);
    void AddChord(const CMString& section, int index, const CMString& name, int keyNum);
};
