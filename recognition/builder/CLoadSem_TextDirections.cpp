// Playing directions and chord names read between the staves: expression texts and chord symbols of their
// bar rather than syllables.

#include "recognition/builder/CLoadSem.h"

#include "foundation/draw/CMFont.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/chordsymbols/ChordNames.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Kind of an expression text.
constexpr unsigned char kExpressionKind = 1;

} // namespace

bool CLoadSem::IsStaveDirectionWord(const QString& text)
{
    // Whole words only, and only words no song sets to notes: "a", "con", "e", "and" or "time" are sung
    // as often as they are played, so they stay syllables. "Ped." is left out: the pedal sign's heavy P is
    // a mark of its own, which the reader's letters do not make. The hand a piano's notes are played with
    // ("m.g.", "m.d.", "l.h.") is told in abbreviations alone.
    static const QRegularExpression kDirection(
        QStringLiteral("^(cresc\\.?|crescendo\\.?|decresc\\.?|decrescendo\\.?|dim\\.?|diminuendo\\.?|"
                       "dolce|legato|espress\\.?|espressivo|sempre|simile|molto|poco|"
                       "rit\\.?|ritard\\.?|ritardando|riten\\.?|ritenuto|rall\\.?|rallentando|"
                       "accel\\.?|accelerando|stacc\\.?|staccato|marcato|subito|smorz\\.?|morendo|"
                       "calando|leggiero|cantabile|sostenuto|tranquillo|pizz\\.?|arco|"
                       "m\\.\\s?[dgs]\\.|[lr]\\.\\s?h\\.)$"),
        QRegularExpression::CaseInsensitiveOption);
    return kDirection.match(text.trimmed()).hasMatch();
}

QString CLoadSem::WithAbbreviationStop(const QString& text)
{
    // An abbreviation is printed with its stop, and read without it where the stop is lost: set against a
    // bar line (a "dim." run up to the line that ends the system) the stop runs into the line and leaves the
    // words' picture with it, and beside the notes the engine takes it for one of their dots. The reader
    // makes a comma of it now and then ("rit,").
    static const QRegularExpression kAbbreviation(
        QStringLiteral("(^|\\s)(cresc|decresc|dim|espress|rit|ritard|riten|rall|accel|stacc|smorz|pizz),?$"),
        QRegularExpression::CaseInsensitiveOption);
    QString stopped = text.trimmed();
    const QRegularExpressionMatch match = kAbbreviation.match(stopped);
    if (!match.hasMatch())
        return text;
    stopped.truncate(match.capturedEnd(2));
    return stopped + QLatin1Char('.');
}

