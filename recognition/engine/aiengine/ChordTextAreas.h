#pragma once

// Which staff texts survive, with chord names in mind. Each system has a chord area: the band above
// its top staff, from the top of the top staff's bars down to its first line. Texts of lower staves
// survive only when they read like chord names; texts elsewhere survive inside a chord area or when
// they read like chord names. Then the chord names of the recognised-symbol list that lie inside a
// chord area become texts of their system's top staff.

#include "recognition/engine/core/EngineNumeric.h"

#include <vector>

// The rectangle (page pixels) lies inside none of the chord areas (edges count as inside).
bool IsOutsideChordAreas(const std::vector<EngineRect>& areas, const EngineRect& rect);
