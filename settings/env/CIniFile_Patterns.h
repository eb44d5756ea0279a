#pragma once

#include "settings/env/CIniFile.h"

// The rhythm patterns, note by note: "Group_Section" holds the pattern count; each pattern p has a section
// "Pattern%d_Section" with its note count, two signed-byte numbers ("PakUp", "PakDown"), its tuplet spans
// and per note the onset and duration in score time and in real time.
class CIniFile_Patterns : public CIniFile
{
public:
    CIniFile_Patterns();
    ~CIniFile_Patterns() override;

    int GetPatternCount();
    // Replaces the count: the section is rewritten.
    void SetPatternCount(int count);
    void GetPatternPak(int pattern, signed char* up, signed char* down);
    int GetPatternNoteCount(int pattern);
    void AddPatternNoteCount(int pattern, int count);
    int GetTupletKindCount(int pattern);
    int GetTupletCount(int pattern, int tuplet);
    int GetTupletStart(int pattern, int tuplet);
    int GetNoteOnsetScoreTime(int pattern, int note);
    int GetNoteDurationScoreTime(int pattern, int note);
    int GetNoteOnsetRealTime(int pattern, int note);
    int GetNoteDurationRealTime(int pattern, int note);
    void AddNoteOnsetScoreTime(int pattern, int note, int value);
    void AddNoteDurationScoreTime(int pattern, int note, int value);
    void AddNoteOnsetRealTime(int pattern, int note, int value);
    void AddNoteDurationRealTime(int pattern, int note, int value);
    void RemovePattern(int pattern);

private:
    static CMString PatternSection(int pattern);
};
