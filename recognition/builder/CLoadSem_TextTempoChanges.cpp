// Tempo changes printed over the music ("rit.", "a tempo", "più mosso"): they tell the player to change the
// tempo where they stand, so they are tempo marks of their bar's column, not texts. The words are read one
// by one; a change of more words ("a tempo", "un poco rit.") is joined with the words read just before it.

#include "recognition/builder/CLoadSem.h"

#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "score/time/TempoLookup.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <vector>

namespace {

// The words of a text in lower case, accents, stops and commas gone ("Più" and "piu", "rit." and "rit").
QStringList PlainWords(const QString& text)
{
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        plain.append(c == QLatin1Char('.') || c == QLatin1Char(',') ? QLatin1Char(' ') : c.toLower());
    }
    return plain.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The words of "più mosso", "più lento" and the like as printed when the reader got the qualifier's accented
// last letter wrong: the italic ù of "più" comes back as two letters ("pitt"). Before the word of a tempo, a
// short word that begins "pi" can be no other qualifier ("meno" is the only other one); the phrase is
// written with the "più" the page prints. Any other text comes back as it is.
QString WithReadQualifier(const QString& text)
{
    static const char* const kTempoWords[] = {"mosso", "moto", "lento", "allegro"};
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() != 2)
        return text;
    const QString first = words.front().toLower();
    const QString second = words.back().toLower();
    const bool bTempoWord = std::any_of(std::begin(kTempoWords), std::end(kTempoWords),
                                        [&](const char* word) { return second == QLatin1String(word); });
    if (!bTempoWord || !first.startsWith(QLatin1String("pi")) || first.size() < 3 || first.size() > 4 ||
        first == QString::fromUtf8("più") || first == QLatin1String("piu"))
        return text;
    return QString::fromUtf8("più ") + words.back();
}

// How far the bar's notes, with what is drawn from them (stems, beams, slurs), rise over its top line, in
// model units; 0 where they stay below it. A note's rectangle is measured from the bar's bottom line.
int RiseOverLines(CScBar* bar, int nSpace)
{
    int top = -4 * nSpace;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (!note)
            continue;
        const CMRect rect = note->GetTotalBoundRect();
        if (!rect.IsRectEmpty())
            top = std::min(top, static_cast<int>(rect.top()));
    }
    return -4 * nSpace - top;
}

// The time of the bar's note nearest to x (model units from the bar's start): a change is printed from the
// note it starts at. Over the bar's first note, or in a bar without notes, it is the bar's start.
int NoteTimeNear(CScBar* bar, int x)
{
    int time = 0;
    int first = 0;
    int best = -1;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!qobject_cast<CScBaseNote*>(sub))
            continue;
        const int distance = std::abs(sub->GetPosX() - x);
        if (best < 0 || sub->GetTimePosition() < first)
            first = sub->GetTimePosition();
        if (best < 0 || distance < best) {
            best = distance;
            time = sub->GetTimePosition();
        }
    }
    return time == first ? 0 : time;
}

} // namespace

// Whether item is the word after before on its row: the words' boxes share half the lower one's height
// (their middles need not meet: a word of ascenders, "rall.", stands taller than one of small letters with
// a descender, "poco"), and item starts within two spaces after before's end.
bool CLoadSem::IsNextWordOfRow(const StaveTextItem& before, const StaveTextItem& item, int space)
{
    if (before.text.isEmpty())
        return false;
    const int overlap =
        std::min(item.y + item.modelHeight, before.y + before.modelHeight) - std::max(item.y, before.y);
    const int gap = item.x - (before.x + before.modelWidth);
    return 2 * overlap >= std::min(item.modelHeight, before.modelHeight) && gap >= -space / 2 &&
           gap <= 2 * space;
}

