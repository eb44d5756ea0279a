/*
 * Holds the built-in chord suffixes with their key numbers as a constant table and answers its
 * rows by index. Callers walk it from 0 to the count; FindSuffixKeyNumbers does so to find the
 * tones of a suffix.
 */
#include "score/chordsymbols/CScChordSymbolDefInfo.h"

#include <iterator>

namespace {

struct Row
{
    const char* name;
    // Read digit by digit: 433 for "7" means steps of 4, 3 and 3, so tones 4, 7 and 10 semitones
    // above the root.
    int keyNum;
};

// "~" raises the alteration list after it; "(major)" is a plain major chord, whose name shows no suffix.
constexpr Row kRows[] = {
    {"(major)", 43},        {"6", 432},          {"6~(9)", 4325},       {"7", 433},
    {"7aug", 442},          {"7aug~(9)", 4424},  {"7sus4", 523},        {"7sus4~(9)", 5234},
    {"7~(#11)", 4338},      {"7~(#9)", 214843},  {"7~(13)", 433},       {"7~(9)", 4334},
    {"7~(9,#11)", 43344},   {"7~(9,#11,13)", 433443}, {"7~(9,13)", 43347}, {"7~(9,b13)", 43346},
    {"7~(b13)", 433},       {"7~(b5)", 424},     {"7~(b5,9)", 4244},    {"7~(b5,b9)", 4243},
    {"7~(b9)", 4333},       {"7~(b9,13)", 43338}, {"7~(b9,b13)", 43337}, {"add9", 437},
    {"aug", 44},            {"dim", 33},         {"m", 34},             {"m.add9", 347},
    {"m.aug", 35},          {"m.maj7", 344},     {"m.maj7~(9)", 3443},  {"m6", 342},
    {"m6~(9)", 3425},       {"m7", 343},         {"m7aug", 352},        {"m7~(11)", 3437},
    {"m7~(9)", 3434},       {"m7~(9,11)", 34343}, {"m7~(b5)", 334},     {"m7~(b5,b9)", 3343},
    {"maj7", 434},          {"m~(b5)", 33},      {"~(b5)", 42},
};

constexpr int kCount = static_cast<int>(std::size(kRows));
// Adding or dropping a row stops the build until the count here is changed too.
static_assert(kCount == 43, "the suffix table has 43 rows");

} // namespace

int CScChordSymbolDefInfo::GetDefChordCount()
{
    return kCount;
}

CMString CScChordSymbolDefInfo::GetDefChordName(int index)
{
    if (index < 0 || index >= kCount)
        return CMString();
    return CMString(QString::fromLatin1(kRows[index].name));
}

int CScChordSymbolDefInfo::GetDefChordKeyNum(int index)
{
    // KeyNumbersOfKeyNum turns this -1 into an empty list of steps.
    if (index < 0 || index >= kCount)
        return -1;
    return kRows[index].keyNum;
}
