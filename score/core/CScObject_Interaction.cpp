// What every score object does towards the editor view: the pixel hit test, the mouse protocol's base
// answers, its share of the refresh area, the rubber band, and the attributes and selection filters every
// object understands. Derived classes answer for themselves first and hand the rest to these.
#include "score/core/CScObject.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMOffscreenDraw.h"
#include "foundation/outline/CMRectsBound.h"
#include "score/core/KindCode.h"
#include "score/core/OffscreenMDC.h"
#include "score/core/RelatedScores.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QPoint>

#include <array>

namespace {

constexpr int kHitMargin = 4;           // a press this close to the box still reaches the pixel test
constexpr int kAnchorArrowMargin = 24;  // the arrow's head and line width around its box
constexpr int kPointingHandCursor = 13; // Qt::PointingHandCursor
constexpr int kIBeamCursor = 4;         // Qt::IBeamCursor

// Symbols that stand at a point of the staff as letters or a message are placed with the text pointer; the
// marks placed at a note or a beat with the pointing hand.
bool IsPlacedWithTextCursor(const CScObject* object)
{
    for (int kind : {ScKind::kGuitar, ScKind::kExpression, ScKind::kMIDIEvent, MakeKindCode("MDLM"),
                     ScKind::kMeasReprize, ScKind::kChordSymbol, ScKind::kRhythm}) {
        if (object->IsKindOf(kind))
            return true;
    }
    return false;
}

// The object's selected look must not decide the hit, and its drawing may change the context's font: both
// come back on every way out of the test.
class SelectedFlagKeeper
{
public:
    explicit SelectedFlagKeeper(CScObject* object) : m_pObject(object), m_bSelected(object->IsSelected())
    {
        if (m_bSelected)
            m_pObject->SetSelected(false);
    }
    ~SelectedFlagKeeper()
    {
        if (m_bSelected)
            m_pObject->SetSelected(true);
    }
    SelectedFlagKeeper(const SelectedFlagKeeper&) = delete;
    SelectedFlagKeeper& operator=(const SelectedFlagKeeper&) = delete;

private:
    CScObject* m_pObject;
    bool m_bSelected;
};

CScSelect* SelectOf(CScObject* object)
{
    CScScore* score = object->GetScore();
    return score ? score->GetSelect() : nullptr;
}

bool IsNoteKind(CScObject* object)
{
    return object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest) ||
           object->IsKindOf(ScKind::kNoteHead);
}

// The free graphics that the "graphics" filter takes as one group.
constexpr std::array<int, 23> kGraphicKinds = {
    MakeKindCode("HPE1"), MakeKindCode("HPE2"), MakeKindCode("8VAB"), MakeKindCode("BRAC"),
    MakeKindCode("LINE"), MakeKindCode("ARPE"), MakeKindCode("IMAG"), MakeKindCode("ELLI"),
    MakeKindCode("OTLI"), MakeKindCode("BEZI"), MakeKindCode("STGL"), MakeKindCode("TRIL"),
    MakeKindCode("ROUN"), MakeKindCode("BEBR"), MakeKindCode("RUBR"), MakeKindCode("CRES"),
    MakeKindCode("GLIS"), MakeKindCode("RECT"), MakeKindCode("HILT"), MakeKindCode("MULT"),
    MakeKindCode("POLY"), MakeKindCode("MUSY"), MakeKindCode("CuSy"),
};

bool IsGraphicKind(int kind)
{
    for (int each : kGraphicKinds) {
        if (each == kind)
            return true;
    }
    return false;
}

} // namespace

// ---- hit test
// ------------------------------------------------------------------------------------------------

short CScObject::HitPart(CMDC* dc, QPoint* point)
{
    if (!point || !IsDrawable())
        return -1;
    CMRect box = GetBoundRect();
    if (box.IsRectNull())
        return -1;
    box.InflateRect(kHitMargin, kHitMargin);
    if (!box.PtInRect(CMPoint(*point)))
        return -1;
    InitHitTestDC();
    CScHitTestSurface* surface = GetHitTestSurface();
    CMDC* context = CreateOffscreenMDC(&surface->image, dc);
    if (!context)
        return -1;
    {
        SelectedFlagKeeper keeper(this);
        CMDCState state(context);
        CScScore* score = GetScore();
        const int staffHeight = score && score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt() : 24;
        CMFont font;
        CScScoreFontCode* table = score ? score->GetDrawingFontCode() : CScKayFontCode::GetInstance();
        font.SetFontForDC(table->GetMusicFontName(), std::max(1, 4 * staffHeight), context, 0);
        context->SelectFont(&font);
        // The point falls on the surface's first pixel.
        context->SetWindowOrg(-point->x(), -point->y());
        context->SetHitDraw(true);
        Draw(context, score);
        context->SetHitDraw(false);
    }
    // The context still paints on the surface: its device is the image the object was drawn into.
    const bool inked = context->IsPixelSet(0, 0);
    DeleteOffscreenMDC(&surface->image, context);
    return inked ? 0 : -1;
}

