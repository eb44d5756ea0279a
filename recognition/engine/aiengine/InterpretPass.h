#pragma once

// Stage 99: the passes that read musical meaning into the page's result tree before the
// result-to-score builder reads it. They run once per page, in this order: numbers, tuplets, chords
// from beam groups, bar and system clean-up, hairpins, dynamics words, chord texts, articulations,
// accidentals and keys, words. Every pass works in place; an entry that cannot be placed is skipped,
// so the pass as a whole never fails.

void InterpretRecognizedSymbols();
