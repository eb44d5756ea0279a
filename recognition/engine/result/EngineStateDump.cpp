/*
 * Writes the engine's global lists and the result tree as plain text, one numbered file per
 * snapshot. DumpEngineState opens the file, writes a short header and then the sections picked by
 * its bit mask; the helpers append to the same FILE and leave opening and closing to it. gDump
 * keeps, per thread, the number of the next file and the folder that source paths are shown
 * against, until ResetEngineDumpState clears both. A list that is not allocated yet shows its
 * count without rows. DumpVerticalRuns writes to a path given by the caller and LogHexBytes writes
 * to the log, and neither moves the file number on.
 */
#include "recognition/engine/result/EngineStateDump.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/links/SpatialGrid.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/LedgerLines.h"
#include "recognition/engine/staff/StaffCandidates.h"
#include "recognition/engine/text/ChordTexts.h"
#include "recognition/engine/text/TextLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QString>

#include <cstdio>

// Failed opens and the hex lines go to this category, so they can be filtered apart from the rest
// of the engine's log.
Q_LOGGING_CATEGORY(lcEngineDump, "cantivo.engine.dump")

namespace {

// What has to outlive one dump. The one instance is thread-local, so a thread numbers its dumps
// independently of the others.
struct DumpState
{
    // Number of the next file, counted from 0. It moves on by one per DumpEngineState call,
    // whether or not the file could be opened.
    int64_t nCounter = 0;
    // Absolute path that source files are shown relative to; empty until a dump first needs it.
    QString projectFolder;
    // Owns the bytes that GetNextDumpFileName hands out, so the pointer stays valid after that
    // function returns.
    QByteArray nextName;
};
thread_local DumpState gDump;

// Climbs from the start folder towards the root and stops at the first folder that holds a
// CMakeLists.txt. The nearest one wins, so a build folder inside the source tree leads to the
// closest enclosing CMake folder, not necessarily the topmost.
QString FindProjectFolder()
{
    // applicationDirPath needs a living application object; without one, as in a bare test
    // program, the search starts in the working folder.
    QString start =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    QDir dir(start);
    for (;;) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("CMakeLists.txt"))))
            return dir.absolutePath();
        // cdUp fails at the root, which ends the loop. The root itself is then the answer, so the
        // result is never empty for want of a CMakeLists.txt.
        if (!dir.cdUp())
            return dir.absolutePath();
    }
}

// Pads the number with zeros to at least four digits: 7 gives dump0007.txt. Four is a minimum
// width, so 12345 gives dump12345.txt and nothing is cut off.
QString DumpName(int64_t n)
{
    return QStringLiteral("dump%1.txt").arg(n, 4, 10, QLatin1Char('0'));
}

// The same line parts the sections of a file and the lists inside one section, so it can't be used
// to count sections.
void Separator(FILE* f)
{
    std::fputs("====================\n", f);
}

// One row of a list: the values with single blanks between them and none at the end, which keeps
// rows comparable by a plain text diff. With n of 0 it writes an empty line.
void Ints(FILE* f, const int* p, int n)
{
    for (int i = 0; i < n; ++i)
        std::fprintf(f, i ? " %d" : "%d", p[i]);
    std::fputc('\n', f);
}

// Writes one grid's sizes and entries. bSecond tells the two grids apart: it decides whether a
// missing grid is mentioned at all and how the closing rows look.
void DumpGrid(FILE* f, const SEGGRID* pGrid, bool bSecond)
{
    if (!pGrid) {
        if (bSecond)
            std::fputs("gpstSegInfo == NULL\n", f);
        return;
    }
    std::fprintf(f, "m_nSegWidth: %d\nm_nSegHeight: %d\nm_nHoriSegBits: %d\nm_nVertSegBits: %d\n",
                 pGrid->m_nSegWidth, pGrid->m_nSegHeight, pGrid->m_nHoriSegBits, pGrid->m_nVertSegBits);
    // The two entry counts are printed 6 higher than stored, to agree with the six extra rows
    // written at the end. A grid with 10 current entries shows 16 and has rows 0 to 15.
    std::fprintf(
        f, "m_nHoriSegCount: %d\nm_nVertSegCount: %d\nm_nCurrentSegCount: %d\nm_nAllocatedSegCount: %d\n",
        pGrid->m_nHoriSegCount, pGrid->m_nVertSegCount, pGrid->m_nCurrentSegCount + 6,
        pGrid->m_nAllocatedSegCount + 6);
    for (int k = 0; k < pGrid->m_nCurrentSegCount && pGrid->m_pstEntries; ++k) {
        // A link is printed 6 higher than stored, while -1 stays -1: a stored 3 shows as 9. The
        // row number k in front is not shifted, so keep that in mind when following links by hand.
        int b = pGrid->m_pstEntries[k].nNext;
        std::fprintf(f, "%d, %d, %d\n", k, pGrid->m_pstEntries[k].nValue, b == -1 ? b : b + 6);
    }
    // Six constant rows follow the real ones and continue their numbering. They stand for no entry
    // in memory; they bring the number of rows up to the printed count.
    for (int k = pGrid->m_nCurrentSegCount; k < pGrid->m_nCurrentSegCount + 6; ++k)
        std::fprintf(f, bSecond ? "%d, 0, 6\n" : "%d, 0, 0\n", k);
}

