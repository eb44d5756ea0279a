#include "recognition/engine/EnginePipeline.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/AIEngine.h"
#include "recognition/engine/aiengine/BarChecks.h"
#include "recognition/engine/aiengine/BeamGroups.h"
#include "recognition/engine/aiengine/BitmapPreparation.h"
#include "recognition/engine/aiengine/ComponentTables.h"
#include "recognition/engine/aiengine/DigitLoops.h"
#include "recognition/engine/aiengine/HeadRecovery.h"
#include "recognition/engine/aiengine/InterpretPass.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ShapeTests.h"
#include "recognition/engine/aiengine/SymbolStages.h"
#include "recognition/engine/aiengine/Tremolos.h"
#include "recognition/engine/aiengine/TupletCandidates.h"
#include "recognition/engine/aiengine/WholeNotes.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineOptions.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/core/SymbolTemplates.h"
#include "recognition/engine/heads/NoteHeadSearch.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/image/PageReduction.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/lines/Hairpins.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/linking/ConflictResolution.h"
#include "recognition/engine/linking/FinalCleanup.h"
#include "recognition/engine/linking/NeighbourStems.h"
#include "recognition/engine/linking/ObjectLinking.h"
#include "recognition/engine/linking/SymbolLinking.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/LinkRectangleStage.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/segments/StaffLineRemoval.h"
#include "recognition/engine/registry/BarInfoRegistration.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/result/BarContents.h"
#include "recognition/engine/result/ChordWork.h"
#include "recognition/engine/result/FinalResultPasses.h"
#include "recognition/engine/result/SystemBars.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/BlackLineLinks.h"
#include "recognition/engine/staff/LedgerLines.h"
#include "recognition/engine/staff/PageSlant.h"
#include "recognition/engine/staff/StaffCandidates.h"
#include "recognition/engine/staff/StaffFinish.h"
#include "recognition/engine/staff/StaffLinePixels.h"
#include "recognition/engine/staff/StaffStructures.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/symbols/ObjectWhitening.h"
#include "recognition/engine/symbols/OtherSymbols.h"
#include "recognition/engine/symbols/SymbolGrouping.h"
#include "recognition/engine/text/CellCache.h"
#include "recognition/engine/text/ChordTexts.h"
#include "recognition/engine/text/ShapeFeatures.h"
#include "recognition/engine/text/TextAreas.h"
#include "recognition/engine/text/TextLines.h"
#include "recognition/engine/text/TextReadAsNotes.h"
#include "recognition/engine/text/TextReader.h"
#include "recognition/engine/text/TextSegmentation.h"

#include <cstring>

void InitEngineTables()
{
    BuildMathTables();
    LoadSymbolTemplates();
    InitTextReaderTables(); // without usable letter tables the text reading is off for the page
}

// Each module frees its own buffers; the order follows the modules' dependencies (pieces before
// the tables they were cut from, the page bitmap late). Modules that later stages add put their
// release in its place here.
void ReleaseEngineBuffers()
{
    // Every step frees what it holds and leaves null pointers, so none depends on another's order; they
    // follow the engine's release table. Several owners' releases cover more than one step of it (the text
    // reader's tables hold its span table, line model, letter tables and letter cache; the note-head
    // buffers its scoring arrays; the other symbols their sorted triples; the link graph its sorted index).
    ResetConflicts();
    FreeSplitSweepLists();
    FreeStemHeadPairs();
    ResetChordWork();
    ResetBarContents();
    FreeBarRects();
    FreeSystemBarBuffers();
    FreeCellCache();
    FreeImagePieces();
    FreeShapeFeatureTables();
    FreeBeamLineBuffers();
    FreeSegmentationBuffers();
    FreeNoteHeadBuffers();
    FreeHeadSourceTables();
    FreeHairpins();
    FreeEndings();
    FreeLedgerLines();
    FreeCurves();
    FreeStaffTable();
    FreeTextTables();
    FreeTextPieceLists();
    FreeTextAreaTables();
    FreeColBars();
    FreeOtherSymbols();
    FreeFoundSymbols();
    FreeLnHeadpts();
    FreeBLLinks();
    FreeDistinctAll();
    ResetOcrMusicData();
    FreeSymbolTemplates();
    FreeTextReaderTables();
    ReleasePageBitmap();
    FreeGapClosingCopies();
    FreeLinePixelMap();
    FreeVerticalRuns();
    FreeBarInfos();
    FreeSymbolGrouping();
    FreeKeyAccidentals();
    FreePageSymbolLists();
}

