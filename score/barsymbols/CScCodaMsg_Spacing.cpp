/*
 * Holds the spacing, size and line values of the mark: it sets, streams and copies them and
 * applies attribute commands to them. The property, read and copy paths write the members
 * directly, and the first two return false for an id or tag of another group. Attribute commands
 * go through SpacingAttributes and then empty the rectangles of both parts, since those were
 * measured with the old values.
 */
#include "score/barsymbols/CScCodaMsg.h"

#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"
#include "score/barsymbols/SpacingAttributes.h"
#include "score/texts/CMTE_Property.h"

#include <cstring>

double CScCodaMsg::GetShiftFactor() const
{
    return SpacingAttributes::ShiftFactor(m_fVSpace, m_bVSpaceMode);
}

void CScCodaMsg::EmptyPartRects()
{
    m_rcMainPart.SetRectEmpty();
    m_rcSecondPart.SetRectEmpty();
}

bool CScCodaMsg::SetSpacingProperty(int id, const void* value)
{
    switch (id) {
    case kPropHSpace:
        m_nHSpace = *static_cast<const short*>(value);
        return true;
    case kPropVSpace:
        m_fVSpace = *static_cast<const float*>(value);
        return true;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        return true;
    case kPropVSpaceMode:
        // Only the lowest bit counts here: 3 turns the mode on, 2 turns it off.
        m_bVSpaceMode = (*static_cast<const unsigned char*>(value) & 1) != 0;
        return true;
    case kPropLineAdjust:
        m_nLineAdjust = *static_cast<const short*>(value);
        return true;
    default:
        return false;
    }
}

bool CScCodaMsg::ReadSpacingProperty(QIODevice* device, char tag, bool* ok)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropHSpace:
        *ok = ScStreamReadValue<qint16>(device, &m_nHSpace);
        return true;
    case kPropVSpace: {
        quint32 bits = 0;
        *ok = ScStreamReadValue<quint32>(device, &bits);
        // The stream carries the float's bit pattern, so it is copied rather than converted:
        // 0x3F800000 must come back as 1.0, where a plain assignment would give 1065353216.
        std::memcpy(&m_fVSpace, &bits, sizeof m_fVSpace);
        return true;
    }
    case kPropSizePercent:
        *ok = ScStreamReadValue<qint16>(device, &m_nSizePercent);
        // A size below nothing is no size: the mark shows at its own.
        if (m_nSizePercent < 0)
            m_nSizePercent = 100;
        return true;
    case kPropVSpaceMode: {
        quint8 mode = 0;
        *ok = ScStreamReadValue<quint8>(device, &mode);
        m_bVSpaceMode = mode != 0;
        return true;
    }
    case kPropLineAdjust:
        *ok = ScStreamReadValue<qint16>(device, &m_nLineAdjust);
        return true;
    default:
        return false;
    }
}

bool CScCodaMsg::WriteSpacingProperties(QIODevice* device) const
{
    using ScTagged::Write;
    quint32 bits = 0;
    std::memcpy(&bits, &m_fVSpace, sizeof bits);
    // Stops at the first failed write. The order of the fields is free for ReadSpacingProperty,
    // which goes by the tag, but each type must match the one read there.
    return Write<qint16>(device, kPropHSpace, m_nHSpace) && Write<quint32>(device, kPropVSpace, bits) &&
           Write<quint8>(device, kPropVSpaceMode, m_bVSpaceMode ? 1 : 0) &&
           Write<qint16>(device, kPropSizePercent, m_nSizePercent) &&
           Write<qint16>(device, kPropLineAdjust, m_nLineAdjust);
}

// Plain assignment without undo records; source must not be null. The part rectangles are not
// taken over.
void CScCodaMsg::CopySpacingData(const CScCodaMsg* source)
{
    m_nHSpace = source->m_nHSpace;
    m_fVSpace = source->m_fVSpace;
    m_bVSpaceMode = source->m_bVSpaceMode;
    m_nSizePercent = source->m_nSizePercent;
    m_nLineAdjust = source->m_nLineAdjust;
}

// Returns true when the code was handled, even if "FtUp" came without data; false means that
// neither branch knew it and the part rectangles were left alone.
bool CScCodaMsg::SetSpacingAttribute(int code, void* data)
{
    if (code == MakeActionCode("FtUp")) {
        if (data) {
            const auto* property = static_cast<const CMTE_Property*>(data);
            SpacingAttributes::TakeFromProperty(this, *property);
            // An empty family or a size of 0 keeps the mark's own, as the property window sends them.
            if (!property->GetFontName().isEmpty())
                SetFontName(property->GetFontName());
            // Tested apart from the family, so a property with no family and size 14 changes the
            // size alone.
            if (property->GetFontSize() > 0)
                SetFontSize(property->GetFontSize());
            // The style has no value that means "keep", so it is set each time.
            SetFontStyle(static_cast<unsigned char>(property->GetFontStyle()));
            EmptyPartRects();
            ResetCachedRect();
        }
        // Reached without data as well: the mark is then repainted with nothing changed.
        Invalidate();
        return true;
    }
    if (!SpacingAttributes::Apply(this, code, data))
        return false;
    EmptyPartRects();
    return true;
}
