#include "score/spanners/CScMultiBarMsgAlias.h"

#include "foundation/shortkeys/CShortKeyPress.h"

#include "foundation/outline/CMRectsBound.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CScBaseTieSlur.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScHighlightMsg.h"
#include "score/core/ObjectStream.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/SpannerRefreshBatch.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <QIODevice>
#include <QVector>

namespace {

// The number a bar has among the bars of its list (a staff's bar list): what the stream pairs with the
// spanner id. A bar outside a list is bar 0.
int BarNumberInList(CScBar* bar)
{
    auto* list = bar ? qobject_cast<CScObjectList*>(bar->GetSuperObject()) : nullptr;
    return list ? list->GetSubObjectIndex(bar) : 0;
}

// The spanner of a bar with a stored multi-bar id.
CScMultiBarMsg* FindSpannerInBar(CScBar* bar, int id)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* spanner = qobject_cast<CScMultiBarMsg*>(sub);
        if (spanner && !spanner->IsDeleted() && spanner->GetMultiBarMsgID() == id)
            return spanner;
    }
    return nullptr;
}

} // namespace

CScMultiBarMsgAlias::CScMultiBarMsgAlias(CScObject* superObject) : CScObjectAlias(superObject)
{
    SetObjectKind(ScKind::kMultiBarMsgAlias);
}

CScMultiBarMsg* CScMultiBarMsgAlias::GetOriginalMsg() const
{
    return qobject_cast<CScMultiBarMsg*>(GetOriginalObject());
}

void CScMultiBarMsgAlias::SetOriginalMsg(CScMultiBarMsg* spanner)
{
    SetOriginalObject(spanner);
}

CScBar* CScMultiBarMsgAlias::GetSuperBar() const
{
    return qobject_cast<CScBar*>(GetSuperObject());
}

bool CScMultiBarMsgAlias::IsStartAlias()
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    return spanner && spanner->GetStartAlias() == this;
}

bool CScMultiBarMsgAlias::IsEndAlias()
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    return spanner && spanner->GetEndBar() == GetSuperObject();
}

CScMultiBarMsgAlias* CScMultiBarMsgAlias::FindAliasIn(CScBar* bar, CScMultiBarMsg* spanner)
{
    if (!spanner)
        return nullptr;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub);
        if (alias && !alias->IsDeleted() && alias->GetOriginalObject() == spanner)
            return alias;
    }
    return nullptr;
}

void CScMultiBarMsgAlias::LinkParkedSpanner(CScMultiBarMsg* spanner)
{
    m_bParked = false;
    SetProperty(kPropOriginalObject, &spanner);
}

int CScMultiBarMsgAlias::GetPosX()
{
    return 0;
}

CMString CScMultiBarMsgAlias::GetKindName()
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    return spanner ? spanner->GetKindName() : CScObjectAlias::GetKindName();
}

void CScMultiBarMsgAlias::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScMultiBarMsgAlias*>(other)) {
        CScObject* spanner = source->GetOriginalObject();
        SetProperty(kPropOriginalObject, &spanner);
    }
}

bool CScMultiBarMsgAlias::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) != kPropSpanner)
        return CScObjectAlias::ReadProperty(device, tag, context);
    qint16 barNo = 0;
    qint16 id = 0;
    if (!ScStreamReadValue<qint16>(device, &barNo) || !ScStreamReadValue<qint16>(device, &id))
        return false;
    m_nParkedBarNo = barNo;
    m_nParkedID = id;
    // While a staff is read, its bar list holds the bars before the one being read; this alias's own bar
    // joins it only once read whole.
    CScBar* own = GetSuperBar();
    auto* list = own ? qobject_cast<CScObjectList*>(own->GetSuperObject()) : nullptr;
    CScBar* target = nullptr;
    if (!list || list->GetSubObjectIndex(own) == barNo) {
        target = own;
    } else if (list->GetSubObjectIndex(own) < 0) {
        const int read = list->GetSubObjectCount();
        if (barNo == read)
            target = own;
        else if (barNo >= 0 && barNo < read)
            target = qobject_cast<CScBar*>(list->GetSubObjectAt(barNo));
    } else if (barNo >= 0 && barNo < list->GetSubObjectCount()) {
        target = qobject_cast<CScBar*>(list->GetSubObjectAt(barNo));
    }
    if (!target) {
        // A bar the staff does not have: the alias links nothing, and the load removes it.
        return true;
    }
    CScMultiBarMsg* spanner = FindSpannerInBar(target, id);
    if (!spanner) {
        // Its spanner follows later in its own bar and links it when read.
        m_bParked = target == own;
        return true;
    }
    // Two aliases of one spanner in one bar: the stream is damaged.
    if (FindAliasIn(own, spanner))
        return false;
    CScObject* original = spanner;
    SetProperty(kPropOriginalObject, &original);
    return true;
}

