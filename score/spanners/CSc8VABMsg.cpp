#include "score/spanners/CSc8VABMsg.h"

#include "foundation/outline/CMRectsBound.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMPen.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/effects/CScNoteTransposeEffect.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/NoteGlyphBoxes.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <cstdlib>

CSc8VABMsg::CSc8VABMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::k8VAB);
    const bool quiet = IsNoUndoable();
    SetNoUndoable(true);
    SetKind(0);
    m_nStickHeight = static_cast<short>(1.5 * GetLineSpace());
    SetFlags(static_cast<int>(GetFlag() | kFlagHorizoned | kFlagAliasLabel | kFlagOwnerLabel | kFlagBraceDraw),
             false);
    SetNoUndoable(quiet);
}

int CSc8VABMsg::TranspositionOfKind(int kind)
{
    switch (kind) {
    case 0:
    case 2:
        return 12;
    case 1:
        return -12;
    case 3:
    case 4:
        return 24;
    case 5:
        return -24;
    default:
        return 0;
    }
}

void CSc8VABMsg::SetKind(unsigned char kind)
{
    if (GetEffect() && kind == m_nKind)
        return;
    ChangeMember<unsigned char>(this, kPropKind, m_nKind, kind);
    auto* effect = new CScNoteTransposeEffect;
    effect->SetTranspose(static_cast<short>(TranspositionOfKind(kind)));
    SetEffect(effect);
}

void CSc8VABMsg::ChangeKind(unsigned char kind)
{
    const bool wasBelow = IsBelowKind(m_nKind);
    SetKind(kind);
    if (IsBelowKind(m_nKind) != wasBelow)
        MoveToOtherSide();
}

void CSc8VABMsg::MoveToOtherSide()
{
    CScBar* start = GetStartBar();
    if (!start)
        return;
    // Bar y runs down from the staff's bottom line, so the middle line lies two spaces up: y mirrors to
    // -4 spaces - y. A line above stays clear of the notes by the same distance below.
    auto mirrored = [](int y, int space) { return -4 * space - y; };
    // The first piece stands at the line's own y plus its alias's, the last at the end's y plus its alias's:
    // the line's heights mirror and the aliases' lifts turn round. A continuation piece's line stands at its
    // alias's y inside the alias's own frame, twice over, and mirrors as a whole.
    const int startSpace = start->GetLineSpace();
    CScBar* end = GetEndBar();
    const int endY = end ? GetEndPoint().y() : 0;
    SetPosY(mirrored(GetPosY(), startSpace));
    if (end)
        SetEndPosYInBar(end, mirrored(endY, end->GetLineSpace()));
    for (int i = 0; i < GetAliasCount(); ++i) {
        CScMultiBarMsgAlias* alias = GetAliasAt(i);
        if (!alias || alias->IsDeleted())
            continue;
        const int lift = alias->GetPosY();
        if (GetSegmentKind(alias) == SegmentMiddle)
            alias->SetPosY(mirrored(2 * lift, alias->GetLineSpace()) / 2);
        else
            alias->SetPosY(-lift);
    }
    SetStickHeight(static_cast<short>(-m_nStickHeight));
}

void CSc8VABMsg::SetStickHeight(short height)
{
    ChangeMember<short>(this, kPropStickHeight, m_nStickHeight, height);
}

void CSc8VABMsg::SetLabelHeight(short height)
{
    ChangeMember<short>(this, kPropLabelHeight, m_nLabelHeight, height);
}

CMRect CSc8VABMsg::GetLabelGlyphRect(bool bracket)
{
    CScScoreFontCode* font = CScKayFontCode::GetInstance();
    const QChar glyph = bracket ? font->GetParenthesisOpen() : font->GetOctaveLabel(m_nKind <= 5 ? m_nKind : 0);
    const tagRECT box = NoteGlyphBoxes::GetGlyphBoxRect(glyph.unicode());
    const float k = 4.0f * GetLineSpace() / 100.0f;
    CMRect rect(static_cast<int>(box.left * k - 0.5f), static_cast<int>(box.top * k - 0.5f),
                static_cast<int>(box.right * k + 0.5f), static_cast<int>(box.bottom * k + 0.5f));
    rect.NormalizeRect();
    return rect;
}

