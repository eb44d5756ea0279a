#pragma once

#include "foundation/core/CMBrush.h"
#include "foundation/core/CMString.h"

class CScTupletDefInfo;

// Every general preference state: type, name, value at program start.
#define CM_GENERAL_PREFERENCE_STATES(X)                                                                      \
    X(bool, HidenObjectVisible, false)                                                                       \
    X(bool, CtrlPointVisible, true)                                                                         \
    X(bool, ErrorVisible, false)                                                                             \
    X(bool, MIDIMessageVisible, false)                                                                       \
    X(bool, PageLimitVisible, false)                                                                         \
    X(bool, EmptyBarRestVisible, true)                                                                       \
    X(bool, PageNumVisible, true)                                                                            \
    X(bool, MeasNumVisible, true)                                                                            \
    X(bool, StaffNameVisible, false)                                                                         \
    X(bool, EditingNotePlay, true)                                                                           \
    X(bool, TracePlayPosition, true)                                                                         \
    X(bool, JumpOriginalPosition, false)                                                                     \
    X(bool, RepeatPlay, false)                                                                               \
    X(bool, RulerVisible, false)                                                                             \
    X(bool, ChangeMeasWidth, false)                                                                          \
    X(bool, ChangeBlockMeasCount, false)                                                                     \
    X(bool, ChangeBlockNum, false)                                                                            \
    X(bool, MagneticStaffPos, false)                                                                         \
    X(bool, SystemStaffHighlightVisible, false)                                                              \
    X(bool, AnchorsVisible, false)                                                                           \
    X(bool, QuickStart, true)                                                                                \
    X(bool, PlayPosMode, true)                                                                               \
    X(bool, EditState, false)                                                                                \
    X(bool, EditToolWindowVisible, false)                                                                    \
    X(bool, AutoSave_AutoSave, false)                                                                        \
    X(int, RulerKind, 1)                                                                                     \
    X(int, PageViewMode, 0)                                                                                  \
    X(int, Print5LineSize, 2)                                                                                \
    X(int, RecordNoteKind, 5)                                                                                \
    X(int, RehearsalMarkPos, 0)                                                                              \
    X(int, Edit_MIDIInputKind, 0)                                                                            \
    X(int, Edit_NoteSpaceSetDefVal, 1)                                                                       \
    X(int, Edit_ScreenZoom, 100)                                                                             \
    X(int, Edit_CresSpace, 4)                                                                                \
    X(int, AutoSave_SaveTime, 10)                                                                             \
    X(int, AutoSave_SaveMode, 0)                                                                             \
    X(int, UsingDeviceID, -1)                                                                                \
    X(int, EditShortKeyIndex, 0)                                                                             \
    X(unsigned int, ToolBarValue, 0xFFFFFFFFu)                                                               \
    X(CMString, ShortKeyFileName, CMString())                                  \
    X(CMString, MIDIDeviceName, CMString())                                                                  \
    X(CMString, AutoSave_SavePath, CMString())                                                               \
    X(CMBrush, EditCaretBrush, CMBrush(CMColorRef(45, 158, 43), false))                                        \
    X(CMBrush, PlayCaretBrush, CMBrush(CMColorRef(45, 158, 43), false))

// The states the playback renderer reads on its worker thread while the GUI thread may set them: each load and
// store is indivisible, so the worker sees either the old or the new value. The metronome channel counts
// from 1; the note unit codes are 1 whole to 5 sixteenth, 6 to 9 their dotted forms, anything else one beat
// of the bar's time signature.
#define CM_GENERAL_PREFERENCE_PLAY_STATES(X)                                                                 \
    X(bool, Play_TestPlay, false)                                                                            \
    X(bool, Play_PlayMetronome, false)                                                                       \
    X(bool, Play_RecordMetronome, false)                                                                     \
    X(int, PlaySet_NoteUnit, 3)                                                                              \
    X(int, PlaySet_Channel1, 10)                                                                             \
    X(int, PlaySet_Pitch1, 33)                                                                               \
    X(int, PlaySet_Velocity1, 127)                                                                           \
    X(int, PlaySet_Pitch2, 33)                                                                               \
    X(int, PlaySet_Velocity2, 64)

// The process-wide general preferences of the editor. Each state has a SetState_ operation that only stores
// it and a GetState_ operation that returns it; the preference dialog, the editor environment file and the
// score model meet here. GUI thread only, except the play states above, which the renderer may read at any
// time.
class CDlgPreference_General
{
public:
#define CM_DECLARE_PREFERENCE_STATE(Type, Name, Initial)                                                     \
    static void SetState_##Name(const Type& value);                                                          \
    static Type GetState_##Name();
    CM_GENERAL_PREFERENCE_STATES(CM_DECLARE_PREFERENCE_STATE)
    CM_GENERAL_PREFERENCE_PLAY_STATES(CM_DECLARE_PREFERENCE_STATE)
#undef CM_DECLARE_PREFERENCE_STATE

    // Set together with the recognition's own hidden-objects choice; no reader of the editor depends on it.
    static void SetState_HidenObjectVisibleInOcr(bool on);
    // Note input branches on this; nothing sets it, so every run keeps 0.
    static int GetState_EditGroupOptionIndex();

    // The tuplet defaults; never null.
    static CScTupletDefInfo* GetTupletDefInfo();

    // Every state and the tuplet defaults back to their start values (tests, and a reset of preferences).
    static void ResetStates();
};
