/*
 * Draws, stores and edits hairpins: wedges that may span several bars, with one alias per drawn
 * piece. The direction flag and the scale in the attached CScCrescendoEffect change together, so
 * code that turns a hairpin goes through SetInversed. The gap width is half the opening, measured
 * up and down from the axis; drawing, hit testing and the opening's drag share that meaning.
 * During insertion MouseDown records an anchor from which ExtendCreationTo rebuilds the line,
 * while later edits start with AliasHitPart's part 500 or with the start and end handles. Crossing
 * the opposite end swaps the ends and the direction.
 */
#include "score/spanners/CScCrescendoMsg.h"

#include "foundation/outline/CMRectsBound.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/SelectionFeedback.h"
#include "score/effects/CScCrescendoEffect.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QIODevice>
#include <algorithm>
#include <cstdlib>

// The default scale is set with undo recording off, so that building a hairpin leaves no step
// behind. The earlier undo state is put back rather than simply cleared, because the caller may
// already have turned recording off.
CScCrescendoMsg::CScCrescendoMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kCrescendo);
    m_nGapWidth = DefaultGapWidth(GetLineSpace());
    const bool quiet = IsNoUndoable();
    SetNoUndoable(true);
    SetScale(kDefaultScale);
    SetNoUndoable(quiet);
}

// Gives half the preferred opening, which is counted in quarters of a line space and rounded up
// when halved. With line space 16 and opening 5: 5 * 16 / 4 = 20, (20 + 1) / 2 = 10, so the wedge
// opens 10 above and 10 below its axis.
short CScCrescendoMsg::DefaultGapWidth(int lineSpace)
{
    int opening = CDlgPreference_General::GetState_Edit_CresSpace();
    // A preference outside 1 to 16 falls back to 4, one whole line space.
    if (opening < 1 || opening > 16)
        opening = 4;
    return static_cast<short>((opening * lineSpace / 4 + 1) / 2);
}

// Turning the direction also turns the scale into its reciprocal in percent: 125 becomes 10000 /
// 125 = 80, so a wedge that grew louder now grows softer by the matching amount. Setting the
// direction it already has leaves the scale alone.
void CScCrescendoMsg::SetInversed(bool inversed)
{
    // The lower bound of 1 keeps the division defined if an effect reports 0.
    if (inversed != IsInversed())
        SetScale(static_cast<short>(10000 / std::max<short>(1, GetScale())));
    SetFlag(kFlagInversed, inversed, true);
}

void CScCrescendoMsg::SetGapWidth(short width)
{
    ChangeMember<short>(this, kPropGapWidth, m_nGapWidth, width);
}

void CScCrescendoMsg::SetLineStyle(unsigned char style)
{
    ChangeMember<unsigned char>(this, kPropLineStyle, m_nLineStyle, style);
}

// The scale lives in the effect, not in a member. Without an effect, or with one of another class,
// the answer is 100, which means no change.
short CScCrescendoMsg::GetScale() const
{
    auto* effect = dynamic_cast<CScCrescendoEffect*>(GetEffect());
    return effect ? effect->GetScale() : 100;
}

// Limits the value to 1 to 999 and attaches a new effect instead of altering the current one. An
// equal scale returns early, so no needless effect is made; a hairpin that has no crescendo effect
// yet gets one even for 100.
void CScCrescendoMsg::SetScale(short percent)
{
    percent = std::clamp<short>(percent, 1, 999);
    auto* current = dynamic_cast<CScCrescendoEffect*>(GetEffect());
    if (current && current->GetScale() == percent)
        return;
    auto* effect = new CScCrescendoEffect;
    effect->SetScale(percent);
    SetEffect(effect);
}

// The base copies what it holds first; the gap and line style follow only if the source is a
// hairpin too. The insertion anchor and the effect-read mark belong to one object's own work and
// are not copied here.
void CScCrescendoMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScCrescendoMsg*>(other)) {
        m_nGapWidth = source->m_nGapWidth;
        m_nLineStyle = source->m_nLineStyle;
    }
}

// Stores the raw value straight into the member, without going through SetGapWidth or
// SetLineStyle. The pointer must refer to the member's exact type: a short for the gap, an
// unsigned char for the style.
void CScCrescendoMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropGapWidth:
        m_nGapWidth = *static_cast<const short*>(value);
        break;
    case kPropLineStyle:
        m_nLineStyle = *static_cast<const unsigned char*>(value);
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

