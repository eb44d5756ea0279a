#pragma once

class CScScore;
class QTreeWidget;

// Fills a tree with the score's pages, their systems and the visible system staves of each, every staff
// shown by its staff ID (the part ID of the part it shows) and the part's name. The systems dialogs both
// show the score this way.
void FillSystemTree(QTreeWidget* tree, CScScore* score);
