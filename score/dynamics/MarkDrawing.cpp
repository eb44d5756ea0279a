/*
 * Draws marks as music glyphs or as text at the local origin and answers the box each one covers.
 * Both drawing functions choose a font and pass through DrawWithFont, whose box runs from the
 * font's ascent to its descent; music glyphs then have that box cut to their own height. Hit
 * testing asks the mark for its box, and measuring runs the mark's own Draw.
 */
#include "score/dynamics/MarkDrawing.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/core/CScObject.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/midievents/MIDIMessageDrawing.h"
#include "score/structure/CScBar.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace MarkDrawing {

namespace {

CMColorRef InkOf(CMDC* dc, CScObject* mark)
{
    // The selection colour belongs to the screen: a selected mark prints in its own colour.
    return mark->IsSelected() && !dc->IsPrinting() ? gColorSelection : mark->GetColor();
}

// The baseline lies at y 0, so the ascent counts negative. A text 40 wide with ascent 30 and
// descent 10 gives (0, -30, 40, 10), then (-4, -34, 44, 14) with the margin; centred, it starts
// from -20 instead of 0.
CMRect Drawn(const CMFontSize& extent, int alignment)
{
    int left = 0;
    if (alignment & CMDC::kAlignCenter)
        left = -extent.GetWidth() / 2;
    else if (alignment & CMDC::kAlignRight)
        left = -extent.GetWidth();
    CMRect rect(left, -extent.GetAscent(), left + extent.GetWidth(), extent.GetDescent());
    rect.NormalizeRect();
    rect.InflateRect(4, 4);
    return rect;
}

CMRect DrawWithFont(CMDC* dc, CScObject* mark, const CMString& text, CMFont* font, int alignment)
{
    CMDCState state(dc);
    const CMColorRef oldColor = dc->SetTextColor(InkOf(dc, mark));
    const int oldAlign = dc->SetTextAlign(alignment);
    dc->SelectFont(font);
    const CMFontSize extent = dc->TextOut(0, 0, text);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColor);
    return Drawn(extent, alignment);
}

} // namespace

// One letter outside the six, a capital included, empties the whole answer, so no partial word
// comes back.
CMString DynamicGlyphs(const CMString& letters)
{
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const QString text = letters;
    QString glyphs;
    for (QChar letter : text) {
        switch (letter.unicode()) {
        case 'p': glyphs += table->GetDynamicP(); break;
        case 'm': glyphs += table->GetDynamicM(); break;
        case 'f': glyphs += table->GetDynamicF(); break;
        case 's': glyphs += table->GetDynamicS(); break;
        case 'z': glyphs += table->GetDynamicZ(); break;
        case 'r': glyphs += table->GetDynamicR(); break;
        default: return CMString();
        }
    }
    return CMString(glyphs);
}

CMRect DrawMusicGlyphs(CMDC* dc, CScObject* mark, const CMString& glyphs, int alignment)
{
    if (!dc || !mark)
        return CMRect();
    CMFont font;
    // Multiplying before dividing keeps precision: a line space of 24 at 75 percent gives 72. The
    // floor of 1 keeps a tiny percentage from asking for size 0.
    const int size = std::max(1, mark->GetLineSpace() * 4 * mark->GetSizePercent() / 100);
    font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), size, dc, 0);
    const CMRect drawn = DrawWithFont(dc, mark, glyphs, &font, alignment);
    // A music font's ascent and descent are the staff's, several line spaces above and below its letters: the
    // mark's box takes its letters' height, or it is placed, hit and kept clear by room it does not ink.
    // Across, the box keeps the advance the letters are set in.
    const QFontMetricsF metrics(font.GetFont());
    const QRectF tight = metrics.tightBoundingRect(glyphs);
    const double advance = metrics.horizontalAdvance(glyphs);
    // Takes off the margin of 4 that Drawn added on each side; the two must change together.
    const int width = drawn.right() - drawn.left() - 8;
    if (tight.isEmpty() || advance <= 0 || width <= 0)
        return drawn;
    // The ratio of the two widths converts the metrics' units to the drawn ones. With a width of
    // 40 and an advance of 20, a top of -7.3 becomes -14.6, rounds outwards to -15 and ends at -19
    // with the margin.
    const double scale = width / advance;
    return CMRect(drawn.left(), static_cast<int>(std::floor(tight.top() * scale)) - 4, drawn.right(),
                  static_cast<int>(std::ceil(tight.bottom() * scale)) + 4);
}

CMRect DrawText(CMDC* dc, CScObject* mark, const CMString& text, const CMString& family, int points, int style)
{
    if (!dc || !mark || text.IsEmpty())
        return CMRect();
    // Model units are 288 an inch, four to a point.
    CMFont font;
    font.SetFontForDC(family.IsEmpty() ? CMString(QStringLiteral("Times New Roman")) : family,
                      std::max(1, points * 4 * mark->GetSizePercent() / 100), dc, style);
    return DrawWithFont(dc, mark, text, &font, CMDC::kAlignDefault);
}

CMRect DrawAnchorArrowOfSelected(CMDC* dc, CScObject* mark, CScScore* score)
{
    CMRect arrow;
    if (dc && mark && qobject_cast<CScBar*>(mark->GetSuperObject()))
        MIDIMessageDrawing::ColourAndArrow(mark, dc, score, &arrow);
    return arrow;
}

short HitBounds(CScObject* mark, QPoint* point, bool drawableOnly)
{
    if (!mark || !point || (drawableOnly && !mark->IsDrawable()))
        return -1;
    const CMRect box = mark->GetBoundRect();
    // An empty box is refused first, since a test that includes the edges could still meet a box
    // of no size.
    return !box.IsRectEmpty() && MIDIMessageDrawing::Contains(box, *point) ? 0 : -1;
}

// Draw gets a null score here, so a mark measured this way must accept one and must record its
// rectangle itself.
void MeasureMark(CScObject* mark)
{
    BarSymbolDrawing::MeasureByDrawing([mark](CMDC* dc) { mark->Draw(dc, nullptr); });
}

} // namespace MarkDrawing