// Reads the whole object first and adjusts the scale afterwards, because the direction flag and
// the effect must both be known by then. A diminuendo stored with scale 125 under the old rule
// ends up with 80.
bool CScCrescendoMsg::ReadObject(QIODevice* device, int length, void* context)
{
    // Must be cleared before the base reads: ReadProperty sets it during that call when an effect
    // tag turns up.
    m_bEffectRead = false;
    if (!CScMultiBarMsg::ReadObject(device, length, context))
        return false;
    auto* stream = static_cast<CScStreamContext*>(context);
    // Without a stream context the data counts as the current written version.
    const int version = stream ? stream->nVersion : CScStreamContext::kWriteVersion;
    // Older streams kept the crescendo's scale for both directions, and the streams before aliases wrote no
    // effect at all (their diminuendo holds the constructor's crescendo scale).
    const bool crescendoScale =
        version < kFirstVersionWithOwnScale || (version < kFirstVersionWithAliases && !m_bEffectRead);
    if (IsInversed() && crescendoScale) {
        // The conversion is part of loading, so it is kept out of the undo record. SetScale is
        // called directly since SetInversed would turn the direction as well.
        const bool quiet = IsNoUndoable();
        SetNoUndoable(true);
        SetScale(static_cast<short>(10000 / std::max<short>(1, GetScale())));
        SetNoUndoable(quiet);
    }
    return true;
}