bool CScMultiBarMsgAlias::ReadObject(QIODevice* device, int length, void* context)
{
    if (!GetSuperBar())
        return false;
    return CScObjectAlias::ReadObject(device, length, context);
}

void CScMultiBarMsgAlias::DropUnlinkedAliases(CScBar* bar, CScObject* lastBefore)
{
    QVector<CScObject*> unlinked;
    for (CScObject* sub = lastBefore ? lastBefore->GetNextObject() : bar->GetFirstSubObject(); sub;
         sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub);
        // What the writer needs to write it.
        if (alias && (!alias->GetOriginalMsg() || !alias->GetOriginalMsg()->GetStartBar()))
            unlinked.append(alias);
    }
    // Nothing read here belongs to an undo record yet.
    for (CScObject* alias : unlinked) {
        bar->RemoveSubObject(alias, false);
        delete alias;
    }
}

bool CScMultiBarMsgAlias::WriteProperties(QIODevice* device, void* context)
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    if (!spanner || !spanner->GetStartBar())
        return false;
    const int id = spanner->GetIndexInBar();
    if (!device->putChar(static_cast<char>(kPropSpanner)) ||
        !ScStreamWriteValue<qint16>(device, static_cast<qint16>(BarNumberInList(spanner->GetStartBar()))) ||
        !ScStreamWriteValue<qint16>(device, static_cast<qint16>(id)))
        return false;
    return CScObjectAlias::WriteProperties(device, context);
}

void CScMultiBarMsgAlias::DrawAlias(CMDC* dc, CScScore* score)
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    if (!spanner || spanner->IsDeleted())
        return;
    const int kind = spanner->GetSegmentKind(this);
    ResetCachedRect();
    if (kind == CScMultiBarMsg::SegmentNone)
        return;
    const bool printing = dc && dc->IsPrinting();
    if (!IsVisible() && (printing || !ScPreferenceStates::Get()->GetState_HidenObjectVisible()))
        return;
    // Drawn with its handles, the first piece tells the line the height it stands at, whatever kind draws it.
    if ((kind == CScMultiBarMsg::SegmentWhole || kind == CScMultiBarMsg::SegmentFirst) &&
        spanner->IsShowHandles(dc, score, this))
        spanner->SetFirstAliasBasePosY(GetPosY());
    const CMColorRef saved = spanner->GetColor();
    if (!IsVisible() && !printing)
        spanner->SetColor(gColorHidden, false);
    spanner->DrawSegment(dc, score, this, kind);
    spanner->SetColor(saved, false);
}

void CScMultiBarMsgAlias::Draw(CMDC* dc, CScScore* score)
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    if (!spanner || spanner->IsDeleted())
        return;
    if (score && (IsEditStarted() || spanner->IsEditStarted()))
        return;
    // A selected spanner is drawn whole by its own Draw.
    if (spanner->IsSelected() && dc && !dc->IsPrinting() && !dc->GetHitDraw())
        return;
    DrawAlias(dc, score);
}

void CScMultiBarMsgAlias::AddToOutline(CMRectsBound* outline, CMPoint offset, bool flag)
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    if (!outline || !spanner || !IsVisible())
        return;
    spanner->AddAliasToRectsBound(this, outline, offset, flag);
}

