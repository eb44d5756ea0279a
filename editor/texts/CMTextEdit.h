#pragma once

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "score/services/ScEditWidgets.h"
#include "score/texts/CMTextEditor.h"

#include <QWidget>

class CScBar;
class CScScore;
class CTextEditWidget;

// The frame of every in-place rich-text editor: a widget over the score view holding the text widget, with
// eight grab handles in edit style 0x01 that turn drags into move and resize requests the host carries out.
// The text editor, lyric, staff-name, dynamic, technique and chord-symbol editors derive from it.
class CMTextEdit : public QWidget, public CMTextEditor, public ScInPlaceEditor
{
    Q_OBJECT

public:
    enum
    {
        kStyleHandles = 0x01,
    };
    // What the mouse was last over: 0 nothing, 1 the frame body, 2 to 9 the handles clockwise from top left.
    enum HitPart
    {
        kHitNone = 0,
        kHitBody = 1,
        kHitTopLeft = 2,
        kHitBottomRight = 6,
        kHitLeftCentre = 9,
    };

    explicit CMTextEdit(QWidget* parent = nullptr);
    ~CMTextEdit() override;

    void SetEditStyle(int style);
    int GetEditStyle() const { return m_nEditStyle; }
    int GetHitPart() const { return m_nHitPart; }
    int GetMouseState() const { return m_nMouseState; }
    CTextEditWidget* GetTextWidget() const { return m_pTextWidget; }

    // Device units in the parent: the geometry less the handle margin (edit style 0x01) and a pixel.
    QRect GetTextRect() const override;
    CMRect GetOuterRect() const;
    CMRect GetTextRectLP() const;
    void SetLineSpace(bool automatic, int value);
    // Selects start up to end, end excluded.
    void SetSel(int start, int end);
    // The handle box of a part (2 to 9), widget coordinates, both edges inside.
    QRect GetHandleRect(int part) const;
    // The frame takes the size of the text widget and the margins around it.
    void FitToView();
    // The least size of the text widget when it fits itself to its content (device pixels); none at first.
    void SetTextFloor(QSize floor) { m_textFloor = floor; }
    QSize GetTextFloor() const { return m_textFloor; }

    // An editor that ends on Escape takes the key before the window's commands do.
    virtual bool ClosesOnEscape() const { return false; }

    virtual void OnLButtonDown();
    virtual void OnMouseMove(CMPoint point);
    void OnTextChanged() override;
    // Requests of a drag in screen pixels, made on every drag step; the hosts that move or size their frame
    // carry them out.
    virtual void OnFrameMove(int dx, int dy, bool body);
    virtual void OnFrameResize(int dw, int dh);

    // ScInPlaceEditor: the frame itself writes nothing back; the hosts commit their text.
    void CloseEdit() override;
    void SetZoom(int percent) override;
    void SetEditFocus() override;
    void MoveBy(int dx, int dy) override;
    void UpdatePosition() override;
    void Repaint() override;

protected:
    // Where a mark typed at a point of the pages goes: the bar under the point of the page there, with the
    // point in that bar; on a page that shows no bar (a blank page) the page's holder of loose marks, with
    // the point in the page, and inHolder set. Null off every page.
    static CScBar* BarForTypedMark(CScScore* score, const CMPoint& onPages, CMPoint* local, bool* inHolder);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int Margin() const;

    CTextEditWidget* m_pTextWidget = nullptr;
    int m_nEditStyle = 9;
    int m_nHitPart = kHitNone;
    CMPoint m_ptDragAnchor;
    int m_nMouseState = 0;
    QSize m_textFloor{0, 0};
};
