/*
 * Finds a search string in a score's lyrics and marks the hits on the pages, and separately builds
 * the plain text of the lyrics and free texts. Search and GetLyricsText both start with
 * CollectObjects, which fills the two shared lists; the methods that read a list use it up, so
 * another run has to collect again. For a search, the syllables of one verse on one staff are
 * joined into a line, with two arrays that lead from a character back to its syllable. Normalising
 * shortens line and arrays together, and MarkMatch turns a hit into one rectangle per system.
 */
#include "score/texts/CScSearchLyric.h"

#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QStringList>

namespace {

// What normalising takes out, in this order; the last two (line ends) only when asked.
const QStringList& NormalisationEntries()
{
    static const QStringList entries = [] {
        QStringList list;
        const QString three(3, QLatin1Char(' '));
        const QString six(6, QLatin1Char(' '));
        const QString nine(9, QLatin1Char(' '));
        list << nine + QLatin1Char('.') << QStringLiteral("(") << QStringLiteral(")") << three << three;
        // Two-digit numbers go before the single digits: if "2." were taken out first, "12." would
        // lose only its end and leave a stray "1" in the line.
        for (int n = 10; n <= 21; ++n)
            list << QString::number(n) + QLatin1Char('.');
        for (int n = 10; n <= 21; ++n)
            list << QString::number(n) + three;
        for (int i = 0; i < 12; ++i)
            list << nine;
        for (int i = 0; i < 12; ++i)
            list << six + QLatin1Char('.');
        for (int n = 1; n <= 9; ++n)
            list << QString::number(n) + QLatin1Char('.');
        for (int n = 1; n <= 9; ++n)
            list << QString::number(n) + three;
        for (int i = 0; i < 9; ++i)
            list << six;
        for (int i = 0; i < 9; ++i)
            list << three + QLatin1Char('.');
        list << three << QStringLiteral("-") << QStringLiteral(" ") << three << three << QStringLiteral("!");
        for (int i = 0; i < 4; ++i)
            list << three;
        list << QStringLiteral("!") << QStringLiteral("?") << QStringLiteral(",") << three << QStringLiteral(".")
             << QStringLiteral("\r") << QStringLiteral("\n");
        return list;
    }();
    return entries;
}

// Numbers inside which a full stop or a comma is part of the number, not punctuation.
const QStringList& ProtectedTexts()
{
    static const QStringList texts{QStringLiteral("8.15"), QStringLiteral("  "),      QStringLiteral("4.19 "),
                                   QStringLiteral("6.1 "),  QStringLiteral("3.1 "),   QStringLiteral("4.25"),
                                   QStringLiteral("1,2,3,4"), QStringLiteral("3,4")};
    return texts;
}

// A null array means the caller does not track that property, so normalising can run on the text
// alone; a position outside the array is ignored.
template <typename T> void RemoveAt(QVector<T>* array, int pos)
{
    if (array && pos >= 0 && pos < array->size())
        array->remove(pos);
}

// Through the syllable's bar, which knows the system and page that show it.
CScObject* AncestorOf(CScObject* object, int kind)
{
    // Null for an object that stands in no bar. Callers compare the result by identity, so such
    // objects count as having the same ancestor.
    CScObject* bar = object ? object->GetSuperObjectOfKind(ScKind::kBar) : nullptr;
    return bar ? bar->GetSuperObjectOfKind(kind) : nullptr;
}

} // namespace

CScSearchLyric::CScSearchLyric(CScScore* score, const CMString& searchString)
    : m_pScore(score), m_searchString(searchString)
{
}

// True means there was something to search, not that a match was found. On false the score keeps
// the marks and search string it had before.
bool CScSearchLyric::Search()
{
    // Normalising takes every space out of the lyric line, so a query that kept its own could
    // never match. The emptiness test has to come after this, as a query of blanks ends up empty
    // here.
    m_searchString = CMString(QString(m_searchString).remove(QLatin1Char(' ')));
    if (!m_pScore || m_searchString.isEmpty() || !CollectObjects())
        return false;
    // A new search replaces the marks of the one before.
    m_pScore->ClearLyricSearchRects();
    m_pScore->SetSearchLyricString(m_searchString);
    MarkLyricMatches();
    return true;
}