void CSc8VABMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CSc8VABMsg*>(other)) {
        m_nKind = source->m_nKind;
        m_nStickHeight = source->m_nStickHeight;
        m_nLabelHeight = source->m_nLabelHeight;
    }
}

void CSc8VABMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropKind:
        m_nKind = *static_cast<const unsigned char*>(value);
        break;
    case kPropStickHeight:
        m_nStickHeight = *static_cast<const short*>(value);
        break;
    case kPropLabelHeight:
        m_nLabelHeight = *static_cast<const short*>(value);
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

bool CSc8VABMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropKind: {
        quint8 kind = 0;
        if (!ScStreamReadValue<quint8>(device, &kind))
            return false;
        // A fresh effect for the kind; a stored effect read later replaces it.
        const bool quiet = IsNoUndoable();
        SetNoUndoable(true);
        SetKind(kind);
        SetNoUndoable(quiet);
        return true;
    }
    case kPropStickHeight:
        return ScStreamReadValue<qint16>(device, &m_nStickHeight);
    case kPropLabelHeight:
        return ScStreamReadValue<qint16>(device, &m_nLabelHeight);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

bool CSc8VABMsg::WriteProperties(QIODevice* device, void* context)
{
    if (!ScTagged::Write<qint16>(device, kPropStickHeight, m_nStickHeight) ||
        (m_nKind != 0 && !ScTagged::Write<quint8>(device, kPropKind, m_nKind)) ||
        !ScTagged::Write<qint16>(device, kPropLabelHeight, m_nLabelHeight))
        return false;
    return CScMultiBarMsg::WriteProperties(device, context);
}

