/*
 * Keeps a rest's own state and works out where the rest stands, how much room it takes and which
 * part of it a point hits. Edits go through recording setters, while copying and reading fill the
 * members directly. A rest shown on another staff has two halves that must agree, the link to the
 * view bar and an alias inside that bar; after reading, both are rebuilt from a staff number. The
 * geometry works in the rest's own frame, and GetDrawOffset supplies the shift that the bounding
 * rectangles add last.
 */
#include "score/notes/CScRest.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CScBeam.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/NoteFonts.h"
#include "score/notes/NoteGlyphBoxes.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Asks for the score only when the rest has a parent, so a detached rest gives null and callers
// fall back to defaults or return.
CScScore* ScoreOfRest(CScObject* object)
{
    return object && object->GetSuperObject() ? object->GetScore() : nullptr;
}

} // namespace

CScRest::CScRest(CScObject* superObject) : CScBaseNote(superObject)
{
    SetObjectKind(ScKind::kRest);
}

// ---- fields
// ---------------------------------------------------------------------------------------------------

void CScRest::SetRestType(unsigned char type)
{
    // The id is the one SetProperty switches on; there the value goes straight into the member,
    // without passing through this setter again.
    ChangeMember<unsigned char>(this, kPropRestType, m_nRestType, type);
}

void CScRest::SetSizePercent(short percent)
{
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
}

CScBar* CScRest::GetViewBarInStaffStep() const
{
    return qobject_cast<CScBar*>(m_pViewBar.data());
}

// Sets the link alone. The alias in the view bar is the business of AddViewBarAlias, to be called
// after this, and of RemoveViewBarAlias, which needs the link still in place.
void CScRest::SetViewBarInStaffStep(CScObject* bar)
{
    // The old bar is read from the member for this call, so the assignment has to come after it.
    ChangeObject<CScObject*>(this, kPropViewBar, m_pViewBar.data(), bar);
    m_pViewBar = bar;
}

CScBar* CScRest::GetShownBar() const
{
    CScBar* viewBar = GetViewBarInStaffStep();
    return viewBar ? viewBar : GetSuperBar();
}

// Four line spaces at 100 percent: a staff size of 8 gives 32, and a rest at 75 percent gives 24.
int CScRest::GetFontSize()
{
    return 4 * GetStaffSize() * m_nSizePercent / 100;
}

int CScRest::GetRestWidth()
{
    // 0 stands for "not measured yet". A stored width is returned without looking at size or type,
    // so it lasts until SetRestWidth or CopyRestFields replaces it.
    if (m_nRestWidth != 0)
        return m_nRestWidth;
    CScScore* score = ScoreOfRest(this);
    int size = 4 * (score && score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt()
                                                  : CScScoreHeadSize::kDefaultStaffHeightPt);
    CScBar* bar = GetSuperBar();
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    // The staff's percentage is applied first and the rest's own after it. A height of 8 on a 75
    // percent staff gives 32, then 24; a number staff takes half of that, 12, as the width.
    if (staff)
        size = size * staff->GetSizePercent() / 100;
    size = size * m_nSizePercent / 100;
    if (IsOnNumberStaff()) {
        m_nRestWidth = size / 2;
    } else {
        const QChar glyph = CScKayFontCode::GetInstance()->GetRest(GetNoteType());
        m_nRestWidth = NoteGlyphBoxes::GetScaledGlyphBox(glyph.unicode(), size).Width();
    }
    return m_nRestWidth;
}

// ---- whole-bar rests and placement
// ----------------------------------------------------------------------------

bool CScRest::IsMeasureRest()
{
    // Type 1 is the whole rest. A dot, a missing bar, the scan layout or a neighbouring note found
    // in either direction rules the whole-bar treatment out.
    if (GetNoteType() != 1 || GetDotCount() != 0)
        return false;
    if (!GetSuperBar())
        return false;
    if (IsScanMode())
        return false;
    return !GetPrevNote(false, true, false) && !GetNextNote(false, true, false);
}

