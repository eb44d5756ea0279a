#include "score/texts/CTextEditView.h"

#include <QDataStream>

namespace {

// The end-of-text character an empty view holds.
constexpr ushort kEndOfText = 26;

} // namespace

CTextEditView::CTextEditView() = default;
CTextEditView::~CTextEditView() = default;

CParagInfo* CTextEditView::GetParagAt(int index)
{
    if (index < 0 || index >= m_text.size())
        return nullptr;
    for (const std::shared_ptr<CParagInfo>& parag : m_paragraphs) {
        if (index >= parag->nStart && index < parag->nStart + qMax(1, parag->nLength))
            return parag.get();
    }
    return nullptr;
}

void CTextEditView::InsertParagAfter(CParagInfo* parag, CParagInfo* added)
{
    std::shared_ptr<CParagInfo> owned(added ? added : new CParagInfo());
    if (!parag) {
        m_paragraphs.prepend(owned);
        return;
    }
    for (int i = 0; i < m_paragraphs.size(); ++i) {
        if (m_paragraphs.at(i).get() == parag) {
            m_paragraphs.insert(i + 1, owned);
            return;
        }
    }
    m_paragraphs.append(owned);
}

void CTextEditView::SetCharStyle(int index, QChar character, const CTextCharStyle* style)
{
    if (index < 0)
        return;
    if (character.unicode() == kEndOfText && m_text.isEmpty() && index == 0)
        m_text = CMString(QString(character));
    if (index >= m_text.size())
        return;
    while (m_styles.size() < m_text.size())
        m_styles.append(m_currentStyle);
    m_styles[index] = style ? *style : m_currentStyle;
}

void CTextEditView::Relayout()
{
    while (m_styles.size() < m_text.size())
        m_styles.append(m_currentStyle);
    while (m_styles.size() > m_text.size())
        m_styles.removeLast();
    for (int i = 0; i < m_paragraphs.size(); ++i) {
        CParagInfo& parag = *m_paragraphs[i];
        parag.nStart = qBound(0, parag.nStart, static_cast<int>(m_text.size()));
        const int end = i + 1 < m_paragraphs.size() ? qMax(parag.nStart, m_paragraphs.at(i + 1)->nStart)
                                                    : static_cast<int>(m_text.size());
        parag.nLength = qMax(0, end - parag.nStart);
    }
}

void CTextEditView::SaveToBuffer(QByteArray* buffer, int count) const
{
    if (!buffer)
        return;
    const int n = count < 0 ? static_cast<int>(m_text.size()) : qMin(count, static_cast<int>(m_text.size()));
    buffer->clear();
    QDataStream out(buffer, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("CTXB", 4);
    out << quint8(1) << qint32(n);
    for (int i = 0; i < n; ++i)
        out << quint16(m_text.at(i).unicode());
    for (int i = 0; i < n; ++i) {
        const CTextCharStyle style = m_styles.value(i, m_currentStyle);
        out << qint16(style.nPointSize) << qint16(style.nLetterSpacing);
    }
    out << qint32(m_paragraphs.size());
    for (const std::shared_ptr<CParagInfo>& parag : m_paragraphs)
        out << qint32(parag->nStart) << qint32(parag->nLength);
}

void CTextEditView::Clear()
{
    m_text.clear();
    m_styles.clear();
    m_paragraphs.clear();
    m_nCaret = 0;
}
