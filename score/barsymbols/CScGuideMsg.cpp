#include "score/barsymbols/CScGuideMsg.h"

#include "score/services/ScEditorHost.h"

#include "foundation/outline/CMRectsBound.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <QIODevice>
#include <QtGlobal>
#include <QPoint>
#include <QPointer>

CScGuideMsg::CScGuideMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kGuideMsg);
}

CScGuideBar* CScGuideMsg::GetColumn() const
{
    return qobject_cast<CScGuideBar*>(GetSuperObject());
}

CScGuideMsgAlias* CScGuideMsg::FindAliasIn(CScObject* bar)
{
    auto* list = qobject_cast<CScObjectList*>(bar);
    if (!list)
        return nullptr;
    for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
        if (alias && !alias->IsDeleted() && alias->GetOriginalMsg() == this)
            return alias;
    }
    return nullptr;
}

namespace {

// The bars of the symbol's column, one per staff of its part list, in staff order.
QVector<CScBar*> ColumnBars(const CScGuideMsg* symbol)
{
    QVector<CScBar*> bars;
    CScGuideBar* column = symbol->GetColumn();
    CScPartList* partList = column ? column->GetPartList() : nullptr;
    const int index = column ? column->GetBarIndex() : -1;
    for (int s = 0; partList && index >= 0 && s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        if (CScBar* bar = staff ? staff->GetBarAt(index) : nullptr)
            bars.append(bar);
    }
    return bars;
}

// A bar not yet laid out into a system counts as visible: a score without systems still shows its symbols
// once it is laid out, and the aliases must exist by then.
bool IsBarShown(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
    return !systemStaff || systemStaff->IsVisible();
}

} // namespace

QVector<CScGuideMsgAlias*> CScGuideMsg::GetSubObjectListAlias()
{
    QVector<CScGuideMsgAlias*> aliases;
    for (CScBar* bar : ColumnBars(this)) {
        if (CScGuideMsgAlias* alias = FindAliasIn(bar))
            aliases.append(alias);
    }
    return aliases;
}

CScGuideMsgAlias* CScGuideMsg::CreateAlias(CScBar* bar, bool force)
{
    if (!bar || (!force && HasAliasIn(bar)))
        return nullptr;
    auto* alias = qobject_cast<CScGuideMsgAlias*>(CreateScObject(&CScGuideMsgAlias::staticMetaObject, bar));
    if (!alias)
        return nullptr;
    alias->SetOriginalMsg(this);
    alias->SetColor(GetColor(), true);
    alias->SetVisible(IsVisible());
    bar->AddSubObject(alias);
    PlaceAlias(alias);
    alias->Invalidate();
    return alias;
}

void CScGuideMsg::CreateAliases()
{
    // A symbol is given its aliases once, when it is placed; a second call only fills in what is missing, and
    // the debug output says so, since a caller that meets aliases here may be placing the symbol twice.
    if (!GetSubObjectListAlias().isEmpty())
        qWarning("guide symbol already has aliases when its aliases are created");
    const QVector<CScBar*> bars = ColumnBars(this);
    if (IsKindOf(ScKind::kBarNumber)) {
        for (CScBar* bar : bars) {
            if (IsBarShown(bar)) {
                CreateAlias(bar, false);
                return;
            }
        }
        return;
    }
    if (IsKindOf(ScKind::kLongRest)) {
        for (CScBar* bar : bars)
            CreateAlias(bar, false);
        return;
    }
    for (int s = 0; s < bars.size(); ++s) {
        CScStaff* staff = bars[s]->GetStaff();
        if (!staff || !staff->IsGuideMsgShow())
            continue;
        // A marked staff hidden in this system hands its alias down to the next staff that is shown.
        for (int t = s; t < bars.size(); ++t) {
            if (IsBarShown(bars[t])) {
                CreateAlias(bars[t], false);
                break;
            }
        }
    }
}

void CScGuideMsg::DeleteAliases()
{
    CScSelect* selection = GetScore() ? GetScore()->GetSelect() : nullptr;
    for (CScGuideMsgAlias* alias : GetSubObjectListAlias()) {
        if (selection && alias->IsSelected())
            selection->RemoveSelectObject(alias, false);
        alias->Delete(true);
    }
}

void CScGuideMsg::PlaceAliases()
{
    for (CScGuideMsgAlias* alias : GetSubObjectListAlias()) {
        if (!alias->IsPlacedByHand())
            PlaceAlias(alias);
    }
}

void CScGuideMsg::SetColorToAll(const CMColorRef& color)
{
    SetColor(color, true);
    for (CScGuideMsgAlias* alias : GetSubObjectListAlias())
        alias->SetColor(color, true);
}

CMRect CScGuideMsg::GetAliasRect(CScObject*)
{
    return CMRect();
}

void CScGuideMsg::AddAliasRect(CScObject* alias, CMRectsBound* outline, CMPoint origin, bool)
{
    if (!alias || !outline)
        return;
    CMRect rect = alias->GetBoundRect();
    rect.OffsetRect(origin);
    outline->AddRect(rect);
}

