/*
 * Recognises chord names in text and splits them into parts, with one regular expression for plain
 * chords such as "Am7/G" and two for capo chords such as "C(D)". ParseChordName strips blanks,
 * takes the longest match and splits it; ParseCapoChordName matches loosely and turns to the name
 * table when the strict pattern rejects the result. IsChordName puts a cheap prefix test before
 * both kinds. The length functions further down measure root, suffix and bass by character
 * instead, and those for root and bass capitalise the letter in the caller's string.
 */
#include "score/chordsymbols/ChordNames.h"

#include "score/chordsymbols/ChordNameTables.h"

#include <QRegularExpression>

void BuildChordNamePattern(QString& pattern)
{
    const QString root = QStringLiteral("[A-G][b#]?");
    const QString fifth = QStringLiteral("(?:5|dim(5|7)?|aug5?|\\+5?|-5?)");
    const QString dim = QStringLiteral("(?:dim|Ddim)");
    const QString minor = QStringLiteral("(?:mi?n?|d1m)");
    const QString ext = QStringLiteral("(?:4|6|7|9|11|13|6/9)");
    const QString major = QStringLiteral("(?:maj?|Ma?j?)");
    const QString majext = QStringLiteral("(?:6|7|9|11|13)");
    const QString alt = QStringLiteral("(?:[b-](5|6|9|13)|[#+](4|5|9|11))");
    const QString altp = "(?:\\(" + alt + "\\)|" + alt + ")";
    const QString sus = QStringLiteral("(?:sus(2|4|24|2sus4)?)");
    const QString add = QStringLiteral("(?:add[b#]?(?:2|4|6|7|9|11|13))");
    const QString bass = "(?:/" + root + ")";
    // A name must run up to a blank or the end of the text. This also keeps the order of the
    // alternatives from mattering: in "C6/9" the plain "6" is tried first, fails here, and the
    // search goes back to "6/9".
    const QString end = QStringLiteral("(?=$| )");
    pattern = root + "(?:" + fifth + "|" + dim + "|" + "(?:" + minor + "?(?:" + ext + "|" + major + "?" + majext +
              ")?)" + altp + "*" + sus + "?" + altp + "*" + add + "?)" + bass + "?" + end;
}

// Strictness 0 gives the loose form, 1 the strict one, and other values an empty pattern. Neither
// form is anchored, so a match may lie inside longer text.
void BuildCapoChordPattern(QString& pattern, int strictness)
{
    // The loose form lets one or two misread characters follow the sounding chord's letter.
    if (strictness == 0)
        pattern = QStringLiteral("(([A-G]+([1-7]|m[1-7]|m|))+(\\([A-Ga-g]+(#|b|m|bm|#m|.m|.|..|)\\)))");
    else if (strictness == 1)
        pattern = QStringLiteral("(([A-G]+([1-7]|m[1-7]|m|))+(\\([A-Ga-g]+(#|b|m|bm|#m|)\\)))");
    else
        pattern.clear();
}

namespace {

QRegularExpression ChordNameRegexBuilt()
{
    QString pattern;
    BuildChordNamePattern(pattern);
    return QRegularExpression(pattern);
}

const QRegularExpression& ChordNameRegex()
{
    static const QRegularExpression re(ChordNameRegexBuilt());
    return re;
}

QRegularExpression CapoRegex(int strictness)
{
    QString pattern;
    BuildCapoChordPattern(pattern, strictness);
    return QRegularExpression(pattern);
}

const QRegularExpression& LooseCapoRegex()
{
    static const QRegularExpression re(CapoRegex(0));
    return re;
}

} // namespace

bool StartsWithKeyName(const QString& text)
{
    for (const char* pszName : NoteNameTable)
        if (text.startsWith(QLatin1String(pszName)))
            return true;
    return false;
}

// Matches may start anywhere, and on equal length the earlier one stays: "C7 Gmaj7" gives "Gmaj7".
QString FindLongestChordName(const QString& text)
{
    QString best;
    QRegularExpressionMatchIterator it = ChordNameRegex().globalMatch(text);
    while (it.hasNext()) {
        QRegularExpressionMatch m = it.next();
        if (m.capturedLength() > best.size())
            best = m.captured();
    }
    return best;
}