bool CLoadSem::IsTempoChangePhrase(const QString& text)
{
    // Words that slow down, speed up or hold back the tempo under way; "poco", "molto" and the like only
    // measure them.
    static const char* const kChanges[] = {"rit",        "ritard",    "ritardando",  "riten",   "ritenuto",
                                           "rall",       "rallent",   "rallentando", "accel",   "accelerando",
                                           "string",     "stringendo", "allarg",     "allargando"};
    // Changes to a tempo of its own: back to the earlier one, or faster or slower than before.
    static const char* const kNewTempos[] = {"a tempo",    "tempo primo", "tempo i",    "tempo 1",
                                             "piu mosso",  "meno mosso",  "piu moto",   "meno moto",
                                             "piu lento",  "meno lento",  "piu allegro", "tempo giusto"};
    QStringList words = PlainWords(WithReadQualifier(text));
    // "poco a poco rit.": the measure words ahead of a change.
    while (words.size() > 1) {
        const QString& first = words.front();
        if (first == QLatin1String("poco") || first == QLatin1String("molto") || first == QLatin1String("un") ||
            first == QLatin1String("sempre") || (first == QLatin1String("a") && words[1] == QLatin1String("poco")))
            words.removeFirst();
        else
            break;
    }
    const QString phrase = words.join(QLatin1Char(' '));
    if (phrase.isEmpty())
        return false;
    for (const char* change : kChanges) {
        if (phrase == QLatin1String(change))
            return true;
    }
    for (const char* tempo : kNewTempos) {
        if (phrase == QLatin1String(tempo))
            return true;
    }
    return false;
}

CScBar* CLoadSem::FindBarUnderWord(int nX, int nBottom, QPoint* pOut)
{
    CScBar* best = nullptr;
    long long bestDistance = 0;
    CMPoint bestOrigin;
    for (int s = 0; m_pPage && s < m_pPage->GetSystemCount(); ++s) {
        CScSystem* system = m_pPage->GetSystemAt(s);
        for (int k = 0; system && k < system->GetSystemStaffCount(); ++k) {
            CScSystemStaff* staff = system->GetSystemStaffAt(k);
            const int space = staff && staff->IsVisible() ? staff->GetStaffHeightPt() : 0;
            for (int b = 0; space > 0 && b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
                if (!column)
                    continue;
                // The bar's y origin is its bottom line, the top line four spaces above. A mark over the music
                // stands clear of it, within five spaces of its top: of the lines, or of the notes that rise
                // over them (chords on ledger lines, their stems, beams and slurs push the words up).
                const CMPoint origin = GetBarOrigin(bar);
                const int dy = origin.y() - 4 * space - nBottom;
                const int width = column->GetViewWidth();
                const long long dx = nX < origin.x() ? origin.x() - nX : nX > origin.x() + width ? nX - origin.x() - width : 0;
                if (dy < 0 || dx > 2 * space || dy > 5 * space + RiseOverLines(bar, space))
                    continue;
                const long long distance = dx * dx + static_cast<long long>(dy) * dy;
                if (!best || distance < bestDistance) {
                    best = bar;
                    bestDistance = distance;
                    bestOrigin = origin;
                }
            }
        }
    }
    if (best && pOut)
        *pOut = QPoint(nX - bestOrigin.x(), nBottom - bestOrigin.y());
    return best;
}

