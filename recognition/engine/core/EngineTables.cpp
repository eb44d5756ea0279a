#include "recognition/engine/core/EngineTables.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/SymbolTemplates.h"
#include "recognition/engine/heads/NoteHeadSearch.h"
#include "recognition/engine/image/ImageComponents.h"
#include "recognition/engine/image/Segmentation.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/lines/Hairpins.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/linking/ConflictResolution.h"
#include "recognition/engine/linking/FinalCleanup.h"
#include "recognition/engine/linking/SymbolLinking.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/ObjectRegistry.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/result/BarContents.h"
#include "recognition/engine/result/ChordWork.h"
#include "recognition/engine/result/SystemBars.h"
#include "recognition/engine/aiengine/BarChecks.h"
#include "recognition/engine/aiengine/BitmapPreparation.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/LedgerLines.h"
#include "recognition/engine/staff/StaffLinePixels.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/symbols/ObjectWhitening.h"
#include "recognition/engine/symbols/OtherSymbols.h"
#include "recognition/engine/symbols/SymbolGrouping.h"
#include "recognition/engine/text/TextAreas.h"
#include "recognition/engine/text/TextLines.h"
#include "recognition/engine/text/TextReadAsNotes.h"
#include "recognition/engine/text/TextReader.h"

thread_local EngineBitmap* gpPageBitmap = nullptr;
thread_local int gnPageWidth = 0;
thread_local int gnPageHeight = 0;
thread_local int gnPageRowWords = 0;
thread_local uint32_t* gpdwPageRows = nullptr;
thread_local EngineBitmap* gpSavedPageBitmap = nullptr;

thread_local CxImage* gPageWorkImage = nullptr;
thread_local CxImage* gPageWorkImageCopy = nullptr;

thread_local int32_t gaLogTable[kLogTableSize];
thread_local int32_t gaPow2Table[kPow2TableSize];
thread_local int32_t gaAtanRadTable[kAtanTableSize];
thread_local int32_t gaAtanDegTable[kAtanTableSize];
thread_local int32_t gaSinQuarterTable[kSinQuarterTableSize];
thread_local int32_t gaSinRadTable[kSinRadTableSize];

thread_local uint8_t* gpSymbolTemplates = nullptr;
thread_local uint8_t* gpHeadTemplates = nullptr;
thread_local int32_t gnTemplateHeader[4] = {0, 0, 0, 0};

void FreePageImages()
{
    delete gPageWorkImage;
    gPageWorkImage = nullptr;
    delete gPageWorkImageCopy;
    gPageWorkImageCopy = nullptr;
}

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
    ResetOcrMusicData();
    ResetChordWork();
    ResetBarContents();
    FreeSystemBarBuffers();
    FreeBarRects();
    ResetConflicts();
    FreeKeyAccidentals();
    FreeSplitSweepLists();
    FreeStemHeadPairs();
    FreeOtherSymbols();
    FreeSymbolGrouping();
    // The link graph names objects of the tables below, so it goes first; the registry indexes
    // them, so it goes with them.
    FreeDistinctAll();
    FreeFoundSymbols();
    FreeNoteHeadBuffers();
    FreeColBars();
    FreeBeamLineBuffers();
    FreeCurves();
    FreeHairpins();
    FreeEndings();
    FreeLinePixelMap();
    FreeTextTables();
    FreeTextPieceLists();
    FreeTextAreaWork();
    FreeTextReaderTables();
    FreeHeadSourceTables();
    FreeHairpins();
    FreeEndings();
    FreeLedgerLines();
    FreeLnHeadpts();
    FreeImagePieces();
    FreeStaffTable();
    FreeSymbolTemplates();
    FreeGapClosingCopies();
    ReleasePageBitmap();
    FreeVerticalRuns();
    FreeBarInfos();
    FreePageSymbolLists();
    FreeBLLinks();
}