// Writes the note heads, column bars, distinct nodes, beam lines and line-to-head points in this
// order, each as a count, a name and one row per record. The rows carry no field names, so the
// order of the arguments is the only key to the columns.
void DumpSymbolArrays(FILE* f)
{
    std::fprintf(f, "gnNoteNum: %d\ngpstNote\n", gNoteHeads.nNoteNum);
    // The pointer is tested along with the index, so a count without an allocated list gives no
    // rows instead of a null access. The other list loops do the same.
    for (int i = 0; i < gNoteHeads.nNoteNum && gNoteHeads.pstNote; ++i) {
        const NoteHead& n = gNoteHeads.pstNote[i];
        std::fprintf(f, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d\n", n.nLeft, n.nRight, n.nRow,
                     n.nStaff, n.nStep, n.nKind, n.nValidity, n.nAccidental, n.nAccidentalOffset,
                     n.nDotsAbove, n.nReserved, n.nDotsBelow, n.nDotCount, n.bStaccato, n.bTenuto, n.bPause,
                     n.bAccent, n.bTaken);
    }
    Separator(f);
    std::fprintf(f, "gnColBarNumTmp_2: %d\ngpstColBar\n", gColBars.nColBarNumTmp_2);
    for (int i = 0; i < gColBars.nColBarNumTmp_2 && gColBars.pstColBar; ++i) {
        const ColBar& c = gColBars.pstColBar[i];
        int a[7] = {c.nTopY, c.nTopX, c.nBottomY, c.nBottomX, c.nWidth, c.nBadness, c.nMaxGap};
        Ints(f, a, 7);
    }
    Separator(f);
    std::fprintf(f, "gnDistincptNum: %d\ngpdwSortDistincpt\n", gDistinct.nDistincptNum);
    // The sorted order is written only while bSorted is set; otherwise the heading stands alone
    // and shows that there was no valid order at this point.
    if (gDistinct.pdwSortDistincpt && gDistinct.bSorted) {
        for (int i = 0; i < gDistinct.nDistincptNum; ++i) {
            std::fprintf(f, i == 0 ? "%u" : " %u", static_cast<unsigned>(gDistinct.pdwSortDistincpt[i]));
            // Breaks the line after twenty values, so 45 values give lines of 20, 20 and 5. The
            // blank belongs to the following value, so the second and later lines start with one.
            if (i % 20 == 19)
                std::fputc('\n', f);
        }
    }
    std::fputs("\n\ngpstDistincpt\n", f);
    for (int i = 0; i < gDistinct.nDistincptNum && gDistinct.pstDistincpt; ++i) {
        const DistinctNode& d = gDistinct.pstDistincpt[i];
        std::fprintf(f, "%d %d ", d.nType, d.nIndex);
        // A node without links gets a single 0 where its link triples would stand. The link count
        // comes after the triples, so a row has to be read with that count in mind: two links put
        // six numbers between the index and the count.
        if (!d.pLinks || d.nLinkCount == 0)
            std::fputs("0 ", f);
        for (int k = 0; d.pLinks && k < d.nLinkCount; ++k)
            std::fprintf(f, "%d %d %d ", d.pLinks[k].nTarget, d.pLinks[k].nRole, d.pLinks[k].nValue);
        std::fprintf(f, "%d %d %d %d %d %u\n", d.nLinkCount, d.bMarkA ? 1 : 0, d.bMarkB ? 1 : 0,
                     d.abReserved[0], d.abReserved[1], d.nDeleted);
    }
    Separator(f);
    std::fprintf(f, "gnBeamlineNum: %d\ngpstBeamLine\n", gBeamLines.nBeamlineNum);
    for (int i = 0; i < gBeamLines.nBeamlineNum && gBeamLines.pstBeamLine; ++i) {
        const BeamLine& b = gBeamLines.pstBeamLine[i];
        int a[7] = {b.x1, b.y1, b.x2, b.y2, b.nThickness, b.nScore, b.nPartial};
        Ints(f, a, 7);
    }
    Separator(f);
    std::fprintf(f, "gnLnHeadptCur: %d\ngpstLnHeadpt\n", gLnHeadpt.nLnHeadptCur);
    for (int i = 0; i < gLnHeadpt.nLnHeadptCur && gLnHeadpt.pstLnHeadpt; ++i) {
        const LnHeadpt& p = gLnHeadpt.pstLnHeadpt[i];
        int a[4] = {p.nKind, p.nIndex, p.nRow, p.nColumn};
        Ints(f, a, 4);
    }
}

