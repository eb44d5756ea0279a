#pragma once

// The engine's entry: one page image through the numbered stages.

// Result texts of the pipeline (compared by content).
extern const char kEngineUserStop[]; // "UserStop"
extern const char kEngineError[];    // "error"

// Runs the pipeline on the installed page image: 1 when it ran to the end, 0 when it stopped early.
// GetLastEngineResult tells a stop from a failure.
int RunRecognitionEngine();
// Null (success), "UserStop" or "error".
const char* RunEnginePipeline();
// The result text of the last RunRecognitionEngine: null, "UserStop" or "error".
const char* GetLastEngineResult();
// Records the failure text of a run so that the caller can tell it from a stop.
void ReportEngineError(const char* pszText);
// Puts every engine global back into its initial state; harmless when repeated.
void ResetRecognitionEngine();

// Label of a stage number as the progress display shows it ("00_Initializing..." ...).
const char* GetEngineStageLabel(int n);
