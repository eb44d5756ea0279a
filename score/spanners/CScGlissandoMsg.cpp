/*
 * Holds a glissando's playing data, label and font, draws it segment by segment, and finds the
 * chords it joins. Edits arrive as four-letter codes in SetAttribute, which hands them to setters
 * built on ChangeMember and ChangeObject, while SetProperty, ReadProperty and CopyData write the
 * members directly. DrawSegment picks a straight line, a wave or a hit-test band, has DrawLabel
 * add the text to the two visible forms, and leaves the covered area on the segment's alias.
 * FindStartChord and FindEndChord search from the page points given by GetStartOnPages and
 * GetEndOnPages.
 */
#include "score/spanners/CScGlissandoMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMPen.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/texts/CMTE_Property.h"
#include "score/core/ObjectStream.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <cmath>

CScGlissandoMsg::CScGlissandoMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kGlissando);
    // A glissando made in a score takes the score's glissando text; one in no score keeps the plain font.
    CScScore* score = GetScore();
    if (CScScoreHeadFont* fonts = score ? score->GetHeadFont() : nullptr) {
        m_font = *fonts->GetFontGlissText();
        SetColor(fonts->GetColorGlissText(), false);
    }
}

void CScGlissandoMsg::SetLabel(const CMString& label)
{
    if (QString(label) != QString(m_label))
        ChangeMember<CMString>(this, kPropLabel, m_label, label);
}

void CScGlissandoMsg::SetFont(const CMFont& font)
{
    ChangeObject<CMFont>(this, kPropFont, m_font, font);
    // Assigned here as well, so m_font holds the new font on return whatever ChangeObject does
    // with the member.
    m_font = font;
}

void CScGlissandoMsg::SetPlayMode(unsigned char mode)
{
    ChangeMember<unsigned char>(this, kPropPlayMode, m_nPlayMode, mode);
}

void CScGlissandoMsg::SetStartPitch(unsigned char key)
{
    ChangeMember<unsigned char>(this, kPropStartPitch, m_nStartPitch, key);
}

void CScGlissandoMsg::SetEndPitch(unsigned char key)
{
    ChangeMember<unsigned char>(this, kPropEndPitch, m_nEndPitch, key);
}

// The base class copies its share first. The cast gives null for a null object or one of another
// class, and the glissando's own members then stay as they are.
void CScGlissandoMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScGlissandoMsg*>(other)) {
        m_nPlayMode = source->m_nPlayMode;
        m_nStartPitch = source->m_nStartPitch;
        m_nEndPitch = source->m_nEndPitch;
        m_label = source->m_label;
        m_font = source->m_font;
    }
}

// Writes a member straight from an untyped pointer, without going through the setters. The id
// alone decides the type read, so value must point to an unsigned char for the play mode and
// pitches, a CMString for the label and a CMFont for the font.
void CScGlissandoMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropPlayMode:
        m_nPlayMode = *static_cast<const unsigned char*>(value);
        break;
    case kPropStartPitch:
        m_nStartPitch = *static_cast<const unsigned char*>(value);
        break;
    case kPropEndPitch:
        m_nEndPitch = *static_cast<const unsigned char*>(value);
        break;
    case kPropLabel:
        m_label = *static_cast<const CMString*>(value);
        break;
    case kPropFont:
        m_font = *static_cast<const CMFont*>(value);
        break;
    // Taken here without effect, so that the id does not reach the base class.
    case kPropRetiredKind:
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

bool CScGlissandoMsg::ReadObject(QIODevice* device, int length, void* context)
{
    // Set before the stream is read, so that a colour found in the stream replaces the black.
    SetColor(CMColorRef(0, 0, 0), false);
    return CScMultiBarMsg::ReadObject(device, length, context);
}

