// Painting of the text view: on screen inside the editor and, through a temporary view, stored blocks into
// any drawing context; and the fitting of the widget to its text.

#include "score/texts/CTextEditView.h"

#include "foundation/containers/CMRectArray.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

const CMColorRef kFrameBackground(255, 255, 255);
const CMColorRef kSelectionFill(181, 213, 255);

// The character-box collection of one DrawTextBlock, installed around a single call. Per thread: a text's
// letters are measured so (CScTextMsg::GetInkRect) also where the recognition worker places a title, and a
// switch shared with the window's painting would make its texts collect instead of drawing.
thread_local CMRectArray* gpCollectedBoxes = nullptr;
thread_local std::vector<short>* gpCollectedLines = nullptr;
thread_local QString* gpCollectedCharacters = nullptr;

bool IsCollecting()
{
    return gpCollectedBoxes && gpCollectedLines;
}

// The font a run is drawn in: the style's face at its size scaled by the draw zoom, device pixels; the
// underline is drawn apart.
void MakeRunFont(CMFont* font, const CTextStyle& style, int drawZoom, CMDC* dc)
{
    font->SetFont(style.GetFontName(), std::max(1, style.GetFontSize() * drawZoom / 100), dc,
                  style.GetFontStyle() & ~4);
}

} // namespace

void CTextEditView::InstallCharBoxCollection(CMRectArray* boxes, std::vector<short>* lines, QString* characters)
{
    gpCollectedBoxes = boxes;
    gpCollectedLines = lines;
    gpCollectedCharacters = characters;
}

void CTextEditView::Paint(CMDC* dc)
{
    if (!dc || !dc->isActive())
        return;
    m_nDrawZoom = m_nViewZoom;
    dc->SetDeviceResolution(m_nDeviceResolution);
    dc->SetZoom(m_nViewZoom);
    DrawBackground(dc);
    DrawSelection(dc);
    DrawLines(dc);
    DrawCaret(dc);
}

void CTextEditView::DrawBackground(CMDC* dc)
{
    if (m_bTransparentFrame)
        return;
    dc->FillRect(GetTextFrame(), kFrameBackground);
}

void CTextEditView::GetSelectionRects(int from, int to, CMRectArray* rects)
{
    if (!rects)
        return;
    if (to < from)
        std::swap(from, to);
    const CMRect f = GetTextFrame();
    const int la = GetLineOfPos(from);
    const int lb = GetLineOfPos(to);
    auto add = [&](int line, int left, int right) {
        const int top = f.top() + GetLineTop(line);
        CMRect rect;
        rect.SetRect(left, top, right, top + (line < m_nLineCount ? m_lines[static_cast<size_t>(line)].nHeight : 0));
        return rect;
    };
    if (la == lb) {
        rects->Add(add(la, f.left() + GetXOfPos(la, from), f.left() + GetXOfPos(la, to)));
        return;
    }
    for (int i = la; i <= lb; ++i) {
        const int left = i == la ? f.left() + GetXOfPos(la, from) : f.left();
        const int right = i == lb ? f.left() + GetXOfPos(lb, to) : f.right();
        CMRect rect = add(i, left, right);
        if (!rect.IsRectEmpty())
            rects->Add(rect);
    }
}

void CTextEditView::DrawSelection(CMDC* dc)
{
    if (!HasSelection())
        return;
    CMRectArray rects;
    GetSelectionRects(m_nAnchor, m_nSelEnd, &rects);
    if (rects.GetSize() == 1) {
        CMRect only = rects.GetAt(0);
        only.NormalizeRect();
        if (only.IsRectEmpty())
            return;
    }
    for (int i = 0; i < rects.GetSize(); ++i)
        dc->FillRect(rects.GetAt(i), kSelectionFill);
}

bool CTextEditView::HasUnderline() const
{
    return std::any_of(m_styles.begin(), m_styles.end(),
                       [](const CTextStyle& style) { return (style.GetFontStyle() & 4) != 0; });
}

int CTextEditView::DrawLines(CMDC* dc)
{
    int total = 0;
    const bool underline = HasUnderline() && !IsCollecting();
    for (int i = 0; i < m_nLineCount; ++i) {
        DrawLine(dc, i);
        if (underline)
            DrawUnderlines(dc, i);
        total += m_lines[static_cast<size_t>(i)].nHeight;
    }
    return total;
}