bool CScCrescendoMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // Plain char may be signed; without the cast a tag above 127 would turn negative and match
    // none of the cases.
    switch (static_cast<unsigned char>(tag)) {
    // The closed state once had a tag of its own. It is still read into the flag, but
    // WriteProperties does not write this tag.
    case kPropOldClosed: {
        quint8 closed = 0;
        if (!ScStreamReadValue<quint8>(device, &closed))
            return false;
        SetFlag(kFlagClosed, closed != 0, false);
        return true;
    }
    case kPropGapWidth:
        return ScStreamReadValue<qint16>(device, &m_nGapWidth);
    case kPropLineStyle:
        return ScStreamReadValue<quint8>(device, &m_nLineStyle);
    // An old block whose content is not used: a 16-bit count followed by that many bytes. They
    // must be consumed so that the next tag is read from the right place. A negative count, or one
    // larger than what is left in the stream, fails the read.
    case kPropOldBlock: {
        qint16 count = 0;
        if (!ScStreamReadValue<qint16>(device, &count) || count < 0 || count > ScStreamBytesLeft(device))
            return false;
        for (int i = 0; i < count; ++i) {
            char skipped = 0;
            if (!device->getChar(&skipped))
                return false;
        }
        return true;
    }
    // Only notes that an effect was present, which ReadObject needs for old versions; the base
    // does the reading.
    case kPropEffect:
        m_bEffectRead = true;
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

// The gap is written in every case, the line style only when it is not 0. The first failed write
// stops the rest.
bool CScCrescendoMsg::WriteProperties(QIODevice* device, void* context)
{
    if (!ScTagged::Write<qint16>(device, kPropGapWidth, m_nGapWidth) ||
        (m_nLineStyle != 0 && !ScTagged::Write<quint8>(device, kPropLineStyle, m_nLineStyle)))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}

int CScCrescendoMsg::SetAttribute(int code, int value, void* data)
{
    // The value comes from data when a pointer is given, otherwise from the plain argument. Data
    // must then point to an int, unlike in CompleteAction, where it points to a short.
    auto intOf = [&] { return data ? *static_cast<const int*>(data) : value; };
    switch (code) {
    case MakeActionCode("BaPl"):
        // Invalidated before and after the change, so that both the old and the new look get
        // repainted.
        Invalidate();
        SetInversed(!IsInversed());
        Invalidate();
        return 0;
    case MakeActionCode("ChKn"):
        Invalidate();
        SetClosed(!IsClosed());
        Invalidate();
        return 0;
    case MakeActionCode("CrKd"):
        Invalidate();
        // Only 1 means closed; any other value opens the wedge.
        SetClosed(intOf() == 1);
        Invalidate();
        return 0;
    case MakeActionCode("CrSc"):
        // Keeps the low 16 bits; SetScale then limits the result to 1 to 999.
        SetScale(static_cast<short>(intOf() & 0xFFFF));
        return 0;
    case MakeActionCode("LSty"):
        SetLineStyle(static_cast<unsigned char>(intOf() & 0xFF));
        return 0;
    // The gap is scaled in a local copy and stored through SetGapWidth, so the setter still sees
    // the old value in the member. The base then handles the same code for the rest of the line,
    // which is why this case does not return 0.
    case MakeActionCode("ChSS"): {
        short gap = m_nGapWidth;
        if (ScaleBySizeChange(intOf(), &gap))
            SetGapWidth(gap);
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
    default:
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
}

// The change code "ChMP" carries the new gap width as a short. Without data the code goes to the
// base like any other.
void CScCrescendoMsg::CompleteAction(int code, void* data)
{
    if (code == MakeActionCode("ChMP") && data) {
        SetGapWidth(*static_cast<const short*>(data));
        Invalidate();
        return;
    }
    CScMultiBarMsg::CompleteAction(code, data);
}

// Takes the margin off the alias's bounds again so the outline follows the wedge itself, then
// moves it by the origin. The formula mirrors the one at the end of DrawSegment; if one changes,
// the other has to follow.
void CScCrescendoMsg::AddAliasToRectsBound(CScMultiBarMsgAlias* alias, CMRectsBound* outline, CMPoint origin, bool)
{
    if (!alias || !outline)
        return;
    // The margin the drawing grows the wedge by, for a line of width 2 as no context gives another.
    const int margin = std::max(static_cast<int>(2 / 2.0 + 0.5), GetHandleMargin());
    CMRect rect = alias->GetBoundRect();
    rect.InflateRect(-margin, -margin);
    rect.OffsetRect(origin);
    outline->AddRect(rect);
}

// Works out the upper and lower line of one piece, draws them, and caches the piece's bounds in
// the alias. A piece that goes on from or to another system is cut at half the gap on its narrow
// side. With gap 8 a crescendo runs 0 to 8 in its first piece and 4 to 8 in later ones; a
// diminuendo runs 8 to 4 and ends with 8 to 0.
void CScCrescendoMsg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    if (!dc || !alias)
        return;
    CMPoint s;
    CMPoint e;
    GetSegmentPoints(alias, &s, &e, kind);
    const int g = m_nGapWidth;
    const int h = g / 2;
    const CMColorRef color = GetSegmentColor(dc, alias);
    CMPen pen(m_nLineStyle, GetLineWidth(dc), color);
    QPen* old = dc->SelectPen(&pen);
    const bool handles = IsShowHandles(dc, score, alias);
    // The upper and the lower line of the piece, each from its start to its end.
    CMPoint upper[2];
    CMPoint lower[2];
    CMPoint handle;
    bool hasHandle = false;
    auto polyline = [dc](std::initializer_list<CMPoint> points) {
        QVector<CMPoint> list(points);
        dc->Polyline(list.data(), list.size());
    };
    auto outline = [dc](std::initializer_list<CMPoint> points) {
        QVector<CMPoint> list(points);
        dc->FillPolygon(list.data(), list.size(), 0);
    };
    const bool inversed = IsInversed();
    const bool closed = IsClosed();
    bool drawn = true;
    // The closing stroke and the handle appear only at the hairpin's real opening, never at a
    // system break: in the last piece of a crescendo, the first of a diminuendo, or the whole
    // piece. The handle sits on the lower line, where AliasHitPart looks for it.
    switch (kind) {
    case SegmentWhole:
        if (!inversed) {
            upper[0] = s, upper[1] = CMPoint(e.x(), e.y() - g);
            lower[0] = s, lower[1] = CMPoint(e.x(), e.y() + g);
            handle = lower[1];
        } else {
            upper[0] = CMPoint(s.x(), s.y() - g), upper[1] = e;
            lower[0] = CMPoint(s.x(), s.y() + g), lower[1] = e;
            handle = lower[0];
        }
        hasHandle = true;
        // Both forms use the same three points, from the upper opening over the tip to the lower
        // opening. The closed form is passed as a polygon, which joins the last point to the
        // first.
        if (closed)
            outline({inversed ? upper[0] : upper[1], inversed ? e : s, inversed ? lower[0] : lower[1]});
        else
            polyline({inversed ? upper[0] : upper[1], inversed ? e : s, inversed ? lower[0] : lower[1]});
        break;
    case SegmentFirst:
        if (!inversed) {
            upper[0] = s, upper[1] = CMPoint(e.x(), e.y() - g);
            lower[0] = s, lower[1] = CMPoint(e.x(), e.y() + g);
            polyline({upper[1], s, lower[1]});
        } else {
            upper[0] = CMPoint(s.x(), s.y() - g), upper[1] = CMPoint(e.x(), e.y() - h);
            lower[0] = CMPoint(s.x(), s.y() + g), lower[1] = CMPoint(e.x(), e.y() + h);
            if (closed) {
                polyline({upper[1], upper[0], lower[0], lower[1]});
            } else {
                polyline({upper[0], upper[1]});
                polyline({lower[0], lower[1]});
            }
            handle = lower[0];
            hasHandle = true;
        }
        break;
    case SegmentMiddle:
        if (!inversed) {
            upper[0] = CMPoint(s.x(), s.y() - h), upper[1] = CMPoint(e.x(), e.y() - g);
            lower[0] = CMPoint(s.x(), s.y() + h), lower[1] = CMPoint(e.x(), e.y() + g);
        } else {
            upper[0] = CMPoint(s.x(), s.y() - g), upper[1] = CMPoint(e.x(), e.y() - h);
            lower[0] = CMPoint(s.x(), s.y() + g), lower[1] = CMPoint(e.x(), e.y() + h);
        }
        polyline({upper[0], upper[1]});
        polyline({lower[0], lower[1]});
        break;
    case SegmentLast:
        if (!inversed) {
            upper[0] = CMPoint(s.x(), s.y() - h), upper[1] = CMPoint(e.x(), e.y() - g);
            lower[0] = CMPoint(s.x(), s.y() + h), lower[1] = CMPoint(e.x(), e.y() + g);
            if (closed) {
                polyline({upper[0], upper[1], lower[1], lower[0]});
            } else {
                polyline({upper[0], upper[1]});
                polyline({lower[0], lower[1]});
            }
            handle = lower[1];
            hasHandle = true;
        } else {
            upper[0] = CMPoint(s.x(), s.y() - g), upper[1] = e;
            lower[0] = CMPoint(s.x(), s.y() + g), lower[1] = e;
            polyline({upper[0], e, lower[0]});
        }
        break;
    // An unknown kind draws no wedge or brackets and leaves the alias's cached bounds as they
    // were; the base is still called.
    default:
        drawn = false;
        break;
    }
    if (hasHandle && handles)
        DrawCtrlPoint(dc, handle, gColorControlPoint);
    // The object's brackets stand beside the wedge, 8 over and under its opening: the opening side at the
    // line's start, in the piece that starts it, the closing side 12 past its end, in the piece that ends it.
    CMRect brackets;
    if (drawn && GetBracketKind() != 0) {
        QColor ink(color);
        if (kind == SegmentWhole || kind == SegmentFirst) {
            QPoint top(s.x(), s.y() - g - 8);
            QPoint bottom(s.x(), s.y() + g + 8);
            brackets = DrawBracketSide(dc, &top, &bottom, &ink, true, 100);
        }
        if (kind == SegmentWhole || kind == SegmentLast) {
            QPoint top(e.x() + 12, e.y() - g - 8);
            QPoint bottom(e.x() + 12, e.y() + g + 8);
            const CMRect right = DrawBracketSide(dc, &top, &bottom, &ink, false, 100);
            brackets.UnionRect(&brackets, &right, false);
        }
    }
    // The pen is a local object, so the old one has to be selected again before this method
    // returns.
    dc->SelectPen(old);
    if (drawn) {
        CMRect rect(upper[0], upper[1]);
        // The upper line may rise or fall, so its corners can be the wrong way round; both boxes
        // are put in order before they are joined.
        rect.NormalizeRect();
        CMRect low(lower[0], lower[1]);
        low.NormalizeRect();
        CMRect united;
        united.UnionRect(&rect, &low, true);
        // Half the line width, rounded, or the handle margin if that is larger: width 3 gives at
        // least 2. The brackets are joined after this growth and so get no margin of their own.
        const int margin = std::max(static_cast<int>(GetLineWidth(dc) / 2.0 + 0.5), GetHandleMargin());
        united.InflateRect(margin, margin);
        if (!brackets.IsRectEmpty())
            united.UnionRect(&united, &brackets, false);
        united.NormalizeRect();
        alias->SetCachedRect(united);
    }
    CScMultiBarMsg::DrawSegment(dc, score, alias, kind);
}

// Tests the opening's handle before the base tests its own parts, so part 500 wins where they
// overlap. Gives -1 for missing arguments or when the line or the alias is not drawable.
short CScCrescendoMsg::AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias)
{
    if (!point || !alias || !IsDrawable() || !alias->IsDrawable())
        return -1;
    // Three device pixels turned into logical units, so the grab area keeps its size on screen at
    // any zoom, but at least 1. Without a drawing context it is 3 logical units.
    const int tolerance = dc ? std::max(1, dc->DPtoLP(3)) : 3;
    auto near = [&](CMPoint target) {
        return std::abs(point->x() - target.x()) <= tolerance && std::abs(point->y() - target.y()) <= tolerance;
    };
    const int g = m_nGapWidth;
    const int kind = GetSegmentKind(alias);
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    if (kind == SegmentWhole && GetEndAlias() && start && end) {
        const CMPoint e = GetEndPoint();
        // The end point is relative to the end bar, so the distance between the two bars is added
        // to bring it into the start bar's frame.
        const CMPoint gap = IsInversed() ? CMPoint(GetPosX(), GetPosY() + g)
                                         : CMPoint(e.x() + end->GetPosX() - start->GetPosX(), e.y() + g);
        if (near(gap))
            return 500;
    } else if (kind != SegmentWhole) {
        if (IsInversed()) {
            if (kind == SegmentFirst && near(CMPoint(GetPosX(), GetPosY() + g)))
                return 500;
        } else {
            CMPoint p1;
            CMPoint p2;
            if (GetEndSegmentPoints(alias, &p1, &p2) && near(CMPoint(p2.x(), p2.y() + g)))
                return 500;
        }
    }
    return CScMultiBarMsg::AliasHitPart(dc, point, alias);
}

// Gives the staff step that clears the lowest selected chord in the run of bars this hairpin
// covers within one system. Steps are half line spaces: with line space 16, a bottom at 40 gives
// 40 / 8 + 3 = 8, while a bottom of 16 or less gives the plain 4. A missing bar gives 0.
int CScCrescendoMsg::FindBottomOfNotes(CScBar* runStart, CScBar* spannerStart)
{
    if (!runStart || !spannerStart)
        return 0;
    const int half = GetLineSpace() / 2;
    CScSystemStaff* systemStaff = runStart->GetSuperSystemStaff();
    const int left = systemStaff ? systemStaff->GetBarCount() - runStart->GetBarIndexInSystem() : 1;
    // Bars from the run's start to the hairpin's end, both included. A hairpin from bar 5 over 2
    // further bars, with a run starting at bar 6, has 2 + 5 - 6 + 1 = 2 bars left. The smaller
    // count wins, so the walk ends with the system or with the hairpin.
    const int toEnd = GetInterBarNum() + spannerStart->GetBarNo() - runStart->GetBarNo() + 1;
    const int count = std::min(left, toEnd);
    int bottom = 0;
    CScBar* bar = runStart;
    for (int i = 0; bar && i < count; ++i, bar = bar->GetNextBar()) {
        int value = 0;
        bool first = true;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (!qobject_cast<CScBaseNote*>(sub))
                continue;
            auto* chord = qobject_cast<CScStem*>(sub);
            if (chord && chord->IsSelected()) {
                const int y = chord->GetBottomPoint().y();
                value = first ? y : std::max(value, y);
            }
            first = false;
        }
        bottom = std::max(bottom, value);
    }
    // Line space 0 has no steps: the plain step under the staff.
    if (half > 0 && std::abs(bottom) > GetLineSpace())
        return bottom / half + 3;
    return 4;
}

