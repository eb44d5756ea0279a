// Tempo marks: the lines above the first staff that carry a metronome value become tempo marks in the
// column of the bar under them.

#include "recognition/builder/CLoadSem.h"

#include "foundation/util/StringSimilarity.h"
#include "recognition/builder/OcrTextReader.h"
#include "recognition/builder/TextPassWords.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"

#include <QHash>
#include <QImage>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>

namespace {

Q_LOGGING_CATEGORY(lcTempo, "cantivo.recognition.tempo", QtWarningMsg)

// The digits of a text joined; -1 when there are none, 0 when they do not fit an int.
int DigitsValue(const QString& text)
{
    static const QRegularExpression kNonDigits(QStringLiteral("\\D+"));
    const QString digits = text.split(kNonDigits, Qt::SkipEmptyParts).join(QString()).trimmed();
    if (digits.isEmpty())
        return -1;
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : 0;
}

// Heading terms of German, French and English printing that head a piece but play at no listed tempo of
// their own; a phrase holding one is a heading as one holding a listed tempo word is.
const char* const kHeadingTerms[] = {"Ruhig",  "Frisch", "Geschwind",  "Rasch",    "Gemächlich", "Mässig",
                                     "Mäßig",  "Calme",  "Modéré",     "Animé",    "Lentement",  "Gently",
                                     "Moving", "Slowly", "Moderately", "Brightly", "Quickly",    "Steadily",
                                     "Gaiement", "Allant"};

bool IsTextOrLyric(CScObject* object)
{
    return object && (object->GetObjectKind() == ScKind::kText || object->GetObjectKind() == ScKind::kLyric);
}

} // namespace

void CLoadSem::RecognizeTempoTexts(const OcrReading& titleLines, const TextPassPage& page)
{
    if (IsStopRequested() || titleLines.elements.isEmpty())
        return;
    // A line's element has its first word's box; the words after it ("con moto (j 120)") lie beyond it,
    // and what the title pass made of them would stay beside the mark made of the whole line. The line
    // reaches as far right as its letters do.
    OcrReading reading = titleLines;
    for (int e = 0; e < reading.elements.size(); ++e) {
        OcrElement& element = reading.elements[e];
        const int end =
            e + 1 < reading.elements.size() ? reading.elements[e + 1].nFirstSymbol : reading.symbols.size();
        for (int k = qMax(0, element.nFirstSymbol); k < end && k < reading.symbols.size(); ++k)
            element.right = qMax(element.right, reading.symbols[k].right);
    }
    TextLines lines;
    ReadTextLinesFromReading(reading, &lines, page.nScale, page.nSpacing, page.nSkew, page.nRowOffset,
                             page.nColOffset, 0, false);
    GroupBlocks blocks;
    BuildGroupLines(lines, &blocks, false);
    CreateTempoMarks(blocks);
}

void CLoadSem::CreateTempoMarks(const GroupBlocks& blocks)
{
    for (const GroupBlock& block : blocks) {
        for (const GroupLine& line : block) {
            if (line.text.isEmpty())
                continue;
            QString label;
            bool bBrackets = false;
            int value = ParseTempoText(line.text, &label, &bBrackets);
            bool bShowValue = true;
            bool bPhrase = false;
            if (value == -1) {
                // A heading without a metronome number is a tempo mark all the same.
                if (IsTempoHeadingWord(line.text, &label, &value)) {
                    bShowValue = false;
                } else if (IsTempoHeadingPhrase(line.text)) {
                    label = line.text.simplified();
                    value = TempoPhraseWordValue(label, CScTempoMsg::kDefaultPlayValue);
                    bShowValue = false;
                    bPhrase = true;
                } else {
                    continue;
                }
            }
            // The line's corners are model units already.
            QPoint relative;
            CScBar* bar = FindBarAtModelPoint(QPoint(line.left, line.top), &relative, false);
            if (!bar)
                continue;
            if (bPhrase) {
                // A phrase is taken only where a heading is printed: over a system's first bar, just above
                // its staff (the bar's y origin is the bottom line, the top line four spaces above), not
                // among the title lines higher up, where a title may well hold a tempo word.
                CScSystemStaff* staff = bar->GetSuperSystemStaff();
                const int lineSpace = staff ? staff->GetStaffHeightPt() : 0;
                const int bottom = relative.y() + (line.bottom - line.top);
                if (!staff || lineSpace <= 0 || staff->GetBarAt(0) != bar || bottom > -4 * lineSpace ||
                    bottom < -9 * lineSpace)
                    continue;
            }
            // The mark belongs to the column of the bar under the line, never to another bar's.
            if (!CreateTempoMsg(bar->GetSuperGuideBar(), label, value, bBrackets, bShowValue))
                continue;
            // What the other passes made of the same words goes; only where a mark was made.
            const QRect rect(QPoint(line.left, line.top), QPoint(line.right, line.bottom));
            if (!rect.isEmpty())
                DeleteTextsInRect(rect);
        }
    }
}