QChar CScRest::GetRestGlyph(int* offsetY)
{
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const int s = GetStaffSize();
    const int type = GetNoteType();
    int offset = 0;
    // Type 1 uses the slash glyph whatever the note length; any other type takes the rest glyph
    // for its length.
    QChar glyph = m_nRestType == 1 ? table->GetSlashHead() : table->GetRest(type);
    if (m_nRestType == 0) {
        // Offsets are negative because y grows downward. With s = 8 a whole rest moves by -20, a
        // half rest by -15, a quarter by -16 and types 5 and 6 by -8; shorter ones stay at 0.
        switch (type) {
        case 0:
        case 3:
        case 4:
            offset = (-s * 4) / 2;
            break;
        case 1:
            offset = (-s * 5) / 2;
            break;
        case 2:
            offset = (-s * 4) / 2 + 1;
            break;
        case 5:
        case 6:
            offset = (-s * 2) / 2;
            break;
        default:
            offset = 0;
            break;
        }
    } else if (m_nRestType == 1) {
        offset = -s;
    }
    if (offsetY)
        *offsetY = offset;
    return glyph;
}

CMPoint CScRest::GetDrawOffset()
{
    CMPoint offset(0, 0);
    CScBar* bar = GetSuperBar();
    if (!bar)
        return offset;
    CScScore* score = ScoreOfRest(this);
    CScGuideBar* column = bar->GetSuperGuideBar();
    // Centring is skipped for the rest that is the score's edit target, so that one stays at its
    // own position.
    if (column && IsMeasureRest() && !GetFlag(kFlag13) && !IsOnNumberStaff() &&
        !(score && score->GetEditTarget() == this)) {
        // The middle of the column less half the rest's width. A note start of 20, a width of 100
        // and a rest 16 wide give 62. The rest's own x is subtracted because the result is added
        // to that position later.
        const int x = column->GetPosNoteStart() + column->GetPakWidth() / 2 - GetRestWidth() / 2 +
                      GetTimeSliceOffsetX() - GetPosX();
        offset.setX(x);
    }
    CScBar* shown = GetShownBar();
    if (shown && shown != bar) {
        // As for a head shown on another staff: the two bars stand apart only on the pages.
        const CMPoint shownAt = shown->GetPositionOnPages();
        const CMPoint ownAt = bar->GetPositionOnPages();
        offset += CMPoint(shownAt.x() - ownAt.x(), shownAt.y() - ownAt.y());
    }
    return offset;
}

// Both rows of a table are indexed by note type, and a negative placement is first replaced by the
// voice's stem direction. The result is a y relative to the staff's reference, 0 where no table
// applies.
int CScRest::GetVoiceOffsetY(int placement)
{
    CScBar* bar = GetSuperBar();
    if (!bar || IsOnNumberStaff())
        return 0;
    if (placement < 0)
        placement = GetVoiceStemDirection();
    const int s = GetStaffSize();
    const int type = GetNoteType();
    // The tables hold nine entries, for types 0 to 8; a larger type would read past their end.
    if (type > 8)
        return 0;
    switch (bar->GetStaffLineKind()) {
    case 6: {
        // These entries are whole line spaces: type 3 in the upper voice with s = 8 gives -24.
        static const int kUpper[9] = {-3, -2, -3, -3, -3, -4, -4, -5, -5};
        static const int kLower[9] = {4, 4, 3, 4, 4, 3, 4, 4, 5};
        if (placement == 1)
            return kUpper[type] * s;
        if (placement == 2)
            return kLower[type] * s;
        return 0;
    }
    case 2: {
        // Halves of the line space: each entry is the numerator n of n * s / 2.
        static const int kSingle[9] = {0, 2, 0, -1, -1, -3, -3, -5, -5};
        static const int kUpper[9] = {0, 0, -1, -3, -3, -5, -5, -7, -7};
        static const int kLower[9] = {2, 3, 2, 4, 3, 3, 5, 5, 7};
        const int* row = placement == 0   ? kSingle
                         : placement == 1 ? kUpper
                         : placement == 2 ? kLower
                                          : nullptr;
        // Multiplying before halving keeps the half spaces: type 3 in the upper voice with s = 8
        // gives -3 * 8 / 2 = -12. A placement outside 0 to 2 has no row and gives 0.
        return row ? row[type] * s / 2 : 0;
    }
    default:
        return 0;
    }
}

int CScRest::GetOffsetSide()
{
    const int y = GetPosY();
    return y > 0 ? 2 : y < 0 ? 1 : 0;
}