// Picks the run to measure from the first argument that applies: the second bar, the alias's bar,
// or the first bar alone. The result is then only ever lowered on the page, by dynamics in the
// last case and by earlier hairpins in each case. With no usable bar it stays 0.
int CScCrescendoMsg::GetDefaultStaffStep(CScBar* first, CScBar* second, CScObject* alias)
{
    int step = 0;
    CScBar* walk = nullptr;
    // A run starts at its system's first bar unless the hairpin starts later in the same system.
    auto runStartFor = [](CScBar* bar, CScBar* start) {
        if (bar->GetBarIndexInSystem() == 0)
            return bar;
        if (start && start->GetSuperSystemStaff() == bar->GetSuperSystemStaff())
            return start;
        CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
        CScBar* firstBar = systemStaff ? systemStaff->GetFirstBar() : nullptr;
        return firstBar ? firstBar : bar;
    };
    if (second) {
        step = FindBottomOfNotes(runStartFor(second, first), first);
        walk = second;
    } else if (auto* bar = alias ? qobject_cast<CScBar*>(alias->GetSuperObject()) : nullptr) {
        CScBar* own = GetStartBar();
        step = FindBottomOfNotes(runStartFor(bar, own), own);
        walk = bar;
    } else if (first) {
        step = FindBottomOfNotes(first, first);
        // A dynamic under the staff earlier in the system: the hairpin goes no higher than its middle.
        const int half = GetLineSpace() / 2;
        CScObject* lowest = nullptr;
        CScBar* own = GetStartBar();
        CScSystemStaff* systemStaff = own ? own->GetSuperSystemStaff() : nullptr;
        // Walks back from the start bar to the first bar of the same system and keeps the dynamic
        // with the greatest y. Those with a negative y stand higher up and do not count.
        for (CScBar* bar = own; bar && bar->GetSuperSystemStaff() == systemStaff; bar = bar->GetPrevBar()) {
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (sub->IsKindOf(ScKind::kDynamic) && sub->GetPosY() >= 0 && (!lowest || sub->GetPosY() >= lowest->GetPosY()))
                    lowest = sub;
            }
            if (bar->GetBarIndexInSystem() == 0)
                break;
        }
        if (lowest && half > 0) {
            // The dynamic's middle as a staff step: y 40, height 20 and a half space of 8 give (40
            // + 10) / 8 = 6, which replaces a step of 4 but not one of 8.
            const int d = (lowest->GetPosY() + lowest->GetBoundRect().height() / 2) / half;
            step = std::max(step, d);
        }
        walk = first;
    }
    // Hairpins earlier in the system stand in one row with this one.
    CScSystemStaff* walkStaff = walk ? walk->GetSuperSystemStaff() : nullptr;
    CScBar* firstOfStaff = walkStaff ? walkStaff->GetFirstBar() : nullptr;
    // Begins at the bar before the walk's bar and stops at the system's first bar. The first other
    // hairpin found in each bar counts, as the break leaves only the inner loop. With steps 4 here
    // and 7 earlier, both stand at 7.
    for (CScBar* bar = walk ? walk->GetPrevBar() : nullptr; bar && firstOfStaff && bar->GetBarNo() >= firstOfStaff->GetBarNo();
         bar = bar->GetPrevBar()) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(ScKind::kCrescendo) && sub != this) {
                step = std::max(step, static_cast<int>(sub->GetStaffStep()));
                break;
            }
        }
    }
    return step;
}