// Goes staff by staff, bar by bar, and keeps that order in the lists; the joined lines depend on
// it for their syllable order. Free texts in a bar count only from vertical position 1 on. The
// lists hold plain pointers into the score, so they are good only while its objects live.
bool CScSearchLyric::CollectObjects()
{
    m_lyrics.clear();
    m_texts.clear();
    if (!m_pScore)
        return false;
    for (int s = 0; s < m_pScore->GetStaffCount(); ++s) {
        CScStaff* staff = m_pScore->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                if (!sub->IsVisible() || sub->IsDeleted())
                    continue;
                if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
                    m_lyrics.append(lyric);
                else if (auto* text = qobject_cast<CScTextMsg*>(sub); text && text->GetPosY() >= 1)
                    m_texts.append(text);
            }
        }
    }
    for (int p = 0; p < m_pScore->GetPageCount(); ++p) {
        CScPage* page = m_pScore->GetPage(p);
        CScBar* holder = page ? page->GetAuxiSystemFirstBar() : nullptr;
        if (!holder)
            continue;
        // On a page with systems a text must lie strictly below the last one: a bottom of 40 and a
        // position of 700 give a limit of 740, so a text at 740 is left out and one at 741 is
        // taken. Without systems there is no limit.
        const bool hasSystems = page->GetSystemCount() > 0;
        CScSystem* last = hasSystems ? page->GetSystemAt(page->GetSystemCount() - 1) : nullptr;
        const int limit = last ? last->GetBoundRect().bottom() + last->GetPosY() : 0;
        for (CScObject* sub = holder->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* text = qobject_cast<CScTextMsg*>(sub);
            if (text && text->IsVisible() && !text->IsDeleted() && (!hasSystems || text->GetPosY() > limit))
                m_texts.append(text);
        }
    }
    return !m_lyrics.isEmpty() || !m_texts.isEmpty();
}

// Needs a non-empty search string, which Search ensures: with an empty one the match loop would
// find the same place for ever.
void CScSearchLyric::MarkLyricMatches()
{
    const QString what = m_searchString;
    // A round takes the verse and staff of the first lyric left and passes the others on in their
    // order. That first lyric always fits its own group, so the list shrinks and the loop ends.
    while (!m_lyrics.isEmpty()) {
        const short verse = m_lyrics.first()->GetVerse();
        CScObject* staff = AncestorOf(m_lyrics.first(), ScKind::kStaff);
        QString line;
        QVector<CScLyricMsg*> owners;
        QVector<int> indices;
        QVector<CScLyricMsg*> rest;
        for (CScLyricMsg* lyric : m_lyrics) {
            if (lyric->GetVerse() != verse || AncestorOf(lyric, ScKind::kStaff) != staff) {
                rest.append(lyric);
                continue;
            }
            const QString text = lyric->GetText();
            line += text;
            // One entry per character, so a hit can begin and end inside syllables. "Glo", "-",
            // "ri" become "Glori" after normalising; the character at 3 then has owner "ri" and
            // index 0.
            for (int i = 0; i < text.size(); ++i) {
                owners.append(lyric);
                indices.append(i);
            }
        }
        NormalizeSearchText(&line, &owners, &indices, nullptr, true);
        // The next look starts behind the whole hit, so hits do not overlap: "aa" is marked once
        // in "aaa".
        for (int p = line.indexOf(what, 0, Qt::CaseInsensitive); p >= 0;
             p = line.indexOf(what, p + what.size(), Qt::CaseInsensitive))
            MarkMatch(p, owners, indices);
        m_lyrics = rest;
    }
}

