/*
 * Shows a column's system or page break as a clickable arrow and lets the user select or delete
 * it. Drawing enters through DrawColumnMark and a press on the page through FindColumnMarkAt; both
 * ask ShownMark for the mark and its origin, so what is hit matches what is drawn. Draw and
 * HitPart work in the mark's own coordinates and share m_rcDrawn, which Draw fills and
 * GetBoundRect hands to HitPart. MouseDown selects the mark, and OnDelete clears the break in the
 * score before the object itself goes.
 */
#include "score/spacing/CScLayoutMarkMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMOffscreenDC.h"
#include "foundation/draw/CMPen.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/OffscreenMDC.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/LayoutBreaks.h"

#include <QBrush>
#include <QIODevice>

CScLayoutMarkMsg::CScLayoutMarkMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kLayoutMark);
}

void CScLayoutMarkMsg::SetKind(unsigned char kind)
{
    // The change goes through ChangeMember under the property's id instead of a plain assignment,
    // so that it is recorded. SetProperty stores a value under the same id straight into the
    // member.
    ChangeMember<unsigned char>(this, kPropKind, m_nKind, kind);
}

void CScLayoutMarkMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    // An object of another class leaves the kind as it was. The drawn rectangle is not copied,
    // because Draw can produce it again.
    if (auto* source = qobject_cast<CScLayoutMarkMsg*>(other))
        m_nKind = source->m_nKind;
}

void CScLayoutMarkMsg::SetProperty(int id, const void* value)
{
    // The value must point to an unsigned char. A null value falls through to the base class, as
    // does a foreign id.
    if (id == kPropKind && value) {
        m_nKind = *static_cast<const unsigned char*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScLayoutMarkMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The cast makes the comparison independent of whether char is signed on the platform.
    if (static_cast<unsigned char>(tag) == kPropKind)
        return ScStreamReadValue<quint8>(device, &m_nKind);
    return CScObject::ReadProperty(device, tag, context);
}

bool CScLayoutMarkMsg::WriteProperties(QIODevice* device, void* context)
{
    // The tag byte goes first because ReadProperty chooses the member by it. The chain stops at
    // the first failed write, so the base properties follow only after a complete kind.
    return device->putChar(static_cast<char>(kPropKind)) && ScStreamWriteValue<quint8>(device, m_nKind) &&
           CScObject::WriteProperties(device, context);
}

// ---- editing
// ---------------------------------------------------------------------------------------------------

namespace {

// Both arrows in Draw reach from 0 to 44 across and from 0 to 48 down. The box used for hits is
// built from these two constants, so they must change together with the polygons.
constexpr int kMarkWidth = 44;
constexpr int kMarkHeight = 48;
constexpr int kCursorMove = 9;
constexpr int kHitTolerance = 4;

CScGuideBar* ColumnOf(CScObject* object)
{
    // The cast gives null for a null object as well as for an owner of another class, so callers
    // need a single test.
    return qobject_cast<CScGuideBar*>(object);
}

// The column's mark as the system shows it: over the column's first visible bar when that bar lies in the
// system; its origin is that bar's origin on the page moved by the mark's place.
CScLayoutMarkMsg* ShownMark(CScSystem* system, CScGuideBar* column, CMPoint* originOnPage)
{
    auto* mark = column ? qobject_cast<CScLayoutMarkMsg*>(column->GetLayoutMark()) : nullptr;
    // A deleted mark and one of kind kNoBreak count as no mark, so they are neither drawn nor hit.
    if (!system || !mark || mark->IsDeleted() || mark->GetKind() == CScLayoutMarkMsg::kNoBreak)
        return nullptr;
    CScBar* bar = column->GetFirstVisibleBar();
    CScSystemStaff* shown = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!shown || shown->GetSystem() != system)
        return nullptr;
    *originOnPage = CScPage::GetBarOriginOnPage(bar) + CMPoint(mark->GetPosX(), mark->GetPosY());
    // The origin is written only on this path; callers must test the returned mark before they use
    // it.
    return mark;
}

} // namespace

