#pragma once

#include "foundation/core/CMString.h"
#include "foundation/io/CMReadResult.h"

class QIODevice;
class CScScore;
struct CScStreamContext;

// The score chunk: a whole score as one object of the tagged object stream. After the kind "SDOC" and an
// int32 length come a small header that configures the stream for everything inside it (flags with the
// compact-kind bit, the format version, four header bytes of which the second is the string encoding), the
// class table of a compact chunk, the optional "rabn" section (the recognised staff-name abbreviations), the
// "rmul" section (rehearsal marks use letters), then the settings objects, the four headers and footers, the
// part list, the page list and the two part-score lists. docs/score-chunk.md has the byte layout.
//
// Unlike a plain tagged object, a chunk is written with every object's result checked: a failed write
// anywhere inside the chunk fails the whole write, and only a complete chunk marks the score saved.

// Writes the chunk of a main score. A caller's context lends only its compact flag and its saved-marking byte
// (0 marks the history saved, 1 backed up, 2 the third mark, anything else nothing); without one the chunk
// is compact and marks the history saved.
bool WriteScoreChunk(CScScore* score, QIODevice* device, void* context);
// Reads a chunk body (the device stands after kind and length) into a freshly constructed score, then runs
// the repairs after loading and names the history's base entry. Failed for any damage to the score itself: a
// length outside the chunk or the device, an unreadable header, class table or object, a list nested too
// deep; objects read before the damage stay in the score and the caller discards it. Partial when the score
// is whole but a part of it was dropped: an unreadable abbreviation list ("staff-name abbreviations
// dropped") or part-score list ("part scores dropped", every part score goes). The offset is the device
// position of the damaged record.
CMReadResult ReadScoreChunk(CScScore* score, QIODevice* device, int length, void* context);

// The "rabn" section; nothing is written for an empty list.
bool WriteAbbreviationNames(CScScore* score, QIODevice* device, void* context);
// Reads count and strings of a "rabn" section whose length field has been read; the body must lie within
// length bytes. On failure the score's list is left as it was.
bool ReadAbbreviationNames(CScScore* score, QIODevice* device, int length);
// Part scores of both lists that would be stored; 0 for a part score.
int CountSavablePartScores(CScScore* score);

// Title, credit line, year and page count of a chunk (device after kind and length) without building the
// score. Each out-place may be null; only given ones are set, and an empty writer leaves the credit line as
// it was (a book passes the same places for all its scores).
bool ReadScoreChunkPreview(QIODevice* device, int length, short* pageCount, CMString* title,
                           CMString* credits, CMString* year);
// Flags, version and the four header bytes of a chunk (device after kind and length); the class table is
// not read. The record's class table, count and saved-marking byte are cleared.
bool ReadScoreChunkHeader(QIODevice* device, CScStreamContext* record);