void CScSearchLyric::MarkMatch(int pos, const QVector<CScLyricMsg*>& owners, const QVector<int>& indices)
{
    if (pos < 0 || !m_pScore)
        return;
    CScLyricMsg* previous = nullptr;
    int first = -1;
    int last = -1;
    CScPage* page = nullptr;
    CMRect band(0, 0, -1, -1);
    // Adds the matched part of the syllable just left to the band. The range runs from first to
    // last index in the original text, so a character normalised away in between is covered too:
    // "ab" found in "a-b" spans 0 to 2.
    const auto addRange = [&] {
        if (!previous || first < 0 || last < 0)
            return;
        CMRect range = previous->GetCharRangeRect(first, last);
        page = qobject_cast<CScPage*>(AncestorOf(previous, ScKind::kPage));
        if (!page || range.IsRectEmpty())
            return;
        const CMPoint offset = GetPositionOnPage(previous, page);
        range.OffsetRect(offset.x(), offset.y());
        if (band.IsRectEmpty())
            band = range;
        else
            band.UnionRect(&band, &range, false);
        band.NormalizeRect();
    };
    const auto flush = [&] {
        if (!band.IsRectEmpty() && page)
            m_pScore->AddLyricSearchRect(page, band);
        band = CMRect(0, 0, -1, -1);
        page = nullptr;
    };
    for (int k = 0; k < m_searchString.size(); ++k) {
        const int at = pos + k;
        CScLyricMsg* owner = at < owners.size() ? owners.at(at) : nullptr;
        const int index = at < indices.size() ? indices.at(at) : 0;
        if (!owner)
            continue;
        const bool newSystem = !previous || AncestorOf(owner, ScKind::kSystem) != AncestorOf(previous, ScKind::kSystem);
        if (newSystem) {
            // The old syllable must be added before the flush, since it still belongs to the old
            // system's band. Setting first and last to -1 then stops the addRange below from
            // adding it again to the new band.
            addRange();
            flush();
            first = -1;
            last = -1;
        }
        if (owner != previous) {
            addRange();
            first = index;
        } else if (newSystem) {
            first = index;
        }
        last = index;
        previous = owner;
    }
    // The loop adds a syllable only when the next one begins, so the last syllable and its band
    // are still pending here.
    addRange();
    flush();
}

void CScSearchLyric::NormalizeSearchText(QString* text, QVector<CScLyricMsg*>* owners, QVector<int>* indices,
                                         QVector<CMRect>* boxes, bool removeLineEnds)
{
    if (!text)
        return;
    const QStringList& entries = NormalisationEntries();
    // The cut goes by position: the two line ends must stay last in the list, or texts that keep
    // their lines would lose them.
    const int count = removeLineEnds ? entries.size() : entries.size() - 2;
    for (int e = 0; e < count; ++e) {
        const QString& entry = entries.at(e);
        int from = 0;
        // The look starts again at the same place after a removal, because closing the gap can
        // form the entry anew: "112.2." without its "12." is "12." once more. Only a protected
        // number moves the start on.
        for (int p = text->indexOf(entry, from); p >= 0; p = text->indexOf(entry, from)) {
            const int n = GetProtectedLength(*text, entry, p);
            if (n >= 0) {
                from = p + n;
                continue;
            }
            // The position stays put since the following characters move down into it; the arrays
            // lose the same place at each step and so stay aligned with the text.
            for (int i = 0; i < entry.size(); ++i) {
                text->remove(p, 1);
                RemoveAt(owners, p);
                RemoveAt(indices, p);
                RemoveAt(boxes, p);
            }
        }
    }
}

// Gives the offset from the object's own coordinates to the page's. In a bar of a system staff it
// is the bar's origin on the page plus the object's place in the bar: origin (400, 700) and place
// (30, 40) give (430, 740). Otherwise the absolute positions are subtracted.
CMPoint CScSearchLyric::GetPositionOnPage(CScObject* object, CScPage* page)
{
    if (!object)
        return CMPoint();
    if (auto* bar = qobject_cast<CScBar*>(object->GetSuperObject()); bar && bar->GetSuperSystemStaff()) {
        const QPoint inBar = object->GetAbsolutePos() - bar->GetAbsolutePos();
        const CMPoint origin = CScPage::GetBarOriginOnPage(bar);
        return CMPoint(origin.x() + inBar.x(), origin.y() + inBar.y());
    }
    const QPoint offset = object->GetAbsolutePos() - (page ? page->GetAbsolutePos() : CMPoint());
    return CMPoint(offset.x(), offset.y());
}