bool CLoadSem::MakeStaveTempoChange(const StaveTextItem& item, LyricLines* pLines)
{
    CScSystemStaff* staff = item.bar ? item.bar->GetSuperSystemStaff() : nullptr;
    const int space = staff ? staff->GetStaffHeightPt() : 0;
    if (space <= 0)
        return false;
    // The words read just before, each on the row of the next and within two spaces to its left, may open
    // the phrase ("un poco" of "un poco rit."). They stand as the syllables or direction texts they were
    // made; they go when they join the mark.
    QVector<StaveTextItem> row;
    if (m_pLastTempoWordBar && !m_tempoWordsBefore.isEmpty() &&
        m_tempoWordsBefore.last().bar == m_pLastTempoWordBar &&
        IsNextWordOfRow(m_tempoWordsBefore.last(), item, space))
        row = m_tempoWordsBefore;
    QVector<CScObject*> beforeObjects;
    QString joined;
    // The longest phrase the words before and this one make.
    for (int n = row.size(); n > 0 && beforeObjects.isEmpty(); --n) {
        QStringList words;
        for (int k = row.size() - n; k < row.size(); ++k)
            words.append(row.at(k).text);
        words.append(item.text);
        const QString phrase = words.join(QLatin1Char(' '));
        if (!IsTempoChangePhrase(phrase))
            continue;
        QVector<CScObject*> objects;
        for (int k = row.size() - n; k < row.size(); ++k) {
            if (CScObject* object = FindStaveWordObject(row.at(k)))
                objects.append(object);
        }
        // Every word before must still stand where it was read to be taken into the mark.
        if (objects.size() == n) {
            beforeObjects = objects;
            joined = phrase;
            row = row.mid(row.size() - n);
        }
    }
    // A phrase opens with two measure words at most ("un poco", "poco a poco" after its "a"): the row
    // remembered keeps the last three words.
    m_tempoWordsBefore = row;
    m_tempoWordsBefore.append(item);
    while (m_tempoWordsBefore.size() > 3)
        m_tempoWordsBefore.removeFirst();
    m_pLastTempoWordBar = item.bar;
    const bool bJoined = !beforeObjects.isEmpty();
    if (!bJoined && !IsTempoChangePhrase(item.text))
        return false;
    const StaveTextItem& first = bJoined ? row.first() : item;
    // The words read near a staff are filed with the staff above them; a tempo change belongs to the music
    // under it, and is printed over a staff: words with no staff close under them are lyrics far more often.
    const int bottom = std::max(first.y + first.modelHeight, item.y + item.modelHeight);
    QPoint relative;
    CScBar* bar = FindBarUnderWord(first.x, bottom, &relative);
    // With no staff close under them, words printed within five spaces under a staff's lines are that
    // staff's text, where they stand (a piano's change under its left hand, far over the next system). The
    // bar's y origin is its bottom line.
    const int underFiled = first.bar ? first.y - GetBarOrigin(first.bar).y() : -1;
    const bool bUnderStaff = !bar && underFiled > 0 && underFiled <= 5 * space;
    if (bUnderStaff) {
        bar = first.bar;
        const CMPoint origin = GetBarOrigin(bar);
        relative = QPoint(first.x - origin.x(), bottom - origin.y());
    }
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return false;
    const QString label = WithAbbreviationStop(bJoined ? WithReadQualifier(joined) : item.text);
    // A column keeps one printed tempo at a time: a heading or a change already there stays, and this one
    // stays a text. Changes printed over different notes of a bar ("accel." over its first beats, "rit." over
    // its last) are marks of their own, each at the time under its words, snapped to a note standing there.
    const int time = NoteTimeNear(bar, relative.x());
    bool bTaken = false;
    for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        bTaken = bTaken || (qobject_cast<CScTempoMsg*>(sub) && sub->GetObjectKind() == ScKind::kTempo &&
                            sub->GetTimePosition() == time);
    }
    // A tempo mark is the score's, printed over its top staff and written with its first part. Over a lower
    // staff (a piano's under the voice) the page gives the change to that staff's player alone: it is that
    // staff's text, where it was printed, however the words were filed.
    CScStaff* owner = bar->GetStaff();
    CScSystemStaff* under = bar->GetSuperSystemStaff();
    CScSystem* system = under ? under->GetSuperSystem() : nullptr;
    if (bTaken || bUnderStaff || !owner || !owner->IsGuideMsgShow() || !system ||
        system->GetFirstVisibleSystemStaff() != under) {
        if (!MakesDirectionOf(label)) {
            // A change that would be a text of its staff is not made; its words are gone all the same.
            for (CScObject* object : qAsConst(beforeObjects))
                DropStaveWordObject(object, pLines);
            m_pLastTempoWordBar = nullptr;
            m_pBracketChange = nullptr;
            m_lastTempoChange = MadeTempoChange();
            return true;
        }
        const CMPoint origin = GetBarOrigin(bar);
        StaveTextItem text = item;
        text.text = label;
        text.bar = bar;
        text.x = first.x;
        text.y = std::min(first.y, item.y);
        text.relX = first.x - origin.x();
        text.relY = text.y - origin.y();
        text.modelWidth = item.x + item.modelWidth - first.x;
        text.modelHeight = bottom - text.y;
        CScTextMsg* made = MakeDirectionText(text);
        if (!made)
            return false;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* made = qobject_cast<CScTextMsg*>(sub);
            if (made && made->GetPosX() == text.relX && made->GetPosY() == text.relY &&
                made->GetLines() == QStringList{label.trimmed()}) {
                m_tempoChangeTexts.append({made, text.y, bottom});
                m_lastTempoChange = {made, first, item, label};
            }
        }
        for (CScObject* object : qAsConst(beforeObjects))
            DropStaveWordObject(object, pLines);
        m_pLastTempoWordBar = nullptr;
        m_pBracketChange = made;
        m_bracketChangeLabel = label;
        m_bracketWords.clear();
        m_bracketChangeWord = item;
        return true;
    }
    CScTempoMsg* mark = CreateTempoMsg(column, label, CScTempoMsg::kDefaultPlayValue, false, false, time);
    if (!mark)
        return false;
    // Its value is settled once every tempo of the page is known (SettleTempoChanges).
    m_tempoChanges.append(qMakePair(QPointer<CScTempoMsg>(mark), label));
    m_lastTempoChange = {mark, first, item, label};
    // The mark shows in every staff; in the one it was printed over it keeps the place of its words.
    mark->CreateAliases();
    if (CScObject* alias = mark->FindAliasIn(bar)) {
        alias->SetPosX(relative.x());
        alias->SetPosY(relative.y());
    }
    for (CScObject* object : qAsConst(beforeObjects))
        DropStaveWordObject(object, pLines);
    // The words of the mark open no other phrase.
    m_pLastTempoWordBar = nullptr;
    m_pBracketChange = mark;
    m_bracketChangeLabel = label;
    m_bracketWords.clear();
    m_bracketChangeWord = item;
    return true;
}

