#pragma once

class CScScore;

// A score whose bars were filled anew from another score's bars (the systems editor's copy of the score on
// screen) holds the column symbols and spanners without the aliases that place them in the bars: the
// aliases were not copied, since they belong to the bars of the other score.

// Gives every column symbol of the copy that has no alias its aliases, shown or hidden staff by staff as the
// same symbol's aliases are in the source; then every spanner of the copy puts its aliases into the bars it
// spans, and every ending writes its verses into their columns. Bar numbers are left to the copy's bar
// number update, which keeps their offsets. Nothing when either score is null.
void FixCopiedGuideSymbols(CScScore* source, CScScore* copy);

// A bar that shows one tempo mark twice at one time position (two column symbols where one was copied in
// twice) keeps the first; tempo marks at other times of the bar are tempo changes and stay.
void RemoveDuplicateTempoMarks(CScScore* score);
