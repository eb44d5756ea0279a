#include "score/graphics/CScMusicSymbolMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>

namespace {

constexpr ushort kBarredGlyph = 0xF0D9;
constexpr ushort kLeftBarredGlyph = 0xF055;

CMString DefaultFontName()
{
    const CMString name = LoadTableString(2, 2);
    return name.IsEmpty() ? CScKayFontCode::GetInstance()->GetMusicFontName() : name;
}

} // namespace

CScMusicSymbolMsg::CScMusicSymbolMsg(CScObject* superObject) : CScBaseGraphicMsg(superObject)
{
    SetObjectKind(ScKind::kMusicSymbol);
    m_fontName = DefaultFontName();
    m_rcShape.SetRectEmpty();
}

void CScMusicSymbolMsg::SetFontName(const CMString& name)
{
    ChangeMember<CMString>(this, kPropFontName, m_fontName, name);
    ResetCachedRect();
}

void CScMusicSymbolMsg::SetFontSize(int size)
{
    ChangeMember<int>(this, kPropFontSize, m_nFontSize, size);
    ResetCachedRect();
}

void CScMusicSymbolMsg::SetText(const CMString& text)
{
    ChangeMember<CMString>(this, kPropText, m_text, text);
    ResetCachedRect();
}

void CScMusicSymbolMsg::SetSizePercent(short percent)
{
    if (percent == m_nSizePercent)
        return;
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
    ResetCachedRect();
}

void CScMusicSymbolMsg::SetVariant(short variant)
{
    ChangeMember<short>(this, kPropVariant, m_nVariant, variant);
    ResetCachedRect();
}

void CScMusicSymbolMsg::ScaleBy(int percent)
{
    SetSizePercent(static_cast<short>(m_nSizePercent * percent / 100));
}

int CScMusicSymbolMsg::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("SymZ")) {
        const int percent = data ? *static_cast<const int*>(data) : value;
        Invalidate();
        SetSizePercent(static_cast<short>(percent));
        Invalidate();
        return 0;
    }
    return CScBaseGraphicMsg::SetAttribute(code, value, data);
}

CMString CScMusicSymbolMsg::Glyphs() const
{
    if (m_nVariant == 1 || m_nVariant == 2)
        return CMString(QString(QChar(kBarredGlyph)));
    if (m_nVariant == 3)
        return CMString(QString(QChar(kLeftBarredGlyph)));
    return m_text;
}

int CScMusicSymbolMsg::ScaledFontSize() const
{
    return std::max(1, m_nFontSize * m_nSizePercent / 100);
}

void CScMusicSymbolMsg::DrawShape(CMDC* dc, CScScore* score)
{
    const CMString glyphs = Glyphs();
    if (!glyphs.IsEmpty()) {
        CMDCState state(dc);
        CMFont font;
        font.SetFontForDC(m_fontName.IsEmpty() ? DefaultFontName() : m_fontName, ScaledFontSize(), dc, 0);
        dc->SelectFont(&font);
        const CMColorRef oldText = dc->SetTextColor(OutlineColor(dc, score));
        const CMFontSize extent = dc->TextOut(0, 0, glyphs);
        dc->SetTextColor(oldText);
        const int width = extent.GetWidth();
        const int ascent = extent.GetAscent();
        const int descent = extent.GetDescent();
        // The bars of the variants: under the glyph across it, or beside it on its left.
        const int bar = std::max(1, ScaledFontSize() / 24);
        if (m_nVariant == 1 || m_nVariant == 2)
            dc->DrawHLine(0, width, m_nVariant == 2 ? descent : 0, bar, OutlineColor(dc, score));
        else if (m_nVariant == 3)
            dc->DrawVLine(-bar, -ascent, descent, bar, OutlineColor(dc, score));
        m_rcShape.SetRect(std::min(0, -bar), -ascent, width, std::max(descent, 0));
    } else {
        m_rcShape.SetRectEmpty();
    }
    SetCachedRect(GetBoundRect());
}

CMRect CScMusicSymbolMsg::GetBoundRect()
{
    if (m_rcShape.IsRectNull()) {
        // An estimate before the first drawing: a glyph as wide and high as the font size.
        const int size = ScaledFontSize();
        CMRect rect;
        rect.SetRect(0, -size, size * std::max(1, int(Glyphs().GetLength())), size / 4);
        return rect;
    }
    CMRect rect = m_rcShape;
    rect.InflateRect(4, 4);
    return rect;
}

void CScMusicSymbolMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScMusicSymbolMsg*>(other)) {
        m_fontName = source->m_fontName;
        m_nFontSize = source->m_nFontSize;
        m_text = source->m_text;
        m_nSizePercent = source->m_nSizePercent;
        m_nVariant = source->m_nVariant;
        m_rcShape.SetRectEmpty();
    }
}

void CScMusicSymbolMsg::ApplyProperty(int id, const void* value)
{
    switch (id) {
    case kPropFontName:
        m_fontName = *static_cast<const CMString*>(value);
        break;
    case kPropFontSize:
        m_nFontSize = *static_cast<const int*>(value);
        break;
    case kPropText:
        m_text = *static_cast<const CMString*>(value);
        break;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        break;
    case kPropVariant:
        m_nVariant = *static_cast<const short*>(value);
        break;
    default:
        CScBaseGraphicMsg::ApplyProperty(id, value);
        return;
    }
    m_rcShape.SetRectEmpty();
}

bool CScMusicSymbolMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    const int kind = ScTagged::StringKind(context);
    switch (static_cast<unsigned char>(tag)) {
    case kPropFontName:
        return m_fontName.ReadFontName(device, kind);
    case kPropFontSize:
        return ScStreamReadValue<qint32>(device, &m_nFontSize);
    case kPropText:
        return m_text.Read(device, kind);
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    case kPropVariant:
        return ScStreamReadValue<qint16>(device, &m_nVariant);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScMusicSymbolMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (!m_fontName.IsEmpty() && !(device->putChar(static_cast<char>(kPropFontName)) && m_fontName.WriteTo(device)))
        return false;
    if (m_nFontSize != kDefaultFontSize && !Write<qint32>(device, kPropFontSize, m_nFontSize))
        return false;
    if (!m_text.IsEmpty() && !ScTagged::WriteString(device, kPropText, m_text))
        return false;
    if (m_nSizePercent != 100 && !Write<qint16>(device, kPropSizePercent, m_nSizePercent))
        return false;
    if (m_nVariant != 0 && !Write<qint16>(device, kPropVariant, m_nVariant))
        return false;
    return CScObject::WriteProperties(device, context);
}
