#pragma once

class CScBaseNote;
class CScMultiBarMsg;

// The kind-dependent share of placing a line spanner from one note to another, after its bar, time, bars
// crossed, end and aliases are set: where it starts beside its first note, where a glissando ends, and the
// hook, gap and stick sizes of the kinds that have them. All lengths are model units.
void PlaceLineSpannerByKind(CScMultiBarMsg* spanner, CScBaseNote* start, CScBaseNote* end);
