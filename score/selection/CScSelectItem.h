#pragma once

#include "score/core/CScObject.h"

#include <initializer_list>

class CMByteArray;
class CMPtrArray;
class CScPartList;

// Where an object stands on the drawing plane of the score (the plane of the pages): an object in a bar
// stands where the bar's system staff shows the bar; anything else where the tree puts it.
CMPoint GetPositionOnPages(CScObject* object);
// The object's bounding rectangle at that position.
CMRect GetRectOnPages(CScObject* object);
// Refreshes a rectangle that lies in the absolute frame of the notes an object joins (a beam, a tuplet, a
// tremolo) where the pages show each of those notes: an object that stands in no bar of its own would
// otherwise be refreshed where the pages show nothing of it, and its ends may stand on different pages.
void AddRefreshRectThroughNotes(CScObject* object, const CMRect& rect,
                                std::initializer_list<CScObject*> notes);
// Where the origin of the points an object hit-tests and drags with stands on the pages. Most objects
// measure from their own place; a tuplet, a beam and a tremolo in the frame of the notes they join, as
// their notes hand them the pointer: theirs is the origin of their first note's frame.
CMPoint GetMouseFrameOnPages(CScObject* object);

// One entry of a score's selection: a score object of its own, hanging under the selection (or under a
// rubber band's object list), that stands for what the user picked. The selection never searches the score;
// it asks its items in list order, and each item answers for what it covers. Items are never written to a
// stream: their numbered properties exist for undo only.
//
// Voices are bytes, 0 meaning any voice. Bar, staff and page numbers are score-wide and 0-based; in the range
// questions -1 means "nothing found yet" where the caller starts from it.
class CScSelectItem : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScSelectItem(CScObject* superObject);

    // An item takes no mouse event and no attribute or command unless its class says otherwise.
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    int SetAttribute(int code, int value, void* data) override;
    void DoCommand(CScObject* select, int code, int kind) override;

    // The note marks of the covered chords of the voice are placed again.
    virtual void RelayoutNoteMarks(unsigned char voice);
    // What belongs under the page contents (the fill of a kept rubber band).
    virtual void DrawBackground(CMDC* dc, CScScore* score);
    virtual CScObject* GetFirstSelectedSubject();
    virtual CScObject* GetFirstSelectedObject(int kind, unsigned char voice);
    virtual CScObject* GetFirstObjectNotOfKind(int kind, unsigned char voice);
    // True when what the item covers consists of note marks whose kinds all stand in the list.
    virtual bool IsNoteMarksOfKinds(CMByteArray* kinds);
    virtual CScObject* GetFirstUnbeamedChord(unsigned char voice);
    // Sets or widens the bar and time extent (ticks in the bar); each pointer may be null. hasNotes becomes
    // 1 when the item covers a chord or rest. Answers the part list of what is covered, or null.
    virtual CScPartList* GetSelectRange(int* startBar, int* endBar, int* startTime, int* endTime, char* hasNotes);
    virtual void GetStaffRange(int* first, int* last);
    virtual void GetPageRange(int* first, int* last);
    // Appends each covered bar that the array does not hold yet.
    virtual void CollectBars(CMPtrArray* bars);
};
