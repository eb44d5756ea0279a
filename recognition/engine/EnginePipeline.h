#pragma once

// The engine's entry: one page image through the numbered stages.

// Runs the pipeline on the installed page image: 1 when it ran to the end, 0 when it stopped early.
// GetLastEngineResult tells a stop from a failure.
int RunRecognitionEngine();
// Null (success), "UserStop" or "error".
const char* RunEnginePipeline();
// The result text of the last RunRecognitionEngine: null, "UserStop" or "error".
const char* GetLastEngineResult();
// Records the failure text of a run so that the caller can tell it from a stop.
void ReportEngineError(const char* pszText);
// Stage 00: the lookup tables and the model tables of the page (named in core/EngineTables.h).
void InitEngineTables();
// Frees every engine heap block and leaves null pointers; harmless on empty state and when repeated.
void ReleaseEngineBuffers();
// Puts every engine global back into its initial state; harmless when repeated.
void ResetRecognitionEngine();

// Label of a stage number as the progress display shows it ("00_Initializing..." ...).
const char* GetEngineStageLabel(int n);