void CScObject::AddToOutline(CMRectsBound* outline, CMPoint offset, bool)
{
    if (!outline || !IsVisible())
        return;
    CMRect box = GetBoundRect();
    if (box.IsRectNull())
        return;
    box.OffsetRect(offset);
    outline->AddRect(box);
}

// ---- mouse protocol
// ------------------------------------------------------------------------------------------

bool CScObject::SetMouseCursor(CMDC*, QPoint*, int)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus())
        return false;
    ScEditorHost::Get()->SetBusyCursor(IsPlacedWithTextCursor(this) ? kIBeamCursor : kPointingHandCursor);
    return true;
}

bool CScObject::MouseDown(CMDC* dc, QPoint* point, int)
{
    m_nHitPartID = HitPart(dc, point);
    if (m_nHitPartID == -1)
        return false;
    SetCurrentEditObject(this);
    return true;
}

bool CScObject::MouseUp(CMDC*, QPoint*, int)
{
    return false;
}

bool CScObject::MouseMove(CMDC* dc, QPoint*, int)
{
    // An object the in-place editor is changing (a text being typed) is drawn on the view at once instead of
    // waiting for the refresh area.
    CScScore* score = GetScore();
    if (!dc || !score || !score->IsEditStatus())
        return false;
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    QWidget* view = score->GetEdit() ? score->GetEdit()->GetEditView() : nullptr;
    if (!page || !view)
        return false;
    // The view's context paints over the whole view.
    CMOffscreenDraw buffer(dc, dc->GetGCRect());
    const CMPoint origin = dc->GetWindowOrg();
    dc->SetWindowOrg(origin + page->GetOffsetPoint() + GetOffsetPoint());
    Draw(dc, score);
    dc->SetWindowOrg(origin);
    return true;
}

bool CScObject::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return true;
    return MouseDown(dc, point, modifiers);
}

bool CScObject::SelectAloneOnDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if ((score && score->IsEditStatus()) || !CScObject::MouseDoubleClick(dc, point, modifiers))
        return false;
    CScSelect* select = GetSelect();
    if (select && select->IsMultiSelected()) {
        select->ClearSelection(true);
        select->SelectObject(this, modifiers, true);
    }
    return true;
}

bool CScObject::AddContextMenuItems(QMenu*)
{
    return false;
}

// ---- refresh area and rubber band
// ----------------------------------------------------------------------------

void CScObject::Invalidate()
{
    CScScore* score = GetScore();
    if (!score)
        return;
    if (!score->IsAbleToRefresh()) {
        ResetCachedRect();
        return;
    }
    CMRect rect = GetCachedRect();
    if (rect.IsRectEmpty())
        rect = GetTotalBoundRect();
    CScSelect* select = score->GetSelect();
    if (IsSelected() && select && !select->IsMultiSelected()) {
        const CMRect arrow = GetAnchorLineRect();
        if (!arrow.IsRectEmpty())
            rect = rect.IsRectEmpty() ? arrow : CMRect(rect.united(arrow));
    }
    if (!rect.IsRectEmpty()) {
        rect.OffsetRect(GetPositionOnPages(this));
        score->AddRefreshRect(rect);
    }
    if (auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar)))
        bar->SetFlagBit9(true);
    ResetCachedRect();
}

CMRect CScObject::GetAnchorLineRect()
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    if (!bar || bar->GetFlag(CScBar::kFlagAuxiliaryBar))
        return CMRect();
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column)
        return CMRect();
    // From the object to the place its time stands at on the bar's bottom line, in the object's frame.
    const CMPoint absolute = GetPositionOnPages(this);
    const CMPoint offset = GetOffsetPoint();
    const int x = column->GetPosXAtTime(GetTimePosition(), 0) + bar->GetPositionOnPages().x() - absolute.x();
    const int y = -offset.y();
    CMRect rect(0, 0, x, y);
    rect.NormalizeRect();
    rect.InflateRect(kAnchorArrowMargin, kAnchorArrowMargin);
    return rect;
}