// Reads the value that follows a tag already taken from the stream, and returns false when the
// read fails. The cast to unsigned char keeps tags above 127 from turning negative where char is
// signed.
bool CScGlissandoMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropPlayMode:
        return ScStreamReadValue<quint8>(device, &m_nPlayMode);
    case kPropStartPitch:
        return ScStreamReadValue<quint8>(device, &m_nStartPitch);
    case kPropEndPitch:
        return ScStreamReadValue<quint8>(device, &m_nEndPitch);
    case kPropRetiredKind: {
        // The byte has to be consumed although nobody keeps it; otherwise the next read would take
        // it for a tag.
        quint8 dropped = 0;
        return ScStreamReadValue<quint8>(device, &dropped);
    }
    case kPropLabel:
        return m_label.Read(device, ScTagged::StringKind(context));
    case kPropFont:
        // The record's size is in pixels, whatever unit the font was made with.
        m_font.GetFont().setStyleStrategy(QFont::PreferBitmap);
        return m_font.Read(device, ScTagged::StringKind(context));
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

// Stops at the first failed write and reports it. A value equal to its default is left out, so the
// defaults in the class are part of the stream format: changing one would change the meaning of
// streams that lack the tag.
bool CScGlissandoMsg::WriteProperties(QIODevice* device, void* context)
{
    if (m_nPlayMode != 0 && !ScTagged::Write<quint8>(device, kPropPlayMode, m_nPlayMode))
        return false;
    if (m_nStartPitch != kAtNote && !ScTagged::Write<quint8>(device, kPropStartPitch, m_nStartPitch))
        return false;
    if (m_nEndPitch != kAtNote && !ScTagged::Write<quint8>(device, kPropEndPitch, m_nEndPitch))
        return false;
    if (!device->putChar(static_cast<char>(kPropFont)) || !m_font.Write(device))
        return false;
    if (!m_label.IsEmpty() && !ScTagged::WriteString(device, kPropLabel, m_label))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}

// Integer arithmetic, with the added 1 rounding the halving up. For a line space of 20, 320 / 24
// gives 13 and (13 + 1) / 2 gives 7, so the band is 14 high.
int CScGlissandoMsg::WaveHalfHeight()
{
    // The wave glyph stands two thirds of a line space high in the music font.
    return (16 * GetLineSpace() / 24 + 1) / 2;
}

