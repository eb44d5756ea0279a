#pragma once

#include "score/selection/CScSelectItem.h"

#include <QPointer>

// One selected score object (kind "SELO"). The item asks its object the item questions, hands it attribute
// changes, context commands and mouse events, marks it selected and draws it again over the page contents.
// The object is a guarded pointer: destroyed, it reads as null; taken out of the score tree (deleted, kept
// only for undo) it is not live, and every operation then does nothing or answers null, false or 0.
class CScSelectObjectItem : public CScSelectItem
{
    Q_OBJECT

public:
    enum Property
    {
        kPropSelectObject = 50,
    };

    Q_INVOKABLE explicit CScSelectObjectItem(CScObject* superObject);

    CScObject* GetSelectObject() const { return m_pObject.data(); }
    // Recorded (property 50).
    void SetSelectObject(CScObject* object);
    // The object when it is live, else null.
    CScObject* GetLiveObject() const;
    void SetProperty(int id, const void* value) override;

    void SetSelected(bool on) override;
    void Delete(bool invalidate) override;
    void Invalidate() override;
    void Draw(CMDC* dc, CScScore* score) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    int SetAttribute(int code, int value, void* data) override;
    void DoCommand(CScObject* select, int code, int kind) override;

    void RelayoutNoteMarks(unsigned char voice) override;
    CScObject* GetFirstSelectedSubject() override;
    CScObject* GetFirstSelectedObject(int kind, unsigned char voice) override;
    CScObject* GetFirstObjectNotOfKind(int kind, unsigned char voice) override;
    bool IsNoteMarksOfKinds(CMByteArray* kinds) override;
    CScObject* GetFirstUnbeamedChord(unsigned char voice) override;
    CScPartList* GetSelectRange(int* startBar, int* endBar, int* startTime, int* endTime, char* hasNotes) override;
    void GetStaffRange(int* first, int* last) override;
    void GetPageRange(int* first, int* last) override;
    void CollectBars(CMPtrArray* bars) override;

private:
    // A selected tie or slur, drawn from the notes it joins.
    static void DrawCurveAtItsNotes(CMDC* dc, CScScore* score, class CScBaseTieSlur* curve);
    static bool DrawConnectorAtItsFirstNote(CMDC* dc, CScScore* score, CScObject* object);
    // Passes a mouse operation to the object with the point in the object's frame; the cursor and the press
    // first ask that the point lies on the object's (visible) page.
    template <typename Call> bool PassMouse(QPoint* point, bool pageTest, Call call);

    QPointer<CScObject> m_pObject;
};
