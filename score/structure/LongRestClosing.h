#pragma once

class CScBar;

// The bar whose closing bar line a shown bar draws. A multi-bar rest stands for the bars it covers and is
// drawn in the column of its first one, so it closes as the last of them does: a final line or a closing
// repeat at the end of the rest stays where the music ends. Any other bar closes with its own line.
CScBar* GetClosingBarOf(CScBar* bar);
