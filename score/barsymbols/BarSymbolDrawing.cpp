/*
 * Selects fonts, measures symbols by drawing them and keeps marks apart for the symbols that hang
 * over bars. Both measuring functions run the caller's drawing on a throwaway image:
 * MeasureByDrawing leaves it to the drawing to note its own size, while InkBoxByDrawing scans the
 * pixels. RaiseAboveEarlierMarks compares boxes taken about each alias's origin and moves only the
 * later alias.
 */
#include "score/barsymbols/BarSymbolDrawing.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "score/core/CScObject.h"
#include "score/core/KindCode.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/CScPage.h"

#include <QGuiApplication>
#include <QImage>
#include <QPoint>

#include <algorithm>

namespace BarSymbolDrawing {

QFont SelectTextFont(CMDC* dc, const CMString& family, int points, int style, int percent)
{
    // Model units are 288 an inch, four to a point.
    CMFont font;
    // Multiplying before dividing keeps the precision: 10 points at 75 percent give 10 * 4 * 75 /
    // 100 = 30 units. The lower bound of 1 keeps a tiny percent from asking for a font of size 0.
    font.SetFontForDC(family, std::max(1, points * 4 * percent / 100), dc, style);
    return *dc->SelectFont(&font);
}

CScStaff* StaffOfAlias(CScObject* alias)
{
    auto* bar = alias ? qobject_cast<CScBar*>(alias->GetSuperObject()) : nullptr;
    return bar ? bar->GetStaff() : nullptr;
}

bool MeasureByDrawing(const std::function<void(CMDC*)>& draw)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QImage scratch(4, 4, QImage::Format_RGB32);
    CMDC dc;
    if (!dc.BeginPaint(&scratch, CMRect(0, 0, 4, 4)))
        return false;
    draw(&dc);
    dc.EndPaint();
    return true;
}

CScBar* BarUnderClick(CScObject* pattern, QPoint* point, CMPoint* local)
{
    if (!pattern || !point)
        return nullptr;
    auto* page = qobject_cast<CScPage*>(pattern->GetSuperObject());
    if (!page)
        page = qobject_cast<CScPage*>(pattern->GetSuperObjectOfKind(ScKind::kPage));
    if (!page)
        return nullptr;
    CMPoint at(*point);
    return page->FindBarAtPoint(&at, local, false, false);
}

namespace {

// A tempo mark's extents reach far below its ink (the music font's descent): it is measured by its ink.
CMRect InkOrBox(CScGuideMsg* mark, CScObject* alias)
{
    if (auto* tempo = qobject_cast<CScTempoMsg*>(mark))
        return tempo->GetLayoutRect(tempo->GetScore());
    return mark->GetAliasRect(alias);
}

} // namespace

CMRect InkBoxByDrawing(const CMRect& box, const std::function<void(CMDC*)>& draw)
{
    CMRect ink;
    if (box.IsRectEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return ink;
    // Four model units to a pixel; a box of absurd size is not worth an image.
    const int width = box.Width() / 4 + 2;
    const int height = box.Height() / 4 + 2;
    // The limit is in pixels, so a side of 15996 model units (3999 + 2 pixels) already gives the
    // empty box.
    if (width > 4000 || height > 4000)
        return ink;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    CMDC dc;
    if (!dc.BeginPaint(&image, CMRect(0, 0, width, height)))
        return ink;
    dc.SetZoom(100);
    // Moves the box's top left corner to pixel 0,0, since the box may lie at negative coordinates.
    dc.SetViewportOrg(-box.left() / 4, -box.top() / 4);
    draw(&dc);
    dc.EndPaint();
    // The bounds start inside out, so the first inked pixel sets all four, and right stays -1 when
    // nothing inks.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // The mask drops the alpha byte. Every pixel that is not pure white counts, so the
            // soft edges of smoothed text belong to the box.
            if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return ink;
    // The viewport shift was cut to whole pixels, so pixel 0 stands for a multiple of 4, not for
    // box.left() itself. With left -10 the shift is 2 pixels, x0 is -2 and pixel 0 lies at -8; an
    // inked pixel 3 then gives -8 + 12 = 4.
    const int x0 = box.left() - (box.left() / 4) * 4;
    const int y0 = box.top() - (box.top() / 4) * 4;
    ink.SetRect(box.left() - x0 + 4 * left, box.top() - y0 + 4 * top, box.left() - x0 + 4 * (right + 1),
                box.top() - y0 + 4 * (bottom + 1));
    return ink;
}

bool RaiseAboveEarlierMarks(CScObject* later, CScObject* alias, int kind)
{
    auto* mark = qobject_cast<CScGuideMsg*>(later);
    auto* bar = alias ? qobject_cast<CScBar*>(alias->GetSuperObject()) : nullptr;
    CScGuideBar* column = mark ? mark->GetColumn() : nullptr;
    if (!mark || !bar || !column)
        return false;
    CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
    const int gap = systemStaff ? systemStaff->GetStaffHeightPt() / 2 : 0;
    const CMRect own = InkOrBox(mark, alias);
    if (own.IsRectEmpty())
        return false;
    const int x = alias->GetPosX();
    int y = alias->GetPosY();
    bool moved = false;
    // The walk ends at the later mark itself, so marks after it in the column never push it.
    for (CScObject* sub = column->GetFirstSubObject(); sub && sub != later; sub = sub->GetNextObject()) {
        auto* earlier = qobject_cast<CScGuideMsg*>(sub);
        if (!earlier || !sub->IsKindOf(kind) || sub->IsDeleted() || earlier->IsUnDrawed())
            continue;
        // A tempo the file only plays shows nothing to stand clear of.
        auto* tempo = qobject_cast<CScTempoMsg*>(sub);
        if (tempo && !tempo->IsLabelVisible() && !tempo->IsSymbolVisible())
            continue;
        CScGuideMsgAlias* other = earlier->FindAliasIn(bar);
        if (!other)
            continue;
        CMRect box = InkOrBox(earlier, other);
        if (box.IsRectEmpty())
            continue;
        box.OffsetRect(other->GetPosX(), other->GetPosY());
        // The box is placed at the running y, not the alias's old one, so a mark already raised
        // over one neighbour is tested against the next from its new height.
        CMRect mine = own;
        mine.OffsetRect(x, y);
        // Boxes that only touch count as apart. The gap is asked for only when this mark is above
        // the earlier one, not when it is below or beside it.
        const bool apart = mine.right() <= box.left() || box.right() <= mine.left() ||
                           mine.bottom() + gap <= box.top() || box.bottom() <= mine.top();
        if (apart)
            continue;
        // own.bottom() is relative to the alias, so it is taken off to find the origin. With
        // box.top() -100, gap 12 and own.bottom() 5, y becomes -117 and the lower edge stands at
        // -112.
        y = box.top() - gap - own.bottom();
        moved = true;
    }
    if (moved)
        alias->SetPosY(y);
    return moved;
}

} // namespace BarSymbolDrawing
