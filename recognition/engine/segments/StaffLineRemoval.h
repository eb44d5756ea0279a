#pragma once

// Staff-line removal and re-segmentation (stage 52): symbols that cross staff lines become pieces
// of their own on a copy of the page without the lines. Also the engine's tuning settings and the
// debug images of the segmentation.

#include <QString>

class CxImage;

// Tuning values, read from the settings store before every page (defaults until then).
extern thread_local int gnOcrTupletMinSizePercent; // of the staff's line spacing
extern thread_local int gnOcrTupletMaxSizePercent;
extern thread_local double gdOcrTupletAspectMin; // width / height
extern thread_local double gdOcrTupletAspectMax;
extern thread_local double gdOcrTupletMaxFillRatio;
extern thread_local int gnOcrThinLinePercent; // of the page's staff spacing
extern thread_local bool gbOcrDumpImages;     // "OcrDebugDumpImages" > 0: debug images ...
extern thread_local bool gbOcrDebugLog;       // ... and the detailed debug lines

void LoadOcrTuningSettings();
// Stage 52.
void RemoveStaffLinesAndResegment();
void RemoveStaffLines();
void FillGaps();
void SaveCleanedImage(const QString& name);
void SaveDebugImage(const CxImage* pImage, const QString& name, const QString& folder);
void SaveTupletDebugImage(const CxImage* pImage, const QString& name);
void SaveAllPiecesDebugImage(const CxImage* pImage, const QString& name);

// The two debug folders, private to the user (inside the temporary folder, created on demand).
QString GetAllPiecesDebugFolder();
QString GetTupletDebugFolder();