// Writes the text rectangles and then the individual text lines. Of a line it gives the ends,
// height, style and number of words, but not the words themselves.
void DumpTexts(FILE* f)
{
    std::fprintf(f, "gnActualTextNum: %d\ngaAcutualTextRect\n", gnActualTextNum);
    for (int i = 0; i < gnActualTextNum; ++i) {
        const ActualTextRect& r = gaAcutualTextRect[i];
        int a[4] = {r.nLeft, r.nRight, r.nTop, r.nBottom};
        Ints(f, a, 4);
    }
    Separator(f);
    std::fprintf(f, "gnIndividualNum: %d\ngpstIndividual\n", gIndividuals.nLineNum);
    for (int i = 0; i < gIndividuals.nLineNum && gIndividuals.pstLines; ++i) {
        const TextLine& l = gIndividuals.pstLines[i];
        int a[7] = {l.nFirstX, l.nFirstY, l.nLastX, l.nLastY, l.nHeight, l.nStyle, l.nWordNum};
        Ints(f, a, 7);
    }
}

// Writes all fields of a chord under the ten-blank indent of a message's fields, and the fields of
// its notes two blanks deeper.
void DumpChord(FILE* f, const SEMChord& c)
{
    // The indent is passed once per %s in the formats below. A new field needs both its %s with
    // the conversion and another p among the arguments, in step, or the later values shift.
    const char* p = "          ";
    std::fprintf(f,
                 "%snType: Chord\n%snVoice: %d\n%sunkMember_4: %u\n%snTupletTransform: %d\n%snTupleID: %d\n",
                 p, p, c.nVoice, p, c.unkMember_4, p, c.nTupletTransform, p, c.nTupleID);
    std::fprintf(
        f, "%sbStaccato: %d\n%sbTenuto: %d\n%sbPause: %d\n%sbAccent: %d\n%snDotCount: %d\n%snNoteCount: %d\n",
        p, c.bStaccato, p, c.bTenuto, p, c.bPause, p, c.bAccent, p, c.nDotCount, p, c.nNoteCount);
    // Goes through all note slots, not just the first nNoteCount, so chords have the same number
    // of lines and unused slots show what they hold.
    for (int k = 0; k < kChordNoteSlots; ++k) {
        const SEMNote& n = c.notes[k];
        std::fprintf(f, "%sNote #%d\n", p, k);
        std::fprintf(f, "            nStaffOffset: %d\n            nPitchPos: %d\n            nAccid: %d\n",
                     n.nStaffOffset, n.nPitchPos, n.nAccid);
        std::fprintf(
            f, "            nAccidPosOffset: %d\n            bSignOnOtherVoice: %u\n            nShape: %d\n",
            n.nAccidPosOffset, n.bSignOnOtherVoice, n.nShape);
        // Here and at the other masked flags just the lowest bit is printed, so the value is 0 or
        // 1 whatever the rest of the field holds.
        std::fprintf(f, "            bNormalSide: %d\n", n.bNormalSide & 1);
    }
    std::fprintf(f, "%snFlagCount: %d\n%sbeam.nID: %d\n%sbeam.nNodeCount: %d\n%sbeam.nCountOfLeft: %d\n", p,
                 c.nFlagCount, p, c.beam.nID, p, c.beam.nNodeCount, p, c.beam.nCountOfLeft);
    std::fprintf(
        f, "%sbeam.nCountOfRight: %d\n%sFlagPos: %d %d\n%snHeadPos: %d\n%sbVirtualStem: %d\n%sbStemUp: %d\n",
        p, c.beam.nCountOfRight, p, c.FlagPos.x, c.FlagPos.y, p, c.nHeadPos, p, c.bVirtualStem & 1, p,
        c.bStemUp & 1);
    std::fprintf(f,
                 "%snPadding_EC: %d\n%snPadding_F0: %d\n%sbMarcato: %d\n%sbStaccatissimo: %d\n%sbUpBow: %d\n",
                 p, c.nPadding_EC, p, c.nPadding_F0, p, c.bMarcato, p, c.bStaccatissimo, p, c.bUpBow);
    std::fprintf(f, "%sbDownBow: %d\n%sbTrill: %d\n%sbMordent: %d\n%sbInvmordent: %d\n%sbPadding_FB: %d\n", p,
                 c.bDownBow, p, c.bTrill, p, c.bMordent, p, c.bInvmordent, p, c.bPadding_FB);
}

