#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMPoint.h"
#include "foundation/io/CMMemBuffer.h"

#include <QString>

class CMDC;

// One line of rich-text content as the rotated text keeps it: a 32-bit big-endian byte count and the
// UTF-16 (big-endian) text, then a 32-bit big-endian count and the style block. These are the least forms of
// the rich-text services: they read and write the text and an empty style block, and draw the plain text
// along a segment in the default text font; the runs' own fonts and colours come with the rich-text editor's
// work on them.
namespace RichTextLine {

// The content of a plain line.
CMMemBuffer MakeContent(const QString& text);
// The text of a content; false for bytes that are no content (counts beyond the bytes, an odd text count).
bool ReadText(const CMMemBuffer& content, QString* text);
// Draws a content's text from a to b (model units, the context's frame) at a font size in points, rotated to
// the segment's direction, in the override colour when one is given (else black). Nothing for a segment of
// no length or a content that does not read.
void Draw(CMDC* dc, const CMMemBuffer& content, CMPoint a, CMPoint b, int pointSize, const CMColorRef* color);

} // namespace RichTextLine