int CSc8VABMsg::SetAttribute(int code, int value, void* data)
{
    auto intOf = [&] { return data ? *static_cast<const int*>(data) : value; };
    auto boolOf = [&] { return data ? *static_cast<const bool*>(data) : value != 0; };
    switch (code) {
    case MakeActionCode("8VKn"):
        Invalidate();
        ChangeKind(static_cast<unsigned char>(intOf() & 0xFF));
        Invalidate();
        return 0;
    case MakeActionCode("8VSV"):
        Invalidate();
        SetOwnerLabel(boolOf());
        Invalidate();
        return 0;
    case MakeActionCode("8VAV"):
        Invalidate();
        SetAliasLabel(boolOf());
        Invalidate();
        return 0;
    case MakeActionCode("8VBV"):
        Invalidate();
        SetBraceDraw(boolOf());
        Invalidate();
        return 0;
    case MakeActionCode("ChKn"): {
        // The kinds in the order the sign button steps through them.
        static const unsigned char kNext[6] = {1, 3, 0, 4, 5, 2};
        Invalidate();
        ChangeKind(m_nKind <= 5 ? kNext[m_nKind] : 0);
        Invalidate();
        return 0;
    }
    case MakeActionCode("ChSS"): {
        short stick = m_nStickHeight;
        short label = m_nLabelHeight;
        if (ScaleBySizeChange(intOf(), &stick) && ScaleBySizeChange(intOf(), &label)) {
            SetStickHeight(stick);
            SetLabelHeight(label);
        }
        CScMultiBarMsg::SetAttribute(code, value, data);
        return 0;
    }
    default:
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
}

void CSc8VABMsg::CompleteAction(int code, void* data)
{
    switch (code) {
    case MakeActionCode("ChMA"):
        if (auto* other = qobject_cast<CSc8VABMsg*>(static_cast<QObject*>(data))) {
            Invalidate();
            SetStickHeight(other->GetStickHeight());
            Invalidate();
        }
        return;
    case MakeActionCode("ChME"):
        if (auto* other = qobject_cast<CSc8VABMsg*>(static_cast<QObject*>(data))) {
            Invalidate();
            SetOwnerLabel(other->IsOwnerLabel());
            SetAliasLabel(other->IsAliasLabel());
            SetBraceDraw(other->IsBraceDraw());
            Invalidate();
        }
        return;
    case MakeActionCode("ChMP"):
        if (data) {
            SetLabelHeight(*static_cast<const short*>(data));
            Invalidate();
        }
        return;
    default:
        CScMultiBarMsg::CompleteAction(code, data);
    }
}

void CSc8VABMsg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    if (!dc || !alias)
        return;
    CMPoint s;
    CMPoint e;
    GetSegmentPoints(alias, &s, &e, kind);
    m_rectLabel = CMRect();
    if (kind >= SegmentNone)
        return;
    const CMColorRef color = GetSegmentColor(dc, alias);
    const int width = GetLineWidth(dc);
    CMPen pen(1, width, color);
    QPen* oldPen = dc->SelectPen(&pen);
    const CMColorRef oldText = dc->SetTextColor(color);
    const bool antialiasing = dc->SetAntialiasing(false);
    CScScoreFontCode* fonts = CScKayFontCode::GetInstance();
    CMFont font;
    font.SetFontForDC(fonts->GetMusicFontName(), std::max(1, 4 * GetLineSpace()), dc, 0);
    QFont* oldFont = dc->SelectFont(&font);
    const QChar sign = fonts->GetOctaveLabel(m_nKind <= 5 ? m_nKind : 0);
    const CMRect signRect = GetLabelGlyphRect(false);
    const CMRect parenRect = GetLabelGlyphRect(true);
    const int labelY = static_cast<int>(signRect.Height() * 0.8 + m_nLabelHeight);
    const bool handles = IsShowHandles(dc, score, alias);
    const int stick = m_nStickHeight;
    CMPoint p0 = s;
    auto drawSign = [&](bool bracketed) {
        if (bracketed) {
            CMString text;
            text += fonts->GetParenthesisOpen();
            text += sign;
            text += fonts->GetParenthesisClose();
            dc->TextOut(s.x(), s.y() + labelY, text);
            m_rectLabel = parenRect;
            m_rectLabel.setRight(parenRect.right() + signRect.right() + parenRect.right());
        } else {
            dc->DrawChar(s.x(), s.y() + labelY, sign, false);
            m_rectLabel = signRect;
        }
        m_rectLabel.OffsetRect(0, labelY);
        p0.setX(s.x() + m_rectLabel.right() + 4);
    };
    auto polyline = [dc](std::initializer_list<CMPoint> points) {
        QVector<CMPoint> list(points);
        dc->Polyline(list.data(), list.size());
    };
    const bool inversed = IsInversed();
    const bool continuationSign = IsOwnerLabel() && IsAliasLabel();
    // The far end of the hook from the line, at the start or the end; the line's own height where none.
    int hookBottom = e.y();
    int hookTop = s.y();
    if (inversed && (kind == SegmentWhole || kind == SegmentFirst)) {
        const CMPoint hook(s.x(), s.y() + stick);
        hookTop = hook.y();
        polyline({hook, s, e});
        if (handles)
            DrawCtrlPoint(dc, hook, gColorControlPoint);
    } else if (inversed) {
        polyline({s, e});
    } else if (kind == SegmentWhole) {
        const CMPoint hook(e.x(), e.y() + stick);
        hookBottom = hook.y();
        if (IsOwnerLabel()) {
            drawSign(false);
            // A sign wider than the way to the end leaves no room for a line.
            if (p0.x() <= e.x()) {
                polyline({p0, e, hook});
                if (handles)
                    DrawCtrlPoint(dc, hook, gColorControlPoint);
            }
        } else {
            polyline({p0, e, hook});
            if (handles)
                DrawCtrlPoint(dc, hook, gColorControlPoint);
        }
    } else if (kind == SegmentFirst) {
        if (IsOwnerLabel())
            drawSign(false);
        polyline({p0, e});
    } else if (kind == SegmentMiddle) {
        if (continuationSign)
            drawSign(IsBraceDraw());
        polyline({p0, e});
    } else if (kind == SegmentLast) {
        const CMPoint hook(e.x(), e.y() + stick);
        hookBottom = hook.y();
        if (continuationSign)
            drawSign(IsBraceDraw());
        polyline({p0, e, hook});
        if (handles)
            DrawCtrlPoint(dc, hook, gColorControlPoint);
    }
    dc->SelectFont(oldFont);
    dc->SetAntialiasing(antialiasing);
    dc->SetTextColor(oldText);
    dc->SelectPen(oldPen);
    // The rectangle holds both ends of the line and the hook's end, whichever way the hook points.
    CMRect rect(s.x(), std::min({s.y(), hookTop, e.y(), hookBottom}), e.x(),
                std::max({s.y(), hookTop, e.y(), hookBottom}));
    rect.NormalizeRect();
    rect.InflateRect(4, 4);
    const int margin = std::max(static_cast<int>(width / 2.0 + 0.5), GetHandleMargin());
    rect.InflateRect(margin + 4, margin + 4);
    if (!m_rectLabel.IsRectNull()) {
        m_rectLabel.OffsetRect(s);
        CMRect label = m_rectLabel;
        label.InflateRect(4, 4);
        CMRect united;
        united.UnionRect(&rect, &label, true);
        rect = united;
    }
    alias->SetCachedRect(rect);
    CScMultiBarMsg::DrawSegment(dc, score, alias, kind);
}