void CScObject::IntersectsRect(CMRect rect)
{
    CScSelect* select = SelectOf(this);
    if (!select)
        return;
    const CMRect box = GetBoundRect();
    if (box.IsRectNull())
        return;
    if (rect.PtInRect(box.TopLeft()) && rect.PtInRect(box.BottomRight()))
        select->AddSelectObject(this, false);
}

// ---- attributes and selection filters
// ------------------------------------------------------------------------

int CScObject::SetAttribute(int code, int, void* data)
{
    switch (code) {
    case MakeActionCode("BRAC"):
        if (data) {
            Invalidate();
            SetBracketKind(static_cast<unsigned char>(*static_cast<const int*>(data) & 0xFF));
            Invalidate();
        }
        break;
    case MakeActionCode("DelO"): {
        // The request's flag tells the caller that something went.
        auto* request = static_cast<ScDeletionRecord*>(data);
        if (request)
            request->needsRelayout = 1;
        // Deleted in the full score, a symbol that the part scores hold only as a plain copy goes from them
        // too: the request lists the copies for their deletion step. A part score's own deletion stays its own.
        CScScore* score = GetScore();
        if (request && request->pObjects && (request->option & 1) == 0 && score && !score->IsPartScore() &&
            GoesWithItsPlainCopies(this))
            CollectPlainCopies(this, request->pObjects);
        Delete(true);
        break;
    }
    case MakeActionCode("SHOb"): {
        if (!data)
            break;
        const bool shown = *static_cast<const bool*>(data);
        SetVisible(shown);
        if (!shown && IsSelected() && !ScPreferenceStates::Get()->GetState_HidenObjectVisible()) {
            if (CScSelect* select = SelectOf(this))
                select->RemoveSelectObject(this, false);
        }
        break;
    }
    case MakeActionCode("SObX"):
        if (data)
            SetTimeSliceOffsetX(static_cast<short>(*static_cast<const int*>(data) & 0xFFFF));
        break;
    case MakeActionCode("SObY"):
        if (data)
            SetStaffStepOffsetY(static_cast<short>(*static_cast<const int*>(data) & 0xFFFF));
        break;
    case MakeActionCode("SetC"):
        if (data)
            SetColor(*static_cast<const CMColorRef*>(data), true);
        break;
    default:
        break;
    }
    return 0;
}

void CScObject::DoCommand(CScObject* select, int code, int kind)
{
    auto* selection = qobject_cast<CScSelect*>(select);
    if (!selection)
        return;
    auto* chord = IsKindOf(ScKind::kStem) ? qobject_cast<CScStem*>(this) : nullptr;
    const int heads = chord ? chord->GetNoteHeadCount() : 0;
    CScObject* added = nullptr;
    switch (code) {
    case MakeActionCode("F2No"):
        added = heads >= 2 ? chord->GetNoteHead(1) : nullptr;
        break;
    case MakeActionCode("F3no"):
        added = heads >= 3 ? chord->GetNoteHead(2) : nullptr;
        break;
    case MakeActionCode("FBNo"):
        added = heads >= 2 ? chord->GetLastNoteHead() : nullptr;
        break;
    case MakeActionCode("FTNo"):
        added = heads >= 2 ? chord->GetFirstNoteHead() : nullptr;
        break;
    case MakeActionCode("FGrA"):
        added = this;
        break;
    case MakeActionCode("FGra"):
        if (IsKindOf(ScKind::kNoteHead)) {
            CScStem* stem = static_cast<CScNoteHead*>(this)->GetSuperStem();
            added = stem && stem->IsGrace() ? this : nullptr;
        }
        break;
    case MakeActionCode("FHid"):
        added = IsVisible() ? nullptr : this;
        break;
    case MakeActionCode("FOth"):
        added = IsNoteKind(this) ? nullptr : this;
        break;
    case MakeActionCode("FRes"):
        added = IsKindOf(ScKind::kRest) ? this : nullptr;
        break;
    case MakeActionCode("FSim"):
        if (kind == MakeKindCode("Grap"))
            added = IsGraphicKind(GetObjectKind()) ? this : nullptr;
        else
            added = kind == GetObjectKind() ? this : nullptr;
        break;
    case MakeActionCode("FSte"):
        if (chord)
            added = chord;
        else if (IsKindOf(ScKind::kNoteHead))
            added = GetSuperObject();
        break;
    default:
        break;
    }
    if (added)
        selection->AddSelectObject(added, true);
}
