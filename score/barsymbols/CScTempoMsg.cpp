#include "score/barsymbols/CScTempoMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/structure/TaggedValue.h"

#include <QIODevice>

CScTempoMsg::CScTempoMsg(CScObject* superObject) : CScGuideMsg(superObject)
{
    SetObjectKind(ScKind::kTempo);
}

void CScTempoMsg::SetPlayValue(short tempo)
{
    if (tempo == m_nPlayValue)
        return;
    ChangeMember<short>(this, kPropPlayValue, m_nPlayValue, tempo);
    ResetCachedRect();
}

void CScTempoMsg::SetPlayNoteType(short type)
{
    ChangeMember<short>(this, kPropPlayNoteType, m_nPlayNoteType, type);
}

void CScTempoMsg::SetLabel(const CMString& label)
{
    ChangeMember<CMString>(this, kPropLabel, m_label, label);
}

void CScTempoMsg::SetTempoValueString(const CMString& text)
{
    ChangeMember<CMString>(this, kPropTempoValueString, m_tempoValue, text);
}

void CScTempoMsg::CopyData(CScObject* other)
{
    CScGuideMsg::CopyData(other);
    if (auto* source = qobject_cast<CScTempoMsg*>(other)) {
        m_nPlayValue = source->m_nPlayValue;
        m_nPlayNoteType = source->m_nPlayNoteType;
        m_label = source->m_label;
        m_tempoValue = source->m_tempoValue;
        m_fontName = source->m_fontName;
        m_nFontSize = source->m_nFontSize;
        m_nFontStyle = source->m_nFontStyle;
        m_valueFontName = source->m_valueFontName;
        m_nValueFontSize = source->m_nValueFontSize;
        m_nValueFontStyle = source->m_nValueFontStyle;
        m_symbolColor = source->m_symbolColor;
    }
}

void CScTempoMsg::SetFontName(const CMString& name)
{
    if (name != m_fontName)
        ChangeMember<CMString>(this, kPropFontName, m_fontName, name);
}

void CScTempoMsg::SetFontSize(int size)
{
    if (size != m_nFontSize)
        ChangeMember<int>(this, kPropFontSize, m_nFontSize, size);
}

void CScTempoMsg::SetFontStyle(unsigned char style)
{
    if (style != m_nFontStyle)
        ChangeMember<unsigned char>(this, kPropFontStyle, m_nFontStyle, style);
}

void CScTempoMsg::SetTempoValueFontName(const CMString& name)
{
    if (name != m_valueFontName)
        ChangeMember<CMString>(this, kPropTempoValueFontName, m_valueFontName, name);
}

void CScTempoMsg::SetTempoValueFontSize(int size)
{
    if (size != m_nValueFontSize)
        ChangeMember<int>(this, kPropTempoValueFontSize, m_nValueFontSize, size);
}

void CScTempoMsg::SetTempoValueFontStyle(unsigned char style)
{
    if (style != m_nValueFontStyle)
        ChangeMember<unsigned char>(this, kPropTempoValueFontStyle, m_nValueFontStyle, style);
}

void CScTempoMsg::SetSymbolColor(const CMColorRef& color)
{
    if (color != m_symbolColor)
        ChangeMember<CMColorRef>(this, kPropSymbolColor, m_symbolColor, color);
}

void CScTempoMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropFontName:
        m_fontName = *static_cast<const CMString*>(value);
        return;
    case kPropFontSize:
        m_nFontSize = *static_cast<const int*>(value);
        return;
    case kPropFontStyle:
        m_nFontStyle = *static_cast<const unsigned char*>(value);
        return;
    case kPropTempoValueFontName:
        m_valueFontName = *static_cast<const CMString*>(value);
        return;
    case kPropTempoValueFontSize:
        m_nValueFontSize = *static_cast<const int*>(value);
        return;
    case kPropTempoValueFontStyle:
        m_nValueFontStyle = *static_cast<const unsigned char*>(value);
        return;
    case kPropSymbolColor:
        m_symbolColor = *static_cast<const CMColorRef*>(value);
        return;
    default:
        break;
    }
    if (id == kPropPlayValue) {
        m_nPlayValue = *static_cast<const short*>(value);
        return;
    }
    if (id == kPropPlayNoteType) {
        m_nPlayNoteType = *static_cast<const short*>(value);
        return;
    }
    if (id == kPropLabel) {
        m_label = *static_cast<const CMString*>(value);
        return;
    }
    if (id == kPropTempoValueString) {
        m_tempoValue = *static_cast<const CMString*>(value);
        return;
    }
    CScGuideMsg::SetProperty(id, value);
}