// Writes the type number first and then the payload that belongs to it. The type decides which
// payload member may be read, so a new message type needs a case of its own; until then it shows
// as its number alone.
void DumpMsg(FILE* f, const SEMMsg& m)
{
    const char* p = "          ";
    std::fprintf(f, "%snType: %d\n", p, m.nType);
    switch (m.nType) {
    case kMsgChord:
        DumpChord(f, m.payload.chord);
        break;
    case kMsgClef:
        std::fprintf(f, "%snType: Clef\n%snShape: %d\n%sposCentre: %d %d\n%snPitchPos: %d\n", p, p,
                     m.payload.clef.nShape, p, m.payload.clef.posCentre.x, m.payload.clef.posCentre.y, p,
                     m.payload.clef.nPitchPos);
        break;
    case kMsgKeySign:
        std::fprintf(f, "%snType: keySign\n%snKey: %d\n%sposCentre: %d %d\n", p, p, m.payload.keySign.nKey, p,
                     m.payload.keySign.posCentre.x, m.payload.keySign.posCentre.y);
        break;
    case kMsgTimeSign:
        std::fprintf(f,
                     "%snType: timeSign\n%sbShowAsAlpha: %d\n%snTopNumber: %d\n%snBottomNumber: "
                     "%d\n%sposCentre: %d %d\n",
                     p, p, m.payload.timeSign.bShowAsAlpha & 1, p, m.payload.timeSign.nTopNumber, p,
                     m.payload.timeSign.nBottomNumber, p, m.payload.timeSign.posCentre.x,
                     m.payload.timeSign.posCentre.y);
        break;
    case kMsgBarline:
        std::fprintf(f,
                     "%snType: barline\n%snType: %d\n%sposOrigCentre: %d %d\n%snLeftPos: %d\n%snRightPos: "
                     "%d\n%sbInvented: %d\n",
                     p, p, m.payload.barline.nType, p, m.payload.barline.posOrigCentre.x,
                     m.payload.barline.posOrigCentre.y, p, m.payload.barline.nLeftPos, p,
                     m.payload.barline.nRightPos, p, m.payload.barline.bInvented);
        break;
    default:
        break;
    }
}

// Reads exactly 16 bytes, so p must point to at least that many. Dynamics and endings both pass
// their abReserved here.
void DumpReserved(FILE* f, const uint8_t* p)
{
    std::fputs("        Padding:", f);
    for (int i = 0; i < 16; ++i)
        std::fprintf(f, " %d", p[i]);
    std::fputc('\n', f);
}

