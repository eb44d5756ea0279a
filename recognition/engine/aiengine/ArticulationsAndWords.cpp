/*
 * Attaches articulations and words from the recognition lists to the result tree.
 * InterpretArticulations picks the articulation symbols, locates the system, staff and bar of
 * each, and hands it to ApplyArticulation, which turns the name into a chord flag. InterpretWords
 * has the words collected before AddWordTexts reads gWords; AddWordText then drops a word, lets it
 * replace a shorter text, or appends it through AddStaffTextEx. Chords are matched in staff
 * columns, words against texts and dynamics in page pixels. An entry that LocateSymbol cannot
 * place is skipped.
 */
#include "recognition/engine/aiengine/ArticulationsAndWords.h"

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/aiengine/InterpretPasses.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/aiengine/WordMatcher.h"

#include <cstdlib>
#include <cstring>

using namespace interpretpass;

namespace {

// Characters kept, without the terminator: CopyText can write index 100, so its destination needs
// 101 bytes.
constexpr int kStaffTextMax = 100;

// Which flag an articulation name sets.
enum class Articulation
{
    None, // not an articulation this pass knows
    Staccato,
    Staccatissimo,
    Accent,
    Tenuto,
    Marcato,
    UpBow,
    DownBow,
    Pause,
    Recognised, // known, but the chord has no flag for it
};

struct ArticulationName
{
    const char* pszName;
    Articulation effect;
};

// Names match whole and case-sensitively: "s_AccentDash" is not taken for "s_Accent", and it sets
// neither the accent nor the tenuto flag.
constexpr ArticulationName kArticulations[] = {
    {"s_Staccato", Articulation::Staccato},
    {"s_Wedge", Articulation::Staccatissimo},
    {"s_Accent", Articulation::Accent},
    {"s_Dash", Articulation::Tenuto},
    {"s_Marcato", Articulation::Marcato},
    {"s_UpBow", Articulation::UpBow},
    {"s_DownBow", Articulation::DownBow},
    {"s_Pause", Articulation::Pause},
    {"s_AccentDash", Articulation::Recognised},
    {"s_AccentStaccato", Articulation::Recognised},
    {"s_UpFermata", Articulation::Recognised},
    {"s_Fermata", Articulation::Recognised},
    {"s_FermataDash", Articulation::Recognised},
    {"s_AccentWedge", Articulation::Recognised},
    {"s_DashStaccato", Articulation::Recognised},
    {"s_MarcatoDash", Articulation::Recognised},
    {"s_MarcatoStaccato", Articulation::Recognised},
    {"s_MarcatoWedge", Articulation::Recognised},
    {"Comma", Articulation::Recognised},
    {"s_LHPizzicato", Articulation::Recognised},
    {"s_NaturalHarmonic", Articulation::Recognised},
};

Articulation ArticulationOf(const char* pszName)
{
    if (!pszName)
        return Articulation::None;
    for (const ArticulationName& name : kArticulations)
        if (std::strcmp(name.pszName, pszName) == 0)
            return name.effect;
    return Articulation::None;
}

// ApplyArticulation returns before the chord search for None, while a Recognised name still runs
// the search and then leaves the chord it finds unchanged.
void SetFlag(SEMChord* pChord, Articulation effect)
{
    switch (effect) {
    case Articulation::Staccato: pChord->bStaccato = 1; break;
    case Articulation::Staccatissimo: pChord->bStaccatissimo = 1; break;
    case Articulation::Accent: pChord->bAccent = 1; break;
    case Articulation::Tenuto: pChord->bTenuto = 1; break;
    case Articulation::Marcato: pChord->bMarcato = 1; break;
    case Articulation::UpBow: pChord->bUpBow = 1; break;
    case Articulation::DownBow: pChord->bDownBow = 1; break;
    case Articulation::Pause: pChord->bPause = 1; break;
    case Articulation::None:
    case Articulation::Recognised: break;
    }
}

bool DynamicOverlapsWord(StaffRef ref, const WordRecord& word)
{
    const SEMStaff* pStaff = InterpretStaff(ref.nSystem, ref.nStaff);
    if (!pStaff || !pStaff->pDynamics)
        return false;
    // The test uses only the dynamic's row, widened by one staff space up and down. The
    // comparisons are strict: areas that only touch do not overlap.
    const int d = ScaleByStaffSpace(100);
    for (int i = 0; i < pStaff->nDynamicCount; ++i) {
        const SEMDynamic& dynamic = pStaff->pDynamics[i];
        const int nLeft = StaffColumnToPageX(ref.nSystem, ref.nStaff, dynamic.nC0);
        const int nRight = StaffColumnToPageX(ref.nSystem, ref.nStaff, dynamic.nC1);
        const int y = StaffRowToPageY(ref.nSystem, ref.nStaff, dynamic.nR, dynamic.nC);
        if (word.nLeft < nRight && nLeft < word.nRight && y - d < word.nBottom && word.nTop < y + d)
            return true;
    }
    return false;
}

// A null source gives an empty string. A word of 130 characters keeps characters 0 to 99 and gets
// its zero at index 100.
void CopyText(char* pszDestination, const char* pszSource)
{
    const size_t n = pszSource ? std::strlen(pszSource) : 0;
    const size_t nCopy = n < kStaffTextMax ? n : kStaffTextMax;
    if (nCopy)
        std::memcpy(pszDestination, pszSource, nCopy);
    pszDestination[nCopy] = '\0';
}

void AddWordText(const WordRecord& word)
{
    StaffRef ref{0, 0};
    int nBar = 0;
    if (!LocateSymbol(EngineRect{word.nLeft, word.nTop, word.nRight, word.nBottom}, &ref.nSystem, &ref.nStaff, &nBar))
        return;
    SEMStaff* pStaff = InterpretStaff(ref.nSystem, ref.nStaff);
    // The line heights are looked up by the staff's index on the page, not by its place in the
    // system, so that index must be in range too.
    const int p = GetSystemStaff(ref.nSystem, ref.nStaff);
    if (!pStaff || p < 0 || p >= GetStaffCount())
        return;
    // Words inside the staff are lyrics or noise, not performance directions.
    const int y = (word.nTop + word.nBottom) / 2;
    if (y > GetStaffLineY(p, 0, word.nLeft) && y < GetStaffLineY(p, 4, word.nLeft))
        return;
    if (WordNearDynamics(ref, word))
        return;
    const size_t nLength = std::strlen(word.pszText);
    // Only columns are compared, so a text higher or lower than the word also counts. The first
    // overlapping text settles the word: a strictly longer word replaces the characters, an equal
    // or shorter one is dropped, and the text keeps its old position.
    for (int i = 0; pStaff->pTexts && i < pStaff->nTextCount; ++i) {
        SEMText& text = pStaff->pTexts[i];
        const int nLeft = StaffColumnToPageX(ref.nSystem, ref.nStaff, text.nC0);
        const int nRight = StaffColumnToPageX(ref.nSystem, ref.nStaff, text.nC1);
        if (word.nLeft < nRight && nLeft < word.nRight) {
            if (nLength > std::strlen(text.szText))
                CopyText(text.szText, word.pszText);
            return;
        }
    }
    AddStaffTextEx(pStaff, PageYToStaffRow(ref, word.nBottom, word.nRight), PageXToStaffColumn(ref, word.nLeft),
                   PageXToStaffColumn(ref, word.nRight), 2 * (word.nBottom - word.nTop + 1), 3, 2, word.pszText);
}

} // namespace

