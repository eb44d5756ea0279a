#pragma once

#include <QFont>
#include <QString>

class CMDC;
class CScScore;

// The font notes, rests and their dots draw with: a family at a size in model units, scaled for the
// context's mapping (zoom and device resolution), so every glyph follows the zoom as a head does.
QFont NoteFontForDC(CMDC* dc, const QString& family, int logicalSize);

// The face of number notation (digits and duration dashes): the score's key-signature number font, or the
// music font's text face without a score.
QString NumberNotationFontFamily(CScScore* score);

// The width of the digit "0" of number notation at a size in model units, as the digits are measured.
int NumberDigitWidth(CScScore* score, int logicalSize);