// Writes a staff from its flags and box through bars with their messages, lyric lines with their
// elements, texts, dynamics, endings and recognized texts. The loops run to the used counts; the
// array sizes are printed for information and bound nothing.
void DumpStaff(FILE* f, const SEMStaff& s)
{
    std::fprintf(
        f, "      bVoicesSplit: %d\n      bJoinedToBelow: %d\n      nStaveLink: %d\n      unkMember_C: %u\n",
        s.bVoicesSplit & 1, s.bJoinedToBelow & 1, s.nStaveLink, s.unkMember_C);
    std::fprintf(
        f, "      nTop: %d\n      nLeft: %d\n      nWidth: %d\n      nStaffSize: %d\n      nBarCount: %d\n",
        s.nTop, s.nLeft, s.nWidth, s.nStaffSize, s.nBarCount);
    std::fprintf(f, "      nBarArraySize: %u\n", s.nBarArraySize);
    for (int b = 0; b < s.nBarCount && s.pBars; ++b) {
        const SEMBar& bar = s.pBars[b];
        std::fprintf(
            f, "      Bar #%d\n        unkMember_0: %u\n        nUnkMem_4: %d\n        unkMember_8: %u\n", b,
            bar.unkMember_0, bar.nUnkMem_4, bar.unkMember_8);
        std::fprintf(f, "        nMsgCount: %d\n        nMsgArraySize: %u\n", bar.nMsgCount,
                     bar.nMsgArraySize);
        // Messages are numbered from 0 within their bar, so a message is named in full by page,
        // system, staff, bar and message number together.
        for (int m = 0; m < bar.nMsgCount && bar.pMsgs; ++m) {
            std::fprintf(f, "        Msg #%d\n", m);
            DumpMsg(f, bar.pMsgs[m]);
        }
    }
    std::fprintf(f, "      nLyricLineCount: %d\n", s.nLyricLineCount);
    for (int n = 0; n < s.nLyricLineCount && s.pLyricLines; ++n) {
        const SEMLyricLine& l = s.pLyricLines[n];
        std::fprintf(f,
                     "      Lyric #%d\n        nAbot: %d\n        nHeight: %d\n        nStyle: %d\n        "
                     "nElementCount: %d\n",
                     n, l.nAbot, l.nHeight, l.nStyle, l.nElementCount);
        for (int e = 0; e < l.nElementCount && l.pElements; ++e) {
            const SEMLyricElement& el = l.pElements[e];
            std::fprintf(
                f,
                "        LyricElement #%d\n          bExtender: %d\n          nC0: %d\n          nC1: %d\n",
                e, el.bExtender & 1, el.nC0, el.nC1);
            std::fprintf(f,
                         "          szText: %s\n          nMidc_2C: %d\n          unkMember_30: %u\n         "
                         " unkMember_34: %u\n",
                         el.szText, el.nMidc_2C, el.unkMember_30, el.unkMember_34);
        }
    }
    std::fprintf(f, "      nTextCount: %d\n", s.nTextCount);
    for (int n = 0; n < s.nTextCount && s.pTexts; ++n) {
        const SEMText& t = s.pTexts[n];
        std::fprintf(
            f, "      Text #%d\n        nAbot: %d\n        nC0: %d\n        nC1: %d\n        nHeight: %d\n",
            n, t.nAbot, t.nC0, t.nC1, t.nHeight);
        std::fprintf(
            f, "        nStyle: %d\n        byUnkMem_14: %d\n        UnkMember_18: %u\n        szText: %s\n",
            t.nStyle, t.byUnkMem_14, t.UnkMember_18, t.szText);
    }
    std::fprintf(f, "      nDynamicCount: %d\n", s.nDynamicCount);
    for (int n = 0; n < s.nDynamicCount && s.pDynamics; ++n) {
        const SEMDynamic& d = s.pDynamics[n];
        std::fprintf(f,
                     "      Dynamic #%d\n        nType: %d\n        nR: %d\n        nC: %d\n        nC0: "
                     "%d\n        nC1: %d\n",
                     n, d.nType, d.nR, d.nC, d.nC0, d.nC1);
        DumpReserved(f, d.abReserved);
    }
    std::fprintf(f, "      nEndingCount: %d\n", s.nEndingCount);
    for (int n = 0; n < s.nEndingCount && s.pEndings; ++n) {
        const SEMEnding& d = s.pEndings[n];
        std::fprintf(f,
                     "      Ending #%d\n        nType: %d\n        nR: %d\n        nR1: %d\n        nC: %d\n "
                     "       nC0: %d\n        nC1: %d\n",
                     n, d.nType, d.nR, d.nR1, d.nC, d.nC0, d.nC1);
        DumpReserved(f, d.abReserved);
    }
    std::fprintf(f, "      nRecognizedTextCount: %d\n", s.nRecognizedTextCount);
    for (int n = 0; n < s.nRecognizedTextCount && s.pRecognizedTexts; ++n) {
        const SEMRecognizedText& r = s.pRecognizedTexts[n];
        // pText is a pointer that may be null, which %s must not get, so an empty text is written
        // instead.
        std::fprintf(f,
                     "      RecognizedText #%d\n        nX1: %d\n        nY1: %d\n        nX2: %d\n        "
                     "nY2: %d\n        pText: %s\n",
                     n, r.nX1, r.nY1, r.nX2, r.nY2, r.pText ? r.pText : "");
    }
}

