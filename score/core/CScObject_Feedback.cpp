/*
 * Draws the temporary marks shown around an object: an arrow to the place it is anchored to, and a
 * bracket on each side of it. The arrow methods each work out an anchor x from a time or a note,
 * turn it from the bar's frame into the pages' frame and hand it to one shared drawing routine.
 * Every drawing method returns the area it covered, or an empty rectangle when it drew nothing.
 * Arrow areas are relative to the arrow's start point, while bracket areas are in the coordinates
 * the caller passed in.
 */
#include "score/core/CScObject.h"

#include "foundation/core/CMBrush.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QList>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kBaseHandleMargin = 8;
// Pixels of the view added to the handle margin, so that handles stay easy to take when zoomed out.
constexpr double kHandleMarginPixels = 2.5;
const CMColorRef kArrowColor(100, 100, 100);
constexpr int kArrowHead = 24;
constexpr float kArrowHeadAngle = 0.7853982f;
// Outside the notation layout a note this close to an object's time is where the object belongs.
constexpr int kNearNoteTicks = 10;

// The angle of the line from a to b, y counted upwards as on paper (radians).
float LineAngle(CMPoint a, CMPoint b)
{
    return std::atan2(static_cast<float>(a.y() - b.y()), static_cast<float>(b.x() - a.x()));
}

bool IsNotationMode()
{
    return ApplicationMode::Get() == ApplicationMode::kNotation;
}

// The bar is a page's holder bar of page-anchored objects: nothing there is anchored to a time.
bool IsHolderBar(CScBar* bar)
{
    return bar->GetFlag(CScBar::kFlagAuxiliaryBar);
}

// The x is relative to the bar, so callers add the bar's position on the pages. A bar without a
// guide bar answers 0, its own origin.
int ColumnPosX(CScBar* bar, int time)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    return column ? column->GetPosXAtTime(time, 0) : 0;
}

// The first note in list order within the tolerance wins, even if a later one is closer: with an
// object at 480 and notes at 472 and 480, the note at 472 is returned.
CScObject* FindNoteNearTime(CScBar* bar, int time)
{
    QList<CScObject*> notes;
    bar->GetVoiceNotes(0, &notes, true);
    for (CScObject* note : notes) {
        if (std::abs(note->GetTimePosition() - time) <= kNearNoteTicks)
            return note;
    }
    return nullptr;
}

// The dashed line from point to the anchor x ax on the bar's reference line and its head there; the area
// covered, relative to point.
CMRect DrawArrow(CMDC* dc, CMPoint point, int ax, CScBar* bar)
{
    const CMPoint barPos = bar->GetPositionOnPages();
    const int x = ax - point.x();
    const int y = -(point.y() - barPos.y());
    // Saved because the drawing below takes the start point as (0, 0); the origin must be put back
    // before returning.
    const CMPoint origin = dc->GetWindowOrg();
    dc->OffsetWindowOrg(point);
    const bool antialiasing = dc->SetAntialiasing(true);
    const CMPen line(1, 1, kArrowColor);
    const QPen oldPen = *dc->SelectPen(&line);
    dc->MoveTo(0, 0);
    dc->LineTo(x, y);
    const CMPen head(0, 1, kArrowColor);
    // oldPen still holds the pen from before the dashed one, so a single RestorePen undoes both
    // selections.
    dc->SelectPen(&head);
    const float theta = LineAngle(CMPoint(0, 0), CMPoint(x, y));
    // The head's two strokes run back from the tip at 45 degrees to either side of the line. For a
    // line straight down to (0, 100) theta is -pi/2, and the points are (-16, 83), (0, 100) and
    // (16, 83) after truncation.
    const CMPoint tips[3] = {
        CMPoint(static_cast<int>(x - std::cos(-theta - kArrowHeadAngle) * kArrowHead),
                static_cast<int>(y - std::sin(-theta - kArrowHeadAngle) * kArrowHead)),
        CMPoint(x, y),
        CMPoint(static_cast<int>(x - std::cos(kArrowHeadAngle - theta) * kArrowHead),
                static_cast<int>(y - std::sin(kArrowHeadAngle - theta) * kArrowHead)),
    };
    dc->Polyline(tips, 3);
    dc->RestorePen(oldPen);
    dc->SetAntialiasing(antialiasing);
    dc->SetWindowOrg(origin);
    CMRect covered(0, 0, x, y);
    // The anchor may lie left of or above the start, which makes x or y negative. The inflation
    // then takes in the head, whose strokes reach at most kArrowHead from the tip.
    covered.NormalizeRect();
    covered.InflateRect(kArrowHead, kArrowHead);
    return covered;
}

} // namespace

