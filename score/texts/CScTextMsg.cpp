#include "score/texts/CScTextMsg.h"

#include "score/core/CScObjectList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"

#include <QFontMetrics>

CScTextMsg::CScTextMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kText);
}

void CScTextMsg::SetKind(unsigned char kind)
{
    if (kind == m_nKind)
        return;
    ChangeMember<unsigned char>(this, kPropKind, m_nKind, kind);
}

CScTextMsg* CScTextMsg::MakeTextMsg(CScObject* parent, const QStringList& lines, const CMTE_FontInfo& font,
                                    unsigned char kind)
{
    auto* list = qobject_cast<CScObjectList*>(parent);
    if (!list)
        return nullptr;
    auto* text = new CScTextMsg(parent);
    CMTE_FontInfo used = font;
    if (used.nSize < 1)
        used.nSize = 10;
    text->SetFontInfo(used);
    text->SetText(CMString(lines.join(QLatin1Char('\n'))));
    list->AddSubObject(text);
    if (kind != 255)
        text->SetKind(kind);
    // The frame holds the widest line and every line's height; the font's point size counts as model units
    // (quarter points at the score's scale of 4).
    QFont measured = text->m_font;
    measured.setPointSizeF(used.nSize * 4.0);
    const QFontMetrics metrics(measured);
    int width = 0;
    for (const QString& line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    text->SetWidth(width);
    text->SetHeight(metrics.height() * qMax(1, static_cast<int>(lines.size())));
    return text;
}

void CScTextMsg::SetText(const CMString& text)
{
    if (text != m_text)
        ChangeMember<CMString>(this, kPropText, m_text, text);
}

void CScTextMsg::SetFontInfo(const CMTE_FontInfo& font)
{
    m_fontInfo = font;
    m_font = QFont(font.faceName);
    m_font.setPointSize(qMax(1, static_cast<int>(font.nSize)));
    m_font.setBold((font.nStyle & 1) != 0);
    m_font.setItalic((font.nStyle & 2) != 0);
    m_font.setUnderline((font.nStyle & 4) != 0);
}

void CScTextMsg::SetWidth(int width)
{
    ChangeMember<int>(this, kPropWidth, m_nWidth, width);
}

void CScTextMsg::SetHeight(int height)
{
    ChangeMember<int>(this, kPropHeight, m_nHeight, height);
}

void CScTextMsg::SetBuffer(const QByteArray& block)
{
    if (block != m_buffer)
        ChangeMember<QByteArray>(this, kPropBuffer, m_buffer, block);
}

void CScTextMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropBuffer:
        m_buffer = *static_cast<const QByteArray*>(value);
        break;
    case kPropKind:
        m_nKind = *static_cast<const unsigned char*>(value);
        break;
    case kPropText:
        m_text = *static_cast<const CMString*>(value);
        break;
    case kPropWidth:
        m_nWidth = *static_cast<const int*>(value);
        break;
    case kPropHeight:
        m_nHeight = *static_cast<const int*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}
