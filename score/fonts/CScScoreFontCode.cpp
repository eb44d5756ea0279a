/*
 * Turns an accidental kind into a call of the matching virtual getter, so font tables inherit the
 * mapping and supply only the codes.
 */
#include "score/fonts/CScScoreFontCode.h"

CScScoreFontCode::~CScScoreFontCode() = default;

QChar CScScoreFontCode::GetAccidental(int kind) const
{
    switch (kind) {
    case 1:
        return GetSharp();
    case 2:
        return GetFlat();
    case 3:
        return GetNatural();
    case 4:
        return GetDoubleSharp();
    case 5:
        return GetDoubleFlat();
    default:
        return QChar(0);
    }
}
