// The short texts the engine read beside each staff: known expression and tempo words become texts in their
// own style, chord names chord symbols, chord names in brackets capo chord symbols; other texts are dropped.

#include "recognition/builder/CLoadSem.h"

#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/chordsymbols/ChordNames.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"

#include <QRegularExpression>

#include <cstring>

namespace {

struct ExpressionWord
{
    const char* pszWord;
    unsigned char nStyle; // 1 bold, 2 italic, 3 bold and italic
};

// The words in the order whose index FindExpressionWord answers. Compared byte for byte: the full stops,
// capitals and misspellings are the printed words the engine's reading produces.
const ExpressionWord kExpressionWords[] = {
    {"a tempo.", 3},
    {"Abnehmend.", 1},
    {"accerlerando.", 3},
    {"ad lib.", 3},
    {"Adagietto.", 1},
    {"Adagio.", 1},
    {"adagissimo.", 3},
    {"agitato.", 3},
    {"Allegreto de capo.", 1},
    {"Allegretto.", 1},
    {"Allegro vivace.", 1},
    {"Allegro manontroppo.", 1},
    {"Allegro.", 1},
    {"Andante.", 1},
    {"arco.", 3},
    {"Attacca subito.", 1},
    {"Be Goofy.", 1},
    {"cresc.", 3},
    {"decresc.", 3},
    {"diminuendo", 3},
    {"dolce.", 3},
    {"espress.", 3},
    {"gliss", 3},
    {"Grave", 1},
    {"Largando", 1},
    {"Larghetto.", 1},
    {"Largo", 1},
    {"Legato.", 1},
    {"leggieramente.", 3},
    {"Lento.", 1},
    {"L.H.", 1},
    {"marcato.", 3},
    {"Moderato.", 1},
    {"molto rit.", 3},
    {"perdendosi.", 3},
    {"piu mosso", 3},
    {"pizz.", 3},
    {"poco a poco.", 3},
    {"prestissimo.", 3},
    {"Presto agitato.", 1},
    {"Presto.", 1},
    {"rit.", 3},
    {"ritardando.", 3},
    {"R.H.", 1},
    {"rubato", 3},
    {"simile con ped", 3},
    {"sotto voce.", 3},
    {"staccato.", 3},
    {"Tempo l.", 1},
    {"tranquillo.", 2},
    {"Vivace.", 1},
    {"Vivo.", 1},
    {"a poco piulente", 3},
    {"decrescendo", 3},
};
constexpr int kExpressionWordCount = sizeof kExpressionWords / sizeof kExpressionWords[0];

// The engine's text field holds at most 100 characters and its end; a record without the end is cut there.
QByteArray StaffTextBytes(const SEMText& text)
{
    const void* end = std::memchr(text.szText, 0, sizeof text.szText);
    const int length = end ? static_cast<int>(static_cast<const char*>(end) - text.szText)
                           : static_cast<int>(sizeof text.szText);
    return QByteArray(text.szText, length);
}

} // namespace

int CLoadSem::FindExpressionWord(const char* pszText)
{
    if (!pszText)
        return -1;
    for (int i = 0; i < kExpressionWordCount; ++i) {
        if (std::strcmp(pszText, kExpressionWords[i].pszWord) == 0)
            return i;
    }
    return -1;
}

bool CLoadSem::RecognizeChordName(const char* pszText)
{
    // A chord name begins the text: the parser finds one anywhere in it, and a text the engine could not
    // place is written in front of the next one ("0IinA", a marcato's "A" after letters left over).
    if (!m_bRecognizeChords || !pszText || !StartsWithKeyName(QString::fromLatin1(pszText)))
        return false;
    ChordNameParts parts;
    if (!ParseChordName(pszText, &parts))
        return false;
    m_cChordRoot = parts.cRoot;
    m_nChordRootAcci = parts.nRootAccidental;
    m_chordSuffix = parts.suffix;
    m_cChordBass = parts.cBass;
    m_nChordBassAcci = parts.nBassAccidental;
    return true;
}

bool CLoadSem::RecognizeCapoChord(const char* pszText, QString* pChord)
{
    if (!m_bRecognizeChords || !pszText)
        return false;
    // The shape chord with the sounding chord in brackets, a misread character set right ("G(a)" reads
    // "G(A)"); the chord symbol keeps the bracket in its suffix.
    QString corrected;
    if (!ParseCapoChordName(QString::fromLatin1(pszText), &corrected))
        return false;
    if (pChord)
        *pChord = corrected;
    return true;
}

void CLoadSem::LoadStaffTexts(CScSystem* system, CScStaff* staff, const SEMStaff& record)
{
    if (!record.pTexts)
        return;
    for (int k = 0; k < record.nTextCount; ++k) {
        const SEMText& text = record.pTexts[k];
        int offset = 0;
        CScBar* bar = FindBarAtX(system, staff, text.nC0, &offset);
        if (!bar || !m_bTextRecognition)
            continue;
        const QByteArray bytes = StaffTextBytes(text);
        const int word = FindExpressionWord(bytes.constData());
        if (word >= 0) {
            CMTE_FontInfo font;
            font.faceName = TextFontFamily();
            font.nStyle = kExpressionWords[word].nStyle;
            font.nSize = 12;
            font.color = CMColorRef();
            CScTextMsg* made =
                CScTextMsg::MakeTextMsg(bar, QStringList{QString::fromLatin1(bytes)}, font, 255);
            if (made) {
                made->SetPosX(offset);
                made->SetPosY(GetStemEndY(text.nAbot - text.nHeight));
            }
            continue;
        }
        // A marcato over or under a note that the engine read as a letter is the note's mark, no chord name.
        StaveTextItem wedge;
        wedge.bar = bar;
        wedge.relX = offset;
        wedge.modelWidth = PixelToModel(text.nC1) - PixelToModel(text.nC0);
        wedge.relY = GetStemEndY(text.nAbot - text.nHeight);
        wedge.modelHeight = PixelToModel(text.nHeight);
        wedge.text = QString::fromLatin1(bytes);
        if (TakeMarcatoWord(wedge))
            continue;
        const int y = GetStemEndY(text.nAbot - record.nStaffSize) + m_nStaffHeight;
        if (RecognizeChordName(bytes.constData())) {
            auto* chord = new CScChordSymbolMsg(bar);
            chord->SetRootKeyChar(m_cChordRoot);
            chord->SetRootAcci(static_cast<char>(m_nChordRootAcci));
            chord->SetBaseKeyChar(m_cChordBass);
            chord->SetBaseAcci(static_cast<char>(m_nChordBassAcci));
            chord->SetSuffixString(
                CMString(m_chordSuffix.isEmpty() ? QStringLiteral("(major)") : m_chordSuffix));
            chord->SetPosX(offset);
            chord->SetPosY(y);
            chord->SetFlag8(true);
            bar->AddSubObject(chord);
            continue;
        }
        QString capo;
        if (RecognizeCapoChord(bytes.constData(), &capo)) {
            auto* chord = new CScChordSymbolMsg(bar);
            chord->SetCapoChord(true);
            chord->SetChordText(CMString(capo));
            chord->SetPosX(offset);
            chord->SetPosY(y);
            chord->SetFlag8(true);
            bar->AddSubObject(chord);
        }
    }
}

void CLoadSem::LoadLyricLines(CScSystem* /*system*/, CScStaff* /*staff*/, const SEMStaff& /*record*/)
{
    // The engine's own lyric lines are not made into syllables: the page's lyrics come from the text
    // recognition of the words between the staves, which reads them with their verses and bars.
}