CMRect CScMultiBarMsgAlias::GetBoundRect()
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    if (!spanner || spanner->GetSegmentKind(this) == CScMultiBarMsg::SegmentNone)
        return CMRect();
    CMRect cached = GetCachedRect();
    if (cached.IsRectNull()) {
        // Not drawn since it changed: the drawing code works the rectangle out on a context without a
        // painter, which measures text as a painting one does but paints nothing. Every sync of the volta
        // brackets asks this of each piece it touches, in every staff.
        CMDC dc;
        dc.SetHitDraw(true);
        DrawAlias(&dc, GetScore());
        cached = GetCachedRect();
    }
    return cached;
}

CScMultiBarMsgAlias* CScMultiBarMsgAlias::FindPieceAlias(QPoint* point)
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    CScBar* bar = GetSuperBar();
    if (!spanner || !bar || spanner->GetSegmentKind(this) != CScMultiBarMsg::SegmentNone)
        return this;
    CScSystemStaff* system = bar->GetSuperSystemStaff();
    const int count = spanner->GetAliasCount();
    for (int i = 0; i < count; ++i) {
        CScMultiBarMsgAlias* alias = spanner->GetAliasAt(i);
        CScBar* aliasBar = alias ? alias->GetSuperBar() : nullptr;
        if (!aliasBar || aliasBar->GetSuperSystemStaff() != system ||
            spanner->GetSegmentKind(alias) == CScMultiBarMsg::SegmentNone)
            continue;
        if (point) {
            // A bar hands its sub-objects the point relative to their own offset: from this alias's frame
            // into the drawing alias's.
            const CMPoint shift = bar->GetPositionOnPages() + GetOffsetPoint() - aliasBar->GetPositionOnPages() -
                                  alias->GetOffsetPoint();
            *point += QPoint(shift.x(), shift.y());
        }
        return alias;
    }
    return this;
}

bool CScMultiBarMsgAlias::MovesAlone(short part, int kind, int modifiers)
{
    // Ctrl alone on the body of the piece a line starts with lifts or lowers that piece without moving the
    // line to other bars.
    return part == 0 && (kind == CScMultiBarMsg::SegmentWhole || kind == CScMultiBarMsg::SegmentFirst) &&
           CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kPieceAloneDrag);
}

short CScMultiBarMsgAlias::HitPart(CMDC* dc, QPoint* point)
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    if (!spanner || !point)
        return -1;
    QPoint moved = *point;
    if (CScMultiBarMsgAlias* piece = FindPieceAlias(&moved); piece != this)
        return piece->HitPart(dc, &moved);
    CMPoint at(point->x(), point->y());
    return spanner->AliasHitPart(dc, &at, this);
}

bool CScMultiBarMsgAlias::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    CScScore* score = GetScore();
    if (!spanner || !score || score->IsEditStatus() || !point)
        return false;
    QPoint moved = *point;
    if (CScMultiBarMsgAlias* piece = FindPieceAlias(&moved); piece != this)
        return piece->SetMouseCursor(dc, &moved, modifiers);
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    spanner->SetHitPartID(part);
    if (part == -1)
        return false;
    if (part != 0 && part != 1 && part != 2)
        return spanner->SetHandleCursor();
    const bool highlight = qobject_cast<CScHighlightMsg*>(spanner) != nullptr;
    if (part == 1 || part == 2) {
        // The ends of a volta bracket and of a highlight move along the bars only.
        const bool alongBars = highlight || qobject_cast<CScEndingMsg*>(spanner);
        ScEditorHost::Get()->SetBusyCursor(alongBars ? Qt::SizeHorCursor : Qt::SizeAllCursor);
        return true;
    }
    const int kind = spanner->GetSegmentKind(this);
    // A highlight has no height of its own: any of its pieces moves it whole.
    const bool onlyVertical =
        !highlight && (kind >= CScMultiBarMsg::SegmentMiddle || MovesAlone(part, kind, modifiers));
    ScEditorHost::Get()->SetBusyCursor(onlyVertical ? Qt::SizeVerCursor : Qt::SizeAllCursor);
    return true;
}