// Walks pages, then systems, then each system's staves, slurs and tremols. A level indents its
// fields by two blanks more than its heading, so the nesting can be read from the text alone.
void DumpResultTree(FILE* f)
{
    const SEMMusicData& d = gOcrMusicData;
    std::fprintf(f, "gOcrMusicData\nm_nPageCount: %d\nm_szScoreTitle: %s\nm_nPreedit: %d\nm_nMiditempo: %d\n",
                 d.m_nPageCount, d.m_szScoreTitle, d.m_nPreedit, d.m_nMiditempo);
    std::fprintf(f, "m_nMidivelocity: %d\nm_nMidirepeats: %d\nm_nMidilyrics: %d\n", d.m_nMidivelocity,
                 d.m_nMidirepeats, d.m_nMidilyrics);
    for (int p = 0; p < d.m_nPageCount && d.pPages; ++p) {
        const SEMPage& page = d.pPages[p];
        std::fprintf(
            f,
            "Page #%d\n  nWidth: %d\n  nHeight: %d\n  nOrigWidth: %d\n  nOrigHeight: %d\n  nSkewAngle: %d\n",
            p, page.nWidth, page.nHeight, page.nOrigWidth, page.nOrigHeight, page.nSkewAngle);
        std::fprintf(
            f, "  nRowOffset: %d\n  nColOffset: %d\n  nSpacing: %d\n  nSystemCount: %d\n  szImagefPath: %s\n",
            page.nRowOffset, page.nColOffset, page.nSpacing, page.nSystemCount, page.szImagefPath);
        for (int s = 0; s < page.nSystemCount && page.pSystems; ++s) {
            const SEMSystem& sys = page.pSystems[s];
            std::fprintf(f,
                         "  System #%d\n    nTop: %d\n    nLeft: %d\n    nWidth: %d\n    nHeight: %d\n    "
                         "nStaffCount: %d\n",
                         s, sys.nTop, sys.nLeft, sys.nWidth, sys.nHeight, sys.nStaffCount);
            for (int t = 0; t < sys.nStaffCount && sys.pStaves; ++t) {
                std::fprintf(f, "    Staff #%d\n", t);
                DumpStaff(f, sys.pStaves[t]);
            }
            // Slurs and tremols hang on the system and not on a staff, which is why they follow
            // after the last staff of the system.
            std::fprintf(f, "    nSlurArraySize: %d\n    nSlurCount: %d\n", sys.nSlurArraySize,
                         sys.nSlurCount);
            for (int n = 0; n < sys.nSlurCount && sys.pSlurs; ++n) {
                const SEMSlur& r = sys.pSlurs[n];
                std::fprintf(f,
                             "    Slur #%d\n      m_ptLeftPos: %d %d\n      m_ptRightPos: %d %d\n      "
                             "nRadius_10: %d\n",
                             n, r.m_ptLeftPos.x, r.m_ptLeftPos.y, r.m_ptRightPos.x, r.m_ptRightPos.y,
                             r.nRadius_10);
                std::fprintf(f,
                             "      nUnkMem_14: %d\n      unkMember_18: %u\n      unkMember_1C: %u\n      "
                             "unkMember_20: %u\n",
                             r.nUnkMem_14, r.unkMember_18, r.unkMember_1C, r.unkMember_20);
                std::fprintf(f,
                             "      unkMember_24: %u\n      unkMember_28: %u\n      unkMember_2C: %u\n      "
                             "unkMember_30: %u\n",
                             r.unkMember_24, r.unkMember_28, r.unkMember_2C, r.unkMember_30);
                std::fprintf(f, "      nUnkMem_34: %d\n      nUnkMem_38: %d\n      nUnkMem_3C: %d\n",
                             r.nUnkMem_34, r.nUnkMem_38, r.nUnkMem_3C);
            }
            std::fprintf(f, "    nTremolArraySize: %d\n    nTremolCount: %d\n", sys.nTremolArraySize,
                         sys.nTremolCount);
            for (int n = 0; n < sys.nTremolCount && sys.pTremols; ++n) {
                const SEMTremol& r = sys.pTremols[n];
                std::fprintf(f,
                             "    Tremol #%d\n      ptLeftPos: %d %d\n      ptRightPos: %d %d\n      "
                             "ptOriLeftPos: %d %d\n",
                             n, r.ptLeftPos.x, r.ptLeftPos.y, r.ptRightPos.x, r.ptRightPos.y,
                             r.ptOriLeftPos.x, r.ptOriLeftPos.y);
                std::fprintf(
                    f, "      ptOriRightPos: %d %d\n      nIdx: %d\n      nKind: %d\n      nStaffNo: %d\n",
                    r.ptOriRightPos.x, r.ptOriRightPos.y, r.nIdx, r.nKind, r.nStaffNo);
                std::fprintf(f, "      nThick: %d\n      nFamilyCount: %d\n      nDirect: %d\n", r.nThick,
                             r.nFamilyCount, r.nDirect);
            }
        }
    }
}

} // namespace

