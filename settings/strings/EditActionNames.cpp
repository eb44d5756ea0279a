#include "settings/strings/EditActionNames.h"

#include "foundation/strings/CMStringList.h"

namespace {

constexpr int kActionTable = 4;
constexpr int kMenuTable = 7;
constexpr int kNoteValueNames = 64; // first note-value name of table 7, duration index 0
constexpr int kNoteValueCount = 10;
constexpr int kStepEntryOpen = 8;
constexpr int kStepEntryNoteClose = 9;
constexpr int kValueRest = 10;
constexpr int kStepEntryRestClose = 11;
constexpr int kValueNoteInsert = 317;
constexpr int kOpenPolygon = 297;
constexpr int kClosedPolygon = 298;

CMString NoteValueName(int nDurationIndex)
{
    if (nDurationIndex < 0 || nDurationIndex >= kNoteValueCount)
        return CMString();
    return LoadTableString(kMenuTable, kNoteValueNames + nDurationIndex);
}

} // namespace

CMString ComposeActionName(const CMString& objectName, int nVerbId)
{
    CMString name = objectName;
    name += LoadTableString(kActionTable, nVerbId);
    return name;
}

CMString StepEntryActionName(int nDurationIndex, bool bRest)
{
    CMString name = LoadTableString(kActionTable, kStepEntryOpen);
    name += NoteValueName(nDurationIndex);
    name += LoadTableString(kActionTable, bRest ? kStepEntryRestClose : kStepEntryNoteClose);
    return name;
}

CMString ValueRestActionName(int nDurationIndex)
{
    return ComposeActionName(NoteValueName(nDurationIndex), kValueRest);
}

CMString ValueNoteInsertActionName(int nDurationIndex)
{
    return ComposeActionName(NoteValueName(nDurationIndex), kValueNoteInsert);
}

CMString ReleasedSymbolActionName(int nBodyMovedId, int nHandleDraggedId, int nHitPart)
{
    return LoadTableString(kActionTable, nHitPart == 0 ? nBodyMovedId : nHandleDraggedId);
}

CMString PolygonActionName(bool bClosed, int nHitPart)
{
    return ComposeActionName(LoadTableString(kActionTable, bClosed ? kClosedPolygon : kOpenPolygon),
                             nHitPart == 0 ? kActionVerbMove : kActionVerbChange);
}
