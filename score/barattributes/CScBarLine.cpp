/*
 * Draws bar lines as filled vertical bands and keeps the one kind byte that says which line to
 * draw. Drawing runs from the object's staff and music font to a switch on the kind, which
 * combines thick, thin and dashed pieces; every piece ends in the same band primitive, where the
 * sign of the thickness picks the side of x. The repeat dots are measured and drawn with whatever
 * font the device context holds, so the music font has to be selected before the switch runs. The
 * kind byte uses one id for recorded changes, for plain property storage and as its stream tag.
 */
#include "score/barattributes/CScBarLine.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <QBrush>
#include <QPen>

#include <utility>

CScBarLine::CScBarLine(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kBarLine);
}

void CScBarLine::SetKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropKind, m_nKind, kind);
}

int CScBarLine::GetKindOfCommand(int command)
{
    // Indexed by the command minus 1450, because the commands do not follow the order of the
    // kinds: 1450 gives 1 (single), 1451 gives 0 (none) and 1452 gives 5 (double).
    static const int kKinds[10] = {1, 0, 5, 4, 2, 3, 6, 7, 8, 9};
    return command >= 1450 && command <= 1459 ? kKinds[command - 1450] : -1;
}

void CScBarLine::DrawThickBarLine(CMDC* dc, int x, int top, int bottom, int thickness,
                                  const CMColorRef& color)
{
    // The sign of the thickness only tells the side, so the blend is asked for with the plain
    // width.
    const CMColorRef fill = dc->GetBlendColor(std::abs(thickness), color);
    QBrush brush(fill);
    // Pen style 0 is no pen: the band is its fill alone, so a line ends exactly at its x.
    QPen pen(Qt::NoPen);
    pen.setWidth(1);
    // The previous brush and pen are kept as copies and put back before the local ones go out of
    // scope; otherwise the context would go on using destroyed objects.
    const QBrush oldBrush = *dc->SelectBrush(&brush);
    const QPen oldPen = *dc->SelectPen(&pen);
    dc->DrawThickLine(x, top, x, bottom, thickness, 1);
    dc->RestorePen(oldPen);
    dc->SelectBrush(&oldBrush);
}

void CScBarLine::DrawThinBarLineLeft(CMDC* dc, int x, int top, int bottom, const CMColorRef& color)
{
    DrawThickBarLine(dc, x, top, bottom, -kThinLineWidth, color);
}

void CScBarLine::DrawThinBarLineRight(CMDC* dc, int x, int top, int bottom, const CMColorRef& color)
{
    DrawThickBarLine(dc, x, top, bottom, kThinLineWidth, color);
}

namespace {

// The left and right variants differ only in the band function passed as line, so both place their
// dashes identically.
template <typename Line>
void DrawDashes(CMDC* dc, int x, int y1, int y2, int dash, int gap, const CMColorRef& color, Line line)
{
    if (y1 == y2)
        return;
    if (y1 > y2)
        std::swap(y1, y2);
    // A dash or gap of no length would never reach the lower end.
    const int step = std::max(1, dash) + std::max(0, gap);
    // From 0 to 80 with dash 24 and gap 12 the step is 36: the pieces are 0 to 24, 36 to 60 and,
    // cut at the lower end, 72 to 80.
    for (int y = y1; y < y2; y += step)
        line(dc, x, y, std::min(y + std::max(1, dash), y2), color);
}

} // namespace

void CScBarLine::DrawDashedBarLineLeft(CMDC* dc, int x, int y1, int y2, int dash, int gap,
                                       const CMColorRef& color)
{
    DrawDashes(dc, x, y1, y2, dash, gap, color, &CScBarLine::DrawThinBarLineLeft);
}

void CScBarLine::DrawDashedBarLineRight(CMDC* dc, int x, int y1, int y2, int dash, int gap,
                                        const CMColorRef& color)
{
    DrawDashes(dc, x, y1, y2, dash, gap, color, &CScBarLine::DrawThinBarLineRight);
}