bool CLoadSem::ContinueTempoChangeBracket(const StaveTextItem& item)
{
    CScObject* change = m_pBracketChange.data();
    CScSystemStaff* staff = item.bar ? item.bar->GetSuperSystemStaff() : nullptr;
    CScSystemStaff* lastStaff =
        m_bracketChangeWord.bar ? m_bracketChangeWord.bar->GetSuperSystemStaff() : nullptr;
    const int space = staff ? staff->GetStaffHeightPt() : 0;
    QString word = item.text.trimmed();
    // The bracket opens on the word right after the change and goes on word by word along the row; its
    // words are few ("Tempo I", "poco a poco").
    if (!change || !lastStaff || space <= 0 || staff->GetSuperSystem() != lastStaff->GetSuperSystem() ||
        !IsNextWordOfRow(m_bracketChangeWord, item, space) || m_bracketWords.size() >= 3 ||
        (m_bracketWords.isEmpty() && !word.startsWith(QLatin1Char('(')))) {
        m_pBracketChange = nullptr;
        return false;
    }
    // Its words are words: a metronome mark's note and number in brackets ("(= 60)") are no part of the
    // change's words.
    if (std::none_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); })) {
        m_pBracketChange = nullptr;
        return false;
    }
    if (m_bracketWords.isEmpty())
        word.remove(0, 1);
    // The closing bracket after a word's letters is often lost to the engine, which takes it for a rest
    // or the curve of a slur: the bracket is closed after the last word read.
    const bool bClosed = word.endsWith(QLatin1Char(')'));
    if (bClosed)
        word.chop(1);
    if (!word.isEmpty())
        m_bracketWords.append(word);
    const QString label = m_bracketChangeLabel + QStringLiteral(" (") +
                          m_bracketWords.join(QLatin1Char(' ')) + QLatin1Char(')');
    if (auto* mark = qobject_cast<CScTempoMsg*>(change)) {
        for (auto& entry : m_tempoChanges) {
            if (entry.first == mark && entry.second == QString(mark->GetLabel()))
                entry.second = label;
        }
        mark->SetLabel(CMString(label));
    } else if (auto* text = qobject_cast<CScTextMsg*>(change)) {
        text->SetText(CMString(label));
        text->Invalidate();
    }
    m_bracketChangeWord = item;
    if (bClosed)
        m_pBracketChange = nullptr;
    return true;
}

void CLoadSem::DropStaveWordObject(CScObject* word, LyricLines* pLines)
{
    auto* syllable = qobject_cast<CScLyricMsg*>(word);
    if (pLines && syllable) {
        for (LyricLine& line : *pLines)
            line.syllables.removeAll(syllable);
    }
    if (word == m_pLastStaveSyllable)
        m_pLastStaveSyllable = nullptr;
    ForgetStaveSyllable(syllable);
    word->Delete(false);
}

void CLoadSem::ForgetStaveSyllable(const CScLyricMsg* syllable)
{
    for (int k = m_staveSyllablesBefore.size() - 1; syllable && k >= 0; --k) {
        if (m_staveSyllablesBefore.at(k).second == syllable)
            m_staveSyllablesBefore.remove(k);
    }
}

CScObject* CLoadSem::FindStaveWordObject(const StaveTextItem& word)
{
    for (const auto& made : qAsConst(m_staveSyllablesBefore)) {
        const StaveTextItem& madeWord = made.first;
        if (madeWord.bar == word.bar && madeWord.relX == word.relX && madeWord.relY == word.relY &&
            madeWord.text == word.text)
            return made.second;
    }
    // A direction text stands where its word was read.
    for (CScObject* sub = word.bar ? word.bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (text && text->GetPosX() == word.relX && text->GetPosY() == word.relY &&
            text->GetLines() == QStringList{word.text.trimmed()})
            return text;
    }
    return nullptr;
}

