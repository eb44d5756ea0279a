// Words read between the staves that are marks, not syllables: the labels of octave, pedal and trill lines,
// and accents or specks read as a consonant or two away from any lyric row.

#include "recognition/builder/CLoadSem.h"

#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"

#include <QRegularExpression>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

// Vowels of the lyric languages the reader is given; "y" sings as one in "my" and "by".
bool IsVowel(QChar c)
{
    static const QString kVowels = QStringLiteral("aeiouyäöüàáâãåæèéêëìíîïòóôõøœùúûý");
    return kVowels.contains(c.toLower());
}

// The letters of a word of one or two letters, punctuation around them aside; empty for any other word.
QString ShortWordLetters(const QString& text)
{
    static const QRegularExpression kEdges(QStringLiteral("^[\\p{P}\\s]+|[\\p{P}\\s]+$"));
    QString core = text;
    core.remove(kEdges);
    if (core.size() > 2)
        return QString();
    for (const QChar c : core) {
        if (!c.isLetter())
            return QString();
    }
    return core;
}

bool IsShortWord(const QString& text)
{
    return !ShortWordLetters(text).isEmpty();
}

// A mark the reader took for letters it was unsure of; sung syllables of one or two letters in a row of their
// own are read at 80 or more on the pages we render.
constexpr float kUnsureShortWord = 70.0f;

// One or two letters without a vowel, punctuation around them aside ("V", "SZ", "m,").
bool IsConsonantMark(const QString& text)
{
    const QString core = ShortWordLetters(text);
    if (core.isEmpty())
        return false;
    for (const QChar c : core) {
        if (IsVowel(c))
            return false;
    }
    return true;
}

// A slur's end or a speck beside a stem read with digits ("17T", "1l"): digits and a consonant or two, which
// no sung word mixes. A verse number ("2.") has no letter and stays.
bool IsDigitsWithConsonants(const QString& text)
{
    QString letters;
    bool bDigit = false;
    for (const QChar c : text) {
        if (c.isDigit())
            bDigit = true;
        else
            letters.append(c);
    }
    return bDigit && IsConsonantMark(letters);
}

} // namespace

bool CLoadSem::IsStaveLineLabel(const QString& text)
{
    // An octave line's number with its ending as engravers write it ("8va", "8vb", "15ma", "15mb", "22ma"),
    // often read without the last letter; a pedal mark with or without its stop; a trill's "tr".
    static const QRegularExpression kLabel(
        QStringLiteral("^(?:(?:8|15|22)(?:va|vb|ma|mb|v|m)\\.?|[Pp]ed[.,]?|tr)$"));
    return kLabel.match(text.trimmed()).hasMatch();
}

void CLoadSem::DropLoneMarkSyllables(LyricLines* pLines)
{
    if (!pLines)
        return;
    for (LyricLine& line : *pLines) {
        int words = 0;
        for (CScLyricMsg* syllable : line.syllables)
            words += syllable && QString(syllable->m_strText) != QLatin1String("-");
        std::vector<CScLyricMsg*> dropped;
        for (CScLyricMsg* syllable : line.syllables) {
            // The syllable itself is one of the row's words.
            if (!syllable || words > 2)
                continue;
            const QString text = QString(syllable->m_strText);
            const auto read = m_syllableConfidence.constFind(syllable);
            const bool bUnsure = read != m_syllableConfidence.constEnd() && read.value() < kUnsureShortWord;
            if (IsConsonantMark(text) || IsDigitsWithConsonants(text) || (bUnsure && IsShortWord(text)))
                dropped.push_back(syllable);
        }
        for (CScLyricMsg* syllable : dropped) {
            line.syllables.removeAll(syllable);
            syllable->Delete(false);
        }
    }
    m_syllableConfidence.clear();
}

bool CLoadSem::ReadsAsSungWord(const QString& text)
{
    // Quotes, brackets, stops and a hyphen at its ends belong to the text, not to the word.
    static const QRegularExpression kEdges(QStringLiteral("^[\\p{P}\\s]+|[\\p{P}\\s]+$"));
    QString core = text;
    core.remove(kEdges);
    if (core.isEmpty())
        return false;
    bool bVowel = false;
    bool bLower = false;
    bool bInnerCapital = false;
    for (int i = 0; i < core.size(); ++i) {
        const QChar c = core[i];
        // An apostrophe inside a word ("o'er", "ev'ry") is one of its letters.
        if (!c.isLetter() && !(i > 0 && (c == QLatin1Char('\'') || c == QChar(0x2019))))
            return false;
        bVowel = bVowel || IsVowel(c);
        bLower = bLower || c.isLower();
        bInnerCapital = bInnerCapital || (i > 0 && c.isUpper());
    }
    // The words of one letter the lyric languages sing ("a", "O", "I", "e", "à"); a lone "i", "y" or "u" is a
    // stroke or a wedge far more often.
    if (core.size() == 1)
        return QStringLiteral("aAoOIeéàè").contains(core[0]);
    // Words are written in small letters after the first, or all in capitals ("ACH", "LIEBE"); two capitals
    // alone are mostly a mark ("IS" of a staccato stroke beside an accent).
    if (bInnerCapital && (bLower || core.size() < 3))
        return false;
    return bVowel;
}

