/*
 * Draws, hit-tests, edits and streams the wavy line that stands before a chord. DrawShape stacks
 * copies of one music-font glyph down the height, and GetBoundRect measures that same stack
 * through LastWaveBaseline, so loop, formula and font size have to change together. Mouse gestures
 * run in the base class, which calls back here for handles, cursors and the placing click.
 * Property values reach the members through ApplyProperty, around which the base class does the
 * redrawing, while CopyData and the stream reader write the members directly.
 */
#include "score/graphics/CScArpeggioMsg.h"

#include "foundation/core/CMBrush.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMPen.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScStem.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Qt cursor shapes.
constexpr int kCursorCross = 2;
constexpr int kCursorVertical = 5;
constexpr int kCursorHorizontal = 6;

} // namespace

CScArpeggioMsg::CScArpeggioMsg(CScObject* superObject) : CScBaseGraphicMsg(superObject)
{
    SetObjectKind(ScKind::kArpeggio);
}

void CScArpeggioMsg::SetWidth(short width)
{
    ChangeMember<short>(this, kPropWidth, m_nWidth, width);
    ResetCachedRect();
}

void CScArpeggioMsg::SetHeight(short height)
{
    ChangeMember<short>(this, kPropHeight, m_nHeight, height);
    ResetCachedRect();
}

// Unlike the other setters it leaves the cached rectangle alone, because the divisions play no
// part in drawing or in the bound rectangle.
void CScArpeggioMsg::SetDivPerBeat(short divisions)
{
    ChangeMember<short>(this, kPropDivPerBeat, m_nDivPerBeat, divisions);
}

void CScArpeggioMsg::SetArrowKind(unsigned char kind)
{
    ChangeMember<unsigned char>(this, kPropArrowKind, m_nArrowKind, kind);
    ResetCachedRect();
}

// A width of 3 is upright from a height of 30 on, while 29 still counts as slanted. Signs don't
// matter, since both sides are compared by size.
bool CScArpeggioMsg::IsVertical() const
{
    const int width = std::abs(int(m_nWidth));
    return width == 0 || std::abs(int(m_nHeight)) >= 10 * width;
}

CMRect CScArpeggioMsg::GetBoundRect()
{
    // What is drawn: the waves, and the arrowheads at the ends. A rubber band drawn close around the wavy
    // line takes it, and a click beside a wave still reaches it (HitPart).
    const int s = std::max(1, GetLineSpace());
    CMRect rect;
    // Zero means that no wave is drawn, so the font isn't measured at all and only arrowheads or
    // the axis can fill the rectangle.
    const int lastWave = LastWaveBaseline();
    if (lastWave > 0) {
        QFont font(QString(CScKayFontCode::GetInstance()->GetMusicFontName()));
        font.setPixelSize(4 * s);
        // Font name and pixel size have to match what DrawShape selects, or the rectangle drifts
        // away from the drawn waves. The glyph's box is relative to its baseline, so its top is
        // normally negative and is added to the first baseline at 2 * s, its bottom to the last
        // one. The + 1 makes up for QRect, whose right and bottom lie one short of left plus width
        // and top plus height.
        const QRect glyph =
            QFontMetrics(font).boundingRect(CScKayFontCode::GetInstance()->GetWavyLine(IsThicked()));
        if (!glyph.isEmpty())
            rect.SetRect(glyph.left(), 2 * s + glyph.top(), glyph.right() + 1, lastWave + glyph.bottom() + 1);
    }
    auto addEnd = [&rect, s](int x, int y) {
        CMRect end;
        end.SetRect(x - s / 2, y - s / 2, x + s / 2, y + s / 2);
        rect.UnionRect(&rect, &end, false);
    };
    if (m_nArrowKind == 1 || m_nArrowKind == 3)
        addEnd(0, 0);
    if (m_nArrowKind == 2 || m_nArrowKind == 3)
        addEnd(m_nWidth, m_nHeight);
    if (rect.IsRectEmpty()) {
        // Too short for a wave: the axis, so that the line can still be found and lengthened.
        rect.SetRect(0, 0, m_nWidth, m_nHeight);
        // Normalizing puts the edges in order for a negative height or width. With a line space of
        // 24, a width of 0 and a height of 30 the result runs from -12 to 12 across and from 0 to
        // 30 down.
        rect.NormalizeRect();
        rect.InflateRect(s / 2, 0);
    }
    return rect;
}

