#pragma once

#include "settings/env/CIniFile.h"

// The rhythm library: "Rhythm Group Names" lists the groups ("Count", "GroupName%d"); each group has a
// section "GroupName_" + its name with "Count" and per pattern "PatternName%d" and "PatternFile%d". A
// group or pattern whose name was cleared counts as absent.
class CIniFile_Rhythm : public CIniFile
{
public:
    CIniFile_Rhythm();
    ~CIniFile_Rhythm() override;

    int GetRhythmGroupCount();
    void AddRhythmGroupCount(int count);
    bool GetRhythmGroupName(int index, CMString* name);
    void AddRhythmGroupName(const CMString& name, int index);
    bool ReplaceRhythmGroupName(int index, const CMString& name);
    // Clears the first group of that exact name and removes its section.
    void RemoveRhythmGroup(const CMString& name);

    int GetRhythmPatternCount(const CMString& group);
    void AddRhythmPatternCount(const CMString& group, int count);
    // True only when both the pattern's name and its file name are set.
    bool GetRhythmPattern(const CMString& group, int index, CMString* name, CMString* file);
    void AddRhythmPattern(const CMString& group, int index, const CMString& name, const CMString& file);
    // Clears the name of the first pattern of the group with that exact name; its file name stays.
    void RemoveRhythmPattern(const CMString& group, const CMString& name);

private:
    static CMString GroupSection(const CMString& group);
};
