#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"
#include "score/texts/CMTE_FontInfo.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

// The old text-block layout: the form texts made from plain strings and texts of early files carry instead
// of a stored rich-text block. A block is a sequence of records, each a tag byte and its value, multi-byte
// values big-endian:
//   1 int16 alignment (-2 left, 1 centred, -1 right), 2 four bytes (unused), 3 style byte (1 bold, 2 italic,
//   4 underline), 4 int16 size in points, 5 uint32 RGB colour, 6 int16 n and n bytes of UTF-8 text (one run,
//   in the values set so far), 7 int32 (unused), 8 nothing, 9 int16 fixed line spacing, 10 a line end.
// Any other tag byte carries no value. Every reader stops at the block's end and at a record cut short, so a
// damaged block from a file gives what was read before the damage and never reads past its bytes.
namespace OldTextLayout {

// One run of text with the font values in force where it stands.
struct Run
{
    QString text; // decoded, not normalised
    int nStyle = 0;
    int nSize = 14;
    QRgb nColour = 0;
};

struct Layout
{
    int nAlignment = 0;        // line adjust of the current layout: 0 left, 1 centre, 2 right
    bool bAlignmentSet = false;
    bool bLineSpaceFixed = false; // a tag-9 record: fixed line spacing of nLineSpace
    int nLineSpace = 0;
    // The values the conversion leaves: it applies every tag-1 and tag-9 record in turn, so the last of
    // several holds, where the property getters answer the first.
    int nLastAlignment = 0;
    int nLastLineSpace = 0;
    QVector<Run> runs;
};

// Reads the block's records. Each run starts from the font values the reader is given (a text's own font
// record), never from another text's. A size of 0 or less reads as 14.
Layout Read(const QByteArray& block, int style = 0, int size = 14, QRgb colour = 0);

// Writes the block of plain lines in one font: alignment, the unused values, style, size (10 for a size of 0
// or less), colour, line spacing 0, then one run per line, every line but the last ending in a line feed
// inside its run. A line whose UTF-8 form does not fit one run's signed 16-bit count goes over several runs
// cut between characters, so that no text is lost or cut inside a character.
QByteArray Make(const QStringList& lines, const CMTE_FontInfo& font);

// A run's text as the plain-text readers and the conversion take it: CR LF becomes CR, a line feed becomes
// two spaces unless line feeds are kept, a run that starts with a space gets one more, and the text ends at
// its first U+0000.
QString NormaliseRun(const QString& run, bool keepLineFeeds);

// The block's text: its runs normalised and joined.
QString PlainText(const QByteArray& block, bool keepLineFeeds);

// The block in the current stored layout: each run keeps its own size, style and colour, the family is
// fontName (the text's font record) when not empty and Verdana otherwise; the alignment and a fixed line
// spacing apply to every paragraph. False when no editor block could be written.
bool ConvertOldTextBlock(QByteArray* block, bool keepLineFeeds, const CMString& fontName);

// The block with every style and size record set to the given values (a negative one keeps the records')
// and every colour record to colour (when valid); the records keep their order, runs their text.
QByteArray Restyled(const QByteArray& block, int style, int size, const CMColorRef& colour);

// A block in the current stored layout begins with its text part's length and, after it and one more int32,
// the "VREDIT10" mark.
bool IsStoredBlock(const QByteArray& block);

} // namespace OldTextLayout
