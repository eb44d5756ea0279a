/*
 * Keeps a two-level index: a numbered list of group names, where each name leads to a section
 * listing that group's patterns as pairs of name and file. Removing an entry leaves a gap and does
 * not renumber the rest, so the counts are numbers of slots, and a loop over them has to skip the
 * slots whose getter returns false.
 */
#include "settings/env/CIniFile_Rhythm.h"

namespace {

const QString kGroupNames = QStringLiteral("Rhythm Group Names");

CMString Key(const char* format, int index)
{
    return QString::asprintf(format, index);
}

} // namespace

CIniFile_Rhythm::CIniFile_Rhythm() : CIniFile(QStringLiteral("/KelEnv/Rhythm/RhythmInfo.ini")) {}

CIniFile_Rhythm::~CIniFile_Rhythm() = default;

// The section is found by the group's name, not its index: group "Rock" is stored in
// "GroupName_Rock".
CMString CIniFile_Rhythm::GroupSection(const CMString& group)
{
    return QStringLiteral("GroupName_") + group;
}

int CIniFile_Rhythm::GetRhythmGroupCount()
{
    return GetInt(kGroupNames, QStringLiteral("Count"), 0);
}

void CIniFile_Rhythm::AddRhythmGroupCount(int count)
{
    AddInt(kGroupNames, QStringLiteral("Count"), count);
}

bool CIniFile_Rhythm::GetRhythmGroupName(int index, CMString* name)
{
    const CMString value = GetString(kGroupNames, Key("GroupName%d", index), CMString());
    if (name)
        *name = value;
    return !value.isEmpty();
}

void CIniFile_Rhythm::AddRhythmGroupName(const CMString& name, int index)
{
    AddString(kGroupNames, Key("GroupName%d", index), name);
}

// Changes only the entry in the list; the patterns stay in the section of the former name.
bool CIniFile_Rhythm::ReplaceRhythmGroupName(int index, const CMString& name)
{
    return ReplaceString(kGroupNames, Key("GroupName%d", index), name);
}

void CIniFile_Rhythm::RemoveRhythmGroup(const CMString& name)
{
    const int count = GetRhythmGroupCount();
    for (int i = 0; i < count; ++i) {
        CMString groupName;
        GetRhythmGroupName(i, &groupName);
        // Gaps read as empty names, so without the second test an empty name would match the first
        // gap.
        if (groupName == name && !name.isEmpty()) {
            // Count is left alone, so the groups after this one keep their indexes.
            ClearValue(kGroupNames, Key("GroupName%d", i));
            RemoveSection(GroupSection(name));
            return;
        }
    }
}

int CIniFile_Rhythm::GetRhythmPatternCount(const CMString& group)
{
    return GetInt(GroupSection(group), QStringLiteral("Count"), 0);
}

void CIniFile_Rhythm::AddRhythmPatternCount(const CMString& group, int count)
{
    AddInt(GroupSection(group), QStringLiteral("Count"), count);
}

bool CIniFile_Rhythm::GetRhythmPattern(const CMString& group, int index, CMString* name, CMString* file)
{
    // An entry is valid only with both parts. Without a name the file output is not touched; with
    // a name but no file, both outputs are set and the result is still false.
    const CMString section = GroupSection(group);
    const CMString patternName = GetString(section, Key("PatternName%d", index), CMString());
    if (name)
        *name = patternName;
    if (patternName.isEmpty())
        return false;
    const CMString patternFile = GetString(section, Key("PatternFile%d", index), CMString());
    if (file)
        *file = patternFile;
    return !patternFile.isEmpty();
}

void CIniFile_Rhythm::AddRhythmPattern(const CMString& group, int index, const CMString& name,
                                       const CMString& file)
{
    const CMString section = GroupSection(group);
    AddString(section, Key("PatternName%d", index), name);
    AddString(section, Key("PatternFile%d", index), file);
}

void CIniFile_Rhythm::RemoveRhythmPattern(const CMString& group, const CMString& name)
{
    const int count = GetRhythmPatternCount(group);
    for (int i = 0; i < count; ++i) {
        CMString patternName;
        // A true result implies a nonempty name, so an empty argument matches nothing. Entries
        // that have a name but no file are passed over.
        if (GetRhythmPattern(group, i, &patternName, nullptr) && patternName == name) {
            // Clearing the name is enough to make GetRhythmPattern reject the slot; the file key
            // and the count remain. Only the first match is removed.
            ClearValue(GroupSection(group), Key("PatternName%d", i));
            return;
        }
    }
}
