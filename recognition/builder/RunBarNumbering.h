#pragma once

// What the bar numbers of a run's pages built so far leave for the next page's build: the pages before the
// last numbered one keep their numbers where they were placed, while the settings and the opening's upbeat
// stay as they were then. A page built without it places every number of the score again.
struct RunBarNumbering
{
    bool bPlaced = false; // a page of the run has placed its numbers
    bool bUpbeat = false; // the score's first column was an upbeat then
    int nFirstColumn = 0; // the first column of that page: the steps after its update change its numbers
};