int CScObject::GetHandleMargin()
{
    CMDC* dc = ScEditorHost::Get()->GetWorkingViewMDC();
    if (!dc || !GetScore())
        return kBaseHandleMargin;
    // The pixels are converted to logical units, so the margin grows as the view zooms out: if 2.5
    // pixels span 10 units, the result is 18.
    return static_cast<int>(kBaseHandleMargin + dc->DPtoLPD(kHandleMarginPixels));
}

CMRect CScObject::DrawAnchorArrowAtPoint(CMDC* dc, CScScore* score, CMPoint point)
{
    if (!dc || !score || !IsBarAnchored())
        return CMRect();
    QPoint at(point.x(), point.y());
    QPoint inPage;
    CScPage* page = score->GetPageAtPoint(&at, &inPage);
    if (!page)
        return CMRect();
    CMPoint onPage(inPage.x(), inPage.y());
    CMPoint local;
    CScBar* bar = page->FindStaffAtPoint(&onPage, &local);
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return CMRect();
    // Going from x to a time and back to x puts the arrow on the column position of the time
    // found, not directly under the point.
    const int time = column->FindTimeAtPosX(local.x(), 1, nullptr);
    return DrawArrow(dc, point, column->GetPosXAtTime(time, 0) + bar->GetPositionOnPages().x(), bar);
}

CMRect CScObject::DrawAnchorArrow(CMDC* dc, CScBar* bar, CMPoint point, int time)
{
    if (!dc || !bar || IsHolderBar(bar))
        return CMRect();
    int ax = 0;
    // A time of -1 or more is used as given; anything lower selects the object's own time.
    if (time >= -1) {
        ax = ColumnPosX(bar, time);
    } else {
        const int own = GetTimePosition();
        CScObject* near = IsNotationMode() ? nullptr : FindNoteNearTime(bar, own);
        ax = near ? near->GetBasePosX() : ColumnPosX(bar, own);
    }
    return DrawArrow(dc, point, ax + bar->GetPositionOnPages().x(), bar);
}