int CLoadSem::ParseTempoText(const QString& text, QString* pLabel, bool* pBrackets)
{
    static const QRegularExpression kNameAndValue(QStringLiteral("([^=]+)\\s*=\\s*(.*)"));
    static const QRegularExpression kNoteSymbol(QStringLiteral("\\s(\\(|\\(\\s)?\\s*d\\s*$"));
    int value = -1;
    QString label;
    const bool bBrackets = text.contains(QLatin1Char('(')) || text.contains(QLatin1Char(')'));
    const QRegularExpressionMatch match = kNameAndValue.match(text);
    if (match.hasMatch()) {
        QString name = match.captured(1).trimmed();
        const QString rest = match.captured(2).trimmed();
        if (name.size() > 1) {
            const QRegularExpressionMatch symbol = kNoteSymbol.match(name);
            if (symbol.hasMatch()) {
                name.remove(symbol.capturedStart(), symbol.capturedLength());
                while (!name.isEmpty() && name.back().isSpace())
                    name.chop(1);
            }
            label = name;
            int best = 0;
            QString bestKey;
            for (const TempoWordMap* table : {&TempoWordTable(), &TempoWordTable2()}) {
                for (const auto& entry : *table) {
                    const int similarity = GetStringSimilarity(name, entry.first);
                    if (similarity > best) {
                        best = similarity;
                        bestKey = entry.first;
                    }
                }
            }
            if (best > 80)
                label = bestKey;
        }
        value = DigitsValue(rest);
        qCDebug(lcTempo) << "tempo text" << name << value << bBrackets;
    } else {
        // Without "=", only a number standing alone is a metronome's: one among words ("Op. 72", "Hob.
        // XXVIa:27") numbers the piece. A single letter beside it is the note or "M.M." as read.
        static const QRegularExpression kWord(QStringLiteral("[^\\W\\d_]{2,}"),
                                                QRegularExpression::UseUnicodePropertiesOption);
        value = kWord.match(text).hasMatch() ? -1 : DigitsValue(text);
        // A heading's words with its metronome mark after them in brackets, whose note the reader made a
        // letter and whose "=" it lost ("Andante con moto (j 120)"); a slur's end read as a glyph after the
        // bracket aside.
        static const QRegularExpression kHeadingAndNote(
            QStringLiteral("^(.*\\S)\\s*\\(\\s*[^\\s\\d()=]\\s*(\\d{2,3})\\s*\\)(\\s+\\S)?$"));
        const QRegularExpressionMatch heading = kHeadingAndNote.match(text.trimmed());
        if (value == -1 && heading.hasMatch()) {
            value = heading.captured(2).toInt();
            label = heading.captured(1).trimmed();
        }
        if (value < 20 || value > 350) {
            value = -1;
            label.clear();
        }
    }
    if (pLabel)
        *pLabel = label;
    if (pBrackets)
        *pBrackets = bBrackets;
    return value;
}

bool CLoadSem::IsTempoHeadingWord(const QString& text, QString* pLabel, int* pValue)
{
    QString word = text.simplified();
    while (word.endsWith(QLatin1Char('.')) || word.endsWith(QLatin1Char(',')))
        word.chop(1);
    if (word.size() < 3 || !word.front().isUpper())
        return false;
    for (const TempoWordMap* table : {&TempoWordTable(), &TempoWordTable2()}) {
        for (const auto& entry : *table) {
            if (!entry.first.front().isUpper() || word.compare(entry.first, Qt::CaseInsensitive) != 0)
                continue;
            if (pLabel)
                *pLabel = entry.first;
            if (pValue)
                *pValue = entry.second > 0 ? entry.second : CScTempoMsg::kDefaultPlayValue;
            return true;
        }
    }
    return false;
}