bool CScLayoutMarkMsg::IsPageBreakBeforeEmptyPage()
{
    if (m_nKind != kPageBreak)
        return false;
    // The qualified call goes round this class's own override, which would start the search at the
    // column's first visible bar instead of at the mark's real owner.
    auto* column = qobject_cast<CScGuideBar*>(CScObject::GetSuperObjectOfKind(ScKind::kGuideBar));
    CScPartList* partList = column ? column->GetPartList() : nullptr;
    CScStaff* staff = partList && partList->GetStaffCount() > 0 ? partList->GetStaffAt(0) : nullptr;
    // The page is reached through the first staff's bar at the column's index, whether that bar is
    // visible or not. A missing link anywhere in this chain ends in null and the answer false.
    CScBar* bar = staff ? staff->GetBarAt(column->GetBarIndex()) : nullptr;
    auto* page = bar ? qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    CScPage* next = page ? page->GetNextPage() : nullptr;
    return next && next->IsUserEmptyPage();
}

int CScLayoutMarkMsg::GetPosX()
{
    CScGuideBar* column = ColumnOf(GetSuperObject());
    // Aligns the arrow's right edge with the column's end: a view width of 200 gives 156. A column
    // narrower than the arrow gives a negative place, for example -14 for a width of 30.
    return column ? column->GetViewWidth() - kMarkWidth : 0;
}

int CScLayoutMarkMsg::GetPosY()
{
    CScScore* score = GetScore();
    CScScoreHeadSize* size = score ? score->GetHeadSize() : nullptr;
    // Negative values lie above the staff, so a larger staff height pushes the mark further up: a
    // height of 20 gives -168.
    return size ? -6 * size->GetStaffHeightPt() - 48 : -136;
}

CScObject* CScLayoutMarkMsg::GetSuperObjectOfKind(int kind)
{
    // The direct owner is tested, since a search by kind would come back to this method. Without a
    // column or a visible bar the ordinary owner chain answers.
    if (CScGuideBar* column = ColumnOf(GetSuperObject())) {
        if (CScBar* bar = column->GetFirstVisibleBar())
            return bar->GetSuperObjectOfKind(kind);
    }
    return CScObject::GetSuperObjectOfKind(kind);
}

CMRect CScLayoutMarkMsg::GetBoundRect()
{
    // A mark not drawn yet is drawn once into a tiny image just to fill m_rcDrawn. Four by four
    // pixels are enough because Draw assigns a fixed rectangle and measures nothing. If Draw
    // returns early the rectangle stays empty and the next call tries again.
    if (m_rcDrawn.IsRectEmpty()) {
        CMOffscreenDC image;
        image.Create(4, 4);
        if (CMDC* context = CreateOffscreenMDC(&image, nullptr)) {
            Draw(context, GetScore());
            DeleteOffscreenMDC(&image, context);
        }
    }
    return m_rcDrawn;
}

void CScLayoutMarkMsg::Draw(CMDC* dc, CScScore* score)
{
    // The early exits here and below leave m_rcDrawn untouched, so a mark drawn before keeps its
    // box. A null score does not prevent drawing.
    if (!dc || dc->IsPrinting() || !dc->GetHighSpeedDrawMode() || (score && score->IsScoreLocked()))
        return;
    const int mode = ApplicationMode::Get();
    if (mode != ApplicationMode::kNotation && mode != 3)
        return;
    // Points are relative to the mark's origin, so the caller must have moved the window origin
    // there. This arrow comes down from the upper right and points left, with its tip at (0, 28).
    static const CMPoint kSystemBreakArrow[12] = {{36, 0},  {44, 0},  {44, 24}, {40, 30}, {36, 32}, {20, 32},
                                             {20, 48}, {0, 28},  {20, 8},  {20, 24}, {34, 24}, {36, 22}};
    // This arrow rises from the lower left and points right, with its tip at (44, 20). Both arrays
    // need exactly the 12 points that the fill call names.
    static const CMPoint kPageBreakArrow[12] = {{0, 48},  {0, 24},  {4, 18},  {8, 16},  {24, 16}, {24, 0},
                                           {44, 20}, {24, 40}, {24, 24}, {12, 24}, {8, 26},  {8, 48}};
    if (m_nKind == kSystemBreak || m_nKind == kPageBreak) {
        const CMColorRef color = IsSelected() ? CMColorRef(28, 100, 224) : CMColorRef(112, 112, 224);
        CMPen pen(0, 2, color);
        QBrush brush(QColor(color.GetRed(), color.GetGreen(), color.GetBlue()));
        // The old pen and brush are kept as copies and selected again after the fill. The new ones
        // are locals of this block and must not stay selected once it ends.
        const QPen oldPen = *dc->SelectPen(&pen);
        const QBrush oldBrush = *dc->SelectBrush(&brush);
        dc->FillPolygon(m_nKind == kSystemBreak ? kSystemBreakArrow : kPageBreakArrow, 12, 1);
        dc->RestorePen(oldPen);
        dc->SelectBrush(&oldBrush);
    }
    // Set for every kind that gets this far, even when no arrow was painted.
    m_rcDrawn = CMRect(0, 0, kMarkWidth, kMarkHeight);
}