// Draws one piece of the line, whose ends come from GetSegmentPoints, and records the area it
// covers. The hit test is asked about before the wave is chosen, so a straight glissando is also
// hit through the full band and not just through its thin line.
void CScGlissandoMsg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    if (!dc || !alias || !score || kind >= SegmentNone)
        return;
    CMPoint s;
    CMPoint e;
    GetSegmentPoints(alias, &s, &e, kind);
    const int h = WaveHalfHeight();
    const CMColorRef color = GetSegmentColor(dc, alias);
    CMRect label;
    if (IsSolid() && !dc->GetHitDraw()) {
        CMPen pen(0, GetLineWidth(dc), color);
        // The pen is a local object, so the former one is selected again before this block ends.
        QPen* old = dc->SelectPen(&pen);
        const CMPoint line[2] = {s, e};
        dc->Polyline(line, 2);
        dc->SelectPen(old);
        const CMColorRef oldText = dc->SetTextColor(color);
        label = DrawLabel(dc, s, e, kind, 4);
        dc->SetTextColor(oldText);
    } else if (dc->GetHitDraw()) {
        // The whole band of the wave is the glissando's body.
        CMPen band(0, std::max(1, 2 * h), gColorBlack);
        QPen* old = dc->SelectPen(&band);
        const CMPoint line[2] = {s, e};
        dc->Polyline(line, 2);
        dc->SelectPen(old);
    } else {
        CMDCState state(dc);
        const CMColorRef oldText = dc->SetTextColor(color);
        CScScoreFontCode* fonts = CScKayFontCode::GetInstance();
        CMFont font;
        font.SetFontForDC(fonts->GetMusicFontName(), std::max(1, 4 * GetLineSpace()), dc, 0);
        dc->SelectFont(&font);
        const QChar wave = fonts->GetTrillWave(false);
        const int advance = dc->GetCharWidth(wave);
        // A wave glyph without advance cannot be repeated to any length: nothing is drawn.
        if (advance > 0) {
            const double length = std::hypot(double(e.x() - s.x()), double(e.y() - s.y()));
            // One glyph more than fits whole, so the waves never end short of the line. With a
            // length of 100 and an advance of 30, 130 / 30 gives 4 glyphs covering 120, and the
            // clip removes the last 20.
            const int count = static_cast<int>((length + advance) / advance);
            // The waves follow the line from head to head: laid out level from the start, cut to the band of
            // the line's length, and turned about the start onto the line.
            CMRect band(s.x(), s.y() - h, s.x() + static_cast<int>(length), s.y() + h);
            // The painter's own transform and clip calls below work in device coordinates, so the
            // band and the pivot are converted for them, while TextOut is still given model
            // coordinates.
            dc->LPtoDP(&band);
            const QPointF pivot = static_cast<QPoint>(dc->LPtoDP(s));
            dc->save();
            // Painter transforms apply to a point in reverse order of the calls: the start is
            // moved to the origin, the turn is made there, and the start is moved back. Y grows
            // downwards and a positive angle turns clockwise, so an end 100 to the right and 100
            // below gives 45 degrees and the waves run down to the right.
            dc->translate(pivot);
            dc->rotate(std::atan2(double(e.y() - s.y()), double(e.x() - s.x())) * 180.0 / M_PI);
            dc->translate(-pivot);
            // Set after the rotation, so the band turns with the waves. Intersecting keeps a clip
            // that was already in force, such as that of a partial repaint.
            dc->setClipRect(band, Qt::IntersectClip);
            dc->TextOut(s.x(), s.y() + h, CMString(QString(count, wave)));
            dc->restore();
        }
        // The music font belongs to the waves alone, so the saved state comes back before the
        // label is drawn with its own font.
        state.Restore();
        label = DrawLabel(dc, s, e, kind, h);
        dc->SetTextColor(oldText);
    }
    CMRect rect(s.x(), s.y(), e.x(), e.y());
    // The end may lie above or to the left of the start. The corners are put in order first,
    // because inflating a rectangle with swapped sides would shrink it.
    rect.NormalizeRect();
    // The margin covers the half band plus half the line width, but never falls below what the
    // handles need: 7 and a width of 2 give 8, unless the handle margin is larger.
    const int m = std::max(h + GetLineWidth(dc) / 2, GetHandleMargin());
    rect.InflateRect(m, m);
    if (!label.IsRectEmpty())
        rect = CMRect(rect.united(label));
    alias->SetCachedRect(rect);
    CScMultiBarMsg::DrawSegment(dc, score, alias, kind);
}

// Returns an empty rectangle when nothing is drawn, which DrawSegment tests before it widens the
// cached area. Kinds other than the middle and last segment show the label even when it is longer
// than the line.
CMRect CScGlissandoMsg::DrawLabel(CMDC* dc, CMPoint start, CMPoint end, int kind, int lift)
{
    if (!dc || m_label.IsEmpty())
        return CMRect();
    // The line's angle with y counted upwards, as the page is read.
    const float angle = static_cast<float>(std::atan2(double(start.y() - end.y()), double(end.x() - start.x())));
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Model units are four to a point, as every text of the score.
    CMFont font;
    font.SetFontForDC(m_font.GetFaceName(), std::max(1, 4 * m_font.GetSize()), dc, m_font.GetStyle());
    QFont* old = dc->SelectFont(&font);
    const CMFontSize extent = dc->GetTextExtent(m_label);
    const int w = extent.GetWidth();
    const int a = extent.GetAscent();
    const int d = extent.GetDescent();
    const int length = static_cast<int>(std::hypot(double(end.x() - start.x()), double(end.y() - start.y())));
    // A continuation shows the label only where the line is long enough for it.
    if ((kind == SegmentMiddle || kind == SegmentLast) && w >= length) {
        // This early way out must give the former font back too, since the selected one is local.
        if (old)
            dc->SelectFont(old);
        return CMRect();
    }
    const int mx = (start.x() + end.x()) / 2;
    const int my = (start.y() + end.y()) / 2;
    // Gives a point relative to the segment's middle: along is -1 or 1 for half the text width
    // back or forward on the line, up is the distance off the line. For a level line with its
    // middle at (100, 50), a width of 40, an ascent of 12, a descent of 3 and a lift of 4, p0 is
    // (80, 43) and p2 is (120, 31).
    auto corner = [&](float along, float up) {
        return CMPoint(static_cast<int>(mx + along * w * c / 2 - up * s), static_cast<int>(my - along * w * s / 2 - up * c));
    };
    const CMPoint p0 = corner(-1, float(d + lift));
    dc->TextOut(p0.x(), p0.y(), m_label);
    if (old)
        dc->SelectFont(old);
    const CMPoint p1 = corner(1, float(d + lift));
    const CMPoint p2 = corner(1, float(a + d + lift));
    const CMPoint p3 = corner(-1, float(a + d + lift));
    // On a sloping line any of the four corners can be the outermost one, so the bounds are taken
    // over all of them.
    const int left = std::min({p0.x(), p1.x(), p2.x(), p3.x()});
    const int top = std::min({p0.y(), p1.y(), p2.y(), p3.y()});
    const int right = std::max({p0.x(), p1.x(), p2.x(), p3.x()});
    const int bottom = std::max({p0.y(), p1.y(), p2.y(), p3.y()});
    return CMRect(left, top, right, bottom);
}

