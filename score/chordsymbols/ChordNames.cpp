#include "score/chordsymbols/ChordNames.h"

#include "score/chordsymbols/ChordNameTables.h"

#include <QRegularExpression>

namespace {

QString ChordNamePattern()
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
    const QString end = QStringLiteral("(?=$| )");
    return root + "(?:" + fifth + "|" + dim + "|" + "(?:" + minor + "?(?:" + ext + "|" + major + "?" +
           majext + ")?)" + altp + "*" + sus + "?" + altp + "*" + add + "?)" + bass + "?" + end;
}

const QRegularExpression& ChordNameRegex()
{
    static const QRegularExpression re(ChordNamePattern());
    return re;
}

const QRegularExpression& LooseCapoRegex()
{
    static const QRegularExpression re(
        QStringLiteral("(([A-G]+([1-7]|m[1-7]|m|))+(\\([A-Ga-g]+(#|b|m|bm|#m|.m|.|..|)\\)))"));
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

bool ParseChordName(const char* pszText, ChordNameParts* pParts)
{
    QString text = QString::fromLatin1(pszText);
    text.remove(QLatin1Char(' '));
    QString m = FindLongestChordName(text);
    if (m.isEmpty())
        return false;
    m.remove(QLatin1Char('5'));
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

bool IsChordName(const QString& text)
{
    if (text.isEmpty() || !StartsWithKeyName(text))
        return false;
    return ParseChordName(text.toLatin1().constData(), nullptr) || IsCapoChordName(text);
}