// ---- mouse editing
// -------------------------------------------------------------------------------------------------

namespace {

// True when the line must stay horizontal, either for this drag through the modifier or through
// the line's own setting.
bool LevelDrag(CScMultiBarMsg* spanner, int modifiers)
{
    return CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kAxisLockDrag) || spanner->IsHorizoned();
}

} // namespace

// Measures how far the pointer is below the open end: the start for a diminuendo, the end for a
// crescendo. A pointer above the axis gives 0, and the upper limit keeps the value within a short.
// Unless both end aliases exist, the gap stays as it is.
short CScCrescendoMsg::GapWidthAtPoint(CMPoint point)
{
    if (!GetStartAlias() || !GetEndAlias())
        return m_nGapWidth;
    const int gap = IsInversed() ? HeightBelowStart(point) : HeightBelowEnd(point);
    return static_cast<short>(std::clamp(gap, 0, 32767));
}

bool CScCrescendoMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    if (!score || !score->IsEditStatus())
        return CScMultiBarMsg::MouseDown(dc, point, modifiers);
    // A flip left over from the previous insertion is taken back before the base starts a new one;
    // otherwise the new hairpin would begin in the wrong direction.
    if (IsDragFlipped()) {
        SetInversed(!IsInversed());
        SetDragFlipped(false);
    }
    if (!CScMultiBarMsg::MouseDown(dc, point, modifiers))
        return false;
    // The tool's opening is the preference's, whatever an earlier drag left; never an undo step.
    m_nGapWidth = DefaultGapWidth(GetLineSpace());
    // Recorded only after the base has accepted the press, so that the start bar and position are
    // those of the new line. ExtendCreationTo measures each later move from this anchor.
    m_pAnchorBar = GetStartBar();
    m_ptAnchor = CMPoint(GetPosX(), GetPosY());
    return true;
}