void CLoadSem::TakeTempoHeadingsFromSyllables(LyricLines* pLines)
{
    if (!pLines)
        return;
    for (LyricLine& row : *pLines) {
        // The row's words above the top staff of a system, leftmost first, with their page x.
        QList<QPair<int, CScLyricMsg*>> words;
        CScBar* first = nullptr;
        for (CScLyricMsg* syllable : row.syllables) {
            auto* bar = qobject_cast<CScBar*>(syllable ? syllable->GetSuperObject() : nullptr);
            CScSystemStaff* staff = bar ? bar->GetSuperSystemStaff() : nullptr;
            CScSystem* system = staff ? qobject_cast<CScSystem*>(staff->GetSuperObject()) : nullptr;
            const int lineSpace = staff ? staff->GetStaffHeightPt() : 0;
            // The bar's y origin is its bottom line, the top line four spaces above; a heading stands just
            // above that, not among the title lines higher up.
            if (!system || lineSpace <= 0 || system->GetSystemStaffAt(0) != staff ||
                syllable->GetPosY() > -4 * lineSpace || syllable->GetPosY() < -9 * lineSpace)
                continue;
            words.append(qMakePair(GetBarOrigin(bar).x() + syllable->GetPosX(), syllable));
            if (staff->GetBarAt(0) == bar)
                first = bar;
        }
        if (!first || words.isEmpty())
            continue;
        std::sort(words.begin(), words.end(), [](const QPair<int, CScLyricMsg*>& a,
                                                 const QPair<int, CScLyricMsg*>& b) { return a.first < b.first; });
        // The phrase starts in the first bar.
        if (words.front().second->GetSuperObject() != first)
            continue;
        QStringList texts;
        for (const auto& word : words)
            texts.append(word.second->m_strText);
        // A number closing the phrase is its metronome value, its note taken by the engine.
        bool bBrackets = false;
        const int value = texts.size() > 1 ? MetronomeNumberOfWord(texts.back(), &bBrackets) : -1;
        if (value > 0)
            texts.removeLast();
        if (value > 0 && texts.size() > 1 && IsMetronomeNoteWord(texts.back()))
            texts.removeLast();
        const QString phrase = texts.join(QLatin1Char(' '));
        CScTempoMsg* mark =
            IsTempoHeadingPhrase(phrase)
                ? CreateTempoMsg(first->GetSuperGuideBar(), phrase,
                                 value > 0 ? value : TempoPhraseWordValue(phrase, CScTempoMsg::kDefaultPlayValue),
                                 bBrackets, value > 0)
                : nullptr;
        if (!mark)
            continue;
        const int noteType = value > 0 ? m_syllableNoteTypes.value(words.back().second, -1) : -1;
        if (noteType >= 0)
            mark->SetPlayNoteType(static_cast<short>(noteType));
        for (const auto& word : words) {
            row.syllables.removeAll(word.second);
            word.second->Delete(false);
        }
    }
    m_syllableNoteTypes.clear();
}

int CLoadSem::MetronomeNumberOfWord(const QString& text, bool* pBrackets)
{
    // The engine takes the note of a metronome mark for one of the music's and the reader leaves the sign
    // after it, or its bracket: the number stands with an equals sign, a bracket or a closing stop at most.
    static const QRegularExpression kNumber(QStringLiteral("^\\(?=?\\s*(\\d{2,3})\\s*[).]?$"));
    const QRegularExpressionMatch match = kNumber.match(text.trimmed());
    const int value = match.hasMatch() ? match.captured(1).toInt() : -1;
    if (value < 20 || value > 350)
        return -1;
    if (pBrackets)
        *pBrackets = text.contains(QLatin1Char('(')) || text.contains(QLatin1Char(')'));
    return value;
}

