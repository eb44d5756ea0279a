/*
 * Serves two fixed lists of group names by index, searches one of them by name, and turns a
 * translated instrument name into the name its catalogue row goes by.
 */
#include "sound/instruments/InstrumentGroups.h"

#include "foundation/strings/CMStringList.h"

namespace {

// BuildInstrumentList stores positions in this array as m_nGroup, so moving a name changes the
// group number of its instruments.
const char* const kInstrumentGroups[] = {"Woodwinds", "Brass",    "Percussion", "Singers",
                                         "Keyboards", "Guitars", "Strings",    "Other"};
// Positions agree with the list above only for 0 and 1: "Percussion" is 2 there and 3 here.
const char* const kBracketGroups[] = {"Woodwinds", "Brass",   "Timpani", "Percussion", "Singers",
                                      "Keyboards", "Guitars", "Strings", "None"};

// Strings of table 10 in the order they are compared, with the catalogue name each stands for: among equal
// translations the earlier row wins.
const struct
{
    int stringId;
    const char* name;
} kDefaultNames[] = {{8, "Piccolo"},          {9, "Flute"},           {10, "Flute"},         {11, "Bassoon"},
                     {12, "Clarinet in Bb"},  {13, "Oboe"},           {14, "Trumpet in Bb"}, {15, "Trombone"},
                     {16, "Tuba"},            {17, "Timpani(No Key)"}, {7, "Acoustic Guitar"}, {18, "Electric Guitar"},
                     {19, "Bass Guitar"},     {20, "Accordion"},      {21, "Violin"},        {22, "Viola"},
                     {23, "Violoncello"},     {24, "Contrabass"}};

} // namespace

int GetInstrumentGroupCount()
{
    // Must equal the length of kInstrumentGroups, since the bounds check of GetInstrumentGroupName
    // relies on it.
    return 8;
}

CMString GetInstrumentGroupName(int index)
{
    return index >= 0 && index < GetInstrumentGroupCount() ? CMString(kInstrumentGroups[index]) : CMString();
}

int FindInstrumentGroup(const CMString& name)
{
    for (int i = 0; i < GetInstrumentGroupCount(); ++i) {
        if (GetInstrumentGroupName(i) == name)
            return i;
    }
    return -1;
}

int GetBracketGroupCount()
{
    return 9;
}

CMString GetBracketGroupName(int index)
{
    return index >= 0 && index < GetBracketGroupCount() ? CMString(kBracketGroups[index]) : CMString();
}

CMString GetDefaultInstrumentName(const CMString& name)
{
    for (const auto& entry : kDefaultNames) {
        // The strings are looked up anew on each call; ids 9 and 10 both lead to "Flute".
        if (LoadTableString(10, entry.stringId) == name)
            return CMString(entry.name);
    }
    return name;
}