bool CScTempoMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropPlayValue:
        return ScStreamReadValue<qint16>(device, &m_nPlayValue);
    case kPropPlayNoteType:
        return ScStreamReadValue<qint16>(device, &m_nPlayNoteType);
    case kPropLabel:
        return m_label.Read(device, ScTagged::StringKind(context));
    case kPropTempoValueString:
        return m_tempoValue.Read(device, ScTagged::StringKind(context));
    case kPropFontName:
        return m_fontName.Read(device, ScTagged::StringKind(context));
    case kPropFontSize:
        return ScStreamReadValue<qint32>(device, &m_nFontSize);
    case kPropFontStyle:
        return ScStreamReadValue<quint8>(device, &m_nFontStyle);
    case kPropTempoValueFontName:
        return m_valueFontName.Read(device, ScTagged::StringKind(context));
    case kPropTempoValueFontSize:
        return ScStreamReadValue<qint32>(device, &m_nValueFontSize);
    case kPropTempoValueFontStyle:
        return ScStreamReadValue<quint8>(device, &m_nValueFontStyle);
    case kPropSymbolColor: {
        quint32 rgb = 0;
        if (!ScStreamReadValue<quint32>(device, &rgb))
            return false;
        m_symbolColor = CMColorRef(static_cast<unsigned int>(rgb));
        return true;
    }
    default:
        break;
    }
    return CScGuideMsg::ReadProperty(device, tag, context);
}

bool CScTempoMsg::WriteProperties(QIODevice* device, void* context)
{
    if (!device->putChar(static_cast<char>(kPropPlayValue)) ||
        !ScStreamWriteValue<qint16>(device, m_nPlayValue))
        return false;
    if (m_nPlayNoteType != 2 && !ScTagged::Write<qint16>(device, kPropPlayNoteType, m_nPlayNoteType))
        return false;
    if (!m_label.IsEmpty() && !ScTagged::WriteString(device, kPropLabel, m_label))
        return false;
    if (!m_tempoValue.IsEmpty() && !ScTagged::WriteString(device, kPropTempoValueString, m_tempoValue))
        return false;
    // The fonts and the symbol colour only where they differ from a fresh mark's.
    const CMString standardFont = DefaultFontName();
    if ((m_fontName != standardFont && !ScTagged::WriteString(device, kPropFontName, m_fontName)) ||
        (m_nFontSize != kDefaultFontSize && !ScTagged::Write<qint32>(device, kPropFontSize, m_nFontSize)) ||
        (m_nFontStyle != 0 && !ScTagged::Write<quint8>(device, kPropFontStyle, m_nFontStyle)) ||
        (m_valueFontName != standardFont &&
         !ScTagged::WriteString(device, kPropTempoValueFontName, m_valueFontName)) ||
        (m_nValueFontSize != kDefaultFontSize &&
         !ScTagged::Write<qint32>(device, kPropTempoValueFontSize, m_nValueFontSize)) ||
        (m_nValueFontStyle != 0 &&
         !ScTagged::Write<quint8>(device, kPropTempoValueFontStyle, m_nValueFontStyle)) ||
        (m_symbolColor != CMColorRef(0, 0, 0) &&
         !ScTagged::Write<quint32>(device, kPropSymbolColor, static_cast<quint32>(m_symbolColor.GetRGB()))))
        return false;
    return CScGuideMsg::WriteProperties(device, context);
}