namespace {

struct InkPart
{
    QRect box;
    int nHoles = 0; // paper pixels the part's ink encloses
};

// The 8-connected parts of dark ink (below mid-grey) of the page that start inside area, each whole.
QVector<InkPart> InkPartsIn(const QImage& grey, const QRect& area)
{
    QVector<InkPart> parts;
    const QRect page = grey.rect();
    const QRect within = area.intersected(page);
    QHash<qint64, bool> seen;
    auto key = [](int x, int y) { return (static_cast<qint64>(y) << 32) | static_cast<quint32>(x); };
    auto dark = [&](int x, int y) { return page.contains(x, y) && grey.constScanLine(y)[x] < 128; };
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (!dark(x, y) || seen.contains(key(x, y)))
                continue;
            QVector<QPoint> pixels;
            QVector<QPoint> stack{QPoint(x, y)};
            seen.insert(key(x, y), true);
            // A part far larger than a note (a staff line, a slur) is no note: its walk stops there.
            while (!stack.isEmpty() && pixels.size() < 20000) {
                const QPoint p = stack.takeLast();
                pixels.append(p);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx;
                        const int ny = p.y() + dy;
                        if (dark(nx, ny) && !seen.contains(key(nx, ny))) {
                            seen.insert(key(nx, ny), true);
                            stack.append(QPoint(nx, ny));
                        }
                    }
                }
            }
            InkPart part;
            for (const QPoint& p : qAsConst(pixels))
                part.box = part.box.united(QRect(p, QSize(1, 1)));
            // The paper inside the part: its box's paper pixels that no 4-connected way of paper leads
            // out of the box from.
            const QRect box = part.box;
            QVector<uchar> ink(box.width() * box.height(), 0);
            for (const QPoint& p : qAsConst(pixels))
                ink[(p.y() - box.top()) * box.width() + p.x() - box.left()] = 1;
            QVector<uchar> out(ink.size(), 0);
            QVector<QPoint> paper;
            for (int by = 0; by < box.height(); ++by) {
                for (int bx = 0; bx < box.width(); ++bx) {
                    const bool edge = bx == 0 || by == 0 || bx == box.width() - 1 || by == box.height() - 1;
                    if (edge && !ink[by * box.width() + bx]) {
                        out[by * box.width() + bx] = 1;
                        paper.append(QPoint(bx, by));
                    }
                }
            }
            while (!paper.isEmpty()) {
                const QPoint p = paper.takeLast();
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + d;
                    if (n.x() < 0 || n.y() < 0 || n.x() >= box.width() || n.y() >= box.height())
                        continue;
                    const int at = n.y() * box.width() + n.x();
                    if (!ink[at] && !out[at]) {
                        out[at] = 1;
                        paper.append(n);
                    }
                }
            }
            for (int i = 0; i < ink.size(); ++i)
                part.nHoles += !ink[i] && !out[i];
            parts.append(part);
        }
    }
    return parts;
}

} // namespace

int CLoadSem::MetronomeNoteTypeBefore(const QImage& page, const QRect& number, int nSpace)
{
    if (page.isNull() || nSpace <= 0 || number.isEmpty())
        return -1;
    // The note and its equals sign stand within a few spaces before the number, on its row: the note's
    // stem rises over the digits, its head sits on their line.
    const QRect area(QPoint(number.left() - 4 * nSpace, number.top() - nSpace),
                     QPoint(number.left() - 1, number.bottom() + nSpace / 2));
    // Every number word of a page asks, and a whole page converted each time slowed the reading of every
    // song: only the area is taken, with room around it for the parts that start in it to be followed whole.
    const QRect around =
        area.adjusted(-4 * nSpace, -4 * nSpace, 4 * nSpace, 4 * nSpace).intersected(page.rect());
    if (!around.intersects(area))
        return -1;
    const QImage grey = page.copy(around).convertToFormat(QImage::Format_Grayscale8);
    const QVector<InkPart> parts = InkPartsIn(grey, area.translated(-around.topLeft()));
    // The equals sign: two strokes far wider than thick, one over the other, the nearest such pair to the
    // number. Only the part right before it is the note: a word's letters further left ("d", "b") have
    // their bowls and stems too.
    int equalsLeft = INT_MIN;
    for (const InkPart& a : parts) {
        for (const InkPart& b : parts) {
            if (a.box.top() >= b.box.top() || a.box.width() < 2 * a.box.height() ||
                b.box.width() < 2 * b.box.height() || b.box.top() - a.box.bottom() > nSpace / 2 ||
                std::abs(a.box.left() - b.box.left()) > nSpace / 4 ||
                std::abs(a.box.width() - b.box.width()) > nSpace / 4)
                continue;
            equalsLeft = std::max(equalsLeft, std::min(a.box.left(), b.box.left()));
        }
    }
    if (equalsLeft == INT_MIN)
        return -1;
    const InkPart* note = nullptr;
    for (const InkPart& part : parts) {
        if (part.box.right() >= equalsLeft || equalsLeft - part.box.right() > nSpace)
            continue;
        if (!note || part.box.right() > note->box.right())
            note = &part;
    }
    // A stemmed note is over half again as tall as wide; an open head holds paper.
    if (!note || 2 * note->box.height() < 3 * note->box.width() || note->nHoles < 2)
        return -1;
    return 1;
}

