#pragma once

#include "score/core/CScObject.h"

#include <QByteArray>

// A lyric syllable (kind "LYRI") in a bar. The share the recognition needs: its text, its verse and its
// format block (face, size, style, colour and text in their stored form). Drawing, editing and the stream
// form are completed with lyrics.
class CScLyricMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropVerse = 50,
        kPropTextBlock = 52,
    };

    Q_INVOKABLE explicit CScLyricMsg(CScObject* superObject = nullptr);

    short GetVerse() const { return m_nVerse; }
    // Recorded; nothing when unchanged.
    void SetVerse(short verse);
    // The syllable's text; assigned directly before its format block is stored.
    CMString m_strText;
    // Stores a copy of the block (recorded); a null block with a positive count stores nothing.
    void SetTextBlock(const unsigned char* block, int count);
    const QByteArray& GetTextBlock() const { return m_textBlock; }

    void SetProperty(int id, const void* value) override;

private:
    short m_nVerse = 0;
    QByteArray m_textBlock;
};