// Without a match it returns false and leaves pParts alone; pParts may be null for a mere test.
// "Bb7/F#" gives root 'B' with accidental 2, suffix "7", and bass 'F' with accidental 1.
bool ParseChordName(const char* pszText, ChordNameParts* pParts)
{
    QString text = QString::fromLatin1(pszText);
    text.remove(QLatin1Char(' '));
    QString m = FindLongestChordName(text);
    if (m.isEmpty())
        return false;
    // A plain fifth says nothing a chord symbol keeps ("C5", "Cdim5", "Caug5"), but an altered one does: the
    // "5" after "b", "#", "+" or "-" stays ("Am7b5" keeps "m7b5").
    for (int i = m.size() - 1; i >= 0; --i) {
        // Going backwards keeps the indexes still to be visited valid after a removal.
        if (m.at(i) != QLatin1Char('5'))
            continue;
        const QChar before = i > 0 ? m.at(i - 1) : QChar();
        if (before != QLatin1Char('b') && before != QLatin1Char('#') && before != QLatin1Char('+') &&
            before != QLatin1Char('-'))
            m.remove(i, 1);
    }
    QString head = m;
    QString bassPart;
    static const QRegularExpression bassRe(QStringLiteral("/([A-G][b#]?)$"));
    QRegularExpressionMatch bm = bassRe.match(m);
    if (bm.hasMatch() && !m.endsWith(QLatin1String("6/9"))) {
        head = m.left(bm.capturedStart());
        bassPart = bm.captured(1);
    }
    ChordNameParts parts;
    parts.cRoot = head.at(0).toLatin1();
    int nSuffix = 1;
    if (head.size() > 1 && (head.at(1) == QLatin1Char('b') || head.at(1) == QLatin1Char('#'))) {
        parts.nRootAccidental = head.at(1) == QLatin1Char('b') ? 2 : 1;
        nSuffix = 2;
    }
    parts.suffix = head.mid(nSuffix);
    if (!bassPart.isEmpty()) {
        parts.cBass = bassPart.at(0).toLatin1();
        if (bassPart.size() > 1)
            parts.nBassAccidental = bassPart.at(1) == QLatin1Char('b') ? 2 : 1;
    }
    if (pParts)
        *pParts = parts;
    return true;
}

bool IsCapoChordName(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    QRegularExpressionMatch m = LooseCapoRegex().match(t);
    return m.hasMatch() && m.capturedLength() > 0;
}

// The prefix test sees the text with its blanks, so a leading blank fails here although both later
// checks would strip it.
bool IsChordName(const QString& text)
{
    if (text.isEmpty() || !StartsWithKeyName(text))
        return false;
    return ParseChordName(text.toLatin1().constData(), nullptr) || IsCapoChordName(text);
}

namespace {

bool IsRootLetter(QChar c)
{
    // A character outside Latin-1 turns into 0 and is refused. H passes here, though the patterns
    // stop at G.
    const char letter = c.toLatin1();
    return (letter >= 'A' && letter <= 'H') || (letter >= 'a' && letter <= 'h');
}

const QRegularExpression& StrictCapoRegex()
{
    static const QRegularExpression re(CapoRegex(1));
    return re;
}

} // namespace

// Capitalises the root letter in place and counts it with its accidental: "bb7" becomes "Bb7" and
// gives 2. When the result is 0 the text is unchanged.
int GetChordRootLength(CMString& text)
{
    if (text.isEmpty() || !IsRootLetter(text.at(0)))
        return 0;
    text[0] = text.at(0).toUpper();
    return text.size() > 1 && (text.at(1) == QLatin1Char('#') || text.at(1) == QLatin1Char('b')) ? 2 : 1;
}

// "m7/G" gives 2 and "/G" gives 0.
int GetChordSuffixLength(const CMString& rest)
{
    if (rest.isEmpty())
        return 0;
    const int slash = rest.indexOf(QLatin1Char('/'));
    return slash >= 0 ? slash : rest.size();
}