CMRect CScObject::DrawNoteAnchorArrow(CMDC* dc, CScBar* bar, CMPoint point)
{
    if (!dc || !bar || IsHolderBar(bar))
        return CMRect();
    QList<CScObject*> notes;
    bar->GetVoiceNotes(0, &notes, true);
    // A bar whose only entry is a rest has no note to point at.
    if (notes.size() == 1 && notes.first()->IsKindOf(ScKind::kRest))
        return CMRect();
    const int barX = bar->GetPositionOnPages().x();
    CScObject* nearest = nullptr;
    int nearestDistance = 0;
    for (CScObject* note : notes) {
        if (!note->IsKindOf(ScKind::kStem))
            continue;
        const int distance = std::abs(barX + note->GetPosX() - point.x());
        // The strict comparison keeps the earlier note when two are equally far away.
        if (!nearest || distance < nearestDistance) {
            nearest = note;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return CMRect();
    const int x = IsNotationMode() ? ColumnPosX(bar, nearest->GetTimePosition()) : nearest->GetBasePosX();
    return DrawArrow(dc, point, x + barX, bar);
}

CMRect CScObject::DrawArrowToNote(CMDC* dc, CScBar* bar, CMPoint point, CScObject* note, int dx)
{
    if (!dc || !bar || !note || IsHolderBar(bar))
        return CMRect();
    // Only the arrow's start shifts by dx, so the returned area is relative to the shifted point.
    point.setX(point.x() + dx);
    int x = note->GetBasePosX();
    // Without a guide bar the note's own x stays in use, where ColumnPosX would answer 0.
    if (IsNotationMode() && bar->GetSuperGuideBar())
        x = ColumnPosX(bar, note->GetTimePosition());
    return DrawArrow(dc, point, x + bar->GetPositionOnPages().x(), bar);
}

CMRect CScObject::DrawBracketsBeside(CMDC* dc, const CMRect& area, const QColor& color, short sizePercent,
                                     CMRect* left, CMRect* right)
{
    QColor ink(color);
    // Each bracket reaches 8 units past the area at both ends: an area from 100 to 140 gets
    // brackets from 92 to 148.
    QPoint top(area.left(), area.top() - 8);
    QPoint bottom(area.left(), area.bottom() + 8);
    const CMRect leftSide = DrawBracketSide(dc, &top, &bottom, &ink, true, sizePercent);
    top.setX(area.right());
    bottom.setX(area.right());
    const CMRect rightSide = DrawBracketSide(dc, &top, &bottom, &ink, false, sizePercent);
    if (left)
        *left = leftSide;
    if (right)
        *right = rightSide;
    CMRect covered = area;
    covered.UnionRect(&covered, &leftSide, false);
    covered.UnionRect(&covered, &rightSide, false);
    return covered;
}

CMRect CScObject::DrawBracketSide(CMDC* dc, QPoint* top, QPoint* bottom, QColor* color, bool left,
                                  short sizePercent)
{
    if (!dc || !top || !bottom || !color)
        return CMRect();
    const BracketSideShape shape =
        BracketSideShape::Make(GetBracketKind(), CMPoint(*top), CMPoint(*bottom), left, sizePercent);
    const CMColorRef colour(*color);
    if (shape.form == BracketSideShape::kParenthesis) {
        const CMPen pen(0, 1, colour);
        const CMBrush brush(colour, false);
        const QPen oldPen = *dc->SelectPen(&pen);
        const QBrush oldBrush = *dc->SelectBrush(&brush);
        // The covered area comes from this curve alone; the inflation adds room around it for the
        // second one.
        CMRect covered = dc->DrawCurve(shape.crescent, 7, 1);
        covered.NormalizeRect();
        if (!covered.IsRectEmpty())
            covered.InflateRect(4, 4);
        dc->DrawCurve(shape.points, 4, 0);
        dc->SelectBrush(&oldBrush);
        dc->RestorePen(oldPen);
        return covered;
    }
    if (shape.form == BracketSideShape::kSquare) {
        const CMPen pen(0, shape.thickness, colour);
        const QPen oldPen = *dc->SelectPen(&pen);
        // An upright bracket is drawn on whole pixels, so its strokes stay sharp.
        const bool antialiasing = shape.slant == 0 ? dc->SetAntialiasing(false) : dc->IsAntialiasing();
        dc->Polyline(shape.points, 4);
        // SetAntialiasing returned the earlier state for an upright bracket, and a slanted one
        // only read it, so this line is right for both.
        dc->SetAntialiasing(antialiasing);
        dc->RestorePen(oldPen);
        const int w = shape.points[1].x() - shape.points[0].x();
        const int h = std::abs(bottom->y() - top->y());
        CMRect covered;
        covered.SetRect(top->x(), top->y(), top->x() + w, top->y() + h);
        // The width is negative when the second point lies left of the first, so the rectangle is
        // put in order before it is inflated.
        covered.NormalizeRect();
        covered.InflateRect(shape.slant, 0);
        covered.InflateRect(shape.thickness, shape.thickness);
        covered.InflateRect(4, 4);
        return covered;
    }
    // Any other form draws nothing.
    return CMRect();
}
