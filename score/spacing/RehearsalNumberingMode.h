#pragma once

class CScScore;

// Switches a score's rehearsal marks between letters and numbers. The letters flag is a plain member of the
// score, so the switch records it itself: undo brings back the flag together with the texts the
// renumbering changed, and the step counts as a change of the document. Runs inside the caller's open
// transaction (outside one only the flag and the texts change, with nothing recorded). False without a
// score.
bool SwitchRehearsalMarkNumbering(CScScore* score);
