/*
 * Copies, compares and fills a plain record of one fret diagram: string count, fret count, base
 * fret and one finger byte per string. FromChordSymbol takes these values out of a chord symbol,
 * so the record lives on without it. Both constructors and the move assignment end in the copy
 * assignment, so a new field has to be added there, in FromChordSymbol and in the comparison.
 */
#include "dialogs/symbols/fretboard/CFretboardSettings.h"

#include "score/chordsymbols/CScChordSymbolMsg.h"

#include <algorithm>
#include <cstring>

CFretboardSettings::CFretboardSettings(const CFretboardSettings& other)
{
    *this = other;
}

CFretboardSettings::CFretboardSettings(CFretboardSettings&& other)
{
    *this = other;
}

CFretboardSettings& CFretboardSettings::operator=(const CFretboardSettings& other)
{
    if (this == &other)
        return *this;
    m_nStringOfFrets = other.m_nStringOfFrets;
    m_nNumOfFrets = other.m_nNumOfFrets;
    m_nFretBaseLineNo = other.m_nFretBaseLineNo;
    // A deep copy: QBuffer shares nothing once the bytes are copied.
    m_FingerPos = other.m_FingerPos;
    return *this;
}

CFretboardSettings& CFretboardSettings::operator=(CFretboardSettings&& other)
{
    // A move copies too, so the source keeps its values.
    return *this = static_cast<const CFretboardSettings&>(other);
}

CFretboardSettings CFretboardSettings::FromChordSymbol(const CScChordSymbolMsg& symbol)
{
    CFretboardSettings record;
    record.m_nStringOfFrets = symbol.GetStringOfFrets();
    record.m_nNumOfFrets = symbol.GetNumOfFrets();
    record.m_nFretBaseLineNo = symbol.GetFretBaseLineNo();
    // Finger bytes beyond the string count are dropped.
    const int count = std::min(record.m_nStringOfFrets, symbol.GetFingerPosCount());
    record.m_FingerPos.SetBufferSize(record.m_nStringOfFrets);
    if (count > 0)
        std::memcpy(record.m_FingerPos.GetBuffer(), symbol.GetFingerPos(), size_t(count));
    return record;
}

bool CFretboardSettings::operator==(const CFretboardSettings& other) const
{
    if (m_nFretBaseLineNo != other.m_nFretBaseLineNo || m_nNumOfFrets != other.m_nNumOfFrets ||
        m_nStringOfFrets != other.m_nStringOfFrets)
        return false;
    // Bytes a buffer lacks count as 0, so that a short buffer never reads past its end.
    for (int i = 0; i < m_nStringOfFrets; ++i) {
        // With 6 strings, a buffer of 3, 0, 0 equals one of 3, 0, 0, 0, 0, 0; bytes past the
        // string count are not compared.
        const unsigned char a = i < m_FingerPos.GetBufferSize() ? m_FingerPos.GetBuffer()[i] : 0;
        const unsigned char b = i < other.m_FingerPos.GetBufferSize() ? other.m_FingerPos.GetBuffer()[i] : 0;
        if (a != b)
            return false;
    }
    return true;
}
