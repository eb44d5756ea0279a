#pragma once

#include "score/core/CScObject.h"

class CScGuideBar;
class CScPage;
class CScSystem;

// The layout mark of a column (kind "LyMk"): whether a system break (1) or a page break (2) follows the
// column; 0 none. Its kind is property 50, recorded, written as one byte.
//
// In the editor it is a 44 x 48 unit arrow at the right end of its column above the top staff, drawn only
// on screen (never printed) and only in the notation layouts; it can be clicked, selected and deleted, and
// deleting it removes the break and re-flows the pages.
class CScLayoutMarkMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
    };
    enum Kind : unsigned char
    {
        kNoBreak = 0,
        kSystemBreak = 1,
        kPageBreak = 2,
    };

    Q_INVOKABLE explicit CScLayoutMarkMsg(CScObject* superObject = nullptr);

    unsigned char GetKind() const { return m_nKind; }
    void SetKind(unsigned char kind);

    // A page break whose following page is an empty page the user inserted: such a mark cannot be selected
    // (deleting it would take the user's page away with it).
    bool IsPageBreakBeforeEmptyPage();

    // x: the column's view width less the symbol's width (0 outside a column); y: above the top staff.
    int GetPosX() override;
    int GetPosY() override;
    // A mark under a column answers for its system, page and score through the column's first visible bar.
    CScObject* GetSuperObjectOfKind(int kind) override;
    CMRect GetBoundRect() override;
    void Draw(CMDC* dc, CScScore* score) override;
    short HitPart(CMDC* dc, QPoint* point) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool OnDelete(bool invalidate) override;
    // A break belongs after its bar: a dragged mark stays where it is.
    void DragMoveTo(CScScore* score, CMPoint target, int modifiers, int mode) override;

    // The marks hang in the columns, which lie in no list of the pages: the system draws the marks of its
    // columns, and a press on the page asks the mark under it. A column shows its mark over its first
    // visible bar, in that bar's system.
    static void DrawColumnMark(CMDC* dc, CScScore* score, CScSystem* system, CScGuideBar* column);
    // The mark whose arrow (with its click tolerance) lies under the point of the page, and the point in the
    // mark's own coordinates; null when there is none.
    static CScLayoutMarkMsg* FindColumnMarkAt(CScPage* page, const CMPoint& onPage, QPoint* inMark);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nKind = 0;
    CMRect m_rcDrawn;
};