int CScArpeggioMsg::LastWaveBaseline()
{
    const int s = std::max(1, GetLineSpace());
    // DrawShape's loop: one wave per line space from two spaces down while above the end.
    if (m_nHeight <= 2 * s)
        return 0;
    // With s 24 and height 100 this is 48 + 51 / 24 * 24 = 96, the last of the baselines 48, 72
    // and 96. The - 1 mirrors the loop's strict comparison: at height 96 the result is 72, because
    // a wave exactly on the end is not drawn.
    return 2 * s + (m_nHeight - 1 - 2 * s) / s * s;
}

CMRect CScArpeggioMsg::GetSwingRect()
{
    CMRect rect;
    rect.SetRect(0, 0, m_nWidth, m_nHeight);
    // The edges must be in order before the rectangle grows, otherwise a negative height would
    // make it shrink on that axis.
    rect.NormalizeRect();
    const int swing = GetLineSpace();
    rect.InflateRect(swing, swing);
    return rect;
}

CMRect CScArpeggioMsg::RedrawRect()
{
    // The handles of a selected line sit on its ends, inside the swing.
    CMRect rect = GetSwingRect();
    const CMRect drawn = GetBoundRect();
    rect.UnionRect(&rect, &drawn, false);
    return rect;
}

short CScArpeggioMsg::HitPart(CMDC* dc, QPoint* point)
{
    // The base class goes first so that the handles, parts 1 and 2, keep precedence over the body.
    // The wider band is tried just when nothing was hit, and it reports the body, part 0.
    const short part = CScBaseGraphicMsg::HitPart(dc, point);
    if (part >= 0 || !point || !IsDrawable())
        return part;
    // The waves are thin: anywhere on the band they fill counts, as near as a handle would.
    CMRect band = GetBoundRect();
    const int tolerance = HandleTolerance(dc);
    band.InflateRect(tolerance, tolerance);
    return band.PtInRect(CMPoint(point->x(), point->y())) ? 0 : -1;
}

// The point is relative to the line's origin. The end is tested before the start, so on a line
// shorter than the tolerance handle 2 wins and the line can be pulled longer.
short CScArpeggioMsg::HitHandle(CMPoint point, int tolerance)
{
    if (std::abs(point.x() - m_nWidth) <= tolerance && std::abs(point.y() - m_nHeight) <= tolerance)
        return 2;
    if (std::abs(point.x()) <= tolerance && std::abs(point.y()) <= tolerance)
        return 1;
    return -1;
}

int CScArpeggioMsg::CursorForPart(short part)
{
    if (part <= 0)
        return CScBaseGraphicMsg::CursorForPart(part);
    // The sign of the product tells the slant: width 10 and height -40 give -400 and the vertical
    // cursor, while a width of 0 gives 0 and the horizontal one.
    return int(m_nWidth) * int(m_nHeight) < 0 ? kCursorVertical : kCursorHorizontal;
}

int CScArpeggioMsg::InsertionCursor() const
{
    return kCursorCross;
}

void CScArpeggioMsg::DrawShape(CMDC* dc, CScScore* score)
{
    const int s = GetLineSpace();
    {
        // The inner block ends the life of the state object before the handles are drawn, so they
        // don't run under the font, brush and pen chosen for the waves and heads.
        CMDCState state(dc);
        const CMColorRef oldText = dc->SetTextColor(OutlineColor(dc, score));
        const CScScoreFontCode* table = CScKayFontCode::GetInstance();
        CMFont font;
        font.SetFontForDC(table->GetMusicFontName(), s * 4, dc, 0);
        dc->SelectFont(&font);
        const CMString glyph(QString(table->GetWavyLine(IsThicked())));
        // One wave per line space down the line; a line shorter than two spaces shows none.
        for (int y = 2 * s; y < m_nHeight; y += s)
            dc->TextOut(0, y, glyph);
        dc->SetTextColor(oldText);
        DrawArrowHeads(dc, OutlineColor(dc, score));
    }
    const CMPoint ends[] = {{m_nWidth, m_nHeight}, {0, 0}};
    DrawHandles(dc, score, ends, 2);
    // Stored after drawing, and wider than the waves alone, so that the cached rectangle takes in
    // the handles on the ends too.
    SetCachedRect(RedrawRect());
}

