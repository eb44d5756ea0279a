#pragma once

#include "foundation/core/CMRect.h"
#include "score/selection/CScSelectItem.h"

#include <QPointer>

class CScObjectList;
class CScPage;
class QRect;

// A kept rubber band (kind "SERE"): the rectangle the user dragged, on one page and held in that page's
// coordinates, and its own list of object items for the objects found inside. It fills its rectangle under
// the page contents and hands every question and command to its object items.
class CScSelectRectItem : public CScSelectItem
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScSelectRectItem(CScObject* superObject);
    ~CScSelectRectItem() override;

    // The fill under the page contents: RGB (255, 215, 206).
    static CMColorRef FillColor() { return CMColorRef(255, 215, 206); }

    CScObjectList* GetSelectObjectList() const { return m_pObjectList.data(); }
    CScPage* GetPage() const { return m_pPage; }
    // With a rectangle in score coordinates: the page is the visible page holding its top-left corner, else
    // the page whose centre lies nearest; the stored rectangle is the part inside that page, in page
    // coordinates. Without a page nothing is stored. Not recorded: set once, before the item joins.
    void SetRect(CScScore* score, const QRect& rect);
    // The stored rectangle in score coordinates; the null rectangle without a page.
    CMRect GetRect() const;

    void SetSelected(bool on) override;
    void Delete(bool invalidate) override;
    void Invalidate() override;
    void Draw(CMDC* dc, CScScore* score) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    void DoCommand(CScObject* select, int code, int kind) override;

    void RelayoutNoteMarks(unsigned char voice) override;
    void DrawBackground(CMDC* dc, CScScore* score) override;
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
    QVector<CScSelectItem*> Items() const;

    CMRect m_rect;
    QPointer<CScObjectList> m_pObjectList;
    CScPage* m_pPage = nullptr;
};