short CSc8VABMsg::AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias)
{
    if (!point || !alias || !IsDrawable() || !alias->IsDrawable())
        return -1;
    const int t = dc ? std::max(1, dc->DPtoLP(3)) : 3;
    const int kind = GetSegmentKind(alias);
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    // A line in one system whose end has lost its piece has no place for its sign or hook: the handles and
    // the body decide.
    if (kind == SegmentWhole && (!start || !end || !GetEndAlias()))
        return CScMultiBarMsg::AliasHitPart(dc, point, alias);
    if (kind == SegmentWhole) {
        if (std::abs(point->x() - GetPosX()) <= t && std::abs(point->y() - GetPosY()) <= t)
            return 1;
        const CMPoint e = GetEndPoint();
        const int endX = e.x() + end->GetPosX() - start->GetPosX();
        // The hook is only where it is drawn: not on a turned-round line, whose hook hangs from the start, nor
        // behind a sign that leaves no room for the line.
        const bool hooked =
            !IsInversed() && (!IsOwnerLabel() || GetPosX() + GetLabelGlyphRect(false).right() + 4 <= endX);
        if (hooked && std::abs(point->x() - endX) <= t && std::abs(point->y() - e.y() - m_nStickHeight) <= t)
            return kPartHook;
    } else if (kind == SegmentLast && !IsInversed()) {
        CMPoint p1;
        CMPoint p2;
        if (GetEndSegmentPoints(alias, &p1, &p2) && std::abs(point->x() - p2.x()) <= t &&
            std::abs(point->y() - p2.y() - m_nStickHeight) <= t)
            return kPartHook;
    }
    const CMRect label = GetOwnerLabelRect(alias);
    if (!label.IsRectNull() && label.PtInRect(*point))
        return kPartLabel;
    return CScMultiBarMsg::AliasHitPart(dc, point, alias);
}

void CSc8VABMsg::AddAliasToRectsBound(CScMultiBarMsgAlias* alias, CMRectsBound* outline, CMPoint origin, bool)
{
    if (!alias || !outline)
        return;
    const int kind = GetSegmentKind(alias);
    if (kind < SegmentWhole || kind > SegmentLast)
        return;
    CMPoint s;
    CMPoint e;
    GetSegmentPoints(alias, &s, &e, kind);
    CMRect line(s.x(), s.y() - 4, e.x(), e.y() + 4);
    line.NormalizeRect();
    // The sign is where the piece last drew it: drawn again on a context that paints nothing, keeping what
    // the piece and the line had cached.
    const CMRect pieceCached = alias->GetCachedRect();
    const CMRect lineCached = GetCachedRect();
    CMDC measure;
    measure.SetHitDraw(true);
    DrawSegment(&measure, GetScore(), alias, kind);
    CMRect label = m_rectLabel;
    alias->SetCachedRect(pieceCached);
    SetCachedRect(lineCached);
    line.OffsetRect(origin);
    outline->AddRect(line);
    if (!label.IsRectNull()) {
        label.OffsetRect(origin);
        outline->AddRect(label);
    }
}