void CTextEditView::DrawLine(CMDC* dc, int i)
{
    if (i < 0 || i >= m_nLineCount)
        return;
    const CMRect f = GetTextFrame();
    const CTextLine& entry = m_lines[static_cast<size_t>(i)];
    CMRect lineRect;
    const int lineTop = f.top() + GetLineTop(i);
    lineRect.SetRect(f.left(), lineTop, f.right(), lineTop + entry.nHeight);
    if (!lineRect.intersects(f) && entry.nHeight > 0)
        return;
    lineRect = lineRect.intersected(f);
    const int len = GetUnitCount();
    if (len - 1 < 1 || entry.nStart >= GetStyleCount())
        return;
    int x = GetLineIndent(i);
    const float gap = GetLineGap(i);
    int n = 0;
    const QFont previousFont = dc->font();
    const CTextStyle* first = &m_styles[static_cast<size_t>(entry.nStart)];
    CMFont font;
    MakeRunFont(&font, *first, m_nDrawZoom, dc);
    dc->SelectFont(&font);
    QFontMetrics metrics(dc->font());
    const int height = dc->DPtoLP(metrics.height());
    const int ascent = dc->DPtoLP(metrics.ascent());
    int y;
    if (dc->GetWindowOrg() == CMPoint(0, 0))
        y = lineRect.top() + entry.nAscent;
    else if (m_nLineCount < 2)
        y = f.top() + ascent;
    else
        y = f.top() + height * (i + 1);
    if (i > 0) {
        const CParagInfo* parag = GetParagAt(std::min(m_nAnchor, m_nSelEnd));
        y += i * dc->PointsToLogical(parag ? parag->GetVSpace() : 0);
    }
    const CTextStyle* previous = first;
    for (int k = 0; k < entry.nCount; ++k) {
        const int q = entry.nStart + k;
        if (q >= GetStyleCount() || q >= len - 1 || IsParagraphEnd(q))
            break;
        if (k == 0 && IsSpaceAt(q))
            continue;
        const CTextStyle& style = m_styles[static_cast<size_t>(q)];
        if (style.GetFontNumber() != previous->GetFontNumber() || style.GetFontSize() != previous->GetFontSize() ||
            style.GetFontStyle() != previous->GetFontStyle() || style.GetFontName() != previous->GetFontName()) {
            MakeRunFont(&font, style, m_nDrawZoom, dc);
            dc->SelectFont(&font);
            metrics = QFontMetrics(dc->font());
        }
        previous = &style;
        const QChar character = GetCharAt(q);
        const CMColorRef color = m_bHasColorOverride ? m_colorOverride : style.GetColor();
        const int left = x + static_cast<int>(static_cast<float>(n) * gap);
        if (IsCollecting()) {
            if (gpCollectedCharacters)
                gpCollectedCharacters->append(character);
            gpCollectedLines->push_back(static_cast<short>(i));
            CMRect box;
            box.SetRect(left, entry.nAscent - style.GetAscent(), left + style.GetWidth(),
                        entry.nAscent + style.GetDescent());
            box.OffsetRect(lineRect.left(), lineRect.top());
            gpCollectedBoxes->Add(box);
        } else if (character.unicode() != 0x09) {
            const CMColorRef before = dc->SetTextColor(color.isValid() ? color : CMColorRef(0, 0, 0));
            dc->DrawChar(left, y, character, false);
            dc->SetTextColor(before);
        }
        // A tab is given no room when drawn, and the boxes collected stand where the letters are drawn.
        if (character.unicode() != 0x09)
            x += dc->DPtoLP(metrics.horizontalAdvance(character)) +
                 dc->DPtoLP(style.GetHSpace() * dc->GetZoom() / 100);
        ++n;
    }
    dc->SelectFont(&previousFont);
}

