#include "score/barsymbols/CScCodaMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

CScCodaMsg::CScCodaMsg(CScObject* superObject) : CScGuideMsg(superObject)
{
    SetObjectKind(ScKind::kCoda);
}

void CScCodaMsg::SetLabelStr(const CMString& label)
{
    if (label != m_label)
        ChangeMember<CMString>(this, kPropLabel, m_label, label);
}

void CScCodaMsg::SetSymbolKind(short kind)
{
    ChangeMember<short>(this, kPropSymbolKind, m_nSymbolKind, kind);
}

void CScCodaMsg::SetFontName(const CMString& name)
{
    if (name != m_fontName)
        ChangeMember<CMString>(this, kPropFontName, m_fontName, name);
}

void CScCodaMsg::SetFontSize(int size)
{
    ChangeMember<short>(this, kPropFontSize, m_nFontSize, static_cast<short>(size));
}

void CScCodaMsg::SetFontStyle(unsigned char style)
{
    ChangeMember<unsigned char>(this, kPropFontStyle, m_nFontStyle, style);
}

void CScCodaMsg::SetCodaKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropCodaKind, m_nCodaKind, kind);
}

void CScCodaMsg::SetLeft(short left)
{
    ChangeMember<short>(this, kPropLeft, m_nLeft, left);
}

void CScCodaMsg::SetTop(short top)
{
    ChangeMember<short>(this, kPropTop, m_nTop, top);
}

CScCodaMsg* CScCodaMsg::InsertInto(CScBar* bar, CScObject* /*column*/, CScObject* /*score*/)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return nullptr;
    for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* mark = qobject_cast<CScCodaMsg*>(sub);
        if (!mark || mark == this)
            continue;
        if (m_nCodaKind == kNumberedCoda) {
            if (mark->m_nCodaKind == kNumberedCoda && mark->m_label == m_label)
                return mark;
            continue;
        }
        if (mark->m_nCodaKind == kNumberedCoda)
            continue;
        mark->SetCodaKind(m_nCodaKind);
        mark->SetLabelStr(m_label);
        mark->SetSymbolKind(m_nSymbolKind);
        mark->SetFontName(m_fontName);
        return mark;
    }
    auto* mark = qobject_cast<CScCodaMsg*>(Clone(column));
    if (mark)
        column->AddSubObject(mark);
    return mark;
}

void CScCodaMsg::CopyData(CScObject* other)
{
    CScGuideMsg::CopyData(other);
    if (auto* source = qobject_cast<CScCodaMsg*>(other)) {
        m_label = source->m_label;
        m_fontName = source->m_fontName;
        m_nSymbolKind = source->m_nSymbolKind;
        m_nFontSize = source->m_nFontSize;
        m_nFontStyle = source->m_nFontStyle;
        m_nCodaKind = source->m_nCodaKind;
        m_nLeft = source->m_nLeft;
        m_nTop = source->m_nTop;
        CopyJumpData(source);
    }
}

void CScCodaMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropLabel:
        m_label = *static_cast<const CMString*>(value);
        break;
    case kPropSymbolKind:
        m_nSymbolKind = *static_cast<const short*>(value);
        break;
    case kPropFontName:
        m_fontName = *static_cast<const CMString*>(value);
        break;
    case kPropFontSize:
        m_nFontSize = *static_cast<const short*>(value);
        break;
    case kPropFontStyle:
        m_nFontStyle = *static_cast<const unsigned char*>(value);
        break;
    case kPropCodaKind:
        m_nCodaKind = *static_cast<const unsigned char*>(value);
        break;
    case kPropLeft:
        m_nLeft = *static_cast<const short*>(value);
        break;
    case kPropTop:
        m_nTop = *static_cast<const short*>(value);
        break;
    default:
        if (!SetJumpProperty(id, value))
            CScGuideMsg::SetProperty(id, value);
    }
}

bool CScCodaMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropLabel:
        return m_label.Read(device, ScTagged::StringKind(context));
    case kPropSymbolKind:
        return ScStreamReadValue<qint16>(device, &m_nSymbolKind);
    case kPropFontName:
        return m_fontName.Read(device, ScTagged::StringKind(context));
    case kPropFontSize:
        return ScStreamReadValue<qint16>(device, &m_nFontSize);
    case kPropFontStyle:
        return ScStreamReadValue<quint8>(device, &m_nFontStyle);
    case kPropCodaKind:
        return ScStreamReadValue<quint8>(device, &m_nCodaKind);
    case kPropLeft:
        return ScStreamReadValue<qint16>(device, &m_nLeft);
    case kPropTop:
        return ScStreamReadValue<qint16>(device, &m_nTop);
    default:
        if (bool ok = false; ReadJumpProperty(device, tag, &ok))
            return ok;
        return CScGuideMsg::ReadProperty(device, tag, context);
    }
}

bool CScCodaMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if ((!m_label.IsEmpty() && !ScTagged::WriteString(device, kPropLabel, m_label)) ||
        !Write<qint16>(device, kPropSymbolKind, m_nSymbolKind) ||
        (!m_fontName.IsEmpty() && !ScTagged::WriteString(device, kPropFontName, m_fontName)) ||
        !Write<qint16>(device, kPropFontSize, m_nFontSize) ||
        !Write<quint8>(device, kPropFontStyle, m_nFontStyle) || !Write<qint16>(device, kPropLeft, m_nLeft) ||
        !Write<qint16>(device, kPropTop, m_nTop) || !Write<quint8>(device, kPropCodaKind, m_nCodaKind) ||
        !WriteJumpProperties(device))
        return false;
    return CScGuideMsg::WriteProperties(device, context);
}