CMRect CSc8VABMsg::GetOwnerLabelRect(CScMultiBarMsgAlias* alias)
{
    if (!alias || !IsOwnerLabel() || IsInversed())
        return CMRect();
    const int kind = GetSegmentKind(alias);
    if (kind != SegmentWhole && kind != SegmentFirst)
        return CMRect();
    CMPoint s;
    CMPoint e;
    GetSegmentPoints(alias, &s, &e, kind);
    // As the drawing places the sign.
    CMRect rect = GetLabelGlyphRect(false);
    rect.OffsetRect(0, static_cast<int>(rect.Height() * 0.8 + m_nLabelHeight));
    rect.OffsetRect(s);
    return rect;
}

bool CSc8VABMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    if (point && score && score->IsEditStatus() && IsEditStarted()) {
        // While the line is drawn out its hook turns to the side the pointer went: dragged up from where the
        // line starts it points up, dragged down it points down. A drag kept level, within a line space of the
        // start, points it at the staff, as a line below the staff (an 8vb) needs it: a hand is never quite
        // level, and the pointer a pixel low must not turn the hook away.
        CMPoint local;
        if (!FindBarUnderPointer(score, *point, &local))
            return false;
        const short length = static_cast<short>(std::abs(m_nStickHeight));
        const int space = GetLineSpace();
        const int rise = GetPosY() - local.y();
        // Bar y runs down from the staff's bottom line: the middle line lies two spaces up.
        const bool up = std::abs(rise) < space ? GetPosY() > -2 * space : rise > 0;
        const short wanted = up ? static_cast<short>(-length) : length;
        if (wanted != m_nStickHeight)
            SetStickHeight(wanted);
        return CScMultiBarMsg::MouseMove(dc, point, modifiers);
    }
    const short part = GetHitPartID();
    if (!point || !score || score->IsEditStatus() || (part != kPartLabel && part != kPartHook))
        return CScMultiBarMsg::MouseMove(dc, point, modifiers);
    if (IsSpannerDragCancelled())
        return true; // taken back with Escape until the release
    const CMPoint at(point->x(), point->y());
    if (BeginOwnHandleDrag(score))
        m_nLabelGrabY = PressInOwnFrame().y() - m_nLabelHeight;
    if (part == kPartHook) {
        SetStickHeight(static_cast<short>(HeightBelowEnd(at)));
    } else {
        // The sign stays by its line: from 0.8 of its height above its place to 0.2 below, and on its page.
        CScBar* start = GetStartBar();
        CMPoint held = OwnFrameToPages(at);
        if (start)
            ClampPointToPage(start->GetSuperObjectOfKind(ScKind::kPage), &held, kHandleDragPageMargin);
        held = held - OwnFrameToPages(CMPoint());
        const int h = GetLabelGlyphRect(false).Height();
        const int wanted = held.y() - m_nLabelGrabY;
        SetLabelHeight(static_cast<short>(std::clamp(wanted, static_cast<int>(-0.8 * h), static_cast<int>(0.2 * h))));
    }
    Invalidate();
    // Left out of the score's picture while dragged: the view shows the hook and the sign as they are now.
    if (dc && dc->isActive())
        DrawDragPreview(dc, score, *point);
    return true;
}

bool CSc8VABMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    const short part = GetHitPartID();
    if (!point || !score || score->IsEditStatus() || (part != kPartLabel && part != kPartHook))
        return CScMultiBarMsg::MouseUp(dc, point, modifiers);
    EndOwnHandleDrag(score);
    return true;
}

bool CSc8VABMsg::SetHandleCursor()
{
    const short part = GetHitPartID();
    if (part == kPartHook)
        ScEditorHost::Get()->SetBusyCursor(Qt::SizeVerCursor);
    else if (part == kPartLabel)
        ScEditorHost::Get()->SetBusyCursor(Qt::SizeAllCursor);
    else
        return false;
    return true;
}
