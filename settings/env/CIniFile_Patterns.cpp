/*
 * Gives each pattern a section of its own, found by number, and keeps the number of patterns in a
 * separate group section. Notes and tuplets are numbered keys inside the pattern's section.
 * Nothing here ties the counts to the entries: the caller writes both and limits its loops by the
 * counts.
 */
#include "settings/env/CIniFile_Patterns.h"

namespace {

const QString kGroupSection = QStringLiteral("Group_Section");

CMString Key(const char* format, int index)
{
    return QString::asprintf(format, index);
}

} // namespace

CIniFile_Patterns::CIniFile_Patterns() : CIniFile(QStringLiteral("/KelEnv/Library/PatternsInfo.ini")) {}

CIniFile_Patterns::~CIniFile_Patterns() = default;

// Pattern 4 lives in "Pattern4_Section"; every access to a pattern goes through this name.
CMString CIniFile_Patterns::PatternSection(int pattern)
{
    return Key("Pattern%d_Section", pattern);
}

int CIniFile_Patterns::GetPatternCount()
{
    return GetInt(kGroupSection, QStringLiteral("Count"), 0);
}

void CIniFile_Patterns::SetPatternCount(int count)
{
    RemoveSection(kGroupSection);
    AddInt(kGroupSection, QStringLiteral("Count"), count);
}

// The stored int is narrowed to a signed char, so only -128 to 127 come back unchanged; 200 would
// read as -56. A null pointer skips that value.
void CIniFile_Patterns::GetPatternPak(int pattern, signed char* up, signed char* down)
{
    if (up)
        *up = static_cast<signed char>(GetInt(PatternSection(pattern), QStringLiteral("PakUp"), 0));
    if (down)
        *down = static_cast<signed char>(GetInt(PatternSection(pattern), QStringLiteral("PakDown"), 0));
}

int CIniFile_Patterns::GetPatternNoteCount(int pattern)
{
    return GetInt(PatternSection(pattern), QStringLiteral("Count"), 0);
}

void CIniFile_Patterns::AddPatternNoteCount(int pattern, int count)
{
    AddInt(PatternSection(pattern), QStringLiteral("Count"), count);
}

int CIniFile_Patterns::GetTupletKindCount(int pattern)
{
    return GetInt(PatternSection(pattern), QStringLiteral("TupletKindCount"), 0);
}

// A missing tuplet or note value reads -1, unlike the counts above, which read 0, so 0 remains
// usable as a real start or onset.
int CIniFile_Patterns::GetTupletCount(int pattern, int tuplet)
{
    return GetInt(PatternSection(pattern), Key("Tuplet%d_Count", tuplet), -1);
}

int CIniFile_Patterns::GetTupletStart(int pattern, int tuplet)
{
    return GetInt(PatternSection(pattern), Key("Tuplet%d_Start", tuplet), -1);
}

int CIniFile_Patterns::GetNoteOnsetScoreTime(int pattern, int note)
{
    return GetInt(PatternSection(pattern), Key("Note%d_OnSetScoreTime", note), -1);
}

int CIniFile_Patterns::GetNoteDurationScoreTime(int pattern, int note)
{
    return GetInt(PatternSection(pattern), Key("Note%d_DurationScoreTime", note), -1);
}

int CIniFile_Patterns::GetNoteOnsetRealTime(int pattern, int note)
{
    return GetInt(PatternSection(pattern), Key("Note%d_OnSetRealTime", note), -1);
}

int CIniFile_Patterns::GetNoteDurationRealTime(int pattern, int note)
{
    return GetInt(PatternSection(pattern), Key("Note%d_DurationRealTime", note), -1);
}

// The key texts of these writers must match those of the getters letter for letter, including the
// capital S in "OnSet", or the values read back as -1.
void CIniFile_Patterns::AddNoteOnsetScoreTime(int pattern, int note, int value)
{
    AddInt(PatternSection(pattern), Key("Note%d_OnSetScoreTime", note), value);
}

void CIniFile_Patterns::AddNoteDurationScoreTime(int pattern, int note, int value)
{
    AddInt(PatternSection(pattern), Key("Note%d_DurationScoreTime", note), value);
}

void CIniFile_Patterns::AddNoteOnsetRealTime(int pattern, int note, int value)
{
    AddInt(PatternSection(pattern), Key("Note%d_OnSetRealTime", note), value);
}

void CIniFile_Patterns::AddNoteDurationRealTime(int pattern, int note, int value)
{
    AddInt(PatternSection(pattern), Key("Note%d_DurationRealTime", note), value);
}

// Drops the whole section, with the tuplet and Pak values that no method of this class writes. The
// group count stays as it is and later patterns keep their numbers.
void CIniFile_Patterns::RemovePattern(int pattern)
{
    RemoveSection(PatternSection(pattern));
}