// ---- view bar
// -------------------------------------------------------------------------------------------------

void CScRest::AddViewBarAlias()
{
    CScBar* viewBar = GetViewBarInStaffStep();
    if (!viewBar)
        return;
    auto* alias = qobject_cast<CScObjectAlias*>(CreateScObject(&CScObjectAlias::staticMetaObject, viewBar));
    if (!alias)
        return;
    // The alias gets its original and the rest's time before it joins the view bar.
    // RemoveViewBarAlias later finds it by that original.
    alias->SetOriginalObject(this);
    alias->SetTimePosition(GetTimePosition());
    viewBar->AddSubObject(alias);
}

void CScRest::RemoveViewBarAlias()
{
    CScBar* viewBar = GetViewBarInStaffStep();
    if (!viewBar)
        return;
    for (CScObject* sub = viewBar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScObjectAlias*>(sub);
        if (alias && sub->IsKindOf(ScKind::kAlias) && alias->GetOriginalObject() == this) {
            // The loop must end here, since sub is the object just deleted and can't be asked for
            // its successor.
            alias->Delete(false);
            break;
        }
    }
    // Cleared last, because the search above starts from the view bar. The setter records the
    // change.
    SetViewBarInStaffStep(nullptr);
}

// Must run once the staves and their bars exist. The list is cast without a check, so its entries
// have to be rests that are still alive.
void CScRest::ResolveViewBarsAfterRead(CScScore* score)
{
    CMPtrArray* pending = score ? score->GetTempRestArray() : nullptr;
    if (!pending)
        return;
    for (int i = pending->GetSize() - 1; i >= 0; --i) {
        auto* rest = static_cast<CScRest*>(pending->GetAt(i));
        if (!rest || !rest->HasPendingViewStaff())
            continue;
        const int staffNo = rest->m_nPendingViewStaffNo;
        // Reset before the lookup: a number that leads nowhere is not tried again, and a rest
        // listed twice is handled once.
        rest->m_nPendingViewStaffNo = -1;
        CScStaff* staff = score->GetStaffAt(staffNo);
        CScBar* ownBar = rest->GetSuperBar();
        CScBar* viewBar = staff && ownBar ? staff->GetBarAt(ownBar->GetBarNo()) : nullptr;
        if (viewBar && viewBar != ownBar) {
            // Set directly and not through the setter, so that finishing a read is not recorded as
            // an edit. The alias comes next because it is created in the bar named by this link.
            rest->m_pViewBar = viewBar;
            rest->AddViewBarAlias();
        }
    }
}

// ---- note operations
// ------------------------------------------------------------------------------------------

bool CScRest::IsEditableInCurrentVoice()
{
    CScScore* score = ScoreOfRest(this);
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    if (!voices)
        return false;
    const unsigned char current = voices->GetCurrentVoice();
    // With no current voice (0), or another one than the rest's, the rest can be edited only if
    // flag 6 is set for its own voice. Passing this test still leaves the base's conditions to
    // meet.
    if ((current == 0 || current != GetVoice()) && !voices->IsVoiceFlag6(GetVoice()))
        return false;
    return CScBaseNote::IsEditableInCurrentVoice();
}

// A rest under a beam has the beam laid out again instead of being given a height of its own;
// without a beam its line position returns to 0.
unsigned char CScRest::ApplyAutoDirection()
{
    if (CScBeam* beam = GetBeam())
        beam->UpdateBeamLayout(-1);
    else
        SetLinePosY(0);
    return static_cast<unsigned char>(GetLinePosY());
}

void CScRest::UpdateDotPosX()
{
    CScScore* score = ScoreOfRest(this);
    if (!score || !score->GetHeadSpacing())
        return;
    // The gap is counted in quarters of a line space: a width of 12, a staff size of 8 and a gap
    // of 2 give 12 + 4 = 16.
    SetDotPosX(static_cast<short>(GetRestWidth() +
                                  GetStaffSize() * score->GetHeadSpacing()->GetGapNoteAndDot() / 4));
}

