#pragma once

// Note values and their lengths in ticks.
//
// A duration code names a plain note value: 0 the double whole note, n from 1 up the whole note divided by
// 2^(n - 1) (1 whole, 2 half, 3 quarter, ... 7 sixty-fourth). A value carries 0, 1 or 2 augmentation dots.
// Lengths are computed in 32 bits, so no note value wraps whatever the score's ticks per quarter note.
namespace ScNoteValue {
constexpr unsigned char kDoubleWhole = 0;
constexpr unsigned char kWhole = 1;
constexpr unsigned char kHalf = 2;
constexpr unsigned char kQuarter = 3;
constexpr unsigned char kSixtyFourth = 7;
// The shortest value the conversions know; codes above it are read as it.
constexpr unsigned char kShortestCode = kSixtyFourth;
// A tick length matches a value that is at most this many ticks longer than it.
constexpr int kMatchToleranceTicks = 13;
} // namespace ScNoteValue

// Ticks of a dotted value at a quarter-note resolution. Dots other than 1 and 2 add nothing; a code above the
// sixty-fourth is taken as the sixty-fourth.
int GetNoteTicksAt(int quarterTicks, unsigned char code, char dots);

// The value a tick length stands for: the longest value with up to two dots that is not more than the
// tolerance longer than the length. A length shorter than every value gives the sixty-fourth without dots,
// so the code is always one the rest of the program accepts (0 to 7). Both outs are always written.
void GetDurationCodeForTicksAt(int quarterTicks, int ticks, unsigned char* code, unsigned char* dots);