bool CScMultiBarMsgAlias::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    CScScore* score = GetScore();
    if (!spanner || !score || score->IsEditStatus() || !point)
        return false;
    // A press over a later bar of a piece belongs to the alias that draws the piece.
    QPoint moved = *point;
    if (CScMultiBarMsgAlias* piece = FindPieceAlias(&moved); piece != this)
        return piece->MouseDown(dc, &moved, modifiers);
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    spanner->SetHitPartID(part);
    if (part == -1)
        return false;
    const int kind = spanner->GetSegmentKind(this);
    if (part == 1 || part == 2 || part == 3 || part >= 500) {
        spanner->SetClickedAlias(this);
        SetCurrentEditObject(spanner);
    } else if (part == 0 && qobject_cast<CScHighlightMsg*>(spanner)) {
        // A highlight has no height of its own: a press on any of its pieces takes it whole.
        SetCurrentEditObject(spanner);
    } else if (part != 0 || kind >= CScMultiBarMsg::SegmentMiddle) {
        // The body of a continuation moves only this piece, up or down.
        SetCurrentEditObject(this);
        if (CScSelect* select = score->GetSelect()) {
            select->RemoveSelectObject(spanner, false);
            select->SelectObject(this, modifiers, false);
        }
        return true;
    } else if (MovesAlone(part, kind, modifiers)) {
        // A drag lifts or lowers the first piece alone; the press still selects the line as a Ctrl press does,
        // so that Ctrl clicks gather lines into one selection.
        SetCurrentEditObject(this);
    } else {
        SetCurrentEditObject(spanner);
    }
    // A click on any piece of the line selects the spanner itself.
    if (CScSelect* select = score->GetSelect())
        select->SelectObject(spanner, modifiers, false);
    return true;
}

bool CScMultiBarMsgAlias::MouseMove(CMDC*, QPoint*, int)
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    CScScore* score = GetScore();
    if (!spanner || !score || score->IsEditStatus())
        return false;
    if (!IsEditStarted())
        SetEditStarted(true);
    return true;
}

bool CScMultiBarMsgAlias::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    CScScore* score = GetScore();
    if (!spanner || !score || score->IsEditStatus() || !point)
        return CScObject::MouseDoubleClick(dc, point, modifiers);
    QPoint moved = *point;
    CScMultiBarMsgAlias* piece = FindPieceAlias(&moved);
    const short part = piece->HitPart(dc, &moved);
    piece->SetHitPartID(part);
    spanner->SetHitPartID(part);
    if (part == -1)
        return false;
    // The dialog speaks of this spanner alone: the other objects of a selection leave it.
    if (CScSelect* select = score->GetSelect()) {
        if (select->IsMultiSelected())
            select->ClearSelection(true);
        select->SelectObject(spanner, modifiers, true);
    }
    // Only the piece that starts the line opens it; a continuation on a later system is merely selected.
    const int kind = spanner->GetSegmentKind(piece);
    if (kind == CScMultiBarMsg::SegmentWhole || kind == CScMultiBarMsg::SegmentFirst) {
        piece->Invalidate();
        spanner->OnAliasDoubleClick();
    }
    return true;
}

bool CScMultiBarMsgAlias::MouseUp(CMDC*, QPoint* point, int)
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    CScScore* score = GetScore();
    if (!spanner || !score || score->IsEditStatus())
        return false;
    if (!IsEditStarted())
        return true;
    SetEditStarted(false);
    if (point && GetHitPartID() == 0) {
        // The point is in this alias's frame: the piece moves by the pointer's distance from the press.
        CScSelect* select = score->GetSelect();
        CScBar* bar = GetSuperBar();
        if (select && bar) {
            const int pressY = select->GetDragStartPos().y() - bar->GetPositionOnPages().y() - GetPosY();
            const int dy = point->y() - pressY;
            CMString name = GetKindName();
            const bool opened = CScActionProcess::StartProcess(MakeActionCode("MvMA"), score, &name, true);
            Invalidate();
            SetPosY(GetPosY() + dy);
            // A line drawn whole by this piece ends at the end alias's height: it moves along, so the line
            // keeps its slope.
            CScMultiBarMsgAlias* end = spanner->GetEndAlias();
            if (spanner->GetSegmentKind(this) == CScMultiBarMsg::SegmentWhole && end && end != this) {
                end->Invalidate();
                end->SetPosY(end->GetPosY() + dy);
            }
            if (auto* ending = qobject_cast<CScEndingMsg*>(spanner))
                ending->KeepHookEndsOnPieceMove(this, dy);
            Invalidate();
            if (opened)
                CScActionProcess::EndProcess(false, score, nullptr, false);
        }
    }
    return true;
}