// The code decides what data points to: a CMString for "GlTE" and "FtNm", an unsigned char for
// "FtSt", a CMTE_Property for "FtUp", and an int for the other codes that use it here. Codes not
// listed go to the base class.
int CScGlissandoMsg::SetAttribute(int code, int value, void* data)
{
    // A number passed through data wins over the one in value.
    auto intOf = [&] { return data ? *static_cast<const int*>(data) : value; };
    switch (code) {
    case MakeActionCode("ChKn"):
        // Invalidated on both sides of the change, since the straight and the wavy form need not
        // cover the same area.
        Invalidate();
        SetSolid(!IsSolid());
        Invalidate();
        return 0;
    case MakeActionCode("GlDT"):
        Invalidate();
        SetSolid(intOf() == 1);
        Invalidate();
        return 0;
    case MakeActionCode("GlPM"):
        SetPlayMode(static_cast<unsigned char>(intOf() & 0xff));
        return 0;
    case MakeActionCode("GlSP"):
        SetStartPitch(static_cast<unsigned char>(intOf() & 0xff));
        return 0;
    case MakeActionCode("GlEP"):
        SetEndPitch(static_cast<unsigned char>(intOf() & 0xff));
        return 0;
    case MakeActionCode("GlTE"):
        if (data) {
            Invalidate();
            SetLabel(*static_cast<const CMString*>(data));
            Invalidate();
        }
        return 0;
    case MakeActionCode("FtNm"):
        if (data)
            SetFont(CMFont(*static_cast<const CMString*>(data), m_font.GetSize(), m_font.GetStyle()));
        return 0;
    case MakeActionCode("FtSz"):
        if (value != -1)
            SetFont(CMFont(m_font.GetFaceName(), intOf(), m_font.GetStyle()));
        return 0;
    case MakeActionCode("FtSt"):
        SetFont(CMFont(m_font.GetFaceName(), m_font.GetSize(), data ? *static_cast<const unsigned char*>(data) : value));
        return 0;
    case MakeActionCode("FtUp"):
        // The property window's font record; an empty family or a size of 0 keeps the line's own.
        if (const auto* property = static_cast<const CMTE_Property*>(data); property && value != -1) {
            Invalidate();
            SetFont(CMFont(property->GetFontName().isEmpty() ? m_font.GetFaceName() : property->GetFontName(),
                           property->GetFontSize() > 0 ? property->GetFontSize() : m_font.GetSize(),
                           property->GetFontStyle()));
            Invalidate();
        }
        return 0;
    case MakeActionCode("GlDs"):
        if (CScScoreHeadFont* fonts = GetScore() ? GetScore()->GetHeadFont() : nullptr) {
            SetFont(*fonts->GetFontGlissText());
            SetColor(fonts->GetColorGlissText(), true);
        }
        return 0;
    case MakeActionCode("ChSS"): {
        // Old and new size are packed into one number as old * 1000 + new. With 20015 a font of
        // size 12 becomes 12 * 15 / 20 = 9; the multiplication comes first because the division
        // drops the fraction.
        const int sizes = intOf();
        // An old size of 0 would divide by nothing: the font stays.
        if (sizes >= 1000)
            SetFont(CMFont(m_font.GetFaceName(), m_font.GetSize() * (sizes % 1000) / (sizes / 1000), m_font.GetStyle()));
        // Passed on even when the font stays, so the base class also gets to handle the change of
        // staff size.
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
    default:
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
}

void CScGlissandoMsg::CompleteAction(int code, void* data)
{
    if (code != MakeActionCode("ChME"))
        return;
    // The pointer must have been a QObject pointer when it became untyped, because the cast back
    // cannot check that. An object of another class gives null and is ignored, as is the edited
    // glissando itself.
    auto* other = qobject_cast<CScGlissandoMsg*>(static_cast<QObject*>(data));
    if (!other || other == this)
        return;
    Invalidate();
    SetPlayMode(other->GetPlayMode());
    SetStartPitch(other->GetStartPitch());
    SetEndPitch(other->GetEndPitch());
    SetSolid(other->IsSolid());
    SetLabel(other->GetLabel());
    Invalidate();
}

namespace {

// Where a piece of a spanner is drawn from: its alias's place in its bar, the bar's own origin without one.
CMPoint PieceOffset(CScMultiBarMsgAlias* alias)
{
    return alias ? alias->GetOffsetPoint() : CMPoint(0, 0);
}

// Null for no chord or for a chord in no bar.
CScStaff* StaffOfChord(CScStem* chord)
{
    CScBar* bar = chord ? chord->GetSuperBar() : nullptr;
    return bar ? bar->GetStaff() : nullptr;
}

} // namespace

CMPoint CScGlissandoMsg::GetStartOnPages()
{
    CScBar* bar = GetStartBar();
    return bar ? bar->GetPositionOnPages() + PieceOffset(GetStartAlias()) + GetOffsetPoint() : CMPoint(0, 0);
}

CMPoint CScGlissandoMsg::GetEndOnPages(int column)
{
    CScBar* bar = GetStartBar();
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    // The line's bar span is added to the start column: column 3 with a span of 2 looks up bar 5.
    // A missing bar makes the result (0, 0), which a caller cannot tell from a real point.
    CScBar* endBar = staff ? staff->GetBarAt(column + GetInterBarNum()) : nullptr;
    if (!endBar)
        return CMPoint(0, 0);
    const bool oneSystemStaff = endBar->GetSuperSystemStaff() == bar->GetSuperSystemStaff();
    return endBar->GetPositionOnPages() + GetEndPoint() + PieceOffset(oneSystemStaff ? GetStartAlias() : GetEndAlias());
}

CScStem* CScGlissandoMsg::FindStartChord(int column)
{
    CScBar* bar = GetStartBar();
    CScPart* part = bar && bar->GetStaff() ? bar->GetStaff()->GetPart() : nullptr;
    // The search runs over the part and not just the start bar's staff. Voice 0 and time -1 leave
    // it unrestricted by voice and by an earlier chord.
    return part ? part->FindNearestStem(column, GetStartOnPages(), GetTimePosition(), 0, -1) : nullptr;
}

CScStem* CScGlissandoMsg::FindEndChord(int column, CScStem* start)
{
    CScBar* bar = GetStartBar();
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    CScPart* part = staff ? staff->GetPart() : nullptr;
    const int endColumn = column + GetInterBarNum();
    if (!part || !staff->GetBarAt(endColumn))
        return nullptr;
    const CMPoint at = GetEndOnPages(column);
    // The lower time limit matters only within one column. In a later column the end chord may
    // stand at an earlier time in its bar than the start chord does in its own, so no limit is
    // given.
    const int after = endColumn > column ? -1 : (start ? start->GetTimePosition() : GetTimePosition());
    // Searched first in any voice, because the staff of the nearest chord decides whether voices
    // can be compared.
    CScStem* end = part->FindNearestStem(endColumn, at, GetEndTimeSlice(), 0, after);
    // The second search replaces the first result even when it finds nothing, so a chord of
    // another voice on the start chord's staff is not used as a fallback.
    if (start && end && StaffOfChord(end) == StaffOfChord(start))
        end = part->FindNearestStem(endColumn, at, GetEndTimeSlice(), start->GetVoice(), after);
    return end == start ? nullptr : end;
}