// Returns -1 when the entry may be removed, else how far to move on from it. In "8.15" the stop is
// at 1, the number is looked for from 0, and 1 + 3 continues right behind it.
int CScSearchLyric::GetProtectedLength(const QString& text, const QString& entry, int pos)
{
    static const QStringList spared{QStringLiteral(","), QStringLiteral("8."), QStringLiteral("."),
                                    QStringLiteral("6."), QStringLiteral("3."), QStringLiteral("4.")};
    if (!spared.contains(entry))
        return -1;
    int at = pos;
    if (entry == QLatin1String(".") || entry == QLatin1String(","))
        --at;
    if (at < 0)
        return -1;
    for (const QString& number : ProtectedTexts()) {
        if (QStringView(text).mid(at).startsWith(number))
            return 3;
    }
    return -1;
}

// The output is emptied before the score is looked at, so a false return leaves no old text in it.
// True can still come with an empty text if normalising left nothing.
bool CScSearchLyric::GetLyricsText(CMString* out)
{
    if (!out)
        return false;
    out->clear();
    if (!m_pScore || !CollectObjects())
        return false;
    QString lyrics = BuildLyricsText();
    const QString texts = BuildTextsText();
    if (!lyrics.isEmpty() && !texts.isEmpty())
        AppendLineEnd(&lyrics);
    QString all = lyrics + texts;
    CollapseLineEnds(&all);
    *out = CMString(all);
    return true;
}

QString CScSearchLyric::BuildLyricsText()
{
    QString result;
    // Verse comes before staff in the result: verse 0 of all staves, then verse 1. A lyric with a
    // verse outside 0 to 16 is not included.
    for (short verse = 0; verse <= 16; ++verse) {
        QVector<CScLyricMsg*> group;
        for (CScLyricMsg* lyric : m_lyrics) {
            if (lyric->GetVerse() == verse)
                group.append(lyric);
        }
        while (!group.isEmpty()) {
            CScObject* staff = AncestorOf(group.first(), ScKind::kStaff);
            QString line;
            QVector<CScLyricMsg*> rest;
            for (CScLyricMsg* lyric : group) {
                if (AncestorOf(lyric, ScKind::kStaff) == staff)
                    line += lyric->GetText();
                else
                    rest.append(lyric);
            }
            group = rest;
            NormalizeSearchText(&line, nullptr, nullptr, nullptr, true);
            // A line that normalising emptied adds no line end, so it leaves no blank line behind.
            if (!result.isEmpty() && !line.isEmpty())
                result += QLatin1Char('\n');
            result += line;
        }
    }
    m_lyrics.clear();
    return result;
}

QString CScSearchLyric::BuildTextsText()
{
    QString result;
    for (CScTextMsg* text : m_texts) {
        if (!text)
            continue;
        QString plain = text->GetRawPlainText();
        // Unlike a lyric line, a free text may have several lines of its own, so its line ends are
        // kept.
        NormalizeSearchText(&plain, nullptr, nullptr, nullptr, false);
        if (!result.isEmpty() && !plain.isEmpty())
            result += QLatin1Char('\n');
        result += plain;
    }
    m_texts.clear();
    return result;
}

void CScSearchLyric::AppendLineEnd(QString* text)
{
    if (text && !text->isEmpty())
        text->append(QLatin1Char('\n'));
}

void CScSearchLyric::CollapseLineEnds(QString* text)
{
    if (!text || text->isEmpty())
        return;
    static const QStringList pairs{QStringLiteral("\r\n"), QStringLiteral("\r\r"), QStringLiteral("\n\n"),
                                   QStringLiteral("\n\r")};
    // Each pair in turn until none is left; a later pair can make an earlier one again ("\r\n\r" gives
    // "\n\r", then "\n"), so the four are taken until the text no longer changes.
    QString before;
    do {
        before = *text;
        for (const QString& pair : pairs) {
            // One replace pass is not enough for a longer run: four "\n" become two, then one.
            // Every replacement shortens the text, so both loops end.
            while (text->contains(pair))
                text->replace(pair, QStringLiteral("\n"));
        }
    } while (*text != before);
}
