#pragma once

#include <memory>

class CScScore;

namespace kit {

// The score the bar and page edits are tried on: two parts of one staff each (a flute, and a B-flat clarinet
// that sounds a tone below its written notes), 24 bars of four quarters in 4/4 on two pages of two systems of
// six bars, a page break after bar 11, which ends with an end repeat in both staves; a four-bar long rest
// over the empty columns 14 to 17; a hairpin from bar 2 of the flute to tick 960 of bar 5.
std::unique_ptr<CScScore> MakeTwoPageScore();

} // namespace kit
