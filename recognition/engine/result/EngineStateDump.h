#pragma once

// A developer aid: a readable snapshot of the engine's globals and of the result tree in a
// numbered text file ("dump0000.txt", "dump0001.txt", ... in the working folder), so that the
// engine's state at chosen points of the pipeline can be compared. Nothing in the engine calls
// it; a developer adds ENGINE_DUMP_STATE(value, sections) where a snapshot is wanted.

#include <cstdint>

enum EngineDumpSections
{
    kDumpContourNeighbours = 0x1,
    kDumpSpatialGrids = 0x2,
    kDumpStaffSamples = 0x4,
    kDumpLedgerLines = 0x8,
    kDumpBarInfos = 0x10,
    kDumpImagePieces = 0x20,
    kDumpSymbolArrays = 0x40,
    kDumpResultTree = 0x80,
    kDumpTexts = 0x100,
};

void DumpEngineState(const char* pszSourceFile, int nLine, const char* pszFunction, int nValue,
                     int nSections);
void DumpVerticalRuns(const char* pszPath);
void LogHexBytes(const uint8_t* pData, int nLength);
// The name the next dump gets.
const char* GetNextDumpFileName();
// Back to dump0000.txt and no project folder (the process reset).
void ResetEngineDumpState();

#define ENGINE_DUMP_STATE(value, sections) DumpEngineState(__FILE__, __LINE__, __func__, (value), (sections))