int CScRest::GetRestDotX()
{
    // A stored 0 means no place was set. The default is then worked out for this call and not
    // stored, so reading the position changes nothing in the rest.
    if (GetDotPosX() != 0)
        return GetDotPosX();
    CScScore* score = ScoreOfRest(this);
    const int gap = score && score->GetHeadSpacing() ? score->GetHeadSpacing()->GetGapNoteAndDot() : 0;
    return GetRestWidth() + GetStaffSize() * gap / 4;
}

void CScRest::OnInserted(CScBaseNote* templateNote)
{
    // The bar already gave the rest the template's voice and its time and length, the length cut at the bar
    // end; a whole copy would bring back the template's page position and uncut length, so only what the
    // template alone knows comes over: size and type.
    if (auto* source = qobject_cast<CScRest*>(templateNote); source && source != this) {
        SetSizePercent(source->m_nSizePercent);
        SetRestType(source->m_nRestType);
    }
    SetFlag(kFlag13, false, true);
    // -1 picks the height by the voice's stem direction, which relies on the bar having given the
    // rest its voice already.
    SetPosY(GetVoiceOffsetY(-1));
    // Follows the size and type set above, because a width not yet cached is measured from them.
    // The base call comes last so that it finds the rest fully placed.
    UpdateDotPosX();
    CScBaseNote::OnInserted(templateNote);
}

// ---- copies and stream
// ----------------------------------------------------------------------------------------

void CScRest::CopyRestFields(CScRest* other)
{
    // Members are assigned directly, without recording. The view link and the waiting staff number
    // are not taken over, since the alias in the other bar stands for the source, and the width is
    // reset to be measured again.
    if (!other || other == this)
        return;
    CopyNoteFields(other);
    m_nSizePercent = other->m_nSizePercent;
    m_nRestType = other->m_nRestType;
    m_nRestWidth = 0;
    m_pViewBar = nullptr;
    m_nPendingViewStaffNo = -1;
    SetFlag(kFlagMeasRestInCopy, false, false);
}

void CScRest::CopyData(CScObject* other)
{
    // An object of another kind casts to null, and CopyRestFields then leaves this rest as it is.
    CopyRestFields(qobject_cast<CScRest*>(other));
}

void CScRest::CopyFrom(CScObject* other)
{
    // Unlike CopyData this uses the recording setters and leaves the rest's view bar alone. The
    // base copy runs even when the source is not a rest.
    CScBaseNote::CopyFrom(other);
    auto* source = qobject_cast<CScRest*>(other);
    if (!source || source == this)
        return;
    SetSizePercent(source->m_nSizePercent);
    SetRestType(source->m_nRestType);
    SetFlag(kFlagMeasRestInCopy, false, true);
}

// The pointer must refer to a value of exactly the member's type: a short for the size, an
// unsigned char for the type, an object pointer for the view bar. Nothing checks this, and another
// type would be misread.
void CScRest::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        return;
    case kPropRestType:
        m_nRestType = *static_cast<const unsigned char*>(value);
        return;
    case kPropViewBar:
        m_pViewBar = *static_cast<CScObject* const*>(value);
        return;
    default:
        CScBaseNote::SetProperty(id, value);
    }
}

bool CScRest::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    case kPropRestType:
        return ScStreamReadValue<quint8>(device, &m_nRestType);
    case kPropViewBar: {
        qint32 staffNo = -1;
        if (!ScStreamReadValue<qint32>(device, &staffNo))
            return false;
        CScScore* score = ScoreOfRest(this);
        CMPtrArray* pending = score ? score->GetTempRestArray() : nullptr;
        // The staff may not exist yet, so the rest queues itself for ResolveViewBarsAfterRead. A
        // negative number, or a score without a list, drops the value but still answers true, as
        // its bytes were read properly.
        if (pending && staffNo >= 0) {
            m_nPendingViewStaffNo = staffNo;
            pending->Add(this);
        }
        return true;
    }
    default:
        return CScBaseNote::ReadProperty(device, tag, context);
    }
}

bool CScRest::ReadObject(QIODevice* device, int length, void* context)
{
    if (!CScBaseNote::ReadObject(device, length, context))
        return false;
    auto* streamContext = static_cast<CScStreamContext*>(context);
    CScBeam* beam = GetBeam();
    // For stream version 768 the first rest in a beam hands its size to the beam. This has to wait
    // for the base's read, which goes through the properties and so fills in the size.
    if (streamContext && streamContext->nVersion == 768 && beam && beam->GetFirstNoteInBeam() == this)
        beam->SetSizePercent(m_nSizePercent);
    return true;
}