void CScMultiBarMsgAlias::SetProperty(int id, const void* value)
{
    const bool wasDeleted = IsDeleted();
    CScObjectAlias::SetProperty(id, value);
    // Undo restores the bar's chain before the flags, and the spanner before its aliases: once the flag
    // clears, the piece can be measured and drawn again. Its rectangle was dropped when it went.
    if (id == kPropFlags && wasDeleted && !IsDeleted()) {
        ResetCachedRect();
        Invalidate();
    }
}

void CScMultiBarMsgAlias::Invalidate()
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    if (!spanner)
        return;
    if (SpannerRefreshBatch::Defers(spanner)) {
        ResetCachedRect();
        return;
    }
    CScObjectAlias::Invalidate();
}

CMRect CScMultiBarMsgAlias::GetAnchorLineRect()
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    CScBar* bar = GetSuperBar();
    if (!spanner || !bar || bar->GetFlag(CScBar::kFlagAuxiliaryBar))
        return CMRect();
    const int kind = spanner->GetSegmentKind(this);
    CMPoint p1;
    CMPoint p2;
    spanner->GetSegmentPoints(this, &p1, &p2, kind);
    return spanner->GetAnchorLinkRect(this, kind, p1, p2);
}

int CScMultiBarMsgAlias::SetAttribute(int code, int value, void* data)
{
    CScMultiBarMsg* spanner = GetOriginalMsg();
    auto intOf = [&] { return data ? *static_cast<const int*>(data) : value; };
    switch (code) {
    case MakeActionCode("BaPl"):
    case MakeActionCode("ChKn"): {
        // A selection-wide flip or kind change reaches the spanner through its selected aliases: the command
        // gives the listed spanners the code once, so a spanner is listed once and not at all when it is
        // selected itself (the selection hands it the code already). A record with the flag clear (the
        // completion of a replayed step) collects nothing: its list is the step's own.
        const auto* record = static_cast<const CScCurveFlipRecord*>(data);
        auto* listed = record && (record->flag & 1) ? static_cast<CMPtrArray*>(record->objects) : nullptr;
        if (spanner && listed && !spanner->IsSelected() && listed->Find(spanner) < 0)
            listed->Add(spanner);
        return 0;
    }
    case MakeActionCode("ChSS"): {
        const int sizes = intOf();
        if (sizes / 1000 > 0)
            SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() * (sizes % 1000) / (sizes / 1000)));
        return 0;
    }
    case MakeActionCode("OffY"):
        // The nudge record carries the distance; its first field is a pointer, not a distance.
        if (data) {
            Invalidate();
            SetPosY(GetPosY() + static_cast<const CScMoveRequest*>(data)->nStep);
            Invalidate();
        }
        return 0;
    case MakeActionCode("FtUp"):
    case MakeActionCode("FtNm"):
    case MakeActionCode("FtSt"):
    case MakeActionCode("FtSz"):
        // An ending shown again in a later bar takes its font on the ending itself.
        if (auto* ending = qobject_cast<CScEndingMsg*>(spanner))
            return ending->SetAttribute(code, value, data);
        return 0;
    case MakeActionCode("DelO"): {
        // A piece selected alone is the line's look on one system: deleting it hides it, and the line keeps
        // its bars and its other pieces. The caller learns that the selection changed.
        if (auto* record = static_cast<ScDeletionRecord*>(data))
            record->needsRelayout = 1;
        Invalidate();
        SetVisible(false);
        Invalidate();
        return 0;
    }
    case MakeActionCode("SetC"):
        if (spanner && data) {
            spanner->SetColor(*static_cast<const CMColorRef*>(data), true);
            spanner->Invalidate();
        }
        return 0;
    default:
        return CScObjectAlias::SetAttribute(code, value, data);
    }
}