void CScArpeggioMsg::DrawArrowHeads(CMDC* dc, const CMColorRef& color)
{
    if (m_nArrowKind == 0)
        return;
    // Filled triangles a line space long and wide, their tips on the ends, pointing along the line away from
    // it: the fonts hold no arrowhead character to rely on.
    const int s = std::max(1, GetLineSpace());
    const double length = std::sqrt(double(m_nWidth) * m_nWidth + double(m_nHeight) * m_nHeight);
    // The line's direction from the start to the end; a line of no length points down.
    const double ux = length > 0.0 ? m_nWidth / length : 0.0;
    const double uy = length > 0.0 ? m_nHeight / length : 1.0;
    // Steps back one line space from the tip, then half a line space to either side at right
    // angles. For an upright line of height 100 with s 24 the end head has its tip at (0, 100),
    // its base at (0, 76) and its corners at (-12, 76) and (12, 76). The start head gets the
    // negated direction and so points the other way.
    auto head = [&](CMPoint tip, double dx, double dy) {
        const CMPoint base(static_cast<int>(tip.x() - dx * s), static_cast<int>(tip.y() - dy * s));
        const int half = s / 2;
        const CMPoint corners[] = {tip, CMPoint(static_cast<int>(base.x() - dy * half), static_cast<int>(base.y() + dx * half)),
                                   CMPoint(static_cast<int>(base.x() + dy * half), static_cast<int>(base.y() - dx * half))};
        dc->FillPolygon(corners, 3, 1);
    };
    const CMBrush fill(color, false);
    dc->SelectBrush(&fill);
    CMPen outline(0, 1, color);
    dc->SelectPen(&outline);
    if (m_nArrowKind == 2 || m_nArrowKind == 3)
        head(CMPoint(m_nWidth, m_nHeight), ux, uy);
    if (m_nArrowKind == 1 || m_nArrowKind == 3)
        head(CMPoint(0, 0), -ux, -uy);
}

// Finds the chord meant by the click, then has the chord create the arpeggio inside one recorded
// step. True also covers a chord that already has one, in which case nothing is changed or
// recorded.
bool CScArpeggioMsg::PlaceByClick(CScScore* score, CScObject* page, CMPoint onPage)
{
    auto* sheet = qobject_cast<CScPage*>(page);
    CMPoint local;
    CScBar* bar = sheet ? sheet->FindBarAtPoint(&onPage, &local, false, false) : nullptr;
    if (!bar)
        return false;
    // The chord right of the click (or a little left of it, where its heads begin).
    const int slack = GetLineSpace();
    CScStem* chord = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* stem = sub->IsKindOf(ScKind::kStem) ? qobject_cast<CScStem*>(sub) : nullptr;
        // Keeps the leftmost stem that isn't too far left of the click. With a slack of 24 and a
        // click at 100, stems at 70, 80 and 150 yield the one at 80, since 70 lies below the limit
        // of 76.
        if (stem && stem->GetPosX() >= local.x() - slack && (!chord || stem->GetPosX() < chord->GetPosX()))
            chord = stem;
    }
    if (!chord)
        return false;
    // Searched before the step is opened, so a repeated click leaves no empty step behind. The
    // match is by time position, not by place on the page.
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kArpeggio) && sub->GetStoredTimePosition() == chord->GetTimePosition())
            return true; // one is there already
    }
    CMString name = LoadTableString(4, InsertionActionName());
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MgCr"), score, &name, true);
    // The new line takes its thickness and direction from the tool's prototype, which is this
    // object; the height of the prototype is not handed over.
    CScArpeggioMsg* arpeggio = chord->CreateArpeggio(IsThicked());
    if (arpeggio) {
        arpeggio->SetPlayToDown(IsPlayToDown());
        arpeggio->Invalidate();
    }
    CScContainerActionData record;
    record.pContainer = bar;
    record.pTemplate = arpeggio;
    // The step is closed here just when this call opened it. If no arpeggio came back, it is ended
    // with false and without a record.
    if (opened)
        CScActionProcess::EndProcess(arpeggio != nullptr, score, arpeggio ? &record : nullptr, true);
    ScEditorHost::Get()->SetProjectChanged();
    return arpeggio != nullptr;
}

