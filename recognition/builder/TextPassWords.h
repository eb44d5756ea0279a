#pragma once

#include <QString>

// The printed performance words (full stops, capitals and misspellings as printed) that the text passes keep
// out of titles and page texts: the index of the first word equal to the text, -1 when none.
int FindPrintedExpressionWord(const QString& text);
