#pragma once

#include "foundation/core/CMRect.h"

class QWidget;

// One temporary dotted line across the score view while a ruler is dragged: moved as the mouse moves and
// taken away without drawing the score again. The line is drawn into the view's overlay, which the next
// paint shows over the score image and then clears; erasing clears it at once. So the line lasts one
// paint: a drag draws it again at every move.
//
// A drag keeps one on the stack: MoveTo at the start and at every new mouse position, the destructor at the
// end of the drag.
class CVirtualLineDraw
{
public:
    // orientation 0: a horizontal line at a y; otherwise a vertical line at an x. area in the view's pixels.
    CVirtualLineDraw(QWidget* widget, const CMRect& area, int orientation);
    virtual ~CVirtualLineDraw();
    CVirtualLineDraw(const CVirtualLineDraw&) = delete;
    CVirtualLineDraw& operator=(const CVirtualLineDraw&) = delete;

    void MoveTo(int position);
    void Erase();
    void Draw();
    // -1 while no line is drawn.
    int GetPosition() const { return m_position; }

private:
    QWidget* m_widget;
    CMRect m_area;
    int m_orientation;
    int m_position = -1;
};