// Looks ahead without using the number up: calling it twice gives the same name. The pointer
// refers to gDump.nextName and holds until the next call or a reset on this thread.
const char* GetNextDumpFileName()
{
    gDump.nextName = DumpName(gDump.nCounter).toLatin1();
    return gDump.nextName.constData();
}

// Also ends the life of the name handed out by GetNextDumpFileName. Files from before the reset
// stay on disk, but the next dumps start at 0 again and overwrite them if the working folder is
// the same.
void ResetEngineDumpState()
{
    gDump = DumpState{};
}

// Writes one snapshot. nSections combines EngineDumpSections bits with |; 0 gives just the header
// and gnBLLinkNum. The sections come in the order of the tests below and not in the order of their
// bit values: ledger lines (0x8) stand before staff samples (0x4), and texts (0x100) before the
// result tree (0x80).
void DumpEngineState(const char* pszSourceFile, int nLine, const char* pszFunction, int nValue, int nSections)
{
    // The folder is looked up again for dump 0, even if DumpVerticalRuns has already set it, and
    // is then kept for the following dumps.
    if (gDump.nCounter == 0 || gDump.projectFolder.isEmpty())
        gDump.projectFolder = FindProjectFolder();
    QByteArray name = DumpName(gDump.nCounter).toLatin1();
    // Moves on before the file is opened, so a failed open leaves a gap in the numbers instead of
    // the next dump taking the same name.
    gDump.nCounter += 1;
    // The name has no folder, so the file lands in the working folder of the process, not in the
    // project folder. An older file of that name is emptied.
    FILE* f = std::fopen(name.constData(), "w");
    if (!f) {
        qCWarning(lcEngineDump).noquote() << "Can not open dump file: " + QString::fromLatin1(name);
        return;
    }
    // The source path is shown from the project folder, so dumps made in different checkouts
    // differ less. A null path is treated as an empty one.
    QString source = QDir(gDump.projectFolder)
                         .relativeFilePath(QString::fromLocal8Bit(pszSourceFile ? pszSourceFile : ""));
    std::fprintf(f, "Filename: %s\n", name.constData());
    std::fprintf(f, "Location: %s:%d\n", source.toLocal8Bit().constData(), nLine);
    std::fprintf(f, "Function: %s\n", pszFunction ? pszFunction : "");
    // A negative nValue means that there is no value to show, and the line is left out; 0 is a
    // real value and is written.
    if (nValue >= 0)
        std::fprintf(f, "Value: %d\n", nValue);
    std::fprintf(f, "gnBLLinkNum: %d\n", gnBLLinkNum);
    if (nSections & kDumpContourNeighbours) {
        Separator(f);
        std::fprintf(f, "gnPqArrayNum: %d\n", gnPqArrayNum);
        // Both arrays are needed for a row. If either is missing, one line says so, which tells
        // that case apart from a list with no entries.
        if (gpstContNbrs && gpnPqArray) {
            std::fputs("gpstContNbrs\n", f);
            for (int i = 0; i < gnPqArrayNum; ++i) {
                const CONTNBR& c = gpstContNbrs[i];
                std::fprintf(f, "%d %u %d %d %d\n", i, static_cast<unsigned>(gpnPqArray[i]), c.nNearest,
                             c.nDistance, gpnPqHeapPos[i]);
                const int* pnReverse = ReverseEntries(c);
                for (int k = 0; k < c.nReverseCount; ++k)
                    std::fprintf(f, "%u ", static_cast<unsigned>(pnReverse[k]));
                // A non-empty reverse list is closed with -1, an empty one leaves just the line
                // end, so the two can be told apart when the file is read.
                std::fputs(c.nReverseCount ? "-1\n" : "\n", f);
            }
        } else {
            std::fputs("NO gpstContNbrs\n", f);
        }
    }
    if (nSections & kDumpSpatialGrids) {
        Separator(f);
        std::fputs("gpstSegments\n", f);
        DumpGrid(f, gpstSegments, false);
        Separator(f);
        std::fputs("gpstSegInfo\n", f);
        DumpGrid(f, gpstSegInfo, true);
    }
    if (nSections & kDumpLedgerLines) {
        Separator(f);
        std::fprintf(f, "gnLedgNum: %d\n", gLedger.nLedgNum);
        for (int i = 0; i < gLedger.nLedgNum && gLedger.pstLedgLine; ++i) {
            const LedgerLine& l = gLedger.pstLedgLine[i];
            int a[6] = {l.nY, l.nLeft, l.nRight, l.nCost, l.nStaff, l.nStep};
            Ints(f, a, 6);
        }
    }
    if (nSections & kDumpStaffSamples) {
        Separator(f);
        std::fprintf(f, "NumOfStaff: %d\n", NumOfStaff);
        // Prints 17 ints in a row from memory, starting at bDeleted. The columns follow the layout
        // of the record, so moving, adding or resizing a field there changes what this row shows,
        // and 17 has to be kept in step.
        for (int i = 0; i < NumOfStaff && gpstStaffSample; ++i)
            Ints(f, &gpstStaffSample[i].bDeleted, 17);
    }
    if (nSections & kDumpBarInfos) {
        Separator(f);
        std::fprintf(f, "gnBarInfosCount: %d\n", gnBarInfosCount);
        // As with the staff samples, the row is read straight from the record's layout: eight ints
        // starting at nStaff.
        for (int i = 0; i < gnBarInfosCount && gpBarInfos; ++i)
            Ints(f, &gpBarInfos[i].nStaff, 8);
    }
    if (nSections & kDumpImagePieces) {
        Separator(f);
        std::fprintf(f, "gpImagePiecesCount: %d\ngpImagePieces\n", gpImagePiecesCount);
        for (int i = 0; i < gpImagePiecesCount && gpImagePieces; ++i) {
            const IMAGEPIECE& p = gpImagePieces[i];
            int a[6] = {p.nTop, p.nLeft, p.nHeight, p.nWidth, p.nKind, p.nSeq};
            Ints(f, a, 6);
        }
        // The bounds belong to the pieces as a whole and are written even when there are none.
        std::fprintf(f, "gnRectMinX/Y: %d %d\ngnRectMaxX/Y: %d %d\n", gnRectMinX, gnRectMinY, gnRectMaxX,
                     gnRectMaxY);
    }
    if (nSections & kDumpSymbolArrays) {
        Separator(f);
        DumpSymbolArrays(f);
    }
    if (nSections & kDumpTexts) {
        Separator(f);
        DumpTexts(f);
    }
    if (nSections & kDumpResultTree) {
        Separator(f);
        DumpResultTree(f);
    }
    std::fclose(f);
}

