#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMPoint.h"
#include "foundation/io/CMMemBuffer.h"

#include <QString>

class CMDC;
class CMTextEditor;

// One line of rich-text content as the rotated text keeps it: the block the in-place rich-text editor loads
// and saves (a 32-bit big-endian byte count and the UTF-16 text, then a 32-bit big-endian count and the style
// runs). The rotated text never looks inside a content; it goes through these, which go through the editor.
namespace RichTextLine {

// The content of a plain line in the editor's default style.
CMMemBuffer MakeContent(const QString& text);
// The text of a content; false for bytes the editor does not load.
bool ReadText(const CMMemBuffer& content, QString* text);
// Loads a content into an editor (made with InitEdit); false when it does not load.
bool Load(CMTextEditor* editor, const CMMemBuffer& content);
// The editor's whole content.
CMMemBuffer Save(const CMTextEditor& editor);
// A quarter of the height of the editor's first line, in model units.
int QuarterLineHeight(const CMTextEditor& editor);
// Draws a content along the segment from a to b (model units, the context's frame) in a box of a width, at a
// zoom in percent, in the override colour when one is given (else each run's own). Nothing for a segment of no
// length.
void Draw(CMDC* dc, const CMMemBuffer& content, CMPoint a, CMPoint b, int width, int zoom,
          const CMColorRef* color);

} // namespace RichTextLine