// Rebuilds the line from the fixed anchor on each move. To the anchor's right the anchor is the
// start. To its left the pointer becomes the start and the anchor the end: with the anchor in bar
// 5 and the pointer in bar 3, n is -2 and the line starts in bar 3 and spans 2 more.
bool CScCrescendoMsg::ExtendCreationTo(CScBar* bar, CMPoint p, int modifiers)
{
    CScBar* anchor = m_pAnchorBar.data();
    if (!anchor)
        return CScMultiBarMsg::ExtendCreationTo(bar, p, modifiers);
    if (!bar)
        return false;
    DeleteAliases();
    const int n = bar->GetBarNo() - anchor->GetBarNo();
    const bool level = LevelDrag(this, modifiers);
    if (n < 0 || (n == 0 && p.x() < m_ptAnchor.x())) {
        // The mark makes the direction turn once on crossing the anchor, not again on each further
        // move to the left.
        if (!IsDragFlipped()) {
            SetInversed(!IsInversed());
            SetDragFlipped(true);
        }
        SetSuperObject(bar);
        SetTimePosition(-1);
        AttachToBar(p.x(), p.y());
        SetInterBarNum(-n);
        SetEndPoint(anchor, m_ptAnchor);
        // A level line keeps the anchor's height. Here the anchor is the end, so the start copies
        // from it; in the forward case below the end copies from the start.
        if (level) {
            SetStaffStep(GetEndStaffStep());
            SetStaffStepOffsetY(GetEndStaffStepOffsetY());
        }
        CreateAliases(false);
        return true;
    }
    if (IsDragFlipped()) {
        SetInversed(!IsInversed());
        SetDragFlipped(false);
    }
    SetSuperObject(anchor);
    SetTimePosition(-1);
    AttachToBar(m_ptAnchor.x(), m_ptAnchor.y());
    SetInterBarNum(n);
    CreateAliases(false);
    SetEndPoint(bar, p);
    if (level) {
        SetEndStaffStep(GetStaffStep());
        SetEndStaffStepOffsetY(GetStaffStepOffsetY());
    }
    return true;
}