bool CLoadSem::IsMetronomeNoteWord(const QString& text)
{
    // The engine leaves a note's head and stem to the reader now and then, read as one letter ("J", "j", "d")
    // right after the bracket.
    static const QRegularExpression kNote(QStringLiteral("^\\(\\s*\\p{L}$"));
    return kNote.match(text.trimmed()).hasMatch();
}

bool CLoadSem::ContinueStaveHeading(const StaveTextItem& item)
{
    CScTempoMsg* mark = m_pOpenHeading.data();
    const StaveTextItem last = m_openHeadingWord;
    // Any word that does not go on with the heading closes it.
    m_pOpenHeading = nullptr;
    CScSystemStaff* staff = item.bar ? item.bar->GetSuperSystemStaff() : nullptr;
    CScSystemStaff* lastStaff = last.bar ? last.bar->GetSuperSystemStaff() : nullptr;
    auto* column = mark ? qobject_cast<CScGuideBar*>(mark->GetSuperObjectOfKind(ScKind::kGuideBar)) : nullptr;
    if (!column || !staff || !lastStaff || staff->GetSuperSystem() != lastStaff->GetSuperSystem())
        return false;
    const int space = staff->GetStaffHeightPt();
    // One row: the words' boxes share half the lower one's height.
    const int overlap =
        std::min(item.y + item.modelHeight, last.y + last.modelHeight) - std::max(item.y, last.y);
    if (space <= 0 || 2 * overlap < std::min(item.modelHeight, last.modelHeight))
        return false;
    // The heading's words stand a word space apart, well under a staff space; its metronome number stands
    // further off, past the note and the sign the engine took.
    bool bBrackets = false;
    const int value = MetronomeNumberOfWord(item.text, &bBrackets);
    const int gap = item.x - (last.x + last.modelWidth);
    if (gap < -space / 2 || gap > (value > 0 ? 5 * space : space))
        return false;
    const QString label = mark->GetLabel();
    if (value > 0) {
        if (m_nWordNoteType >= 0)
            mark->SetPlayNoteType(static_cast<short>(m_nWordNoteType));
        mark->SetPlayValue(static_cast<short>(value));
        mark->SetTempoValueString(CMString::number(value));
        mark->SetBraceVisible(bBrackets);
        mark->SetSymbolVisible(true);
        return true;
    }
    // The note of the metronome mark keeps the heading open for the number after it.
    if (IsMetronomeNoteWord(item.text)) {
        m_pOpenHeading = mark;
        m_openHeadingWord = item;
        return true;
    }
    bool bLetters = false;
    for (const QChar c : item.text)
        bLetters = bLetters || c.isLetter();
    if (!bLetters)
        return false;
    const QString heading = label + QLatin1Char(' ') + item.text.trimmed();
    mark->SetLabel(CMString(heading));
    // Without a metronome mark of the page's the heading plays at its words' usual value, which the words
    // after the first may change ("Allegro" and "molto").
    if (QString(mark->GetTempoValueString()).isEmpty())
        mark->SetPlayValue(static_cast<short>(TempoPhraseWordValue(heading, mark->GetPlayValue())));
    m_pOpenHeading = mark;
    m_openHeadingWord = item;
    return true;
}

