/*
 * Keeps a clef's type, its size in percent and its staff-line kind, finds the glyph and height for
 * them, and re-places the notes around it when it is moved or deleted. Measuring and drawing both
 * take glyph and offset from GetClefGlyph, so a change there reaches both. Drawing or measuring
 * through DrawClef refreshes the cached rectangle, and changing type or size drops it. A position
 * is set as an x but is also kept as a time plus an offset, which the test for a courtesy clef
 * reads back. Moving and deleting first settle the clef's own state and then update the note
 * heads, because these are placed by the clef in force.
 */
#include "score/barattributes/CScClefMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "score/barattributes/BarAttributeChanges.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/notes/NoteGlyphBoxes.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <QFont>

CScClefMsg::CScClefMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kClef);
}

unsigned char CScClefMsg::GetLineKindOfClef(unsigned char type)
{
    if (type == 0 || type == 16)
        return 0;
    return type == 15 ? 7 : 6;
}

// The line kind is derived anew on each call and replaces one set earlier through
// SetStaffLineKind, so a differing line kind has to be set after the type.
void CScClefMsg::SetClefType(unsigned char type)
{
    ChangeMember<unsigned char>(this, kPropClefType, m_nClefType, type);
    SetStaffLineKind(static_cast<char>(GetLineKindOfClef(type)));
    ResetCachedRect();
}

void CScClefMsg::SetClefSize(char size)
{
    // Going through unsigned char restores sizes above 127: 150 arrives in a signed char as -106
    // and is stored as 150.
    const auto value = static_cast<unsigned char>(size);
    if (value == m_nClefSize)
        return;
    ChangeMember<unsigned char>(this, kPropClefSize, m_nClefSize, value);
    ResetCachedRect();
}

void CScClefMsg::SetStaffLineKind(char kind)
{
    ChangeMember<unsigned char>(this, kPropStaffLineKind, m_nStaffLineKind, static_cast<unsigned char>(kind));
}

int CScClefMsg::GetClefFontSize(int lineSpace) const
{
    // Multiplying before dividing keeps the rounding to the last step: a line space of 24 at 75
    // percent gives 7200 / 100 = 72.
    return 4 * lineSpace * m_nClefSize / 100;
}

QChar CScClefMsg::GetClefGlyph(unsigned char type, int s, int* offsetY) const
{
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    // The line space at the clef's own size, for example 18 for s 24 at 75 percent. The offsets
    // below mix it with the full s so that a shrunken glyph stays on its staff line instead of
    // sinking towards the bottom line.
    const int u = s * m_nClefSize / 100;
    QChar glyph;
    int offset = 0;
    switch (type) {
    case 1:
    case 9:
    case 10:
    case 14:
    case 17:
    case 18:
        glyph = type == 14   ? table->GetDoubleGClef()
                : type == 17 ? table->GetGClefVariantA()
                : type == 18 ? table->GetGClefVariantB()
                             : table->GetGClef();
        // The point two of the glyph's own spaces above its origin stays two staff spaces above
        // the bottom line. At full size the offset is 0; with s 24 at 75 percent it is -48 + 36 =
        // -12, which raises the smaller glyph.
        offset = -2 * s + 2 * u;
        break;
    case 2:
    case 11:
    case 12:
        glyph = table->GetFClef();
        // The fixed height is three spaces up, the fourth line. The product is divided once
        // instead of using 3 * u, which would round earlier: for s 25 at 75 percent it gives 56,
        // not 54.
        offset = 3 * s * m_nClefSize / 100 - 3 * s;
        break;
    case 3:
        glyph = table->GetCClef();
        offset = 2 * u;
        break;
    case 4:
        glyph = table->GetCClef();
        offset = -s + 2 * u;
        break;
    case 5:
        glyph = table->GetCClef();
        offset = -2 * s + 2 * u;
        break;
    case 6:
        glyph = table->GetCClef();
        offset = 2 * u - 3 * s;
        break;
    // Types 7 and 8 get the same glyphs and offset as 17 and 18, so the two pairs look alike when
    // drawn.
    case 7:
        glyph = table->GetGClefVariantA();
        offset = -2 * s + 2 * u;
        break;
    case 8:
        glyph = table->GetGClefVariantB();
        offset = -2 * s + 2 * u;
        break;
    case 13:
        glyph = table->GetPercussionClef();
        offset = -s; // the percussion clef sits on the middle lines at every size
        break;
    // Types 0, 15 and 16 end here with a null glyph and offset 0. Callers test for the null glyph;
    // DrawClef handles 15 before asking, since it is written as letters.
    default:
        break;
    }
    if (offsetY)
        *offsetY = offset;
    return glyph;
}

