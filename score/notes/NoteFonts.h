#pragma once

#include <QFont>
#include <QString>

class CMDC;

// The font notes, rests and their dots draw with: a family at a size in model units, scaled for the
// context's mapping (zoom and device resolution), so every glyph follows the zoom as a head does.
QFont NoteFontForDC(CMDC* dc, const QString& family, int logicalSize);