bool CLoadSem::IsTempoHeadingPhrase(const QString& text)
{
    static const QRegularExpression kWordBreaks(QStringLiteral("[\\s,.;:!()]+"));
    const QStringList words = text.split(kWordBreaks, Qt::SkipEmptyParts);
    if (words.isEmpty() || !words.front().front().isUpper())
        return false;
    for (int i = 0; i < words.size(); ++i) {
        QStringList candidates{words[i]};
        if (i + 1 < words.size())
            candidates.append(words[i] + QLatin1Char(' ') + words[i + 1]);
        for (const QString& candidate : candidates) {
            for (const char* term : kHeadingTerms) {
                if (candidate.compare(QString::fromUtf8(term), Qt::CaseInsensitive) == 0)
                    return true;
            }
            for (const TempoWordMap* table : {&TempoWordTable(), &TempoWordTable2()}) {
                for (const auto& entry : *table) {
                    // Lower-case terms ("rit.", "a tempo") change a tempo under way; they head nothing.
                    if (entry.first.front().isUpper() &&
                        candidate.compare(entry.first, Qt::CaseInsensitive) == 0)
                        return true;
                }
            }
        }
    }
    return false;
}

CScTempoMsg* CLoadSem::CreateTempoMsg(CScGuideBar* column, const QString& label, int value, bool bBrackets,
                                      bool bShowValue, int nTime)
{
    if (!column)
        return nullptr;
    if (value < 20 || value > 350)
        value = CScTempoMsg::kDefaultPlayValue;
    auto* tempo = nTime >= 0 ? nullptr : qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo));
    std::unique_ptr<CScTempoMsg> made;
    if (!tempo) {
        made.reset(qobject_cast<CScTempoMsg*>(CreateScObject(&CScTempoMsg::staticMetaObject, column)));
        tempo = made.get();
    }
    if (!tempo)
        return nullptr;
    tempo->SetPlayValue(static_cast<short>(value));
    tempo->SetFontName(CMString(QStringLiteral("Verdana")));
    tempo->SetFontSize(14);
    tempo->SetBraceVisible(bBrackets);
    tempo->SetTempoValueString(CMString::number(value));
    tempo->SetTempoValueFontName(CMString(QStringLiteral("Verdana")));
    tempo->SetTempoValueFontSize(14);
    tempo->SetTempoValueFontStyle(0);
    tempo->SetColor(CMColorRef(0, 0, 0), true);
    tempo->SetSymbolColor(CMColorRef(0, 0, 0));
    if (label.size() > 2) {
        tempo->SetLabelVisible(true);
        tempo->SetLabel(CMString(label));
    }
    CScTempoMsg* added = column->AddTempoMsg(tempo, value, true);
    made.reset();
    CScTempoMsg* placed = nullptr;
    if (nTime >= 0 && added) {
        // The column's children stay ordered by time: the mark is put in again at its own.
        column->RemoveSubObject(added, false);
        added->SetTimePosition(nTime);
        column->AddSubObject(added);
        placed = added;
    } else {
        placed = qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo));
    }
    if (placed && !bShowValue) {
        // Only the words were printed: the mark shows them alone.
        placed->SetTempoValueString(CMString());
        placed->SetSymbolVisible(false);
    }
    return placed;
}

void CLoadSem::DeleteTextsInRect(const QRect& rect)
{
    if (!m_pPage)
        return;
    QList<CScObject*> doomed;
    for (int i = 0; i < m_pPage->GetSubObjectCount(); ++i) {
        CScObject* sub = m_pPage->GetSubObjectAt(i);
        if (IsTextOrLyric(sub) && rect.contains(sub->GetPosX(), sub->GetPosY()))
            doomed.append(sub);
    }
    for (int s = 0; s < m_pPage->GetSystemCount(); ++s) {
        CScSystem* system = m_pPage->GetSystemAt(s);
        for (int k = 0; system && k < system->GetSystemStaffCount(); ++k) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(k);
            for (int b = 0; systemStaff && b < systemStaff->GetBarCount(); ++b) {
                CScBar* bar = systemStaff->GetBarAt(b);
                const CMPoint origin = GetBarOrigin(bar);
                for (int i = 0; bar && i < bar->GetSubObjectCount(); ++i) {
                    CScObject* sub = bar->GetSubObjectAt(i);
                    if (IsTextOrLyric(sub) &&
                        rect.contains(origin.x() + sub->GetPosX(), origin.y() + sub->GetPosY()))
                        doomed.append(sub);
                }
            }
        }
    }
    for (CScObject* object : doomed)
        object->Delete(false);
}