void CLoadSem::DropRowsOfStavesThatDoNotSing(LyricLines* pLines)
{
    if (!pLines)
        return;
    auto staffOf = [](CScLyricMsg* syllable) -> CScStaff* {
        auto* bar = syllable ? qobject_cast<CScBar*>(syllable->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
        return bar ? bar->GetStaff() : nullptr;
    };
    // Per staff: the words read under it in halves (a word of one letter is half a word), and all it holds
    // but hyphens. A choir's inner parts may sing a word a bar ("Sleep," "sleep,"), so the rows of the whole
    // page count together.
    std::map<CScStaff*, std::pair<int, int>> counts;
    static const QRegularExpression kLetters(QStringLiteral("\\p{L}"));
    for (const LyricLine& line : *pLines) {
        for (CScLyricMsg* syllable : line.syllables) {
            const QString text = syllable ? QString(syllable->m_strText).trimmed() : QString();
            if (text.isEmpty() || text == QLatin1String("-"))
                continue;
            std::pair<int, int>& count = counts[staffOf(syllable)];
            ++count.second;
            if (ReadsAsSungWord(text))
                count.first += text.count(kLetters) > 1 ? 2 : 1;
        }
    }
    // Beside a staff that sings, a choir's part may sing a word or two on the page ("Sleep," "sleep,"): there
    // one word is enough, as long as words are half of what is read under it.
    bool bPageSings = false;
    for (const auto& count : counts)
        bPageSings = bPageSings || (count.second.first >= 6 && count.second.first >= count.second.second);
    const int nLeastHalves = bPageSings ? 2 : 6;
    for (LyricLine& line : *pLines) {
        std::vector<CScLyricMsg*> dropped;
        for (CScLyricMsg* syllable : line.syllables) {
            const auto count = counts.find(staffOf(syllable));
            if (count != counts.end() &&
                (count->second.first < nLeastHalves || count->second.first < count->second.second))
                dropped.push_back(syllable);
        }
        for (CScLyricMsg* syllable : dropped) {
            line.syllables.removeAll(syllable);
            syllable->Delete(false);
        }
    }
}

void CLoadSem::GiveMarksUnderSungWordsToTheStaffBelow(const LyricLines& lines)
{
    // The sung words of each staff of a system: their bar and the page row of their foot (a syllable stands
    // on its foot).
    struct Word
    {
        CScBar* bar;
        int foot;
    };
    std::map<CScSystemStaff*, std::vector<Word>> words;
    for (const LyricLine& line : lines) {
        for (CScLyricMsg* syllable : line.syllables) {
            auto* bar = syllable ? qobject_cast<CScBar*>(syllable->GetSuperObject()) : nullptr;
            CScSystemStaff* staff = bar ? bar->GetSuperSystemStaff() : nullptr;
            if (!staff || syllable->IsDeleted() || !ReadsAsSungWord(QString(syllable->m_strText)))
                continue;
            const CMPoint origin = GetBarOrigin(bar);
            words[staff].push_back({bar, origin.y() + syllable->GetPosY()});
        }
    }
    struct Move
    {
        CScDynamicMsg* mark;
        CScBar* to;
        CMPoint at; // in the frame of the bar it goes to
    };
    std::vector<Move> moves;
    for (const auto& entry : words) {
        CScSystemStaff* staff = entry.first;
        CScSystemStaff* below = staff->GetNextVisibleSystemStaff();
        const int space = staff->GetStaffHeightPt();
        if (!below || below->GetSuperSystem() != staff->GetSuperSystem() || space <= 0 ||
            below->GetBarCount() == 0)
            continue;
        // The bar's y origin is its bottom line; the next staff's top line is four spaces over its own.
        const int belowTop = GetBarOrigin(below->GetBarAt(0)).y() - 4 * below->GetStaffHeightPt();
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            const CMPoint origin = GetBarOrigin(bar);
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                auto* mark = qobject_cast<CScDynamicMsg*>(sub);
                if (!mark || mark->IsDeleted())
                    continue;
                // Until the reading is done the engine's marks stand at their middle, the others on their
                // baseline: either is a space and a half or more under the foot of the staff's words (its
                // first row, in a bar where the staff rests too) when the mark is printed under them, its
                // letters clear of theirs. A mark in the row of its bar's words is read among them; a word
                // read farther under the mark stands in another row.
                const CMPoint page(origin.x() + mark->GetPosX(), origin.y() + mark->GetPosY());
                if (page.y() > belowTop)
                    continue;
                bool bUnder = false;
                bool bAmong = false;
                for (const Word& word : entry.second) {
                    bUnder = bUnder || page.y() - word.foot >= 3 * space / 2;
                    if (word.bar == bar)
                        bAmong = bAmong || std::abs(page.y() - word.foot) < 3 * space / 2;
                }
                if (!bUnder || bAmong)
                    continue;
                CScBar* to = nullptr;
                for (int k = 0; k < below->GetBarCount() && !to; ++k) {
                    CScBar* candidate = below->GetBarAt(k);
                    CScGuideBar* column = candidate ? candidate->GetSuperGuideBar() : nullptr;
                    const int left = candidate ? GetBarOrigin(candidate).x() : 0;
                    if (column && page.x() >= left && page.x() < left + column->GetViewWidth())
                        to = candidate;
                }
                if (to)
                    moves.push_back({mark, to, page - GetBarOrigin(to)});
            }
        }
    }
    for (const Move& move : moves) {
        auto* from = qobject_cast<CScBar*>(move.mark->GetSuperObject());
        if (!from)
            continue;
        from->RemoveSubObject(move.mark, false);
        move.mark->SetPosX(move.at.x());
        move.mark->SetPosY(move.at.y());
        move.to->AddSubObject(move.mark);
    }
}