void CScLayoutMarkMsg::DrawColumnMark(CMDC* dc, CScScore* score, CScSystem* system, CScGuideBar* column)
{
    CMPoint origin;
    CScLayoutMarkMsg* mark = dc ? ShownMark(system, column, &origin) : nullptr;
    if (!mark)
        return;
    // The system is drawn from its own origin.
    origin.Offset(-system->GetOffsetPoint().x(), -system->GetOffsetPoint().y());
    // A mark at page x 500 in a system offset by 300 is drawn at 200. The window origin is put
    // back afterwards, or whatever is drawn next would be shifted too.
    const CMPoint saved = dc->GetWindowOrg();
    dc->OffsetWindowOrg(origin);
    mark->Draw(dc, score);
    dc->SetWindowOrg(saved);
}

CScLayoutMarkMsg* CScLayoutMarkMsg::FindColumnMarkAt(CScPage* page, const CMPoint& onPage, QPoint* inMark)
{
    // Systems and their columns are tried in order and the first hit wins where click areas
    // overlap. A null page ends the loop at once.
    for (int s = 0; page && s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int b = 0; system && b < system->GetBarCount(); ++b) {
            CMPoint origin;
            CScLayoutMarkMsg* mark = ShownMark(system, system->GetBarColumn(b), &origin);
            if (!mark)
                continue;
            // With the origin at (500, 100), a press at (510, 98) becomes (10, -2), which still
            // hits thanks to the tolerance.
            QPoint local(onPage.x() - origin.x(), onPage.y() - origin.y());
            if (mark->HitPart(nullptr, &local) == -1)
                continue;
            if (inMark)
                *inMark = local;
            return mark;
        }
    }
    return nullptr;
}

short CScLayoutMarkMsg::HitPart(CMDC* dc, QPoint* point)
{
    if (!point)
        return -1;
    CMRect rect = GetBoundRect();
    rect.InflateRect(kHitTolerance, kHitTolerance);
    const CMPoint p(*point);
    // The whole box is one part, number 0, with its edges included; -1 means no hit. Outside the
    // box the base class decides.
    if (p.x() >= rect.left() && p.x() <= rect.right() && p.y() >= rect.top() && p.y() <= rect.bottom())
        return 0;
    return CScObject::HitPart(dc, point);
}

bool CScLayoutMarkMsg::SetMouseCursor(CMDC* dc, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return false;
    const short part = HitPart(dc, point);
    // Stored before the test, so that a miss also replaces the part of an earlier hit.
    SetHitPartID(part);
    if (part == -1)
        return false;
    ScEditorHost::Get()->SetBusyCursor(kCursorMove);
    return true;
}

bool CScLayoutMarkMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    // The edit status is tested first, so the base class does not see the press while the score is
    // being edited.
    if ((score && score->IsEditStatus()) || !CScObject::MouseDown(dc, point, modifiers))
        return false;
    if (IsPageBreakBeforeEmptyPage()) {
        // The base class has already handled the press, so a mark that has become the current edit
        // object is released before the press is refused.
        if (GetCurrentEditObject() == this)
            SetCurrentEditObject(nullptr);
        return false;
    }
    // The press counts as handled even when there is no selection object to take the mark.
    if (CScSelect* select = GetSelect())
        select->SelectObject(this, modifiers, true);
    return true;
}

void CScLayoutMarkMsg::DragMoveTo(CScScore*, CMPoint, int, int) {}

bool CScLayoutMarkMsg::OnDelete(bool invalidate)
{
    CScScore* score = GetScore();
    CScGuideBar* column = ColumnOf(GetSuperObject());
    // The break is cleared while the mark still hangs in its column, whose bar index says which
    // break to remove. A mark with kind 0, no score or no column is simply deleted, without
    // touching the layout.
    if (score && m_nKind != 0 && column) {
        // Every column's mark is a break, the first column's too: its removal re-flows like any other.
        SetScoreLayoutBreak(score, column->GetBarIndex(), 0, true);
        score->Invalidate();
    }
    return CScObject::OnDelete(invalidate);
}