bool CLoadSem::MakeStaveDirection(const StaveTextItem& item)
{
    StaveTextItem stopped = item;
    stopped.text = WithAbbreviationStop(item.text);
    if (!IsStaveDirectionWord(stopped.text))
        return false;
    if (!MakesDirectionOf(stopped.text))
        return true;
    // A measure word alone ("poco", "molto", "sempre") tells how much of the direction printed next on its
    // row: the two are one text, filed where the measure word was read. Engravers set the change a word
    // space or a few on, under the notes it starts at.
    static const QRegularExpression kMeasure(QStringLiteral("^(poco|molto|sempre)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kMeasured(
        QStringLiteral("^(cresc\\.|crescendo|decresc\\.|decrescendo|dim\\.|diminuendo)$"),
        QRegularExpression::CaseInsensitiveOption);
    const StaveTextItem& before = m_lastStaveDirection.first;
    CScTextMsg* measure = m_lastStaveDirection.second.data();
    CScSystemStaff* staff = item.bar ? item.bar->GetSuperSystemStaff() : nullptr;
    const int space = staff ? staff->GetStaffHeightPt() : 0;
    const int overlap =
        std::min(item.y + item.modelHeight, before.y + before.modelHeight) - std::max(item.y, before.y);
    const int gap = item.x - (before.x + before.modelWidth);
    if (measure && !measure->IsDeleted() && space > 0 && before.bar == item.bar &&
        kMeasure.match(before.text.trimmed()).hasMatch() &&
        kMeasured.match(stopped.text.trimmed()).hasMatch() &&
        2 * overlap >= std::min(item.modelHeight, before.modelHeight) && gap >= -space / 2 &&
        gap <= 4 * space) {
        StaveTextItem text = before;
        text.text = before.text.trimmed() + QLatin1Char(' ') + stopped.text.trimmed();
        text.y = std::min(before.y, item.y);
        text.relY = std::min(before.relY, item.relY);
        text.modelWidth = item.x + item.modelWidth - before.x;
        text.modelHeight = std::max(before.y + before.modelHeight, item.y + item.modelHeight) - text.y;
        if (CScTextMsg* joined = MakeDirectionText(text)) {
            measure->Delete(false);
            m_lastStaveDirection = {text, joined};
            return true;
        }
    }
    CScTextMsg* made = MakeDirectionText(stopped);
    if (made)
        m_lastStaveDirection = {stopped, made};
    return made;
}

bool CLoadSem::MakeStaveTwoWordDirection(const StaveTextItem& item, LyricLines* pLines)
{
    // The pedal's and the mutes' words are printed after the word that switches them on or off, the part a
    // player follows after "colla"; alone, "Ped." is the label of a pedal line and "voce" a sung word.
    struct Phrase
    {
        QRegularExpression first;
        QRegularExpression second;
    };
    static const Phrase kPhrases[] = {
        {QRegularExpression(QStringLiteral("^(con|senza|col)$"), QRegularExpression::CaseInsensitiveOption),
         QRegularExpression(QStringLiteral("^(ped|sord|sordino|sordini)[.,]?$"),
                            QRegularExpression::CaseInsensitiveOption)},
        {QRegularExpression(QStringLiteral("^colla$"), QRegularExpression::CaseInsensitiveOption),
         QRegularExpression(QStringLiteral("^(voce|parte)[.,]?$"),
                            QRegularExpression::CaseInsensitiveOption)},
    };
    if (m_staveSyllablesBefore.isEmpty())
        return false;
    const QString firstWord = m_staveSyllablesBefore.last().first.text.trimmed();
    const bool bPhrase = std::any_of(std::begin(kPhrases), std::end(kPhrases), [&](const Phrase& phrase) {
        return phrase.first.match(firstWord).hasMatch() &&
               phrase.second.match(item.text.trimmed()).hasMatch();
    });
    if (!bPhrase)
        return false;
    CScSystemStaff* staff = item.bar ? item.bar->GetSuperSystemStaff() : nullptr;
    const int space = staff ? staff->GetStaffHeightPt() : 0;
    if (space <= 0)
        return false;
    const StaveTextItem before = m_staveSyllablesBefore.last().first;
    CScLyricMsg* syllable = m_staveSyllablesBefore.last().second;
    if (!syllable || before.bar != item.bar || !IsNextWordOfRow(before, item, space))
        return false;
    StaveTextItem text = before;
    text.text = before.text.trimmed() + QLatin1Char(' ') + item.text.trimmed();
    // Printed on after a tempo change read just before on the row ("poco rall. colla voce"), the words tell
    // the part's player how to make the change: the row is one text, filed where its first word was read,
    // and no tempo mark of the column.
    CScObject* change = m_lastTempoChange.made.data();
    const bool bAfterChange = change && !change->IsDeleted() && m_lastTempoChange.first.bar == before.bar &&
                              IsNextWordOfRow(m_lastTempoChange.last, before, space);
    const StaveTextItem& opening = bAfterChange ? m_lastTempoChange.first : before;
    if (bAfterChange) {
        text = opening;
        text.text = m_lastTempoChange.label.trimmed() + QLatin1Char(' ') + before.text.trimmed() +
                    QLatin1Char(' ') + item.text.trimmed();
    }
    text.y = std::min({opening.y, before.y, item.y});
    text.relY = std::min({opening.relY, before.relY, item.relY});
    text.modelWidth = item.x + item.modelWidth - opening.x;
    text.modelHeight = std::max({opening.y + opening.modelHeight, before.y + before.modelHeight,
                                 item.y + item.modelHeight}) -
                       text.y;
    if (!MakesDirectionOf(text.text)) {
        // The words stay unmade, and a tempo change read before them stays as it was.
        DropStaveWordObject(syllable, pLines);
        m_lastTempoChange = MadeTempoChange();
        return true;
    }
    if (!MakeDirectionText(text))
        return false;
    DropStaveWordObject(syllable, pLines);
    if (bAfterChange)
        change->Delete(false);
    m_lastTempoChange = MadeTempoChange();
    return true;
}

bool CLoadSem::MakesDirectionOf(const QString& text) const
{
    return m_bRecognizeExpressions || CScTextMsg::FindPlayingTechnique(text) >= 0;
}

CScTextMsg* CLoadSem::MakeDirectionText(const StaveTextItem& item)
{
    if (!item.bar || !m_pScore)
        return nullptr;
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("Arial"));
    if (CScScoreHeadFont* headFont = m_pScore->GetHeadFont()) {
        font.faceName = headFont->GetFontText()->GetFaceName();
        font.nSize = static_cast<short>(headFont->GetFontText()->GetSize());
    }
    // Directions are set in italics.
    font.nStyle = static_cast<unsigned char>(CMFont::MakeStyle(false, true, false));
    CScTextMsg* text = CScTextMsg::MakeTextMsg(item.bar, QStringList{item.text.trimmed()}, font, kExpressionKind);
    if (!text)
        return nullptr;
    text->SetPosX(item.relX);
    text->SetPosY(item.relY);
    // "pizz.", "arco" and the like switch the staff's sound when played.
    text->ApplyPlayingTechnique();
    text->Invalidate();
    return text;
}

bool CLoadSem::MakeStaveChordName(const StaveTextItem& item)
{
    CScSystemStaff* staff = item.bar ? item.bar->GetSuperSystemStaff() : nullptr;
    const int space = staff ? staff->GetStaffHeightPt() : 0;
    const QString text = item.text.trimmed();
    // Between two staves a word may stand under the one and over the other: the name itself decides. It
    // starts with its root, nothing before it.
    if (space <= 0 || text == QLatin1String("A") || text == QLatin1String("E") || !IsChordName(text) ||
        !RecognizeChordName(text.toLatin1().constData()))
        return false;
    auto* chord = new CScChordSymbolMsg(item.bar);
    chord->SetRootKeyChar(m_cChordRoot);
    chord->SetRootAcci(static_cast<char>(m_nChordRootAcci));
    chord->SetBaseKeyChar(m_cChordBass);
    chord->SetBaseAcci(static_cast<char>(m_nChordBassAcci));
    chord->SetSuffixString(CMString(m_chordSuffix.isEmpty() ? QStringLiteral("(major)") : m_chordSuffix));
    chord->SetPosX(item.relX);
    chord->SetPosY(item.relY + item.modelHeight);
    chord->SetFlag8(true);
    item.bar->AddSubObject(chord);
    return true;
}