namespace {

const char* const kStageLabels[101] = {"00_Initializing...",
                                       "01_Reading points of image...",
                                       "02_Scanning vertical black lines...",
                                       "03_Linking vertical black lines...",
                                       "04_Removing Sint16 black line links...",
                                       "05_Calculating average height of black lines...",
                                       "06_Removing thick black line links...",
                                       "07_Calculating average slant...",
                                       "08_Removing much slant thin lines...",
                                       "09_Calculating slant of all thin lines...",
                                       "10_Calculating staff interval...",
                                       "11_Linking 5 near black points...",
                                       "12_Finding 5 lines longer than 2...",
                                       "13_Finding all possible staffs...",
                                       "14_Removing non staffs...",
                                       "15_Making staff structures...",
                                       "16_Freeing staff find memory...",
                                       "17_Calculating staff average interval...",
                                       "18_Adding staff information...",
                                       "19_Adding staff information...",
                                       "20_Adding staff information...",
                                       "21_Adding staff information...",
                                       "22_Removing non staffs...",
                                       "23_Finding braces, brackets and double brackets...",
                                       "24_Calculating staff global slant...",
                                       "25_Fragmenting image contents...",
                                       "26_Finding near ledger lines...",
                                       "27_Finding all ledger lines...",
                                       "28_Adding ledger information...",
                                       "29_Finding barlines...",
                                       "30_Finding barline links...",
                                       "31_Adding bar information...",
                                       "32_Linking horizontal black lines...",
                                       "33_Finding horizontal black lines of head position...",
                                       "34_Calculating head validities...",
                                       "35_Sorting all heads...",
                                       "36_Modifying head validities...",
                                       "37_Counting all head number...",
                                       "38_Extracting real heads...",
                                       "39_Adding heads information...",
                                       "40_Finding black line link rectangles...",
                                       "41_Removing mini rectangles...",
                                       "42_Recognizing texts...",
                                       "43_Recognizing texts...",
                                       "44_Recognizing texts...",
                                       "45_Recognizing texts...",
                                       "46_Recognizing texts...",
                                       "47_Recognizing texts...",
                                       "48_Recognizing texts...",
                                       "49_Recognizing texts...",
                                       "50_Recognizing texts...",
                                       "51_Recognizing texts...",
                                       "52_Recognizing texts...",
                                       "53_Recognizing texts...",
                                       "54_Recognizing texts...",
                                       "55_Finding beamlines...",
                                       "56_Finding beamlines...",
                                       "57_Finding beamlines...",
                                       "58_Finding beamlines...",
                                       "59_Finding beamlines...",
                                       "60_Finding beamlines...",
                                       "61_Finding beamlines...",
                                       "62_Finding beamlines...",
                                       "63_Finding stems...",
                                       "64_Finding stems...",
                                       "65_Finding stems...",
                                       "66_Finding stems...",
                                       "67_Finding stems...",
                                       "68_Finding stems...",
                                       "69_Finding stems...",
                                       "70_Finding slurs...",
                                       "71_Finding slurs...",
                                       "72_Finding slurs...",
                                       "73_Finding slurs...",
                                       "74_Linking finded symbols...",
                                       "75_Linking finded symbols...",
                                       "76_Linking finded symbols...",
                                       "77_Linking finded symbols...",
                                       "78_Linking finded symbols...",
                                       "79_Linking finded symbols...",
                                       "80_Making symbol points to white...",
                                       "81_Making symbol points to white...",
                                       "82_Making symbol points to white...",
                                       "83_Making symbol points to white...",
                                       "84_Making symbol points to white...",
                                       "85_Making symbol points to white...",
                                       "86_Making symbol points to white...",
                                       "87_Making symbol points to white...",
                                       "88_Making symbol points to white...",
                                       "89_Extracting rectangles of other music symbols...",
                                       "90_Extracting rectangles of other music symbols...",
                                       "91_Extracting rectangles of other music symbols...",
                                       "92_Extracting rectangles of other music symbols...",
                                       "93_Extracting rectangles of other music symbols...",
                                       "94_Finding all ohter music symbols...",
                                       "95_Finding all ohter music symbols...",
                                       "96_Finding all ohter music symbols...",
                                       "97_Finding all ohter music symbols...",
                                       "98_Formating entire music score...",
                                       "99_Formating entire music score...",
                                       "100Finalizing..."};

// What the last page left for its caller.
struct PipelineState
{
    const char* pszLastResult = nullptr;
};
thread_local PipelineState gPipeline;

inline bool IsUserStop(const char* pszResult)
{
    return pszResult && std::strcmp(pszResult, kEngineUserStop) == 0;
}

// The stages in their fixed order. A driver check that sees a stop request ends the page with
// "UserStop"; a stage that returns a text ends it with that text.
const char* RunStages()
{
    ClearSegmentInfos();
    if (CheckProgressStop(0))
        return kEngineUserStop;
    InitEngineTables();

    if (CheckProgressStop(1))
        return kEngineUserStop;
    if (const char* pszResult = ReadPageBitmap())
        return pszResult;

    // A page whose staff space is beyond what the analysis covers is reduced first.
    ReducePageForStaffSpace();

    if (CheckProgressStop(2))
        return kEngineUserStop;
    if (const char* pszResult = ScanVerticalRuns())
        return pszResult;

    if (CheckProgressStop(3))
        return kEngineUserStop;
    if (FindBlackLineLinks() != 0)
        return kEngineUserStop;
    LinkShortVerticalRuns();

    if (CheckProgressStop(10))
        return kEngineUserStop;
    // A stop requested inside the candidate search is answered at check 15. The search then left its link
    // pool half built (samples where stage 15 reads staff pieces), so the page ends there even when the
    // callback says "go on" at 15.
    const int nCandidates = FindStaffCandidates();

    if (CheckProgressStop(15) || nCandidates != 0)
        return kEngineUserStop;
    if (MakeStaffStructures() != 0)
        return kEngineUserStop;

    if (CheckProgressStop(19))
        return kEngineUserStop;
    if (AddStaffInformation() != 0)
        return kEngineUserStop;

    if (CheckProgressStop(22))
        return kEngineUserStop;
    const char* pszFinish = FinishStaffs();
    RescanRunsOnStaves();
    if (pszFinish) {
        // The only early exit that frees the page's images: the page is unusable from here on.
        FreePieceTables();
        FreeGroupingTables();
        FreePageImages();
        return pszFinish;
    }

    if (CheckProgressStop(24))
        return kEngineUserStop;
    CalcGlobalSlant();

    // Stages 25 to 28: the object position registry, then the ledger lines.
    if (CheckProgressStop(25))
        return kEngineUserStop;
    InitLnHeadpts();
    if (FragmentImage() != 0)
        return kEngineUserStop;
    BuildPieceTables();

    if (CheckProgressStop(29))
        return kEngineUserStop;
    if (FindBarlines() != 0)
        return kEngineUserStop;
    RegisterBarInfos(); // stage 31, after its progress check

    // Stages 32 to 39: note heads, on a page whose thin cracks are closed for the search.
    if (CheckProgressStop(32))
        return kEngineUserStop;
    FillCracksForNoteHeads();
    RescanVerticalRuns();
    int nHeads = FindNoteHeads();
    if (nHeads == kNoHeadModels)
        return kEngineError;
    if (nHeads != 0)
        return kEngineUserStop;
    RestoreAfterNoteHeads();
    RescanVerticalRuns();
    if (FindLinkRectangles() != 0)
        return kEngineUserStop;

    // Stage 42 reads the texts; its stages 43 to 51 are never announced.
    if (CheckProgressStop(42))
        return kEngineUserStop;
    RecognizeTextAreas(GetTextRecogFlag1(), GetTextRecogFlag2());
    if (CheckProgressStop(52))
        return kEngineUserStop;
    AddTextItemObjects();
    RemoveStaffLinesAndResegment();
    FindTripletCandidatesFromTexts();
    FindTripletCandidatesFromInsideStavePieces();
    RemoveNonTripletPiecesFromStaves();
    AnalyseHairpinPieces();
    CollectTallComponents();
    AnalyseBeamGroups();
    if (CheckProgressStop(53))
        return kEngineUserStop;
    FindHairpins();
    if (CheckProgressStop(54))
        return kEngineUserStop;
    FreeImagePieces();

    // Stages 55 to 73: column bars, beam lines (on a page with its cracks closed) and curves.
    if (CheckProgressStop(55))
        return kEngineUserStop;
    if (BuildColumnBars() != 0)
        return kEngineUserStop;
    PrepareBeamSearch();
    RescanVerticalRuns();
    if (CheckProgressStop(62))
        return kEngineUserStop;
    if (BuildBeamLines() != 0)
        return kEngineUserStop;
    RestoreAfterBeamSearch();
    RescanVerticalRuns();
    if (CheckProgressStop(70))
        return kEngineUserStop;
    if (FindSlurs() != 0)
        return kEngineUserStop;
    // Heads the search missed or got wrong, from the page's mid-sized components; then the whole
    // notes. Both before the heads are registered, so that the linking sees them.
    ClassifyComponentsBySize();
    FilterNoteHeadFromStemLinks();
    RecoverHeadsOnStems();
    RecoverHeadsFromFragments();
    RecoverHeadsFromMixedPairs();
    FindWholeNotes();
    RemoveDigitLoopsReadAsWholeNotes();
    RemoveTextReadAsNotes();
    RegisterNoteHeadPoints();

    // Stages 74 to 79: the found objects enter the link graph; what lacks support leaves it.
    if (CheckProgressStop(74))
        return kEngineUserStop;
    if (LinkFoundSymbols() != 0)
        return kEngineUserStop;
    if (CheckProgressStop(79))
        return kEngineUserStop;
    // A head set close against the last chord's stem is freed of it before the prune reads it as a second.
    DropNeighbourStemLinks();
    PruneUnsupportedObjects(1);
    // Stages 80 to 82: the staff lines leave a copy of the page that the other-symbol stages read.
    if (CheckProgressStop(80))
        return kEngineUserStop;
    SavePageBitmap();
    if (WhitenSymbolPoints() != 0)
        return kEngineUserStop;
    // Stages 83 to 93: certain objects leave the page, uncertain ones and the remaining ink are
    // cut into pieces, grouped and read as other symbols on the restored page.
    if (CheckProgressStop(83))
        return kEngineUserStop;
    if (WhitenObjectPoints() != 0)
        return kEngineUserStop;
    if (CheckProgressStop(89))
        return kEngineUserStop;
    if (ExtractOtherSymbolRects() != 0)
        return kEngineUserStop;
    RestorePageBitmap();
    FindArpeggios();
    if (FindOtherSymbols() != 0)
        return kEngineUserStop;
    if (CheckProgressStop(94))
        return kEngineUserStop;
    LinkFoundSymbolsToObjects();
    GroupKeySignatures();
    if (CheckProgressStop(95))
        return kEngineUserStop;
    ResolveConflicts(1);
    if (CheckProgressStop(96))
        return kEngineUserStop;
    RemoveImprobableObjects();
    if (CheckProgressStop(97))
        return kEngineUserStop;
    SplitSharedStems();

    // Stage 98: the result tree of the page, its systems and staves from the staff table.
    if (CheckProgressStop(98))
        return kEngineUserStop;
    InitOcrMusicData("");
    AddOcrMusicPage("");
    AllocPostProcessBuffer();
    FormatScoreSystems();
    WriteSlurs();
    FindTremolos();
    WriteLyricLines();

    if (CheckProgressStop(99))
        return kEngineUserStop;
    WriteStaffTexts();
    // The chord reading of the staff texts was the last reader of the text lines' piece lists.
    FreeTextPieceLists();
    FreeTextAreaTables();
    // The bitmap pieces stay as the passes above left them; each of the two thinnings reads worse.
    // Dropping the pieces over the chord texts' areas (RemovePiecesEnclosingTextAreas, before the
    // dynamics) changes no note on the corpus or on 58 rendered sets, clean and noisy, but takes
    // letters out of titles and lyrics that the chord reading had claimed: on the clean corpus 13
    // credits and 1494 lyric syllables read right instead of 15 and 1500, for 7 fewer false accents.
    // Merging near pieces with the small ones dropped (MergeClosePieces, after the dynamics)
    // changes what the score builder's classifier reads from them: wrong notes on the clean corpus
    // 217 -> 473 of 11680, at 200 dpi 26 -> 33, turned 23 -> 30 both ways, and on the 58 sets,
    // unchanged clean, 1318 -> 2764 noisy of 91472 (35 sets worse by more than one in a hundred).
    WriteDynamics();
    WriteEndings();
    InterpretRecognizedSymbols();
    if (CheckProgressStop(100))
        return kEngineUserStop;
    FreePieceTables();
    FreeGroupingTables();
    FreePageImages();
    return nullptr;
}

} // namespace

