#pragma once

#include "foundation/core/CMColorRef.h"

#include <QVector>
#include <QtGlobal>
#include <cstddef>

class CScNoteHead;
class CScScore;

// The records of the edit actions completed in CScScore_ActionCompletions.cpp whose layout the completion
// reads. The selection items read the leading fields themselves; the completion reads what follows them.

// "CTCh": a chord tone added by an interval. The heads added are appended to the list; with a re-selection
// mode of 1 they replace the selection afterwards, with 2 they join an object selection.
struct ScChordToneByIntervalData
{
    unsigned char transposition[16] = {};
    unsigned char nReselect = 0;
    QVector<CScNoteHead*>* pAdded = nullptr;
};
static_assert(offsetof(ScChordToneByIntervalData, nReselect) == 16, "the heads read the mode at byte 16");
static_assert(sizeof(void*) != 8 || offsetof(ScChordToneByIntervalData, pAdded) == 24,
              "the heads read the list at byte 24");

// "CTDo": a chord tone added by a scale degree; the rest as for "CTCh".
struct ScChordToneByDegreeData
{
    unsigned char transposition[8] = {};
    unsigned char nReselect = 0;
    QVector<CScNoteHead*>* pAdded = nullptr;
};
static_assert(offsetof(ScChordToneByDegreeData, nReselect) == 8, "the heads read the mode at byte 8");
static_assert(sizeof(void*) != 8 || offsetof(ScChordToneByDegreeData, pAdded) == 16,
              "the heads read the list at byte 16");

// "SetC": the colour; with columnTextsOnly only selected texts that hang on a bar column take it.
struct ScColourActionData
{
    CMColorRef colour;
    unsigned char columnTextsOnly = 0;
};

// "CFCo": the fill colour and pattern of graphic symbols.
struct ScFillActionData
{
    CMColorRef colour;
    qint32 nPattern = 0;
};

// Completions of the action table (ScoreActions.h) for the selection's follow-ups, deletions, playback
// settings and the score edits that only the score itself can run.
void CompleteChordToneAction(CScScore* score, int code, void* data);
void CompletePitchAction(CScScore* score, int code, void* data);
void CompleteArpeggioAction(CScScore* score, int code, void* data);
void CompleteSpannerKindAction(CScScore* score, int code, void* data);
void CompleteSpannerFlipAction(CScScore* score, int code, void* data);
void CompleteColourAction(CScScore* score, int code, void* data);
void CompleteFillAction(CScScore* score, int code, void* data);
void CompleteDeleteSelectionAction(CScScore* score, int code, void* data);
void CompleteDeleteTextAction(CScScore* score, int code, void* data);
void CompletePlaySettingsAction(CScScore* score, int code, void* data);
void CompleteScoreEditAction(CScScore* score, int code, void* data);
