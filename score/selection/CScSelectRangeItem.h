#pragma once

#include "score/selection/CScSelectItem.h"

class CScBar;
class CScStaff;

// A run of bars first..last of one staff (kind "SELR"). A bar-range selection holds one per staff; whole-score
// and page selections hold them behind their first item. The item marks its bars selected, frames them, and
// hands attribute changes, context commands and mouse events to the bars and what they hold.
//
// Two walks over the bars: the forward walk follows the next bars from the first and stops after the last
// (end -1: the staff's last bar); the counted walk looks up bars first..last by number (end -1: no bar). The
// selection never keeps a range whose last bar lies before its first (see CScSelect::RemovePageItems), so the
// forward walk never runs on past the range.
class CScSelectRangeItem : public CScSelectItem
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStartBarNo = 50,
        kPropEndBarNo = 51,
    };

    // The frame of a selected bar run: RGB (28, 100, 224), 8 units wide, 16 units outside the bars.
    static constexpr int kFrameWidth = 8;
    static constexpr int kFrameMargin = 16;

    Q_INVOKABLE explicit CScSelectRangeItem(CScObject* superObject);

    CScStaff* GetStaff() const { return m_pStaff; }
    void SetStaff(CScObject* staff);
    short GetStartBarNo() const { return m_nStartBarNo; }
    short GetEndBarNo() const { return m_nEndBarNo; }
    // Recorded (properties 50 and 51).
    void SetStartBarNo(short bar);
    void SetEndBarNo(short bar);
    // The score-wide staff number of the system staff on which the range was picked, -1 otherwise.
    short GetPartID() const { return m_nPartID; }
    void SetPartID(short id) { m_nPartID = id; }
    void SetProperty(int id, const void* value) override;

    // The bars of the forward walk, in order.
    QVector<CScBar*> ForwardBars() const;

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
    CScBar* BarAt(int number) const;
    // The bars of the counted walk, in order (missing ones skipped).
    QVector<CScBar*> CountedBars() const;
    // The mouse: bars from the last back to the first, each shown one asked with the point in its frame.
    template <typename Call> bool PassMouse(QPoint* point, Call call);

    CScStaff* m_pStaff = nullptr;
    short m_nStartBarNo = 0;
    short m_nEndBarNo = -1;
    short m_nPartID = -1;
};
