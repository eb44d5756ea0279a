#pragma once

// Engine object ids: the passes that work across the engine's tables (the symbol link graph, the
// confidence passes, whitening, the bar formatting) never hold pointers into a table. They name an
// element by a type code and an index into that type's table, and branch on the type:
//   1 column bar, 2 note head, 3 beam line, 5 traced curve, 6 bar info, 7 ledger line,
//   29 word of a text line (index line * 1000 + word), 30 item of the second text-line table,
//   32 .. 1999 found symbol, whose type is the symbol's kind.
// Types 4, 8 to 28 and 31 name nothing; a dispatch that meets them raises the program error.
//
// The packed id is one 64-bit value with the type in the upper and the index in the lower half.

#include <cstdint>

inline int64_t MakeObjectId(int nType, int nIndex)
{
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(nType)) << 32) |
                                static_cast<uint32_t>(nIndex));
}
inline int ObjectIdType(int64_t nId)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(nId) >> 32));
}
inline int ObjectIdIndex(int64_t nId)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(nId)));
}
// The id of "no object": (-1, -1).
constexpr int64_t kNoObjectId = -1;

inline bool IsFoundSymbolType(int nType)
{
    return nType >= 32 && nType < 2000;
}

// Symbol kinds -----------------------------------------------------------------------------------
// Flags with 1, 2, 3, 4 hooks hanging from the upper end of a stem (41, 42, 68, 69) or from the
// lower end (43, 44, 70, 71).
bool IsFlagUp(int nKind);
bool IsFlagDown(int nKind);
bool IsFlagKind(int nKind);
// Hooks of a flag kind; any other kind raises the program error.
int FlagHookCount(int nKind);
bool IsAccidental(int nKind); // 45 flat, 46 sharp, 47 natural, 73, 74, 101, 102
bool IsNoteMark(int nKind);   // articulations 49 .. 52, 81
bool IsClef(int nKind);       // 58 G, 59 C, 60 F
bool IsTimeSig(int nKind);    // 490, 491, 1001 .. 1999
bool IsSharpKeySig(int nKind); // 500 .. 507
bool IsFlatKeySig(int nKind);  // 510 .. 517
bool IsKeySig(int nKind);
// Note heads and the rest kinds a dot can belong to.
bool IsNoteLikeType(int nType);
// Rest kinds with the dots they have collected (700s one dot, 710s two, 720s three).
bool IsRestKind(int nKind);

// 46 -> 1 sharp, 45 -> 2 flat, 47 -> 3 natural, 74 -> 4 double sharp, 73 -> 5 double flat,
// 102 -> 6 natural and sharp, 101 -> 7 natural and flat; any other kind raises the program error.
int AccidentalCode(int nKind);
// 58 -> 0 G clef, 60 -> 1 F clef, 59 -> 2 C clef; any other kind raises the program error.
int ClefCode(int nKind);

// Dispatch ---------------------------------------------------------------------------------------
// The element's match cost, 22.10 (0 perfect, larger worse), read from its table.
int GetObjectMatchCost(int nType, int nIndex);
// Orders two elements of one type by the column of their centre, then by index.
int CompareObjectsByCentre(int nIndexA, int nIndexB, int nType);