// Expects the slash first but leaves it out of the count: "/g" becomes "/G" and gives 1, "/F#"
// gives 2, "/Gbb" gives 3.
int GetChordBassLength(CMString& rest)
{
    if (rest.size() < 2 || rest.at(0) != QLatin1Char('/') || !IsRootLetter(rest.at(1)))
        return 0;
    rest[1] = rest.at(1).toUpper();
    if (rest.size() <= 2)
        return 1;
    const QChar third = rest.at(2);
    if (third == QLatin1Char('#') || third == QLatin1Char('x'))
        return 2;
    if (third == QLatin1Char('b'))
        return rest.size() > 3 && rest.at(3) == QLatin1Char('b') ? 3 : 2;
    return 1;
}

// Both results start at 0 and either pointer may be null. The accidental is 1 for '#', 2 for 'b',
// 4 for 'x' and 5 for "bb". Unlike GetChordRootLength, this refuses a lowercase letter.
void ParseKeyName(const CMString& text, char* letter, char* accidental)
{
    if (letter)
        *letter = 0;
    if (accidental)
        *accidental = 0;
    if (text.isEmpty())
        return;
    const char first = text.at(0).toLatin1();
    if (first < 'A' || first > 'H')
        return;
    if (letter)
        *letter = first;
    if (!accidental || text.size() < 2)
        return;
    const QChar second = text.at(1);
    if (second == QLatin1Char('#'))
        *accidental = 1;
    else if (second == QLatin1Char('b'))
        *accidental = text.size() > 2 && text.at(2) == QLatin1Char('b') ? 5 : 2;
    else if (second == QLatin1Char('x'))
        *accidental = 4;
}

// Asking also capitalises the root letter in text.
bool IsChordRootValid(CMString& text)
{
    return GetChordRootLength(text) != 0;
}

// "C(Db)" yields five patterns, one per character, among them "C\(D.\)", which accepts "C(D8)".
// Each try compiles its own pattern, so a text that fits no name costs hundreds of compilations;
// result is then empty.
bool MatchCapoChordName(const QString& text, QString& result)
{
    result.clear();
    for (const char* name : ChordNameTable) {
        QString escaped = QString::fromLatin1(name);
        const int open = escaped.indexOf(QLatin1Char('('));
        if (open >= 0)
            escaped.replace(open, 1, QStringLiteral("\\("));
        const int close = escaped.indexOf(QLatin1Char(')'));
        if (close >= 0)
            escaped.replace(close, 1, QStringLiteral("\\)"));
        // Any one character of the name, a parenthesis included, may have been misread.
        for (int j = 0; j < escaped.size(); ++j) {
            QString pattern = escaped;
            // An escaped parenthesis is replaced together with its backslash. Its second half is
            // skipped below, because a dot put after the backslash would match just a literal dot.
            if (pattern.at(j) == QLatin1Char('\\') && j + 1 < pattern.size())
                pattern.replace(j, 2, QStringLiteral("."));
            else if (j > 0 && pattern.at(j - 1) == QLatin1Char('\\'))
                continue;
            else
                pattern.replace(j, 1, QStringLiteral("."));
            const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
            if (m.hasMatch() && m.capturedLength() > 0) {
                result = QString::fromLatin1(name);
                return true;
            }
        }
    }
    return false;
}

// Returns true for whatever the loose pattern accepts, corrected or not: "C7(D8)" fits no table
// name and comes back as it is. Text around the match is dropped.
bool ParseCapoChordName(const QString& text, QString* corrected)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    const QRegularExpressionMatch m = LooseCapoRegex().match(t);
    if (!m.hasMatch() || m.capturedLength() == 0)
        return false;
    QString out = m.captured();
    const int open = out.indexOf(QLatin1Char('('));
    // The table has a capital after the parenthesis, so "C(d8)" must become "C(D8)" before the
    // lookup can find "C(Db)".
    if (open >= 0 && open + 1 < out.size() && out.indexOf(QLatin1Char(')'), open) > open)
        out[open + 1] = out.at(open + 1).toUpper();
    if (!StrictCapoRegex().match(out).hasMatch()) {
        QString found;
        if (MatchCapoChordName(out, found) && found != out)
            out = found;
    }
    if (corrected)
        *corrected = out;
    return true;
}
