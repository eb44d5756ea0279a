#pragma once

#include "foundation/core/CMRect.h"
#include "score/services/ScEditWidgets.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class CMWordArray;
class QMenu;
class CScoreView;
class CScSystemStaff;

// The strip beside a staff while lyrics are edited: one handle row per verse at the verse's height, numbered
// 1 to 16. A press in the empty area adds the first free verse there; dragging a handle moves that verse's
// line (with Shift or Control alone, in every system that shows the staff), one edit transaction per step.
// Working on a verse other than the lyric editor's writes the editor back and takes it to that verse, its box
// out of sight while the button is held and back on the verse's line at the release.
// Verse positions are model units from the system staff's position; 0x7fff marks a free slot.
class CLyricsCtrlView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kVerseCount = 16;
    static constexpr short kFree = 0x7fff;
    static constexpr int kWidth = 26;

    // The parent is the score view.
    explicit CLyricsCtrlView(CScoreView* view);

    // The system staff whose verses the strip shows; its lyrics' heights give the verse positions.
    void SetSystemStaff(CScSystemStaff* systemStaff);
    CScSystemStaff* GetSystemStaff() const;
    // Places the strip beside the staff on the page, or hides it when the page is out of sight.
    void Reposition();
    short GetVersePos(int verse) const;
    // Empties the target and appends the 16 verse positions.
    void CopyVersePositions(CMWordArray* target) const;
    // The strip's rectangle in the score view's pixels.
    CMRect GetRectInView() const;
    void SetVersePos(int verse, short position);
    int GetMouseMode() const { return m_nMode; }
    // The strip row of a verse's line, or -1 for a free slot.
    int GetVerseLineY(int verse) const;
    // The handle rows of a verse in strip pixels (top and bottom), centred on its line.
    QPair<int, int> GetHandleRows(int verse) const;
    // The verse whose handle rows hold a strip row, the lowest-numbered first; -1 for none.
    int GetVerseAtRow(int y) const;
    // The menu of a verse's row: "Copy Lyric Line" and "Delete Lyric Line" for that verse; null off the
    // verse rows. The caller owns it.
    QMenu* MakeVerseMenu(QPoint point);
    // Deletes the verse's syllables in the system staff shown, in one "DLyL" step that the book's other scores
    // follow, and frees its row. An editor on that verse goes to the first verse that still has a line (verse
    // 0 on a new line when none has).
    void DeleteVerse(int verse);
    // Copies the verse's syllables in the system staff shown into the first free verse, one lyric line below
    // the lowest line, in one "CpyL" step that the book's other scores follow; what the editor holds of that
    // verse is written back first. False when no verse is free or the verse has no line.
    bool CopyVerse(int verse);
    // The strip while the lyric editor has it shown, or null.
    static CLyricsCtrlView* GetShown();
    // The factory's maker of the strip slot: the working view's strip beside the lyric editor's staff,
    // hidden again when the edit controller lets the slot go.
    static ScInPlaceEditor* MakeSlot(const ScEditorRequest& request);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateMode(QPoint point);
    bool MoveVerseTo(QPoint point, int verse);
    void DragStep(QPoint point, int verse, Qt::KeyboardModifiers modifiers);
    int FirstFreeVerse() const;
    int StaffTopY() const;

    CScoreView* m_pView = nullptr;
    QPointer<CScSystemStaff> m_pSystemStaff;
    short m_verses[kVerseCount];
    int m_nMode = 0;
    int m_nStaffOffset = 0;
    int m_nExtentTop = 0;
    bool m_bButtonDown = false;
    QPoint m_lastDrag;
};