void ApplyArticulation(SEMBar* pBar, const RecogSymbol& entry, StaffRef ref)
{
    if (!pBar || !pBar->pMsgs)
        return;
    const Articulation effect = ArticulationOf(entry.pText);
    if (effect == Articulation::None)
        return;
    const int c = PageXToStaffColumn(ref, (entry.nX1 + entry.nX2) / 2);
    // Half a staff space, in the column units it is compared with.
    const int nWindow = SpaceHundredthsToStaffUnits(50);
    for (int m = 0; m < pBar->nMsgCount; ++m) {
        if (pBar->pMsgs[m].nType != kMsgChord)
            continue;
        SEMChord& chord = pBar->pMsgs[m].payload.chord;
        // With 16 units to a space the window is 8: a chord 7 columns away matches, one 8 away
        // does not. The search ends at the first match, even if a later chord is nearer.
        if (std::abs(chord.FlagPos.x - c) < nWindow) {
            SetFlag(&chord, effect);
            return;
        }
    }
}

bool WordNearDynamics(StaffRef ref, const WordRecord& word)
{
    StaffRef neighbour{0, 0};
    return DynamicOverlapsWord(ref, word) || (PreviousPageStaff(ref, &neighbour) && DynamicOverlapsWord(neighbour, word)) ||
           (NextPageStaff(ref, &neighbour) && DynamicOverlapsWord(neighbour, word));
}

void AddStaffTextEx(SEMStaff* pStaff, int nRow, int nLeftColumn, int nRightColumn, int nHeight, int nStyle,
                    int nMark, const char* pszText)
{
    if (!pStaff)
        return;
    // Room is made before a reference into the array is taken. InitStaffText must precede the
    // assignments, or it would clear them, and the count rises last because it is also the new
    // slot's index.
    GrowStaffTexts(pStaff);
    SEMText& text = pStaff->pTexts[pStaff->nTextCount];
    InitStaffText(&text);
    text.nAbot = nRow;
    text.nC0 = nLeftColumn;
    text.nC1 = nRightColumn;
    text.nHeight = nHeight;
    text.nStyle = nStyle;
    text.byUnkMem_14 = static_cast<uint8_t>(nMark);
    CopyText(text.szText, pszText);
    pStaff->nTextCount += 1;
}

void AddWordTexts()
{
    // AddWordText measures the text with strlen, so records without text are left out here.
    for (int i = 0; i < gWords.nRecordNum; ++i)
        if (gWords.pstRecord[i].pszText)
            AddWordText(gWords.pstRecord[i]);
}

void InterpretArticulations()
{
    for (int i = 0; i < gnRecogSymbolNum; ++i) {
        const RecogSymbol& entry = gpstRecogSymbol[i];
        if (entry.nType != kRecogArticulation)
            continue;
        StaffRef ref{0, 0};
        int nBar = 0;
        if (!LocateSymbol(EngineRect{entry.nX1, entry.nY1, entry.nX2, entry.nY2}, &ref.nSystem, &ref.nStaff, &nBar))
            continue;
        ApplyArticulation(InterpretBar(ref.nSystem, ref.nStaff, nBar), entry, ref);
    }
}

void InterpretWords()
{
    CollectWords();
    AddWordTexts();
}