int CScArpeggioMsg::SetAttribute(int code, int value, void* data)
{
    const int number = data ? *static_cast<const int*>(data) : value;
    const int s = GetLineSpace();
    switch (code) {
    case MakeActionCode("ASty"):
        SetArrowKind(static_cast<unsigned char>(number & 0xFF));
        return 0;
    case MakeActionCode("ArKd"):
        // Invalidated on both sides of the change, so the area of the old glyph and that of the
        // new one are both redrawn. The other cases that change the look follow the same pattern.
        Invalidate();
        SetThicked(number == 1);
        Invalidate();
        return 0;
    case MakeActionCode("ArPD"):
        // The direction arrives as one byte; reading an int there would read past it.
        SetPlayToDown(((data ? *static_cast<const unsigned char*>(data) : value) & 1) != 0);
        return 0;
    case MakeActionCode("ArTp"):
        SetDivPerBeat(static_cast<short>(number & 0xFFFF));
        return 0;
    case MakeActionCode("ChKn"):
        Invalidate();
        SetThicked(!IsThicked());
        Invalidate();
        return 0;
    case MakeActionCode("CgSu"):
        // Handled here so that it doesn't reach the base class, which would switch the page
        // anchoring.
        return 0; // it stays before its chord
    case MakeActionCode("EdBk"):
        // Longer by half a line space, in the direction it runs.
        Invalidate();
        SetHeight(static_cast<short>(m_nHeight >= 0 ? m_nHeight + s / 2 : m_nHeight - s / 2));
        Invalidate();
        return 0;
    case MakeActionCode("EdFr"): {
        // Shorter by half a line space, never shorter than one.
        Invalidate();
        if (m_nHeight >= 0) {
            // With s 24 a height of 100 becomes 88, but 30 stops at 24 instead of going to 18. The
            // other branch mirrors this for negative heights, so the direction is kept.
            const int shorter = m_nHeight - s / 2;
            SetHeight(static_cast<short>(shorter > s ? shorter : s));
        } else {
            const int shorter = m_nHeight + s / 2;
            SetHeight(static_cast<short>(shorter < -s ? shorter : -s));
        }
        Invalidate();
        return 0;
    }
    default:
        return CScBaseGraphicMsg::SetAttribute(code, value, data);
    }
}

// Assigns the members without the setters, so no property change is made and the cached rectangle
// stays as it is; CreatePlacedCopy in the base class resets that itself afterwards.
void CScArpeggioMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScArpeggioMsg*>(other)) {
        m_nWidth = source->m_nWidth;
        m_nHeight = source->m_nHeight;
        m_nDivPerBeat = source->m_nDivPerBeat;
        m_nArrowKind = source->m_nArrowKind;
    }
}

// The pointer must lead to the member's exact type: a byte for the arrow kind, a short for the
// other three. Redrawing is left to the base class's SetProperty, which calls this between its two
// invalidations.
void CScArpeggioMsg::ApplyProperty(int id, const void* value)
{
    switch (id) {
    case kPropWidth:
        m_nWidth = *static_cast<const short*>(value);
        break;
    case kPropHeight:
        m_nHeight = *static_cast<const short*>(value);
        break;
    case kPropDivPerBeat:
        m_nDivPerBeat = *static_cast<const short*>(value);
        break;
    case kPropArrowKind:
        m_nArrowKind = *static_cast<const unsigned char*>(value);
        break;
    default:
        CScBaseGraphicMsg::ApplyProperty(id, value);
    }
}

bool CScArpeggioMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    const auto* stream = static_cast<const CScStreamContext*>(context);
    // Going through unsigned char keeps tags above 127 from turning negative where char is signed.
    int id = static_cast<unsigned char>(tag);
    // Earlier builds numbered the two the other way round.
    if (stream && stream->nVersion < kFirstVersionWithArrowKind52 && (id == kPropArrowKind || id == kPropDivPerBeat))
        id = id == kPropArrowKind ? kPropDivPerBeat : kPropArrowKind;
    // The swap has to come before this switch because the two values differ in size. In a version
    // 1047 stream tag 52 becomes 53 and is read as two bytes of divisions; taken as the one-byte
    // arrow kind it would leave a byte over and shift all that follows. Without a context the
    // current numbering applies.
    switch (id) {
    case kPropWidth:
        return ScStreamReadValue<qint16>(device, &m_nWidth);
    case kPropHeight:
        return ScStreamReadValue<qint16>(device, &m_nHeight);
    case kPropDivPerBeat:
        return ScStreamReadValue<qint16>(device, &m_nDivPerBeat);
    case kPropArrowKind:
        return ScStreamReadValue<quint8>(device, &m_nArrowKind);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

// Values equal to the member defaults are left out, so changing a default in the class would
// change how existing streams read. The first failed write ends the method with false.
bool CScArpeggioMsg::WriteProperties(QIODevice* device, void* context)
{
    if (m_nWidth != 0 && !ScTagged::Write<qint16>(device, kPropWidth, m_nWidth))
        return false;
    if (m_nHeight != 0 && !ScTagged::Write<qint16>(device, kPropHeight, m_nHeight))
        return false;
    if (m_nArrowKind != 0 && !ScTagged::Write<quint8>(device, kPropArrowKind, m_nArrowKind))
        return false;
    if (m_nDivPerBeat != kDefaultDivPerBeat && !ScTagged::Write<qint16>(device, kPropDivPerBeat, m_nDivPerBeat))
        return false;
    return CScObject::WriteProperties(device, context);
}
