#pragma once

class CScPart;
class CScScore;

// Keeps the grouping connection (connection index 2) of a part's first staff in step with the instrument
// names around it, after the part was given another instrument: a join to a neighbouring staff of a part with
// another instrument name is undone on both staves; then, when the part has an instrument name, its first
// staff joins the previous staff (as the lower of the two) when that staff belongs to another part with the
// same instrument name and neither staff has a grouping yet, else the next staff under the same rule (as the
// upper). Nothing for a null score or part, or a part without staves. Setters are recorded as usual, so the
// caller's transaction (if any) can undo it.
void UpdateSameInstrumentGrouping(CScScore* score, CScPart* part);
