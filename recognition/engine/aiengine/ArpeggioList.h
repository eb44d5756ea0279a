#pragma once

// Before the other symbols are grouped, the image pieces that look like arpeggio lines are listed
// in the page's arpeggio list, which the result-to-score builder reads. A page without result
// lists (no bitmap pieces were made) has none.
void PrepareArpeggioList();