// Falls back from the bar's staff to the score's head size and then to the default, so a clef that
// stands in no bar can still be measured.
int CScClefMsg::GetLineSpaceForRect()
{
    if (auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar))) {
        if (CScSystemStaff* systemStaff = bar->GetSuperSystemStaff())
            return systemStaff->GetStaffHeightPt();
    }
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    if (score && score->GetHeadSize())
        return score->GetHeadSize()->GetStaffHeightPt();
    return CScScoreHeadSize::kDefaultStaffHeightPt;
}

// Works without a device context, from the stored glyph boxes. Clefs with an octave digit get
// extra room on the digit's side: with s 24 at full size, type 9 reaches 48 higher and type 11
// reaches 24 higher.
CMRect CScClefMsg::GetBoundRect()
{
    const int s = GetLineSpaceForRect();
    int c = 0;
    const QChar glyph = GetClefGlyph(m_nClefType, s, &c);
    CMRect rect = NoteGlyphBoxes::GetScaledGlyphBox(glyph.unicode(), GetClefFontSize(s));
    const int u = s * m_nClefSize / 100;
    switch (m_nClefType) {
    case 9:
        rect.setTop(rect.top() - 2 * u);
        break;
    case 10:
        rect.setBottom(rect.bottom() + 2 * u);
        break;
    case 11:
        rect.setTop(rect.top() - u);
        break;
    case 12:
        rect.setBottom(rect.bottom() + u);
        break;
    default:
        break;
    }
    rect.OffsetRect(0, c);
    if (!glyph.isNull())
        rect.NormalizeRect(); // the empty box of a clef without a glyph stays empty
    return rect;
}

CMRect CScClefMsg::GetTotalBoundRect()
{
    CMRect rect = GetBoundRect();
    rect.InflateRect(8, 8);
    return rect;
}

// The cached rectangle is set even when only measuring. A type without glyph or letters answers 0
// and leaves the cached rectangle untouched.
int CScClefMsg::DrawClef(CMDC* dc, CScScore* score, CScStaff* staff, const CMColorRef& color, bool draw)
{
    if (!dc)
        return 0;
    const int s = staff ? staff->GetStaffHeightPt(-1) : GetLineSpaceForRect();
    const CMColorRef oldColor = dc->SetTextColor(color);
    int width = 0;
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    Q_UNUSED(score); // the score's glyph table is the default music font's until a second one is chosen
    if (m_nClefType == 15) {
        // The three letters share five line spaces and ignore the clef's size. With s 24 each gets
        // 40, and their y values are -74, -34 and 6.
        const int h = 5 * s / 3;
        QFont font(table->GetTextFontName());
        // Font sizes are device pixels; the clef's size is in model units.
        font.setPixelSize(std::max(1, dc->LPtoDP(h)));
        font.setBold(true);
        const QFont oldFont = *dc->SelectFont(&font);
        width = dc->GetTextWidth(CMString("T"));
        if (draw) {
            const int y0 = -5 * s + h + s / 4;
            dc->TextOut(0, y0, CMString("T"));
            dc->TextOut(0, y0 + h, CMString("A"));
            dc->TextOut(0, y0 + 2 * h, CMString("B"));
        }
        dc->SelectFont(&oldFont);
        SetCachedRect(CMRect(0, -5 * s, width, 0));
    } else {
        int c = 0;
        const QChar glyph = GetClefGlyph(m_nClefType, s, &c);
        if (!glyph.isNull()) {
            QFont font(table->GetMusicFontName());
            font.setPixelSize(std::max(1, dc->LPtoDP(GetClefFontSize(s))));
            const QFont oldFont = *dc->SelectFont(&font);
            const CMFontSize extent = dc->GetCharExtent(glyph);
            width = extent.GetWidth();
            if (draw)
                dc->DrawChar(0, c, glyph, false);
            CMRect cached(0, -(extent.GetAscent() + extent.GetDescent()), width, 0);
            // The digit's place scales with the clef. At full size with s 24 it is drawn at x 24
            // and 138 above the origin for type 9, and at x 18 for the others: 69 below for 10, 69
            // above for 11 and level with the origin for 12. Its box joins the cached rectangle,
            // but the width answered stays that of the main glyph.
            if (m_nClefType >= 9 && m_nClefType <= 12) {
                const int u = s * m_nClefSize / 100;
                int x = 6 * u / 8;
                int y = c;
                if (m_nClefType == 9) {
                    x = u;
                    y = c - 46 * u / 8;
                } else if (m_nClefType == 10) {
                    y = c + 23 * u / 8;
                } else if (m_nClefType == 11) {
                    y = c - 23 * u / 8;
                }
                const QChar digit = table->GetClefOctaveDigit();
                const CMFontSize digitExtent = dc->GetCharExtent(digit);
                if (draw)
                    dc->DrawChar(x, y, digit, false);
                cached = cached.united(CMRect(x, y - digitExtent.GetAscent() - digitExtent.GetDescent(),
                                              x + digitExtent.GetWidth(), y));
            }
            dc->SelectFont(&oldFont);
            SetCachedRect(cached);
        }
    }
    dc->SetTextColor(oldColor);
    return width;
}