// Handles only the opening's handle outside insertion; everything else is the base's.
// BeginOwnHandleDrag comes before the gap is changed, and MouseUp closes the same drag with
// EndOwnHandleDrag, so both must test the same conditions.
bool CScCrescendoMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    if (!point || !score || score->IsEditStatus() || GetHitPartID() != 500)
        return CScMultiBarMsg::MouseMove(dc, point, modifiers);
    if (IsSpannerDragCancelled())
        return true; // taken back with Escape until the release
    BeginOwnHandleDrag(score);
    SetGapWidth(GapWidthAtPoint(CMPoint(point->x(), point->y())));
    Invalidate();
    // Left out of the score's picture while dragged: the view shows the opening as it is now.
    if (dc && dc->isActive())
        DrawDragPreview(dc, score, *point);
    return true;
}

bool CScCrescendoMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    if (!point || !score || score->IsEditStatus() || GetHitPartID() != 500)
        return CScMultiBarMsg::MouseUp(dc, point, modifiers);
    EndOwnHandleDrag(score);
    return true;
}

// As long as the pointer stays before the end, the base moves the start. Beyond it the hairpin is
// replaced by a copy that starts at the old end: one from bar 3 to 5 dragged to bar 7 now starts
// in bar 5 and spans 2. Callers must go on with the returned object, which may not be this one.
CScMultiBarMsg* CScCrescendoMsg::DragStartHandle(CScBar* bar, CMPoint point, int modifiers)
{
    CScBar* start = GetStartBar();
    CScBar* oldEnd = GetEndBar();
    if (!bar || !start || !oldEnd)
        return this;
    const CMPoint end = GetEndPoint();
    const int last = start->GetBarNo() + GetInterBarNum();
    const int to = bar->GetBarNo();
    if (to < last || (to == last && point.x() <= end.x()))
        return CScMultiBarMsg::DragStartHandle(bar, point, modifiers);
    // Past the end: the old end becomes the start and the pointer the new end.
    const int endTime = GetEndTimeSlice();
    const short endOffset = GetEndTimeSliceOffsetX();
    const short endStep = GetEndStaffStep();
    const short endStepOffset = GetEndStaffStepOffsetY();
    const bool level = LevelDrag(this, modifiers);
    const PieceLooks looks = GetPieceLooks();
    CScMultiBarMsg* moved = ReplaceInBar(oldEnd, [&](CScMultiBarMsg* copy) {
        auto* hairpin = static_cast<CScCrescendoMsg*>(copy);
        // Turning the direction keeps the shape at the fixed end: a crescendo is open at its end,
        // and once that end is the start it must be open there.
        hairpin->SetInversed(!hairpin->IsInversed());
        hairpin->SetTimePosition(endTime);
        hairpin->SetTimeSliceOffsetX(endOffset);
        hairpin->AttachToBar(end.x(), end.y());
        // Set after AttachToBar so that the saved height is the one that stands.
        hairpin->SetStaffStep(endStep);
        hairpin->SetStaffStepOffsetY(endStepOffset);
        hairpin->SetInterBarNum(to - last);
        hairpin->SetEndPoint(bar, point);
        if (level) {
            hairpin->SetEndStaffStep(endStep);
            hairpin->SetEndStaffStepOffsetY(endStepOffset);
        }
    });
    GivePieceLooks(moved, looks, looks.end, looks.end);
    return moved ? moved : this;
}

