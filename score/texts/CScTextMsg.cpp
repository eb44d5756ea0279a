#include "score/texts/CScTextMsg.h"

#include "score/core/CScObjectList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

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

void CScTextMsg::SetProperty(int id, const void* value)
{
    if (id == kPropKind) {
        m_nKind = *static_cast<const unsigned char*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

CScTextMsg* CScTextMsg::MakeTextMsg(CScObject* parent, const QStringList& lines, const CMTE_FontInfo& font,
                                    unsigned char kind)
{
    auto* list = qobject_cast<CScObjectList*>(parent);
    if (!list)
        return nullptr;
    auto* text = qobject_cast<CScTextMsg*>(CreateScObject(&CScTextMsg::staticMetaObject, parent));
    if (!text)
        return nullptr;
    text->m_lines = lines;
    text->m_font = font;
    if (text->m_font.nSize < 1)
        text->m_font.nSize = 10;
    list->AddSubObject(text);
    if (kind != 255)
        text->m_nKind = kind;
    // Fonts can be measured only in a GUI application (a command-line tool has none): the frame stays empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return text;
    // The frame: the widest line and the lines' height at the font's point size, in quarter points.
    QFont qfont(text->m_font.strFaceName);
    // A pixel size equal to the point size makes the metrics count in points whatever the screen.
    qfont.setPixelSize(text->m_font.nSize);
    qfont.setBold((text->m_font.nStyle & 1) != 0);
    qfont.setItalic((text->m_font.nStyle & 2) != 0);
    const QFontMetrics metrics(qfont);
    int width = 0;
    for (const QString& line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    // A point is 4 model units.
    text->m_nWidth = width * 4;
    text->m_nHeight = metrics.lineSpacing() * qMax(1, static_cast<int>(lines.size())) * 4;
    return text;
}