void CScClefMsg::Draw(CMDC* dc, CScScore* score)
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!dc || !staff)
        return;
    // The selection colour is for the screen only; a selected clef prints in its own colour.
    const CMColorRef color = IsSelected() && !dc->IsPrinting() ? gColorSelection : GetColor();
    DrawClef(dc, score, staff, color, true);
}

bool CScClefMsg::IsEndOfBarClef()
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return false;
    CScObject* latest = nullptr;
    // Finds the last chord or rest of the bar by time. Aliases of anything but a note head are
    // passed over.
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        CScObject* note = sub;
        // A head of another staff shown here stands for its chord.
        if (auto* alias = sub->IsKindOf(ScKind::kAlias) ? qobject_cast<CScObjectAlias*>(sub) : nullptr) {
            auto* head = qobject_cast<CScNoteHead*>(alias->GetOriginalObject());
            note = head ? head->GetSuperStem() : nullptr;
        }
        if (!note || (!note->IsKindOf(ScKind::kStem) && !note->IsKindOf(ScKind::kRest)))
            continue;
        // With equal times the later sub-object wins, and its offset is the one compared below.
        if (!latest || note->GetTimePosition() >= latest->GetTimePosition())
            latest = note;
    }
    int time = GetTimePosition();
    // An offset of 1 or more means the stored time does not fully tell where the clef stands, so
    // the time at its x counts if it is later.
    if (GetTimeSliceOffsetX() >= 1)
        time = std::max(time, column->GetTimeFromPosX(GetPosX(), 0, nullptr));
    // A bar without chords or rests passes. At the same time as the last note, the clef needs the
    // strictly larger offset.
    const bool behindNotes =
        !latest || latest->GetTimePosition() < time ||
        (latest->GetTimePosition() == time && latest->GetTimeSliceOffsetX() < GetTimeSliceOffsetX());
    if (!behindNotes)
        return false;
    CScScore* score = GetScore();
    // An eighth of a whole note, so 200 ticks to the whole note give 25, which is also the value
    // used without a score.
    const int margin = score ? score->GetWholeNoteTicks() / 8 : 25;
    // An earlier clef counts only if it would run past the column. With x 900, a right edge of 60,
    // a preview width of 0 and a line space of 24 the sum is 1008, which passes a view width of
    // 1000 but not one of 1010.
    if (time < column->GetMaxVisibleBarDuration() - margin)
        return GetPosX() + GetBoundRect().right() + column->GetWidthPreview() + 2 * column->GetLineSpace() >
               column->GetViewWidth();
    return true;
}

void CScClefMsg::MoveToX(int x)
{
    // Invalidated before and again after the move, so that both the old and the new place are
    // repainted.
    Invalidate();
    SetPosX(x);
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    if (!bar)
        return;
    bar->Invalidate();
    // The clef already has its new x and time here, which the heads depend on. All chords of the
    // bar are updated, because a move to either side can change which heads the clef governs.
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (!chord)
            continue;
        for (int i = 0; i < chord->GetNoteHeadCount(); ++i) {
            if (CScNoteHead* head = chord->GetNoteHead(i)) {
                head->UpdateVariety();
                head->UpdatePosY(false, true, false);
            }
        }
    }
    // Comes after the loop, so that accidentals are judged with the heads already updated.
    bar->UpdateAccidentalVisibility();
    bar->Invalidate();
    Invalidate();
}

void CScClefMsg::CopyClef(CScClefMsg* other)
{
    // The members are copied as they stand, without the setters: nothing is recorded and the line
    // kind is not derived from the type again.
    if (!other || other == this)
        return;
    CScObject::CopyBaseData(other);
    m_nClefType = other->m_nClefType;
    m_nClefSize = other->m_nClefSize;
    m_nStaffLineKind = other->m_nStaffLineKind;
}