void CLoadSem::SettleTempoChanges()
{
    // Left to right, so that a change after another plays on at the tempo the earlier one left in force.
    QVector<QPair<int, CScTempoMsg*>> marks;
    for (const auto& change : m_tempoChanges) {
        CScTempoMsg* mark = change.first.data();
        auto* column = mark ? qobject_cast<CScGuideBar*>(mark->GetSuperObjectOfKind(ScKind::kGuideBar)) : nullptr;
        // A heading read later may have taken the column's mark over; its value stands.
        if (column && QString(mark->GetLabel()) == change.second)
            marks.append(qMakePair(column->GetBarIndex(), mark));
    }
    m_tempoChanges.clear();
    std::sort(marks.begin(), marks.end(),
              [](const QPair<int, CScTempoMsg*>& a, const QPair<int, CScTempoMsg*>& b) { return a.first < b.first; });
    const int quarter = m_pScore ? m_pScore->GetQuarterTicks() : 0;
    for (const auto& entry : marks) {
        CScTempoMsg* mark = entry.second;
        auto* column = qobject_cast<CScGuideBar*>(mark->GetSuperObjectOfKind(ScKind::kGuideBar));
        auto* columns = column ? qobject_cast<CScObjectList*>(column->GetSuperObject()) : nullptr;
        if (!columns)
            continue;
        // The words say which way the tempo goes, not to what: the mark keeps the tempo in force before it,
        // which the user sets when the score is corrected.
        const int value = entry.first > 0
                              ? GetTempoInColumns(columns, entry.first - 1, std::numeric_limits<int>::max() / 2, quarter)
                              : ScTempo::kDefaultTempo;
        if (value >= 20 && value <= 350)
            mark->SetPlayValue(static_cast<short>(value));
    }
}

namespace {

// A heading's words as the page shows them, case, spacing and the stops after them aside.
QString HeadingWords(const QString& text)
{
    QString words = text.simplified().toLower();
    while (words.endsWith(QLatin1Char('.')) || words.endsWith(QLatin1Char(',')))
        words.chop(1);
    return words;
}

} // namespace

void CLoadSem::GiveRepeatedHeadingsToTheirStaves()
{
    struct Move
    {
        CScLyricMsg* syllable;
        StaveTextItem text;
    };
    QVector<Move> moves;
    for (int s = 0; m_pPage && s < m_pPage->GetSystemCount(); ++s) {
        CScSystem* system = m_pPage->GetSystemAt(s);
        for (int k = 0; system && k < system->GetSystemStaffCount(); ++k) {
            CScSystemStaff* staff = system->GetSystemStaffAt(k);
            for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
                if (!column)
                    continue;
                QStringList headings;
                for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    auto* mark = qobject_cast<CScTempoMsg*>(sub);
                    if (mark && sub->GetObjectKind() == ScKind::kTempo)
                        headings.append(HeadingWords(QString(mark->GetLabel())));
                }
                if (headings.isEmpty())
                    continue;
                const CMPoint origin = GetBarOrigin(bar);
                for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    auto* syllable = qobject_cast<CScLyricMsg*>(sub);
                    const QString words = syllable ? QString(syllable->m_strText) : QString();
                    if (words.isEmpty() || !headings.contains(HeadingWords(words)))
                        continue;
                    // A syllable stands on its foot.
                    const int x = origin.x() + syllable->GetPosX();
                    const int bottom = origin.y() + syllable->GetPosY();
                    QPoint relative;
                    CScBar* under = FindBarUnderWord(x, bottom, &relative);
                    CScSystemStaff* underStaff = under ? under->GetSuperSystemStaff() : nullptr;
                    if (!underStaff || underStaff->GetSuperSystem() != system ||
                        system->GetFirstVisibleSystemStaff() == underStaff)
                        continue;
                    const int space = underStaff->GetStaffHeightPt();
                    StaveTextItem text;
                    text.bar = under;
                    text.text = words.simplified();
                    text.relX = relative.x();
                    text.relY = relative.y() - 2 * space;
                    text.modelHeight = 2 * space;
                    moves.append({syllable, text});
                }
            }
        }
    }
    for (const Move& move : moves) {
        // A heading repeated over a lower staff is no sung word, made into a text or not.
        if (!MakesDirectionOf(move.text.text) || MakeDirectionText(move.text)) {
            if (move.syllable == m_pLastStaveSyllable)
                m_pLastStaveSyllable = nullptr;
            move.syllable->Delete(false);
        }
    }
}

