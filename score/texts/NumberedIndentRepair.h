#pragma once

#include "foundation/core/CMRect.h"

#include <QByteArray>

// Texts of one early file version lost the alignment of numbered lists: a first paragraph "1. word" and
// later paragraphs that start with an ideographic space (U+3000) to line up under the word. The repair finds
// the indent (the x of the text after the number), and in each later paragraph puts one more U+3000 before
// the first character that falls short of the indent by about one ideographic space (within 12 logical
// units). The block (current stored layout) is laid out in frame (logical units) and changed in place only
// when the text is one font, size, style and spacing throughout, no paragraph wraps and there are at least
// two paragraphs; anything else leaves it exactly as it was.
void RepairNumberedIndent(QByteArray* block, const CMRect& frame);