void CTextEditView::DrawUnderlines(CMDC* dc, int i)
{
    if (i < 0 || i >= m_nLineCount)
        return;
    const CMRect f = GetTextFrame();
    const CTextLine& entry = m_lines[static_cast<size_t>(i)];
    const int lineTop = f.top() + GetLineTop(i);
    CMRect lineRect;
    lineRect.SetRect(f.left(), lineTop, f.right(), lineTop + entry.nHeight);
    if (!lineRect.intersects(f))
        return;
    const int a = entry.nAscent;
    const int d = entry.nDescent;
    const int l = entry.nLeading;
    const int h = entry.nHeight;
    const int u = h < a + d ? h - d : a + (h - a - d - l) / 2;
    const int y = lineRect.top() + u + 8;
    int x = GetLineIndent(i);
    const float gap = GetLineGap(i);
    int n = 0;
    const bool antialiased = dc->SetAntialiasing(false);
    const int len = GetUnitCount();
    for (int k = 0; k < entry.nCount; ++k) {
        const int q = entry.nStart + k;
        if (q >= GetStyleCount() || q >= len - 1 || IsParagraphEnd(q))
            break;
        if (k == 0 && IsSpaceAt(q))
            continue;
        const CTextStyle& style = m_styles[static_cast<size_t>(q)];
        const int advance = style.GetWidth() + style.GetCharSpacing();
        if (style.GetFontStyle() & 4) {
            const double factor = (style.GetFontStyle() & 1) ? 2.0 : 1.0;
            const int width = static_cast<int>(factor * style.GetFontSize() / 14.0 * 4.0 + 1.0);
            const CMColorRef color = m_bHasColorOverride ? m_colorOverride : style.GetColor();
            QPen pen(QColor(color.isValid() ? color : CMColorRef(0, 0, 0)), width, Qt::SolidLine, Qt::FlatCap);
            QPen* previous = dc->SelectPen(&pen);
            const QPen restore = *previous;
            dc->MoveTo(lineRect.left() + x + static_cast<int>(n * gap), y);
            dc->LineTo(lineRect.left() + x + advance + static_cast<int>((n + 1) * gap), y);
            dc->SelectPen(&restore);
        }
        x += advance;
        ++n;
    }
    dc->SetAntialiasing(antialiased);
}

void CTextEditView::DrawCaret(CMDC* dc)
{
    if (!m_bCaretVisible)
        return;
    const CMRect client = GetClientRect();
    CMRect r(0, 0, client.Width(), client.Height());
    dc->DPtoLP(&r);
    const int line = GetLineOfPos(m_nCaret);
    const int top = r.top() + GetLineTop(line);
    const int bottom = top + (line < m_nLineCount ? m_lines[static_cast<size_t>(line)].nHeight : 0) - 1;
    int left = r.left() + GetXOfPos(line, m_nCaret);
    const int one = dc->DPtoLP(1);
    if (left >= r.right())
        left = r.right() - one;
    CMRect caret;
    caret.SetRect(left, top, left + one, bottom);
    dc->LPtoDP(&caret);
    QRect device(caret.left(), caret.top(), std::max(1, caret.right() - caret.left()),
                 std::max(1, caret.bottom() - caret.top()));
    dc->QPainter::fillRect(device, QColor(Qt::red));
}

int CTextEditView::DrawTextBlock(CMDC* dc, const QByteArray& block, CMString* text, QByteArray* summary,
                                 const CMRect& frameIn, int zoom, const CMColorRef* color, bool breakBetweenWords)
{
    if (!dc)
        return 0;
    CMRect frame = frameIn;
    frame.NormalizeRect();
    CTextEditView view;
    const CMPoint origin = dc->GetWindowOrg();
    const int contextZoom = dc->GetZoom();
    dc->OffsetWindowOrg(frame.left(), frame.top());
    CMRect local;
    local.SetRect(0, 0, frame.Width() - 1, frame.Height() - 1);
    view.SetTextFrame(local);
    view.SetBreakBetweenWords(breakBetweenWords);
    view.SetViewZoom(zoom);
    view.m_nDrawZoom = contextZoom;
    dc->SetZoom(zoom);
    view.SetColorOverride(color);
    view.LoadRichText(block, text, summary);
    const int total = view.DrawLines(dc);
    dc->SetZoom(contextZoom);
    dc->SetWindowOrg(origin);
    return total;
}

CMRect CTextEditView::MeasureTextBlock(CMDC* dc, const QByteArray& block, CMString* text, QByteArray* summary,
                                       int zoom)
{
    if (!dc)
        return CMRect();
    CTextEditView view;
    view.SetViewZoom(zoom);
    const int contextZoom = dc->GetZoom();
    view.m_nDrawZoom = contextZoom;
    dc->SetZoom(zoom);
    view.LoadRichText(block, text, summary);
    view.FitToContent();
    CMRect size = view.m_widgetRect;
    dc->DPtoLP(&size);
    dc->SetZoom(contextZoom);
    CMRect result;
    result.SetRect(0, 0, size.Width(), size.Height());
    return result;
}