void CLoadSem::GiveTempoChangesUnderSungWordsToTheStaffAbove(const LyricLines& lines)
{
    // The page rows of the feet of each staff's sung words (a syllable stands on its foot).
    std::map<CScSystemStaff*, std::vector<int>> feet;
    for (const LyricLine& line : lines) {
        for (CScLyricMsg* syllable : line.syllables) {
            auto* bar = syllable ? qobject_cast<CScBar*>(syllable->GetSuperObject()) : nullptr;
            CScSystemStaff* staff = bar ? bar->GetSuperSystemStaff() : nullptr;
            if (staff && !syllable->IsDeleted() && ReadsAsSungWord(QString(syllable->m_strText)))
                feet[staff].push_back(GetBarOrigin(bar).y() + syllable->GetPosY());
        }
    }
    struct Move
    {
        CScTextMsg* text;
        CScBar* to;
    };
    std::vector<Move> moves;
    for (const TempoChangeText& change : qAsConst(m_tempoChangeTexts)) {
        CScTextMsg* text = change.text.data();
        auto* bar = text && !text->IsDeleted() ? qobject_cast<CScBar*>(text->GetSuperObject()) : nullptr;
        CScSystemStaff* lower = bar ? bar->GetSuperSystemStaff() : nullptr;
        CScSystemStaff* upper = lower ? lower->GetPrevVisibleSystemStaff() : nullptr;
        CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
        const int space = lower ? lower->GetStaffHeightPt() : 0;
        if (!upper || upper->GetSuperSystem() != lower->GetSuperSystem() || !column || space <= 0 ||
            feet.count(upper) == 0)
            continue;
        // The foot of the lowest row of words over the change (or level with it: a change printed in the
        // words' row is the sung staff's all the more).
        int foot = std::numeric_limits<int>::min();
        for (int y : feet[upper]) {
            if (y <= change.bottom)
                foot = std::max(foot, y);
        }
        if (foot == std::numeric_limits<int>::min())
            continue;
        // A staff's own change stands about two spaces over its top line (four spaces over the bar's origin
        // on its bottom line): one standing higher still, nearer the words than the lines, is printed for
        // the words.
        const int lowerTop = GetBarOrigin(bar).y() - 4 * space;
        const int middle = (change.top + change.bottom) / 2;
        bool bAbove = lowerTop - change.bottom > 3 * space && middle - foot < lowerTop - middle;
        // A player's part prints a change once in a bar: the same words under the staff's top line, or
        // over another staff of the part later in the system, are the player's, and these the sung staff's.
        const QStringList words = PlainWords(text->GetLines().join(QLatin1Char(' ')));
        CScPart* part = bar->GetStaff() ? bar->GetStaff()->GetPart() : nullptr;
        for (CScSystemStaff* staff = lower;
             part && staff && !bAbove && staff->GetSuperSystem() == lower->GetSuperSystem();
             staff = staff->GetNextVisibleSystemStaff()) {
            if (!staff->GetStaff() || staff->GetStaff()->GetPart() != part)
                continue;
            for (int b = 0; b < staff->GetBarCount() && !bAbove; ++b) {
                CScBar* other = staff->GetBarAt(b);
                if (!other || other->GetSuperGuideBar() != column)
                    continue;
                for (CScObject* sub = other->GetFirstSubObject(); sub && !bAbove;
                     sub = sub->GetNextObject()) {
                    auto* copy = qobject_cast<CScTextMsg*>(sub);
                    bAbove = copy && copy != text && !copy->IsDeleted() &&
                             (staff != lower || copy->GetPosY() > -4 * space) &&
                             PlainWords(copy->GetLines().join(QLatin1Char(' '))) == words;
                }
            }
        }
        if (!bAbove)
            continue;
        for (int b = 0; b < upper->GetBarCount(); ++b) {
            CScBar* to = upper->GetBarAt(b);
            if (to && to->GetSuperGuideBar() == column) {
                moves.push_back({text, to});
                break;
            }
        }
    }
    for (const Move& move : moves) {
        auto* from = qobject_cast<CScBar*>(move.text->GetSuperObject());
        if (!from)
            continue;
        const CMPoint page = GetBarOrigin(from) + CMPoint(move.text->GetPosX(), move.text->GetPosY());
        const CMPoint at = page - GetBarOrigin(move.to);
        from->RemoveSubObject(move.text, false);
        move.text->SetPosX(at.x());
        move.text->SetPosY(at.y());
        move.to->AddSubObject(move.text);
        move.text->Invalidate();
    }
    m_tempoChangeTexts.clear();
}