void CScGuideMsg::PlaceAlias(CScObject* alias)
{
    if (alias)
        alias->SetOffsetPoint(GetPosX(), GetPosY());
}

bool CScGuideMsg::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    if (CScObject::SetMouseCursor(dc, point, modifiers))
        return true;
    const short part = GetHitPartID();
    const bool firstParts = IsKindOf(ScKind::kCoda) || IsKindOf(ScKind::kTempo);
    if (part == -1 || (firstParts && part != 0 && part != 1)) {
        SetHitPartID(-1);
        return false;
    }
    ScEditorHost::Get()->SetBusyCursor(IsKindOf(ScKind::kLongRest) ? Qt::PointingHandCursor : Qt::SizeAllCursor);
    if (!firstParts)
        SetHitPartID(-1);
    return true;
}

namespace {

constexpr int kEditActionNames = 4;
constexpr int kMoveActionName = 3;

} // namespace

bool CScGuideMsg::MouseMove(CMDC*, QPoint*, int)
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    CMPoint offset;
    if (!select || score->IsEditStatus() || GetHitPartID() != 1 || !GetSecondPartOffset(&offset))
        return false;
    // A press the release of the last drag never reached starts afresh from where the part is shown.
    if (!m_bSecondPartDrag || select->GetDragStartPos() != m_ptSecondPartPress) {
        m_ptSecondPartStart = offset;
        m_ptSecondPartPress = select->GetDragStartPos();
        m_bSecondPartDrag = true;
    }
    // Measured from the press rather than the last move, so that a move the view skipped loses no way.
    const CMPoint moved = select->GetCurMousePos() - select->GetDragStartPos();
    Invalidate();
    SetSecondPartOffset(m_ptSecondPartStart + moved, false);
    Invalidate();
    return true;
}

bool CScGuideMsg::MouseUp(CMDC*, QPoint*, int)
{
    CScScore* score = GetScore();
    if (!m_bSecondPartDrag)
        return false;
    m_bSecondPartDrag = false;
    CMPoint dropped;
    if (!score || !GetSecondPartOffset(&dropped))
        return false;
    // The moves were shown only; the step records the way from where the drag began.
    SetSecondPartOffset(m_ptSecondPartStart, false);
    if (dropped == m_ptSecondPartStart)
        return true;
    CMString name = GetKindName() + LoadTableString(kEditActionNames, kMoveActionName);
    if (!CScActionProcess::StartProcess(MakeActionCode("MOFS"), score, &name, true))
        return true;
    Invalidate();
    SetSecondPartOffset(dropped, true);
    Invalidate();
    // A part score keeps its own offsets: the family follows a drag in the full score only.
    if (score->IsPartScore())
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    else
        CScActionProcess::EndProcess(true, this, this, true);
    return true;
}

void CScGuideMsg::DrawSymbol(CMDC*, CScScore*, CScObject*) {}

short CScGuideMsg::HitTestAliasRect(QPoint* point, CScObject* alias)
{
    if (!point || !alias)
        return -1;
    return GetAliasRect(alias).PtInRect(CMPoint(point->x(), point->y())) ? 0 : -1;
}

short CScGuideMsg::HitTestAlias(CMDC* dc, QPoint* point, CScObject* alias)
{
    if (HitTestAliasRect(point, alias) == -1)
        return -1;
    // The alias draws the symbol in its own colour; black ink tells on the white test surface whatever
    // colour the user gave it.
    const CMColorRef colour = alias->GetColor();
    alias->SetColor(CMColorRef(0, 0, 0), false);
    const short hit = alias->CScObject::HitPart(dc, point);
    alias->SetColor(colour, false);
    return hit;
}

void CScGuideMsg::SetProperty(int id, const void* value)
{
    if (id == kPropGuideMsgID) {
        m_nGuideMsgID = *static_cast<const int*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScGuideMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropGuideMsgID)
        return ScStreamReadValue<qint32>(device, &m_nGuideMsgID);
    return CScObject::ReadProperty(device, tag, context);
}

bool CScGuideMsg::WriteProperties(QIODevice* device, void* context)
{
    if (!ScTagged::Write<qint32>(device, kPropGuideMsgID, m_nGuideMsgID))
        return false;
    return CScObject::WriteProperties(device, context);
}

void CScGuideMsg::SetSelected(bool on)
{
    CScObject::SetSelected(on);
    for (CScGuideMsgAlias* alias : GetSubObjectListAlias())
        alias->SetSelected(on);
}

void CScGuideMsg::ResetCachedRect()
{
    for (CScGuideMsgAlias* alias : GetSubObjectListAlias())
        alias->CScObject::ResetCachedRect();
    CScObject::ResetCachedRect();
}

void CScGuideMsg::Invalidate()
{
    for (CScGuideMsgAlias* alias : GetSubObjectListAlias())
        alias->Invalidate();
}

bool CScGuideMsg::OnDelete(bool invalidate)
{
    DeleteAliases();
    return CScObject::OnDelete(invalidate);
}
