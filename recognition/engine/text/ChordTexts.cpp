/*
 * Decides whether one text line is a chord symbol in two attempts, each tested with IsChordName:
 * first the corrected first words of the line's pieces, joined in cluster order, then the line's
 * own words, joined with capital M lowered. The attempt that passes supplies the text, the first
 * contributing individual and the word rectangles, which go into a per-thread table. That table
 * grows from call to call until ResetActualTextRects empties it, and a refused line adds nothing
 * to it.
 */
#include "recognition/engine/text/ChordTexts.h"

#include "foundation/core/CMString.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/text/TextAreas.h"
#include "recognition/engine/text/TextLines.h"
#include "score/chordsymbols/ChordNames.h"

#include <cstring>
#include <strings.h>

// Entries from gnActualTextNum on are stale: a reset only sets the count to 0. Both variables are
// thread-local, so one worker's rectangles are not seen by another.
thread_local ActualTextRect gaAcutualTextRect[kActualTextRectRoom];
thread_local int gnActualTextNum = 0;

namespace {

bool SameText(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

const TextLine* IndividualOf(int p)
{
    // A null result covers a bad index, a missing table and an individual without words, so
    // callers can read pstWord[0] of a non-null result.
    if (p < 0 || p >= gIndividuals.nLineNum || !gIndividuals.pstLines)
        return nullptr;
    const TextLine* pLine = &gIndividuals.pstLines[p];
    return pLine->nWordNum > 0 && pLine->pstWord ? pLine : nullptr;
}

bool PieceStillKept(int p)
{
    return p >= 0 && p < gpstIndividualClusters.nCount && gpstIndividualClusters.pClusters[p].nPieceCount > 0;
}

void AppendText(char* pszOut, const char* pszAdd)
{
    size_t n = std::strlen(pszOut);
    size_t m = std::strlen(pszAdd);
    // Excess text is cut so that the NUL still fits: with 98 characters present and 5 to add, 2
    // are copied.
    if (n + m >= kChordTextRoom)
        m = kChordTextRoom - 1 - n;
    std::memcpy(pszOut + n, pszAdd, m);
    pszOut[n + m] = '\0';
}

// The text handed back goes through the worker's own Latin-1 buffer.
void HandBack(char* pszOut, const char* pszText)
{
    CMString text(QString::fromLatin1(pszText));
    const char* pszLatin1 = text.GetLatin1Buffer();
    std::strncpy(pszOut, pszLatin1, kChordTextRoom - 1);
    pszOut[kChordTextRoom - 1] = '\0';
}

} // namespace

// A rule needs the whole piece to match, ignoring case: "rn" becomes "m", while "rn7" stays as it
// is. The rules run in turn on the same buffer, and none changes the result of an earlier one into
// something else.
void CorrectChordPieceText(char* t)
{
    if (SameText(t, "rn") || SameText(t, "1m") || SameText(t, "m1") || SameText(t, "lm") || SameText(t, "ml"))
        std::strcpy(t, "m");
    if (SameText(t, "O") || SameText(t, "0"))
        std::strcpy(t, "o");
    if (SameText(t, "*"))
        std::strcpy(t, "#");
    if (SameText(t, "M"))
        std::strcpy(t, "m");
    if (SameText(t, "I"))
        std::strcpy(t, "i");
    if (SameText(t, "S"))
        std::strcpy(t, "s");
    if (SameText(t, "k") || SameText(t, "k'"))
        std::strcpy(t, "b");
    if (SameText(t, "?"))
        std::strcpy(t, "7");
}

void AppendActualTextRect(int nLeft, int nTop, int nRight, int nBottom)
{
    if (gnActualTextNum >= kActualTextRectRoom)
        return;
    gaAcutualTextRect[gnActualTextNum++] = ActualTextRect{nLeft, nTop, nRight, nBottom};
}

void ResetActualTextRects()
{
    gnActualTextNum = 0;
}

bool CorrectChordText(int nLine, char* pszText, int* pnIndividual)
{
    pszText[0] = '\0';
    *pnIndividual = -1;
    // The same index selects the line and its cluster of pieces, so it has to be valid in both
    // tables.
    if (nLine < 0 || nLine >= gTextLines.nLineNum || nLine >= gpstTextLineClusters.nCount)
        return false;
    const TextCluster& cluster = gpstTextLineClusters.pClusters[nLine];
    int nPieces = cluster.nPieceCount;
    uint8_t* pFlags = nullptr;
    EngineAllocOrThrow(&pFlags, nPieces > 0 ? nPieces : 1);
    char s[kChordTextRoom] = "";
    for (int k = 0; k < nPieces; ++k) {
        int p = cluster.pnPieces[k];
        const TextLine* pInd = IndividualOf(p);
        if (!pInd || !PieceStillKept(p))
            continue;
        char t[40];
        std::strncpy(t, pInd->pstWord[0].szText, sizeof t - 1);
        t[sizeof t - 1] = '\0';
        CorrectChordPieceText(t);
        // Marks the piece as part of s, so that its rectangle is recorded if s is accepted.
        pFlags[k] = 1;
        AppendText(s, t);
    }
    bool bAccepted = false;
    if (IsChordName(QString::fromLatin1(s))) {
        HandBack(pszText, s);
        for (int k = 0; k < nPieces; ++k) {
            int p = cluster.pnPieces[k];
            const TextLine* pInd = IndividualOf(p);
            if (!pFlags[k] || !pInd)
                continue;
            if (*pnIndividual < 0)
                *pnIndividual = p;
            const TextWord& w = pInd->pstWord[0];
            AppendActualTextRect(w.nLeft, w.nTop, w.nRight, w.nBottom);
        }
        bAccepted = true;
    } else {
        char s2[kChordTextRoom] = "";
        const TextLine& line = gTextLines.pstLines[nLine];
        // The fallback joins the words without separators and without the piece corrections.
        // Capital M is lowered anywhere in the text, whereas the piece table changes it only when
        // it is the whole piece.
        for (int w = 0; w < line.nWordNum && line.pstWord; ++w)
            AppendText(s2, line.pstWord[w].szText);
        for (char* q = s2; *q; ++q)
            if (*q == 'M')
                *q = 'm';
        if (IsChordName(QString::fromLatin1(s2))) {
            HandBack(pszText, s2);
            // The text came from the line, not from chosen pieces, so the rectangle of every piece
            // with a word is recorded, including those the first attempt passed over as no longer
            // kept.
            for (int k = 0; k < nPieces; ++k) {
                int p = cluster.pnPieces[k];
                const TextLine* pInd = IndividualOf(p);
                if (!pInd)
                    continue;
                if (*pnIndividual < 0)
                    *pnIndividual = p;
                const TextWord& w = pInd->pstWord[0];
                AppendActualTextRect(w.nLeft, w.nTop, w.nRight, w.nBottom);
            }
            bAccepted = true;
        }
    }
    EngineFree(&pFlags);
    if (!bAccepted)
        *pnIndividual = -1;
    return bAccepted;
}
