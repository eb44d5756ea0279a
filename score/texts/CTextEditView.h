#pragma once

#include "foundation/core/CMString.h"

#include <QByteArray>
#include <QList>

#include <memory>

// A paragraph record of the text view: where its characters start (layout data, no links of its own).
struct CParagInfo
{
    CParagInfo() = default;
    int nStart = 0;
    int nLength = 0;
};

// The character style of the text view: point size and letter spacing.
struct CTextCharStyle
{
    int nPointSize = 12;
    int nLetterSpacing = 0;
};

// The layout object rich texts are built in off screen: a text, one style per character and a list of
// paragraph records. It draws nothing and belongs to no window, so any thread may use its own instance.
// SaveToBuffer writes the content as a text block (CScTextMsg::SetBuffer):
//   "CTXB", version 1 (byte), character count (int32 LE), the UTF-16LE characters, then per character its
//   point size (int16 LE) and letter spacing (int16 LE), then the paragraph count (int32 LE) and per
//   paragraph its start and length (int32 LE each).
class CTextEditView
{
public:
    CTextEditView();
    ~CTextEditView();
    CTextEditView(const CTextEditView&) = delete;
    CTextEditView& operator=(const CTextEditView&) = delete;

    // The text; assigning it keeps the styles of the characters still there.
    CMString m_text;
    // The style the next SetCharStyle without one gives.
    CTextCharStyle m_currentStyle;

    // The paragraph record holding the character at the index; null when none does.
    CParagInfo* GetParagAt(int index);
    // Links the new record after the given one (with none given, the list starts with it). The view takes
    // the new record.
    void InsertParagAfter(CParagInfo* parag, CParagInfo* added);
    // Gives the character at the index its own copy of the style (the current style when none is given);
    // the end-of-text character 26 may be set at index 0 of an empty view.
    void SetCharStyle(int index, QChar character, const CTextCharStyle* style);
    void SetCaretPos(int index) { m_nCaret = index; }
    int GetCaretPos() const { return m_nCaret; }
    // Lays the paragraphs out over the text again: each record covers the characters up to the next one's
    // start, the last one up to the end.
    void Relayout();
    // The whole content (count -1) or its first count characters as a text block.
    void SaveToBuffer(QByteArray* buffer, int count) const;
    void Clear();

    int GetParagCount() const { return m_paragraphs.size(); }
    CTextCharStyle GetCharStyle(int index) const { return m_styles.value(index); }
    bool IsEmpty() const { return m_text.isEmpty() && m_paragraphs.isEmpty(); }

private:
    QList<CTextCharStyle> m_styles;
    QList<std::shared_ptr<CParagInfo>> m_paragraphs;
    int m_nCaret = 0;
};