const char* RunEnginePipeline()
{
    try {
        return RunStages();
    } catch (const EngineMemoryError&) {
        // A buffer the page needs could not be had: the page is unusable, like a page without staves.
        return kEngineError;
    }
}

void ReportEngineError(const char* pszText)
{
    gPipeline.pszLastResult = pszText ? kEngineError : nullptr;
}

int RunRecognitionEngine()
{
    gPipeline.pszLastResult = nullptr;
    SetEngineOptions("");
    LoadOcrTuningSettings();
    const char* pszResult = RunEnginePipeline();
    if (!pszResult)
        return 1;
    if (IsUserStop(pszResult)) {
        gPipeline.pszLastResult = kEngineUserStop;
        return 0;
    }
    ReportEngineError(pszResult);
    return 0;
}

const char* GetLastEngineResult()
{
    return gPipeline.pszLastResult;
}

void ResetRecognitionEngine()
{
    FreePieceTables();
    FreeGroupingTables();
    ReleaseEngineBuffers();
    ResetProgressState();

    gnPageWidth = 0;
    gnPageHeight = 0;
    gnPageRowWords = 0;
    gpdwPageRows = nullptr;
    gpSavedPageBitmap = nullptr;

    gnVertRunNum = 0;
    gnBarInfosCount = 0;
    gnStaffNum = 0;
    gnPageStaffSpacing = 0;
    gnMaxStaffSpacing = 0;
    gnGlobalSlant = 0;
    ResetBlackLineLinks();
    ResetStaffCandidates();
    ResetPageReduction();
    gpImagePieces = nullptr;
    gpImagePiecesCount = 0;
    gnRectMinX = 0;
    gnRectMinY = 0;
    gnRectMaxX = 0;
    gnRectMaxY = 0;
    ResetActualTextRects();

    std::memset(gnTemplateHeader, 0, sizeof gnTemplateHeader);
    std::memset(gaLogTable, 0, sizeof gaLogTable);
    std::memset(gaPow2Table, 0, sizeof gaPow2Table);
    std::memset(gaAtanRadTable, 0, sizeof gaAtanRadTable);
    std::memset(gaAtanDegTable, 0, sizeof gaAtanDegTable);
    std::memset(gaSinQuarterTable, 0, sizeof gaSinQuarterTable);
    std::memset(gaSinRadTable, 0, sizeof gaSinRadTable);
    FreeAIEngineTables();
}

const char* GetEngineStageLabel(int n)
{
    return n >= 0 && n <= 100 ? kStageLabels[n] : "";
}
