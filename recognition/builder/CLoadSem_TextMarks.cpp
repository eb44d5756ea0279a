// Words read between the staves that are marks, not syllables: the labels of octave, pedal and trill lines,
// and accents or specks read as a consonant or two away from any lyric row.

#include "recognition/builder/CLoadSem.h"

#include "score/texts/CScLyricMsg.h"

#include <QRegularExpression>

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
            if (IsConsonantMark(text) || (bUnsure && IsShortWord(text)))
                dropped.push_back(syllable);
        }
        for (CScLyricMsg* syllable : dropped) {
            line.syllables.removeAll(syllable);
            syllable->Delete(false);
        }
    }
    m_syllableConfidence.clear();
}
