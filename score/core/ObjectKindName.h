#pragma once

#include "foundation/core/CMString.h"

// The display name of a four-character object kind code (held as the little-endian reading of its characters,
// the first character in the lowest byte): the kind's entry of string table 3, "Unknown" (entry 86) for a
// kind without a name of its own, and an empty text for the alias and multi-node list kinds ('ObjA', 'MUND'),
// which never name an edit action themselves.
CMString GetObjectKindName(int kind);
