#pragma once

#include "score/core/KindCode.h"
#include "score/texts/CMTE_Property.h"

#include <QtGlobal>

#include <cstring>

// The text page's letter spacing, shift, alignment and size as the jump and tempo marks take them: plain
// stores, not recorded. The value argument of these codes is the voice; what they carry comes as data.
namespace SpacingAttributes {

// The shift factor a mark draws with: the stored value, or, with the mode set, that value stepped to 0, 3, 7
// or 10 (from 0, 0.5, 1 and 1.5 on); a negative value stays as it is. The stored value is not changed.
inline double ShiftFactor(double shift, bool stepped)
{
    if (!stepped || shift < 0)
        return shift;
    if (shift >= 1.5)
        return 10;
    if (shift >= 1)
        return 7;
    if (shift >= 0.5)
        return 3;
    return 0;
}

// "Alig" (int32, the low 16 bits), "HSpc" (int16), "SymZ" (int16 percent) and "VSpc" (an int32 mode, then at
// byte 8 a double) stored into a mark with SetLineAdjust, SetHSpace, SetSymbolZoom, SetVSpaceMode and
// SetVSpace. Answers whether the code was one of them; a mark whose drawing changed is measured again, and
// one whose size changed is repainted where it stood and where it stands.
template <typename Mark> bool Apply(Mark* mark, int code, const void* data)
{
    auto int16 = [data] {
        qint16 value = 0;
        std::memcpy(&value, data, sizeof value);
        return value;
    };
    switch (code) {
    case MakeActionCode("Alig"):
        if (data)
            mark->SetLineAdjust(int16());
        mark->Invalidate();
        return true;
    case MakeActionCode("HSpc"):
        if (data) {
            mark->SetHSpace(int16());
            mark->ResetCachedRect();
        }
        return true;
    case MakeActionCode("SymZ"):
        if (data) {
            mark->Invalidate();
            mark->SetSymbolZoom(int16());
            mark->ResetCachedRect();
            mark->Invalidate();
        }
        return true;
    case MakeActionCode("VSpc"):
        if (data) {
            qint32 mode = 0;
            double shift = 0;
            std::memcpy(&mode, data, sizeof mode);
            std::memcpy(&shift, static_cast<const char*>(data) + 8, sizeof shift);
            mark->SetVSpaceMode(mode != 0);
            mark->SetVSpace(shift);
            mark->ResetCachedRect();
        }
        return true;
    default:
        return false;
    }
}

// The spacing part of the text page's whole record ("FtUp"): letter spacing, the shift's whole value and its
// mode, and the alignment.
template <typename Mark> void TakeFromProperty(Mark* mark, const CMTE_Property& property)
{
    mark->SetHSpace(property.GetHSpace());
    mark->SetVSpace(property.GetVSpaceValue());
    mark->SetVSpaceMode(property.GetVSpaceMode());
    mark->SetLineAdjust(static_cast<short>(property.GetLineAdjust()));
}

// What the page shows of a mark's spacing, for the record it sends back whole.
template <typename Mark> void GiveToProperty(const Mark* mark, CMTE_Property* property)
{
    property->SetHSpace(mark->GetHSpace());
    property->SetVSpaceValue(static_cast<int>(mark->GetVSpace()));
    property->SetVSpaceMode(mark->GetVSpaceMode());
    property->SetLineAdjust(mark->GetLineAdjust());
}

} // namespace SpacingAttributes