void CTextEditView::MeasureTextLines(CMDC* dc, const QByteArray& block, int zoom, int* firstBaseline,
                                     int* linesHeight, int* linesWidth)
{
    *firstBaseline = 0;
    *linesHeight = 0;
    *linesWidth = 0;
    if (!dc)
        return;
    CTextEditView view;
    view.SetViewZoom(zoom);
    const int contextZoom = dc->GetZoom();
    view.m_nDrawZoom = contextZoom;
    dc->SetZoom(zoom);
    view.LoadRichText(block, nullptr, nullptr);
    view.FitToContent();
    // The view's own units to device pixels, and those to the context's units, as MeasureTextBlock does.
    auto toContext = [&](int value) { return dc->DPtoLP(view.m_pDC->LPtoDP(value)); };
    if (!view.m_lines.empty()) {
        const CTextLine& first = view.m_lines.front();
        *firstBaseline = toContext(first.nAscent);
    }
    *linesHeight = toContext(view.GetTotalHeight());
    *linesWidth = toContext(view.GetMaxParagraphWidth());
    dc->SetZoom(contextZoom);
}

void CTextEditView::DrawTextBlockRotated(CMDC* dc, const QByteArray& block, CMPoint from, CMPoint to, int width,
                                         int zoom, const CMColorRef* color)
{
    if (!dc || !dc->isActive())
        return;
    const double angle = std::atan2(static_cast<double>(to.y() - from.y()), static_cast<double>(to.x() - from.x())) *
                         180.0 / M_PI;
    // The block is laid out from the first point along the line and turned about that point.
    const QPointF pivot = static_cast<QPoint>(dc->LPtoDP(from));
    dc->save();
    dc->translate(pivot);
    dc->rotate(angle);
    dc->translate(-pivot);
    CMRect frame;
    frame.SetRect(from.x(), from.y(), from.x() + std::max(1, width) - 1, from.y() + 999);
    // A rotated text's words stay whole: a word cut at the baseline's end reads as two.
    DrawTextBlock(dc, block, nullptr, nullptr, frame, zoom, color, true);
    dc->restore();
}

int CTextEditView::GetMaxParagraphWidth() const
{
    int widest = 0;
    int sum = 0;
    for (int p = 0; p < GetStyleCount(); ++p) {
        const CTextStyle& style = m_styles[static_cast<size_t>(p)];
        sum += style.GetWidth() + style.GetCharSpacing();
        if (IsParagraphEnd(p)) {
            widest = std::max(widest, sum);
            sum = 0;
        }
    }
    return std::max(widest, sum);
}

int CTextEditView::GetParentlessMargin()
{
    // Not the application's default font: each display platform gives its own (12 points of one face
    // offscreen, 9 of another under X), and a text measured for the score would get a frame, and so a file,
    // that depends on where the program runs. A pixel size and unhinted design metrics keep the screen's
    // resolution and the platform's hinting out of it too.
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPixelSize(17);
    face.setHintingPreference(QFont::PreferNoHinting);
    return qRound(QFontMetricsF(face).horizontalAdvance(QLatin1Char('H')));
}

void CTextEditView::FitToContent()
{
    int w = m_pDC->LPtoDP(GetMaxParagraphWidth() + GetCharWidthAt(0, 0));
    int h = m_pDC->LPtoDP(GetTotalHeight());
    if (!m_pHost || !m_pHost->HasParentWidget()) {
        const int hWidth = m_pHost ? m_pHost->GetHWidth() : GetParentlessMargin();
        // The margin is one "H", a width in device pixels at 100 %, grown with the
        // view's zoom; w and h are device pixels already. Taken to logical units it would count four times
        // over (288 units to 72 pixels an inch) and give a frame about three times its lines.
        const int m = hWidth * m_nViewZoom / 100;
        w += m;
        h += m;
    }
    m_widgetRect.setWidth(std::max(1, w));
    m_widgetRect.setHeight(std::max(1, h));
    if (m_pHost)
        m_pHost->ResizeWidget(m_widgetRect.width(), m_widgetRect.height());
}

void CTextEditView::RefreshLayout()
{
    LayoutText();
    const int fittedHeight = GetTotalHeight();
    FitToContent();
    LayoutText();
    // The fit took its height from lines broken at the old width: text pasted into a narrow box wraps there,
    // and at the fitted width fewer lines are left.
    if (GetTotalHeight() != fittedHeight)
        FitToContent();
    Repaint();
}
