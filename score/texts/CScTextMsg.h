#pragma once

#include "score/core/CScObject.h"
#include "score/texts/CMTE_FontInfo.h"

#include <QStringList>

// A text symbol (kind "TEXT"). The share the object core needs: the text kind, which decides among other
// things whether part scores mirror the text (kind 2). The share the recognition needs: a text made from
// lines and one font record, with its frame measured. Rich content and editing are completed with texts.
class CScTextMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 54,
    };
    // Texts of this kind exist in every related score.
    static constexpr unsigned char kMirroredKind = 2;

    Q_INVOKABLE explicit CScTextMsg(CScObject* superObject = nullptr);

    unsigned char GetKind() const { return m_nKind; }
    // Recorded; nothing when unchanged.
    void SetKind(unsigned char kind);

    // Kinds the recognition gives: 0 common text, 1 expression, 2 comment, 3 title, 4 subtitle, 5 and 6
    // cover-page title and subtitle, 7 composer, 8 cover-page composer, 9 lyric text, 10 bar number.
    static constexpr unsigned char kKindBarNumber = 10;
    // Makes a text of the lines in the font (a size below 1 becomes 10), adds it to the parent (an object
    // list), gives it the kind unless the kind is 255 and sizes its frame to the laid-out lines. Null when
    // the parent cannot hold it.
    static CScTextMsg* MakeTextMsg(CScObject* parent, const QStringList& lines, const CMTE_FontInfo& font,
                                   unsigned char kind);
    const QStringList& GetLines() const { return m_lines; }
    // The text's font record.
    const CMTE_FontInfo& GetTextProperty() const { return m_font; }
    // Frame size, model units.
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    void SetProperty(int id, const void* value) override;

private:
    unsigned char m_nKind = 0;
    QStringList m_lines;
    CMTE_FontInfo m_font;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
