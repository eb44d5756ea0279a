/*
 * Draws one music glyph chosen by its kind, with brackets where it has them, and handles its
 * placing, editing and storage. Draw leaves two areas behind: m_drawnBody, the glyph with its
 * brackets, and the cached rect, which also holds the anchor arrow. GetBoundRect returns the first
 * but judges by the second whether it is still current, so a change of look has to reset the
 * cached rect. Clicks, bar lookups and drops share OwnerRule, which makes them agree on the bar
 * that owns the mark.
 */
#include "score/dynamics/CScSingleMarkMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "score/core/KeyMoveStep.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/dynamics/MarkDrawing.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/midievents/MIDIMessageDrawing.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>

CScSingleMarkMsg::CScSingleMarkMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kSingleMark);
}

void CScSingleMarkMsg::SetKind(short kind)
{
    // An equal kind returns before ChangeMember, so it makes no change step and keeps the measured
    // area.
    if (kind == m_nKind)
        return;
    ChangeMember<short>(this, kPropKind, m_nKind, kind);
    // Another glyph takes other room.
    ResetCachedRect();
}

void CScSingleMarkMsg::SetSizePercent(short percent)
{
    if (percent == m_nSizePercent)
        return;
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
    ResetCachedRect();
}

void CScSingleMarkMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScSingleMarkMsg*>(other)) {
        // The members are assigned directly: the setters would reset the cached rect just copied
        // by the base, and m_drawnBody would no longer count as current.
        m_nKind = source->m_nKind;
        m_nSizePercent = source->m_nSizePercent;
        // The drawn area comes with the base's repaint area: a copy is met where the original is.
        m_drawnBody = source->m_drawnBody;
    }
}

void CScSingleMarkMsg::SetProperty(int id, const void* value)
{
    // Both properties are shorts, so one cast serves the two. The cached rect is reset as in the
    // setters, because this path does not pass through them.
    if (id == kPropKind || id == kPropSizePercent) {
        (id == kPropKind ? m_nKind : m_nSizePercent) = *static_cast<const short*>(value);
        ResetCachedRect();
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScSingleMarkMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropKind)
        return ScStreamReadValue<qint16>(device, &m_nKind);
    if (static_cast<unsigned char>(tag) == kPropSizePercent)
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    return CScObject::ReadProperty(device, tag, context);
}

bool CScSingleMarkMsg::WriteProperties(QIODevice* device, void* context)
{
    // The size is written only when it differs from 100. ReadProperty leaves the member untouched
    // when the tag is absent, so a mark about to be read must hold 100 already.
    if (!ScTagged::Write<qint16>(device, kPropKind, m_nKind) ||
        (m_nSizePercent != 100 && !ScTagged::Write<qint16>(device, kPropSizePercent, m_nSizePercent)))
        return false;
    return CScObject::WriteProperties(device, context);
}

CMRect CScSingleMarkMsg::GetBoundRect()
{
    // An empty cached rect marks m_drawnBody as out of date, since the setters reset the former
    // and leave the latter standing. If measuring draws nothing, the empty result below keeps the
    // old body from being returned.
    if (GetCachedRect().IsRectEmpty())
        MarkDrawing::MeasureMark(this);
    // Nothing drawn (no words, or words being typed over) is nothing to meet.
    return GetCachedRect().IsRectEmpty() ? CMRect() : m_drawnBody;
}

short CScSingleMarkMsg::HitPart(CMDC*, QPoint* point)
{
    return MarkDrawing::HitBounds(this, point, false);
}

void CScSingleMarkMsg::Draw(CMDC* dc, CScScore* score)
{
    if (!dc || (score && !score->IsEditStatus() && IsEditStarted()))
        return;
    const CMRect arrow = MarkDrawing::DrawAnchorArrowOfSelected(dc, this, score);
    const QChar glyph = CScKayFontCode::GetInstance()->GetSingleMark(m_nKind);
    const CMRect body =
        MarkDrawing::DrawMusicGlyphs(dc, this, CMString(QString(glyph)), CMDC::kAlignCenter | CMDC::kAlignBaseline);
    // The brackets follow the selection colour on screen, but a selected mark prints them in its
    // own colour.
    const QColor ink(IsSelected() && !dc->IsPrinting() ? gColorSelection : GetColor());
    // The returned area takes in the brackets, so a click on a bracket falls within the mark's
    // bounds.
    m_drawnBody = DrawBracketsBeside(dc, body, ink, m_nSizePercent, &m_rcLeftBracket, &m_rcRightBracket);
    // The arrow goes into the repaint area alone; were it part of m_drawnBody, selecting a mark
    // would enlarge the area in which it is met.
    SetCachedRect(MIDIMessageDrawing::UniteWithArrow(m_drawnBody, arrow));
}

int CScSingleMarkMsg::SetAttribute(int code, int value, void* data)
{
    const int word = data ? *static_cast<const int*>(data) : value;
    switch (code) {
    case MakeActionCode("BRAC"): {
        // Brackets of another kind have other shapes: the next drawing measures them again.
        const int result = CScObject::SetAttribute(code, value, data);
        // The base has to store the new bracket kind first, so that the next measurement already
        // sees it.
        m_rcLeftBracket = m_rcRightBracket = CMRect();
        ResetCachedRect();
        Invalidate();
        return result;
    }
    case MakeActionCode("ChSS"): {
        ScaleStaffStepOffsetY(word);
        return 0;
    }
    case MakeActionCode("OffX"):
    case MakeActionCode("OffY"):
        MoveByKeyStep(this, code, data);
        return 0;
    case MakeActionCode("SymZ"):
        Invalidate();
        // The percentage sits in the low 16 bits: 65636 gives 100. The repaint request before the
        // change is for the old extent, the one after it for the new.
        SetSizePercent(static_cast<short>(word & 0xFFFF));
        Invalidate();
        return 0;
    default:
        return CScObject::SetAttribute(code, value, data);
    }
}


bool CScSingleMarkMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || !point)
        return CScObject::MouseDown(dc, point, modifiers);
    BarMarkPlacement::PlaceAtPoint(this, point, tr("A mark cannot be placed outside a bar."), OwnerRule());
    return true;
}

BarMarkPlacement::Owner CScSingleMarkMsg::OwnerRule() const
{
    // Pedal marks far above a staff belong to the staff above; the other marks to the bar they stand in.
    const bool pedal = m_nKind == kPedalRelease || m_nKind == kPedalStart;
    // The rule is worked out from the present kind at each call. Changing the kind does not itself
    // move the mark to another bar; the new rule takes effect at the next placement or drop.
    return pedal ? BarMarkPlacement::Owner::kPedalRule : BarMarkPlacement::Owner::kBarUnderClick;
}

CScBar* CScSingleMarkMsg::FindTargetBar(CScBar* bar, QPoint* point)
{
    // Unlike the static function of the same name in CScExpressionMsg, this one needs an object,
    // because the rule depends on the mark's kind.
    return BarMarkPlacement::OwnerBar(bar, point, OwnerRule());
}

bool CScSingleMarkMsg::FindDropTarget(CScPage* page, CMPoint point, CScObject** found, CMPoint* local)
{
    // The base finds the target under the point first, and without one nothing is handed on.
    // HandDropToOwner receives both results by pointer, so the owner and the local point can be
    // changed together.
    if (!CScObject::FindDropTarget(page, point, found, local))
        return false;
    BarMarkPlacement::HandDropToOwner(found, local, OwnerRule());
    return true;
}