int CScBarLine::DrawBarLine(CMDC* dc, const CScScoreFontCode* table, unsigned char kind,
                            const CMColorRef& color, int s, int x, int y1, int y2, bool draw)
{
    if (!dc)
        return 0;
    // Upward is negative here: Draw passes 0 for the bottom line and minus the staff height for
    // the top one, so the smaller y is the upper end.
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    const int h = s / 2;
    const QChar dot = table ? table->GetRepeatDot() : QChar();
    const int d = dot.isNull() ? 0 : dc->GetCharWidth(dot);
    // The dots stand one and a half and two and a half line spaces below the top. With s 24 and
    // top -96 that is -60 and -36, the middles of the two inner spaces of a five-line staff.
    auto dots = [&](int left) {
        const CMColorRef oldColor = dc->SetTextColor(color);
        dc->DrawChar(left, top + s + h, dot, false);
        dc->DrawChar(left, top + 2 * s + h, dot, false);
        dc->SetTextColor(oldColor);
    };
    switch (kind) {
    case 1:
    case 16:
        if (draw)
            DrawThinBarLineLeft(dc, x, top, bottom, color);
        return kThinLineWidth;
    case 2:
        if (draw) {
            DrawThickBarLine(dc, x, top, bottom, -h, color);
            DrawThinBarLineLeft(dc, x + h, top, bottom, color);
            // Centred a space past the line by the glyph's advance; where the advance is wide for the dot's ink,
            // that would put the dots between the lines: they keep a quarter space right of the thin line.
            dots(std::max(x + s - d / 2, x + h + h / 2));
        }
        return s + d / 2;
    // This one grows leftward from x: with s 24 and d 10 the thick band covers -12 to 0, the thin
    // line -24 to -20, and the dots start at -41, which is also the width answered.
    case 3:
        if (draw) {
            DrawThickBarLine(dc, x, top, bottom, -h, color);
            DrawThinBarLineRight(dc, x - s, top, bottom, color);
            dots(x - s - h - d / 2);
        }
        return s + h + d / 2;
    case 4:
        if (draw) {
            DrawThinBarLineRight(dc, x - s, top, bottom, color);
            DrawThickBarLine(dc, x, top, bottom, -h, color);
        }
        return s;
    // Both bands end at their x, so with s 24 they cover -4 to 0 and -16 to -12; the answer is the
    // distance of 12 between their right edges.
    case 5:
        if (draw) {
            DrawThinBarLineLeft(dc, x, top, bottom, color);
            DrawThinBarLineLeft(dc, x - h, top, bottom, color);
        }
        return h;
    case 6:
        if (draw)
            DrawDashedBarLineLeft(dc, x, top, bottom, s, h, color);
        return kThinLineWidth;
    case 7:
        if (draw) {
            DrawDashedBarLineLeft(dc, x, top, bottom, s, h, color);
            DrawDashedBarLineLeft(dc, x - h, top, bottom, s, h, color);
        }
        return h;
    case 8:
        if (draw) {
            DrawThinBarLineLeft(dc, x - h, top, bottom, color);
            DrawDashedBarLineLeft(dc, x, top, bottom, s, h, color);
        }
        return h;
    case 9:
        if (draw) {
            DrawDashedBarLineLeft(dc, x - h, top, bottom, s, h, color);
            DrawThinBarLineLeft(dc, x, top, bottom, color);
        }
        return h;
    // Kind 0 and unknown kinds draw nothing, yet they still answer the width of a thin line.
    default:
        return kThinLineWidth;
    }
}

void CScBarLine::Draw(CMDC* dc, CScScore* /*score*/)
{
    auto* systemStaff = qobject_cast<CScSystemStaff*>(GetSuperObjectOfKind(ScKind::kSystemStaff));
    CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
    if (!dc || !staff)
        return;
    const int s = systemStaff->GetStaffHeightPt();
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    CMFont font;
    // Four line spaces make the font size, held to at least 1. The font must be selected before
    // DrawBarLine, which takes the dot's width from it.
    font.SetFontForDC(table->GetMusicFontName(), std::max(1, 4 * s), dc, 0);
    const QFont oldFont = *dc->SelectFont(&font);
    DrawBarLine(dc, table, m_nKind, staff->GetColor(), s, 0, 0, -systemStaff->GetStaffHeight(), true);
    dc->SelectFont(&oldFont);
}

void CScBarLine::CopyBarLine(CScBarLine* other)
{
    if (!other)
        return;
    CScObject::CopyData(other);
    m_nKind = other->m_nKind;
}

// A source of another class hands over only its base data, and the kind stays as it is.
void CScBarLine::CopyData(CScObject* other)
{
    if (auto* source = qobject_cast<CScBarLine*>(other))
        CopyBarLine(source);
    else
        CScObject::CopyData(other);
}

void CScBarLine::CopyFrom(CScObject* other)
{
    CopyData(other);
}

// Stores the value directly, without recording it; for the kind, value must point to an unsigned
// char.
void CScBarLine::SetProperty(int id, const void* value)
{
    if (id == kPropKind)
        m_nKind = *static_cast<const unsigned char*>(value);
    else
        CScObject::SetProperty(id, value);
}

// Base tags are still understood on reading, although WriteProperties puts none into the stream.
bool CScBarLine::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropKind)
        return ScStreamReadValue<quint8>(device, &m_nKind);
    return CScObject::ReadProperty(device, tag, context);
}

bool CScBarLine::WriteProperties(QIODevice* device, void* /*context*/)
{
    return ScTagged::Write<quint8>(device, kPropKind, m_nKind);
}
