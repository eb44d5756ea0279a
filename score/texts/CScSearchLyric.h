#pragma once

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "foundation/core/CMString.h"

#include <QString>
#include <QVector>

class CScLyricMsg;
class CScObject;
class CScPage;
class CScScore;
class CScTextMsg;

// Finds a word in the lyrics of a score and marks where it is sung: the syllables of each verse line of a
// staff are joined without separators, verse numbers, brackets, hyphens and punctuation taken out, so that a
// search matches across syllables ("hallelujah" in "Hal", "le-", "lu", "jah!"). Every match gives one
// rectangle per system it touches, added to its page, which shades it; the score keeps the string. A press
// in the score view clears both.
class CScSearchLyric
{
public:
    CScSearchLyric(CScScore* score, const CMString& searchString);
    virtual ~CScSearchLyric() = default;

    // The string without its spaces; false, and nothing changed, when there is no score, the string is empty
    // or the score has no visible syllable or text. The rectangles of an earlier search are replaced.
    bool Search();
    bool CollectObjects();
    void MarkLyricMatches();
    // The rectangles of one match starting at character pos of a normalised line.
    void MarkMatch(int pos, const QVector<CScLyricMsg*>& owners, const QVector<int>& indices);

    // Takes the verse numbers, brackets, punctuation and (removeLineEnds) line ends out of text, and the same
    // elements out of each parallel array given (null ones are skipped).
    static void NormalizeSearchText(QString* text, QVector<CScLyricMsg*>* owners, QVector<int>* indices,
                                    QVector<CMRect>* boxes, bool removeLineEnds);
    // -1 when the entry at pos is to go; 3 when it lies in a protected number ("8.15", "1,2,3,4", ...).
    static int GetProtectedLength(const QString& text, const QString& entry, int pos);
    // Where an object of a bar stands on the page that shows the bar (a bar's own absolute position leaves out
    // the system); other objects by their absolute position less the page's.
    static CMPoint GetPositionOnPage(CScObject* object, CScPage* page);

    // The lyrics, verse by verse and staff by staff, then the collected texts as one plain text with single
    // line ends; false, with out empty, when there is no score or nothing to collect.
    bool GetLyricsText(CMString* out);
    QString BuildLyricsText();
    QString BuildTextsText();
    static void AppendLineEnd(QString* text);
    // Every run of line ends becomes one "\n"; a single "\r" stays.
    static void CollapseLineEnds(QString* text);

private:
    CScScore* m_pScore = nullptr;
    CMString m_searchString;
    QVector<CScLyricMsg*> m_lyrics;
    QVector<CScTextMsg*> m_texts;
};
