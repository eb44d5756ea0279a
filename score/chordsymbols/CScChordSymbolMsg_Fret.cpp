// The fret diagram of a chord symbol and the tight outline that layout collects of the whole symbol.

#include "score/chordsymbols/CScChordSymbolMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/outline/CMRectsBound.h"
#include "foundation/strings/CMStringList.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <QGuiApplication>
#include <QImage>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// The diagram is laid out in units of its own: strings 60 apart, frets 80, the grid's top-left corner at
// (0, 0) and its top 160 units below the name's baseline. One unit is size% * diagram size% / 40000 model
// units, so at 100 % strings lie 15 model units apart.
constexpr int kStringStep = 60;
constexpr int kFretStep = 80;
constexpr int kLineWidth = 8;
constexpr int kGridDrop = 160;
constexpr int kLabelSize = 128;
constexpr int kMarkAbove = -40;
constexpr int kMarkAboveNut = -56;

// Maps diagram units to the symbol's frame.
struct DiagramFrame
{
    double k;
    int left;
    int top;

    int X(double x) const { return left + static_cast<int>(std::lround(x * k)); }
    int Y(double y) const { return top + static_cast<int>(std::lround(y * k)); }
    int Length(double units) const { return std::max(1, static_cast<int>(std::lround(units * k))); }
    CMRect Rect(double l, double t, double r, double b) const { return CMRect(X(l), Y(t), X(r), Y(b)); }
};

DiagramFrame FrameOf(CScChordSymbolMsg* symbol)
{
    const double k = symbol->GetSizePercent() * symbol->GetFretSizePercent() / 40000.0;
    const int drop = symbol->GetFretSizePercent() * kGridDrop / 100;
    return DiagramFrame{k, symbol->GetFretLeft(), symbol->GetFretTop() + static_cast<int>(drop * k)};
}

CMColorRef DiagramColor(CScChordSymbolMsg* symbol, CMDC* dc)
{
    return symbol->IsSelected() && !dc->IsPrinting() ? gColorSelection : symbol->GetColor();
}

bool BuffersFit(CScChordSymbolMsg* symbol)
{
    return symbol->GetStringOfFrets() >= 2 && symbol->GetNumOfFrets() >= 1 &&
           symbol->GetFingerPosCount() == symbol->GetStringOfFrets() &&
           symbol->GetArcPosCount() == 2 * symbol->GetNumOfFrets();
}

} // namespace

void CScChordSymbolMsg::DrawFretDiagram(CMDC* dc, CScScore* score)
{
    // Buffers that do not match the counts are a damaged diagram: it is skipped and keeps its last rectangle.
    if (!dc || !BuffersFit(this))
        return;
    const DiagramFrame f = FrameOf(this);
    const int strings = m_nStringOfFrets;
    const int frets = m_nNumOfFrets;
    const int width = kStringStep * (strings - 1);
    const int height = kFretStep * frets;
    const CMColorRef color = DiagramColor(this, dc);
    const bool antialiasing = dc->SetAntialiasing(false);
    const int half = kLineWidth / 2;
    for (int i = 1; i < frets; ++i)
        dc->FillSolidRect(f.Rect(0, kFretStep * i - half, width, kFretStep * i + half), color);
    for (int i = 1; i < strings - 1; ++i)
        dc->FillSolidRect(f.Rect(kStringStep * i - half, 0, kStringStep * i + half, height - 4), color);
    // The outline: both outer strings, the top and the bottom line.
    dc->FillSolidRect(f.Rect(-half, -half, width + half, half), color);
    dc->FillSolidRect(f.Rect(-half, height - half, width + half, height + half), color);
    dc->FillSolidRect(f.Rect(-half, -half, half, height + half), color);
    dc->FillSolidRect(f.Rect(width - half, -half, width + half, height + half), color);
    if (m_nFretBaseLineNo == 0)
        dc->FillSolidRect(f.Rect(-half, -16, width + half, 0), color);
    dc->SetAntialiasing(antialiasing);

    const CMColorRef oldText = dc->SetTextColor(color);
    const CMFontSize label = DrawBaseFretLabel(dc, score);
    DrawStringMarks(dc, score);
    DrawBarreArc(dc, score);
    dc->SetTextColor(oldText);

    const int labelWidth = label.GetWidth();
    CMRect r(f.X(-20), GetFretTop(), f.X(kStringStep * strings - 40 + labelWidth), f.Y(height));
    r.InflateRect(4, 4);
    m_rcFret = r;
}

