/*
 * Turns indices into texts: pitch names come from a fixed array, the other texts from string table
 * 7 at a fixed offset. Pitch, paper size and step texts are empty for an index outside their
 * range.
 */
#include "settings/names/PitchNames.h"

#include "foundation/strings/CMStringList.h"

namespace {

constexpr int kTextsTable = 7;
constexpr int kFirstPaperSizeId = 275;
constexpr int kPaperSizeCount = 16;
constexpr int kFirstFileNameId = 7;
constexpr int kFirstStepTextId = 470;
constexpr int kStepTextCount = 11;

// The position is the index callers pass, so reordering changes their results. Sharps and flats of
// one pitch are separate entries: 2 is "C#", 3 is "Db".
const char* const kPitchNames[] = {"B#", "C",  "C#", "Db", "D",  "D#", "Eb", "E",  "E#", "Fb", "F",
                                   "F#", "Gb", "G",  "G#", "Ab", "A",  "A#", "Bb", "B",  "Cb", "H"};
constexpr int kPitchNameCount = int(sizeof(kPitchNames) / sizeof(kPitchNames[0]));

} // namespace

CMString GetPitchName(int index)
{
    return index >= 0 && index < kPitchNameCount ? CMString(kPitchNames[index]) : CMString();
}

CMString GetPaperSizeName(int index)
{
    // Indices 0 to 15 load entries 275 to 290.
    return index >= 0 && index < kPaperSizeCount ? LoadTableString(kTextsTable, index + kFirstPaperSizeId)
                                                 : CMString();
}

CMString GetFileNameText(int index)
{
    return LoadTableString(kTextsTable, index + kFirstFileNameId);
}

CMString GetStepText(int index)
{
    return index >= 0 && index < kStepTextCount ? LoadTableString(kTextsTable, index + kFirstStepTextId)
                                                : CMString();
}