bool CScRest::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // Values at their default are left out, so a reader must start from type 0 and 100 percent.
    // The first failed write ends the method with false.
    if (m_nRestType != 0 && !Write<quint8>(device, kPropRestType, m_nRestType))
        return false;
    if (m_nSizePercent != 100 && !Write<qint16>(device, kPropSizePercent, m_nSizePercent))
        return false;
    if (CScBar* viewBar = GetViewBarInStaffStep()) {
        CScStaff* staff = viewBar->GetStaff();
        // The link is stored as a staff number; -1 stands for a view bar without a staff, and
        // ReadProperty ignores it.
        if (!Write<qint32>(device, kPropViewBar, staff ? staff->GetStaffNo() : -1))
            return false;
    }
    return CScBaseNote::WriteProperties(device, context);
}

bool CScRest::OnDelete(bool invalidate)
{
    // Invalidated while the view bar is still set, because the drawing offset, and with it the
    // area to repaint, depends on that link.
    if (invalidate)
        Invalidate();
    RemoveViewBarAlias();
    return CScBaseNote::OnDelete(invalidate);
}

// ---- geometry
// -------------------------------------------------------------------------------------------------

CMRect CScRest::GetBoundRect()
{
    const int s = GetStaffSize();
    CMRect rect;
    if (IsOnNumberStaff() || GetFlag(kFlag13)) {
        // The digit "0" as the number font draws it at four line spaces.
        rect = CMRect(0, -4 * s, NumberDigitWidth(ScoreOfRest(this), 4 * s), 0);
        // Cancels the rest's own y, so the digit's foot stays on the staff's reference height
        // however far the rest is moved.
        rect.OffsetRect(0, -GetPosY());
    } else {
        int dy = 0;
        const QChar glyph = GetRestGlyph(&dy);
        rect = NoteGlyphBoxes::GetScaledGlyphBox(glyph.unicode(), GetFontSize());
        // A slash is shifted right by half its width; ordinary rests keep the glyph's own
        // horizontal place.
        const int dx = m_nRestType == 1 ? rect.Width() / 2 : 0;
        rect.OffsetRect(dx, dy);
    }
    rect.NormalizeRect();
    // Added last. GetSelectionRect and GetTotalBoundRect subtract the same offset to get back into
    // the rest's own frame.
    rect.OffsetRect(GetDrawOffset());
    return rect;
}

CMRect CScRest::GetSelectionRect()
{
    const int s = GetStaffSize();
    const int p = GetSizePercent();
    CMRect rect = GetBoundRect();
    rect.OffsetRect(-GetDrawOffset());
    // With s = 8 at 100 percent, breve, whole and half rests gain 4 above and below; then every
    // rest gains 4 at the sides and 2 above and below. Two dots push the right edge to at least 8
    // past the dot position.
    if (m_nRestType == 0 && GetNoteType() <= 2)
        rect.InflateRect(0, s * p / 200);
    rect.InflateRect(s / 2, s / 4);
    if (const int dots = GetDotCount(); dots > 0)
        rect.setRight(std::max(rect.right(), GetRestDotX() + dots * s * p / 200));
    return rect;
}