int CScChordSymbolMsg::GetDiagramDepth()
{
    if (!GetFlag(kFlag9) || !BuffersFit(this))
        return 0;
    // The grid's bottom line as the diagram hangs from the baseline, and the margin the drawn rectangle keeps
    // around it. A diagram the user dragged elsewhere counts as it hangs: its own drag never moves the name.
    const DiagramFrame f = FrameOf(this);
    return std::max(0, f.Y(kFretStep * m_nNumOfFrets) - GetFretTop() + 4);
}

int CScChordSymbolMsg::GetPosY()
{
    const int placed = CScObject::GetPosY();
    const int depth = GetDiagramDepth();
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (depth <= 0 || !systemStaff)
        return placed;
    // The bar's origin lies on the bottom line: the diagram ends half a line space above the top line. A
    // symbol placed higher keeps its place; hiding the diagram gives the place back.
    const int highest = -systemStaff->GetStaffHeight() - systemStaff->GetStaffHeightPt() / 2 - depth;
    return std::min(placed, highest);
}

CMFontSize CScChordSymbolMsg::DrawBaseFretLabel(CMDC* dc, CScScore*)
{
    if (!dc || m_nFretBaseLineNo == 0)
        return CMFontSize();
    const DiagramFrame f = FrameOf(this);
    const QFont oldFont = dc->font();
    CMFont font;
    font.SetFontForDC(LoadTableString(2, 1), f.Length(kLabelSize), dc, 0);
    dc->SelectFont(&font);
    const int oldAlign = dc->SetTextAlign(CMDC::kAlignDefault);
    const CMString text(QStringLiteral("%1fr.").arg(m_nFretBaseLineNo + 1));
    CMFontSize extent = dc->TextOut(f.X(kStringStep * (m_nStringOfFrets - 1) + 30), f.Y(kFretStep), text);
    dc->SetTextAlign(oldAlign);
    dc->SelectFont(&oldFont);
    // The width comes back in diagram units, as the fret rectangle counts it.
    extent.SetWidth(static_cast<int>(extent.GetWidth() / std::max(f.k, 0.01)) + 30);
    return extent;
}

void CScChordSymbolMsg::DrawStringMarks(CMDC* dc, CScScore*)
{
    if (!dc || !BuffersFit(this))
        return;
    const DiagramFrame f = FrameOf(this);
    const CMColorRef color = DiagramColor(this, dc);
    const QPen pen(QColor(color.GetRed(), color.GetGreen(), color.GetBlue()), f.Length(kLineWidth));
    const QBrush brush(QColor(color.GetRed(), color.GetGreen(), color.GetBlue()));
    QPen* oldPen = dc->SelectPen(&pen);
    const QPen restorePen = *oldPen;
    QBrush* oldBrush = dc->SelectBrush(&brush);
    const QBrush restoreBrush = *oldBrush;
    const int above = m_nFretBaseLineNo == 0 ? kMarkAboveNut : kMarkAbove;
    const int markHalf = 16;
    for (int i = 0; i < m_nStringOfFrets; ++i) {
        const int x = kStringStep * i;
        const unsigned char value = m_fingerPos.GetBuffer()[i];
        if (value <= 1) {
            // A muted string: a cross above the grid.
            const CMPoint a(f.X(x - markHalf), f.Y(above - markHalf));
            const CMPoint b(f.X(x + markHalf), f.Y(above + markHalf));
            dc->MoveTo(a);
            dc->LineTo(b);
            dc->MoveTo(CMPoint(a.x(), b.y()));
            dc->LineTo(CMPoint(b.x(), a.y()));
        } else if (value == 2) {
            dc->Ellipse(f.Rect(x - markHalf, above - markHalf, x + markHalf, above + markHalf), false);
        } else {
            const int y = kFretStep * value - 200;
            dc->Ellipse(f.Rect(x - 22, y - 22, x + 22, y + 22), true);
        }
    }
    dc->RestorePen(restorePen);
    dc->SelectBrush(&restoreBrush);
}

