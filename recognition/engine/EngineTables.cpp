#include "recognition/engine/EngineTables.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/BarLines.h"
#include "recognition/engine/BeamLineRecords.h"
#include "recognition/engine/ChordWork.h"
#include "recognition/engine/ColumnBars.h"
#include "recognition/engine/FoundSymbols.h"
#include "recognition/engine/LedgerLines.h"
#include "recognition/engine/NoteHeads.h"
#include "recognition/engine/ObjectRegistry.h"
#include "recognition/engine/SymbolLinkGraph.h"
#include "recognition/engine/TextLines.h"
#include "recognition/engine/TracedCurves.h"
#include "recognition/engine/Segmentation.h"
#include "recognition/engine/EngineMemory.h"
#include "recognition/engine/EngineNumeric.h"
#include "recognition/engine/ImageComponents.h"
#include "recognition/engine/LinkPool.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/StaffTable.h"
#include "recognition/engine/SymbolTemplates.h"
#include "recognition/engine/VerticalRuns.h"

EngineBitmap* gpPageBitmap = nullptr;
int gnPageWidth = 0;
int gnPageHeight = 0;
int gnPageRowWords = 0;
uint32_t* gpdwPageRows = nullptr;
EngineBitmap* gpSavedPageBitmap = nullptr;

CxImage* gPageWorkImage = nullptr;
CxImage* gPageWorkImageCopy = nullptr;

int32_t gaLogTable[kLogTableSize];
int32_t gaPow2Table[kPow2TableSize];
int32_t gaAtanRadTable[kAtanTableSize];
int32_t gaAtanDegTable[kAtanTableSize];
int32_t gaSinQuarterTable[kSinQuarterTableSize];
int32_t gaSinRadTable[kSinRadTableSize];

uint8_t* gpSymbolTemplates = nullptr;
uint8_t* gpHeadTemplates = nullptr;
int32_t gnTemplateHeader[4] = {0, 0, 0, 0};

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
}

// Each module frees its own buffers; the order follows the modules' dependencies (pieces before
// the tables they were cut from, the page bitmap late). Modules that later stages add put their
// release in its place here.
void ReleaseEngineBuffers()
{
    ResetOcrMusicData();
    ResetChordWork();
    // The link graph names objects of the tables below, so it goes first; the registry indexes
    // them, so it goes with them.
    FreeDistinctAll();
    FreeFoundSymbols();
    FreeNoteHeads();
    FreeColBars();
    FreeBeamLines();
    FreeCurves();
    FreeTextTables();
    FreeLedgerLines();
    FreeLnHeadpts();
    FreeImagePieces();
    FreeStaffTable();
    FreeSymbolTemplates();
    ReleasePageBitmap();
    FreeVerticalRuns();
    FreeBarInfos();
    FreePageSymbolLists();
    FreeBLLinks();
}