// A source that is not a clef becomes null in the cast and changes nothing, not even the base
// data.
void CScClefMsg::CopyData(CScObject* other)
{
    CopyClef(qobject_cast<CScClefMsg*>(other));
}

void CScClefMsg::CopyFrom(CScObject* other)
{
    CopyData(other);
}

// Each id stores its own member and nothing else. Setting the type here leaves the line kind
// alone, since SetClefType issues the two as separate changes.
void CScClefMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropClefType:
        m_nClefType = *static_cast<const unsigned char*>(value);
        return;
    case kPropClefSize:
        m_nClefSize = *static_cast<const unsigned char*>(value);
        return;
    case kPropStaffLineKind:
        m_nStaffLineKind = *static_cast<const unsigned char*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScClefMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // A tag that does not occur in the stream leaves its member at the value it had.
    switch (static_cast<unsigned char>(tag)) {
    case kPropClefType:
        return ScStreamReadValue<quint8>(device, &m_nClefType);
    case kPropClefSize:
        return ScStreamReadValue<quint8>(device, &m_nClefSize);
    case kPropStaffLineKind:
        return ScStreamReadValue<quint8>(device, &m_nStaffLineKind);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScClefMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // Stops at the first failed write, and the base tags follow only after all three of the clef's
    // own.
    if (!Write<quint8>(device, kPropClefType, m_nClefType) ||
        !Write<quint8>(device, kPropClefSize, m_nClefSize) ||
        !Write<quint8>(device, kPropStaffLineKind, m_nStaffLineKind))
        return false;
    return CScObject::WriteProperties(device, context);
}

void CScClefMsg::SetPosX(int x)
{
    // The x is stored even without a bar or column; time and offset then keep their earlier
    // values.
    CScObject::SetPosX(x);
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return;
    // Inside the note area the x is a time and nothing more. Outside it (before the note start, past the end
    // area, or in the narrow column of the page's holder bar once the clef is anchored to its page) the time
    // alone cannot say where the clef stands: the rest is kept as the offset, so the clef stays at its x.
    int rest = 0;
    // An x inside the note area gives a rest of 0, which also clears an offset left from an
    // earlier position.
    SetTimePosition(column->GetTimeFromPosX(x, 0, &rest));
    SetTimeSliceOffsetX(static_cast<short>(rest));
}

int CScClefMsg::SetAttribute(int code, int value, void* data)
{
    // Answers 0 whether or not the clef could move; without data nothing happens.
    if (code == MakeActionCode("OffX")) {
        if (data)
            OffsetX(static_cast<const CScMoveRequest*>(data)->nStep);
        return 0;
    }
    if (code == MakeActionCode("CgSu")) {
        Invalidate();
        SetPageAnchored(value != 0);
        Invalidate();
        return 0;
    }
    if (code != MakeActionCode("DelO"))
        return CScObject::SetAttribute(code, value, data);
    // Bar, type and x are read before the base class deletes the clef, since they are needed
    // afterwards to re-place the notes. If the clef is not marked deleted after that call, the
    // notes are left alone.
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    const unsigned char deleted = GetClefType();
    const int x = GetPosX();
    const int result = CScObject::SetAttribute(code, value, data);
    if (!bar || !IsDeleted())
        return result;
    // The heads keep their pitch and move back to where the clef in force again writes it.
    const unsigned char inForce = bar->GetClefTypeAtX(x);
    // The first bar is treated from the clef's x on, the following bars from their start, which -1
    // stands for. If a bass clef (2) is deleted where treble (1) was in force before, the bars
    // change from 2 to 1 until a call answers false.
    bool carryOn = ApplyClefChangeToBar(bar, inForce, deleted, x, -1);
    for (CScBar* next = bar->GetNextBar(); carryOn && next; next = next->GetNextBar())
        carryOn = ApplyClefChangeToBar(next, inForce, deleted, -1, -1);
    // The layout is redone for this bar, while the whole score is repainted because later bars may
    // have changed too.
    bar->UpdateLayout(0, true);
    if (CScScore* score = bar->GetScore())
        score->Invalidate();
    return result;
}

// Answers true only if the clef stands in a bar and a repaint was asked for; the bar is then
// repainted as a whole.
bool CScClefMsg::OnDelete(bool invalidate)
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    if (!bar)
        return false;
    if (invalidate) {
        bar->Invalidate();
        return invalidate;
    }
    return false;
}