void CScChordSymbolMsg::DrawBarreArc(CMDC* dc, CScScore*)
{
    if (!dc || !BuffersFit(this))
        return;
    const unsigned char* arcs = m_arcPos.GetBuffer();
    if (arcs[0] == arcs[1])
        return;
    const int lo = std::min<int>(std::min(arcs[0], arcs[1]), m_nStringOfFrets - 1);
    const int hi = std::min<int>(std::max(arcs[0], arcs[1]), m_nStringOfFrets - 1);
    if (lo == hi)
        return;
    int y = -32;
    // Strings marked above the grid push the barre down clear of their marks.
    for (int i = lo; i <= hi; ++i) {
        if (m_fingerPos.GetBuffer()[i] == 1 || m_fingerPos.GetBuffer()[i] == 2) {
            y += 20;
            break;
        }
    }
    const DiagramFrame f = FrameOf(this);
    const int w = (hi - lo) * kStringStep / 4;
    const int sx = kStringStep * lo;
    const int ex = kStringStep * hi;
    const CMPoint crescent[7] = {CMPoint(f.X(sx), f.Y(y)),          CMPoint(f.X(sx + w), f.Y(y - 60)),
                                 CMPoint(f.X(ex - w), f.Y(y - 60)), CMPoint(f.X(ex), f.Y(y)),
                                 CMPoint(f.X(ex - w), f.Y(y - 40)), CMPoint(f.X(sx + w), f.Y(y - 40)),
                                 CMPoint(f.X(sx), f.Y(y))};
    const CMColorRef color = DiagramColor(this, dc);
    const QColor qcolor(color.GetRed(), color.GetGreen(), color.GetBlue());
    const QPen pen(qcolor, f.Length(4));
    const QBrush brush(qcolor);
    const QPen restorePen = *dc->SelectPen(&pen);
    const QBrush restoreBrush = *dc->SelectBrush(&brush);
    dc->DrawCurve(crescent, 7, 1);
    dc->RestorePen(restorePen);
    dc->SelectBrush(&restoreBrush);
}

// ---- outline
// ---------------------------------------------------------------------------------------------------

CMRect CScChordSymbolMsg::CalcTightRect(CScScore* score)
{
    const CMRect r = GetExtentRect();
    if (!score || r.IsRectEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return r;
    // A quarter-resolution picture is enough: the outline is kept in steps of 4 model units.
    const int w = r.Width() / 4;
    const int h = r.Height() / 4;
    if (w <= 0 || h <= 0)
        return r;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    CMDC dc;
    if (!dc.BeginPaint(&image, CMRect(0, 0, w, h)))
        return r;
    dc.SetZoom(100);
    dc.SetWindowOrg(-r.left(), -r.top());
    const CMColorRef color = GetColor();
    const bool selected = IsSelected();
    SetColor(CMColorRef(0, 0, 0), false);
    SetFlag(kFlagSelected, false, false);
    DrawChordSymbol(&dc, score);
    SetFlag(kFlagSelected, selected, false);
    SetColor(color, false);
    dc.EndPaint();
    int left = w;
    int top = h;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return r;
    return CMRect(r.left() + 4 * left, r.top() + 4 * top, r.left() + 4 * (right + 1),
                  r.top() + 4 * (bottom + 1));
}

void CScChordSymbolMsg::AddToOutline(CMRectsBound* outline, CMPoint offset, bool)
{
    CScScore* score = GetScore();
    if (!outline || !IsVisible() || !score)
        return;
    CMRect tight = CalcTightRect(score);
    tight.OffsetRect(offset);
    outline->AddRect(tight);
}