CMRect CScRest::GetTotalBoundRect()
{
    CMRect total = CScBaseNote::GetTotalBoundRect();
    total.InflateRect(4, 4);
    const int s = GetStaffSize();
    const int type = GetNoteType();
    const CMPoint offset = GetDrawOffset();
    // Everything below is drawn in the rest's own frame, the context moved by the drawing offset.
    CMRect own = GetBoundRect();
    own.OffsetRect(-offset);
    const bool digits = IsOnNumberStaff() || GetFlag(kFlag13);
    if (digits) {
        // Makes room for the underlines below the digit, half a line space for each step past a
        // quarter. Type 5 with s = 8 reaches 2 * 4 + 1 + 1 = 10 below the foot.
        if (type >= 3)
            own.IncludePoint(CMPoint(own.left(), -GetPosY() + (type - 3) * (s / 2) + s / 8 + 1));
        else
            own.IncludePoint(CMPoint(GetDashEndX(own.Width()) + own.Width() + 1, own.top()));
    } else if (type <= 2) {
        own.InflateRect(s / 2, s / 4);
    }
    // On a number staff the types below 3 are lengthened by dashes, so no room for dots is added
    // there.
    if (GetDotCount() > 0 && (!digits || type >= 3)) {
        // The dots start at the dot offset; on a number staff they sit a line space above the digit's foot.
        const int dotX = GetRestDotX();
        const CMRect dots = digits ? CMRect(dotX - 1, -GetPosY() - 2 * s, dotX + 4 * s, -GetPosY())
                                   : CMRect(dotX - 1, -5 * s, dotX + 4 * s, s);
        own.UnionRect(&own, &dots, false);
    }
    if (GetBracketKind() != 0) {
        // As the note base takes the brackets' room, but where the drawing puts them.
        CMRect brackets = GetSelectionRect();
        brackets.InflateRect(brackets.Height() / 2 + s / 2, s / 2);
        own.UnionRect(&own, &brackets, false);
    }
    own.NormalizeRect();
    // The offset goes back on only after all the parts are joined, since the base's total already
    // lies in the shifted frame.
    own.OffsetRect(offset);
    total.UnionRect(&total, &own, false);
    return total;
}

// ---- the dot handle
// ------------------------------------------------------------------------------------------------

int CScRest::GetDotOffsetY()
{
    const int s = GetStaffSize();
    // Shorter rests put their dots higher: with s = 8 a whole rest gives -24, a quarter -20, type
    // 6 -28 and type 8 -36. Types not listed give 0.
    switch (GetNoteType()) {
    case 1:
        return -3 * s;
    case 2:
    case 3:
    case 4:
    case 5:
        return (-5 * s) / 2;
    case 6:
    case 7:
        return (-7 * s) / 2;
    case 8:
        return (-9 * s) / 2;
    default:
        return 0;
    }
}

short CScRest::HitPart(CMDC* dc, QPoint* point)
{
    if (!point || !IsDrawable() || !IsEditableInCurrentVoice())
        return -1;
    const int s = GetStaffSize();
    const int dots = GetDotCount();
    const bool digits = IsOnNumberStaff() || GetFlag(kFlag13);
    // Tested before the base, so the dot handle wins where it overlaps another part.
    if (dots > 0 && (!digits || GetNoteType() >= 3)) {
        // The box widens with the dots: s = 9 gives half widths of 3, 4 and 6 for one, two and
        // three or more. Adding the half width to the dot position makes the box begin at the
        // first dot.
        const int halfWidth = dots == 1 ? s / 3 : dots == 2 ? s / 2 : (2 * s) / 3;
        const int halfHeight = s / 3;
        const int centreX = GetRestDotX() + halfWidth;
        const int centreY = digits ? -GetPosY() - s : GetDotOffsetY();
        if (std::abs(point->x() - centreX) <= halfWidth && std::abs(point->y() - centreY) <= halfHeight)
            return kPartDotHandle;
    }
    short part = CScBaseNote::HitPart(dc, point);
    // A point the base does not claim still counts as the body, part 0, when it falls inside the
    // bounding rectangle.
    if (part < 0 && GetBoundRect().PtInRect(CMPoint(point->x(), point->y())))
        part = 0;
    return part;
}

void CScRest::DragDotHandle(int pointX)
{
    const int s = GetStaffSize();
    // Four line spaces at the rest's size, as the chord's handle stops; a percent taken as a factor would let
    // the dots run a hundred times as far.
    const int limit = 4 * s * GetSizePercent() / 100;
    int x = pointX - GetAbsolutePos().x();
    // A stored 0 would read as "no place set" in GetRestDotX, so a pointer left of the rest gives
    // 1.
    if (x < 0)
        x = 1;
    // At 100 percent with s = 8 the limit is 32, so a pointer 50 units to the right of the rest
    // still stores 32.
    x = std::min(x, limit);
    // Invalidated on both sides of the change, because the area depends on the dot position: first
    // the old place of the dots, then the new one.
    Invalidate();
    SetDotPosX(static_cast<short>(x));
    Invalidate();
}