// The counterpart of DragStartHandle: dragged before the start, the old start becomes the end.
// With the start in bar 6 and the pointer in bar 4, the copy goes into bar 4 and spans 2. At the
// start's own x in the same bar the base still handles the drag.
CScMultiBarMsg* CScCrescendoMsg::DragEndHandle(CScBar* bar, CMPoint point, int modifiers)
{
    CScBar* start = GetStartBar();
    if (!bar || !start)
        return this;
    const int first = start->GetBarNo();
    const int to = bar->GetBarNo();
    if (to > first || (to == first && point.x() >= GetPosX()))
        return CScMultiBarMsg::DragEndHandle(bar, point, modifiers);
    // Before the start: the old start becomes the end and the pointer the new start.
    const int startTime = GetStoredTimePosition();
    const short startOffset = GetTimeSliceOffsetX();
    const short startStep = GetStaffStep();
    const short startStepOffset = GetStaffStepOffsetY();
    const bool level = LevelDrag(this, modifiers);
    const PieceLooks looks = GetPieceLooks();
    CScMultiBarMsg* moved = ReplaceInBar(bar, [&](CScMultiBarMsg* copy) {
        // The cast is unchecked and relies on ReplaceInBar handing over a copy of this same class.
        auto* hairpin = static_cast<CScCrescendoMsg*>(copy);
        hairpin->SetInversed(!hairpin->IsInversed());
        hairpin->AttachStartAt(point.x(), point.y());
        hairpin->SetEndTimeSlice(startTime);
        hairpin->SetEndTimeSliceOffsetX(startOffset);
        hairpin->SetEndStaffStep(startStep);
        hairpin->SetEndStaffStepOffsetY(startStepOffset);
        hairpin->SetInterBarNum(first - to);
        if (level) {
            hairpin->SetStaffStep(startStep);
            hairpin->SetStaffStepOffsetY(startStepOffset);
        }
    });
    GivePieceLooks(moved, looks, looks.start, looks.start);
    return moved ? moved : this;
}

namespace {

// Where a system staff's bars are measured from, on the pages: a bar stands there at its base position.
bool SystemStaffOrigin(CScSystemStaff* systemStaff, CMPoint* origin)
{
    CScBar* first = systemStaff ? systemStaff->GetBarAt(0) : nullptr;
    if (!first)
        return false;
    *origin = first->GetPositionOnPages() - CMPoint(first->GetBasePosX(), first->GetBasePosY());
    return true;
}

// Searches from the bottom staff upwards. A null system gives null, which lets GetDropBar's loop
// end by itself.
CScSystemStaff* LastVisibleSystemStaff(CScSystem* system)
{
    for (int i = system ? system->GetSystemStaffCount() - 1 : -1; i >= 0; --i) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
        if (systemStaff && systemStaff->IsVisible())
            return systemStaff;
    }
    return nullptr;
}

} // namespace

// Returns the bar that should own a hairpin dropped at the point, and rewrites the point into that
// bar's frame when another lookup succeeds. On each early return the given bar and point stay as
// they were.
CScBar* CScCrescendoMsg::GetDropBar(CScBar* bar, CMPoint* point)
{
    if (!bar || !point)
        return nullptr;
    CScSystemStaff* own = bar->GetSuperSystemStaff();
    if (!own)
        return bar;
    const int half = own->GetStaffHeightPt() / 2;
    // The division truncates towards zero, so the move needs nine full half heights above the bar.
    // With a staff height of 64, y -287 gives -8 and stays, while -288 gives -9 and goes on. The
    // test for 0 has to come first to avoid dividing by it.
    if (half == 0 || point->y() / half > -9)
        return bar;
    // A hairpin belongs under its notes: one dropped far above a staff belongs to the staff above.
    CScSystemStaff* above = own->GetPrevVisibleSystemStaff();
    // If no visible staff is above in this system, the earlier systems on the page are tried,
    // nearest first, each by its lowest visible staff.
    for (CScSystem* system = own->GetSystem(); !above && system;) {
        system = system->GetPrevSystemInPage();
        above = LastVisibleSystemStaff(system);
    }
    if (!above)
        above = own;
    CMPoint to;
    if (!SystemStaffOrigin(above, &to))
        return bar;
    // From the bar's frame to the pages and on to the target staff: point (20, -300) in a bar at
    // (500, 900), with the staff's origin at (100, 400), becomes (420, 200).
    const CMPoint inAbove = *point + bar->GetPositionOnPages() - to;
    CMPoint local;
    CScBar* found = above->FindBarAtPoint(inAbove, &local);
    if (!found)
        return bar;
    *point = local;
    return found;
}