// Writes the vertical runs to a file named by the caller, one line per run, replacing what was
// there. It neither uses nor advances the dump number.
void DumpVerticalRuns(const char* pszPath)
{
    if (gDump.projectFolder.isEmpty())
        gDump.projectFolder = FindProjectFolder();
    // A null path takes the same way as a file that can't be opened: a warning with an empty name,
    // and no output.
    FILE* f = pszPath ? std::fopen(pszPath, "w") : nullptr;
    if (!f) {
        qCWarning(lcEngineDump).noquote()
            << "Can not open dump file: " + QString::fromLocal8Bit(pszPath ? pszPath : "");
        return;
    }
    for (int i = 0; i < GetVerticalRunCount(); ++i) {
        const VertRun* p = GetVerticalRun(i);
        std::fprintf(
            f,
            "%d  X: %d  Y Top: %d  Y Bottom: %d  StartsInStaveLineFlag: %d  EndsInStaveLineFlag: %d  "
            "PartOfStaveLineFlag: %d  ExtendedFlag: %d\n",
            i, p->X, p->YTop, p->YBottom, p->StartsInStaveLineFlag, p->EndsInStaveLineFlag,
            p->PartOfStaveLineFlag, p->ExtendedFlag);
    }
    std::fclose(f);
}

// Logs bytes as two-digit lower-case hex with colons between them: the bytes 10 and 255 give
// 0a:ff. A length of 0 logs an empty line. The text is built before the log category is asked, so
// a long buffer costs time even when debug output is off.
void LogHexBytes(const uint8_t* pData, int nLength)
{
    QString text;
    for (int i = 0; i < nLength; ++i) {
        if (i)
            text += QLatin1Char(':');
        text += QStringLiteral("%1").arg(pData[i], 2, 16, QLatin1Char('0'));
    }
    qCDebug(lcEngineDump).noquote() << text;
}
