// A chord under the mouse: as the input chord of note entry it follows the mouse and is copied into the bar
// under each click; as a chord of the score it is selected and its dots and stem end are dragged (one drag,
// one undo step). Also the audible feedback of editing.

#include "score/notes/CScStem.h"

#include "score/notes/ChordEditPreview.h"

#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTremolo.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScPreferenceStates.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/NoteInsertion.h"
#include "settings/strings/EditActionNames.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Index into the string tables handed to LoadTableString when a drag names its undo step.
constexpr int kActionNameTable = 4;
constexpr int kCursorPointingHand = 13;
constexpr int kCursorHorizontalResize = 6;
// Same value as Qt::ControlModifier, so it can be tested directly against the plain int in which
// the mouse handlers receive their modifiers.
constexpr int kControlModifier = 0x04000000;
// Written anew on each accepted entry click: on when Control is held and kFlagControlInsertAllowed
// is set on the chord too, otherwise off again.
constexpr unsigned int kFlagInsertWithControl = 1u << 10;
constexpr unsigned int kFlagControlInsertAllowed = 1u << 11;
// The clef of a staff in number notation.
constexpr unsigned char kNumberClef = 16;

// Tonic of the key in steps above C for a number staff, by the key's accidental count (sharps, flats).
constexpr int kNumberStaffTonic[2][8] = {{0, 4, 1, 5, 2, -1, 3, 0}, {0, 3, -1, 2, 5, 1, 4, 0}};

// A bar-relative y snapped to the half-space grid of staff steps.
int SnapToStep(int y, int s)
{
    // Integer division drops the fraction toward zero, so a quarter space is first added away from
    // zero to get the nearest step on both sides of the origin. With s = 12, y = 10 gives 13 / 6 =
    // 2 and snaps to 12, y = -10 gives -12, and y = 2 gives 0. The max keeps the divisor at 1 when
    // s is 0 or 1.
    const int half = std::max(1, s / 2);
    const int q = y < 0 ? (y - s / 4) / half : (y + s / 4) / half;
    return s * q / 2;
}

CScBar* BarUnderMouse(CScObject* parent, QPoint* point, CMPoint* local)
{
    // The input chord has to be a child of a page for this to work; under any other parent, or
    // without a point, there is no bar. That is why the callers which move the chord into a bar
    // put its old parent back before they return. On success local holds the point in bar
    // coordinates.
    auto* page = qobject_cast<CScPage*>(parent);
    if (!page || !point)
        return nullptr;
    CMPoint p(*point);
    return page->FindBarAtPoint(&p, local, false, false);
}

// The chord of the voice in the bar whose extent covers x (bar coordinates); a rest there counts as none.
CScStem* ChordUnderX(CScBar* bar, int x, unsigned char voice)
{
    // The first stem or rest of the voice that covers x ends the search. If it is a rest, the cast
    // at the end yields null, and a chord further on that overlaps the same x is not looked at.
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kStem) && !sub->IsKindOf(ScKind::kRest))
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        if (note->GetVoice() != voice)
            continue;
        // Extents are relative to their own object, so the offset is added to compare them with x
        // in the bar. Both edges count as inside.
        CMRect extent = sub->IsKindOf(ScKind::kStem) ? static_cast<CScStem*>(sub)->GetRectWithHeads()
                                                     : sub->GetBoundRect();
        extent.OffsetRect(sub->GetOffsetPoint());
        if (x >= extent.left() && x <= extent.right())
            return qobject_cast<CScStem*>(sub);
    }
    return nullptr;
}

} // namespace

// ---- hit tests and cursors
// ------------------------------------------------------------------------------------

CScObject* CScStem::HitTest(CMDC* dc, QPoint* point)
{
    if (!point)
        return nullptr;
    // The point arrives relative to the chord, while slurs and tremolos are asked in the
    // coordinates of the chord's absolute position. The other mouse handlers make the same shift
    // before they pass a point on.
    QPoint moved = *point + GetAbsolutePos();
    for (int i = 0; i < GetSlurCount(); ++i) {
        if (CScSlur* slur = GetSlur(static_cast<short>(i)))
            if (CScObject* hit = slur->HitTest(dc, &moved))
                return hit;
    }
    if (CScTremolo* tremolo = GetTremolo()) {
        // A tremolo can be reached from more than one chord; asking it from its start stem alone
        // keeps it from being hit through the others.
        if (tremolo->GetStartStem() == this)
            if (CScObject* hit = tremolo->HitTest(dc, &moved))
                return hit;
    }
    return CScBaseNote::HitTest(dc, point);
}

// Answers 2 for the stem end, 1 for the dots and -1 for neither. SetMouseCursor stores the answer
// as the hit part, and MouseMove drags by that number, so the values must agree in all three. The
// stem end is tested first and wins where the two areas overlap.
short CScStem::HitPart(CMDC* dc, QPoint* point)
{
    if (!point || !IsDrawable() || !IsInActiveVoice())
        return -1;
    const int s = GetStaffSize();
    // Three device pixels turned into logical units, so the grip feels equally large at every
    // zoom; without a device context it is three logical units.
    const int tolerance = dc ? dc->DPtoLP(3) : 3;
    const int x = point->x();
    const int y = point->y();
    // A chord under a beam offers no stem end to grab, nor does one in number notation or one
    // whose note type is 1 or less.
    if (!IsOnNumberStaff() && !GetBeam() && GetNoteType() > 1 && std::abs(x - GetStemPosX()) <= tolerance &&
        std::abs(y - GetLinePosY()) <= tolerance)
        return 2;
    const int dots = GetDotCount();
    if (dots > 0) {
        int u = GetSizePercent();
        if (IsOnNumberStaff())
            u = IsGrace() ? 75 : 100;
        // The size is a percentage, so a / 100 is one scaled staff space. b is the half height of
        // the dot area and c its half width, which grows with the number of dots: with s = 30 at
        // 100 percent, b is 10 and c is 10, 15 or 20 for one, two or more dots. The area runs from
        // d to d + 2c.
        const int a = u * s;
        const int b = a / 300;
        const int c = dots == 1 ? a / 300 : dots == 2 ? a / 200 : a / 150;
        const int d = GetDotPosX();
        if (IsOnNumberStaff() || GetFlag(kFlag13)) {
            // In number notation the dots are looked for at one height for the whole chord, a
            // scaled space above the origin and shifted by the first head's grace offset, not once
            // per head.
            CScNoteHead* first = GetFirstNoteHead();
            if (GetNoteType() > 2 && first && std::abs(x - (d + c)) <= c &&
                std::abs(y - (-a / 100 + first->GetGraceOffsetY())) <= b)
                return 1;
        } else {
            for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
                const int hy = head->GetPosY();
                // Counts half spaces from the origin to tell lines from spaces. A head in a space
                // (odd) has its dot at its own height, a head on a line (even) has it half a space
                // higher. With s = 30, a head at 15 gives 31 / 30 = 1 and stays at 15; one at 30
                // gives 61 / 30 = 2 and the dot is sought at 15. The + 1 makes up for the fraction
                // lost when s is odd: s = 15 and y = 7 still give 1.
                const int q = (2 * std::abs(hy) + 1) / std::max(1, s);
                const int row = q % 2 != 0 ? hy : hy - s / 2;
                if (std::abs(x - (d + c)) <= c && std::abs(y - row) <= b)
                    return 1;
            }
        }
    }
    return -1;
}

// Besides choosing the cursor this records the part under the mouse, which a later drag in
// MouseMove relies on without testing again. In note entry it returns before that, since the input
// chord has no parts to drag.
bool CScStem::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus()) {
        ScEditorHost::Get()->SetBusyCursor(kCursorPointingHand);
        return true;
    }
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    if (part == 1 || part == 2) {
        ScEditorHost::Get()->SetBusyCursor(part == 1 ? kCursorHorizontalResize : kCursorPointingHand);
        return true;
    }
    if (point) {
        QPoint moved = *point + GetAbsolutePos();
        for (int i = 0; i < GetSlurCount(); ++i) {
            if (CScSlur* slur = GetSlur(static_cast<short>(i)))
                if (slur->SetMouseCursor(dc, &moved, modifiers))
                    return true;
        }
        if (CScTremolo* tremolo = GetTremolo())
            if (tremolo->GetStartStem() == this && tremolo->SetMouseCursor(dc, &moved, modifiers))
                return true;
    }
    return CScBaseNote::SetMouseCursor(dc, point, modifiers);
}

// ---- the mouse
// ------------------------------------------------------------------------------------------------

bool CScStem::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus()) {
        CMPoint local;
        CScObject* parent = GetSuperObject();
        CScBar* bar = BarUnderMouse(parent, point, &local);
        if (!bar)
            return false;
        // For the length of the click the chord hangs under the bar, so that what it asks about
        // its staff is answered for the bar clicked. Every way out from here has to restore the
        // parent, or the next click finds no page to search.
        SetSuperObject(bar);
        const bool numberStaff = IsOnNumberStaff();
        // A chord made for one notation is refused by a staff of the other. The click then counts
        // as not handled, and nothing but the parent, already put back, has been touched.
        if (numberStaff != GetFlag(kFlag13)) {
            SetSuperObject(parent);
            return false;
        }
        SetFlag(kFlagInsertWithControl,
                GetFlag(kFlagControlInsertAllowed) && (modifiers & kControlModifier) != 0, false);
        SetOffsetPoint(local.x(), 0);
        CScNoteHead* head = GetFirstNoteHead();
        const int s = GetStaffSize();
        // Snapped with the same function as the preview, so the head lands on the step that was
        // shown under the pointer.
        if (head)
            head->SetPosY(SnapToStep(local.y(), s));
        // d is the step the head carries during the insertion, r the one the template is left with
        // afterwards. They differ just on a number staff whose key has accidentals: with two
        // sharps the tonic D lies one step above C, so r is d - 1.
        short d = 0;
        short r = 0;
        if (head && numberStaff) {
            d = static_cast<short>(head->GetDiat());
            r = d;
            const int count = bar->GetKeyAcciCount();
            const int kind = bar->GetKeyAcciKind();
            if (count > 0 && count < 8 && (kind == 1 || kind == 2))
                r = static_cast<short>(d - kNumberStaffTonic[kind - 1][count]);
        } else if (head) {
            // On an ordinary staff the step is worked out from the snapped height and the x in the
            // bar, so the head's y must be set before this.
            d = CScNoteHead::CalcDiatAtPosY(bar, static_cast<short>(local.x()), head->GetPosY());
            r = d;
        }
        CScObject* inserted = nullptr;
        CScStem* chord = nullptr;
        if (head) {
            // An accidental chosen for the note being placed stands for a kind, not a key: it goes with the
            // note to the step clicked (the template's key says it against the step the template stood on).
            const short chosen = ChosenAccidentalOf(head);
            // One click, one undo step, and the same note in the part scores, as a note typed at the caret.
            CMString name = StepEntryActionName(GetNoteType(), false);
            const bool opened = CScActionProcess::StartProcess(MakeActionCode("StIN"), score, &name, true);
            // The template itself is given the step and key of the new note, because InsertNote
            // takes its note from it. The step goes first: the key for a chosen accidental is
            // computed from the step the head then reports.
            head->SetDiatWithTranspose(d);
            if (chosen > 0)
                head->SetMIDIKey(
                    static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(head->GetDiat(), chosen)));
            inserted = bar->InsertNote(this, local.x(), 1, 1, 1);
            // The insertion may hand back a chord or a single head. In the second case the head
            // belongs to a chord already in the bar, and that chord is the one spaced, recorded
            // and played from here on.
            chord = qobject_cast<CScStem*>(inserted);
            if (auto* newHead = chord ? nullptr : qobject_cast<CScNoteHead*>(inserted))
                chord = newHead->GetSuperStem();
            // The rests that fill what the note skipped and the note itself take room: the bar is spaced anew
            // and the system shares its width again, so the next click finds its time where it is drawn.
            if (chord)
                bar->RespaceAfterClick();
            // The record is a local holding two plain pointers, so its address is good just for
            // the duration of the EndProcess call.
            CScNoteInsertionRecord record;
            record.pTemplate = this;
            record.pNewNote = chord;
            // Ended only if the start above reported success, which keeps starts and ends paired.
            if (opened)
                CScActionProcess::EndProcess(chord != nullptr, bar, chord ? &record : nullptr, true);
            // The template is made ready for the next click: the step goes back to r, and a chosen
            // accidental is worked out again for that step so that it stays chosen.
            head->SetViewVarietyKind(0);
            head->SetDiatWithTranspose(r);
            if (chosen > 0)
                head->SetMIDIKey(
                    static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(head->GetDiat(), chosen)));
        }
        if (inserted) {
            bar->SetAutoFillSuppressed(false);
            if (chord) {
                chord->PlayNotesWhenEditing();
                chord->SetCachedRect(CMRect());
                chord->Invalidate();
            }
        }
        // Back under the page and at the pointer in page coordinates, where the next move or click
        // expects the chord. The click counts as handled from here even if nothing was inserted.
        SetSuperObject(parent);
        if (point)
            SetOffsetPoint(point->x(), point->y());
        return true;
    }

    // Calls the CScObject handler directly, past the one of CScBaseNote. A hit selects the chord
    // but opens no undo step; that waits for the first MouseMove. Chords outside the active voice
    // skip this and still let their slurs and tremolo take the click.
    if (IsInActiveVoice() && CScObject::MouseDown(dc, point, modifiers)) {
        if (CScSelect* select = score ? score->GetSelect() : nullptr)
            select->SelectObject(this, modifiers, true);
        return true;
    }
    if (point) {
        QPoint moved = *point + GetAbsolutePos();
        for (int i = 0; i < GetSlurCount(); ++i) {
            if (CScSlur* slur = GetSlur(static_cast<short>(i)))
                if (slur->MouseDown(dc, &moved, modifiers))
                    return true;
        }
        if (CScTremolo* tremolo = GetTremolo())
            if (tremolo->GetStartStem() == this && tremolo->MouseDown(dc, &moved, modifiers))
                return true;
    }
    return CScBaseNote::MouseDown(dc, point, modifiers);
}

// Heads get the double click first, unless it falls on the dots or the stem end. In note entry, or
// when no head takes it, it is handled as one more MouseDown, so a quick second click there places
// another note.
bool CScStem::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (point && !(score && score->IsEditStatus()) && HitPart(dc, point) < 0) {
        // The last head is drawn last, on top, so it is asked first.
        for (CScObject* sub = GetLastSubObject(); sub; sub = sub->GetPrevObject()) {
            auto* head = qobject_cast<CScNoteHead*>(sub);
            if (!head || head->IsDeleted())
                continue;
            QPoint local = *point - QPoint(head->GetOffsetPoint().x(), head->GetOffsetPoint().y());
            if (head->MouseDoubleClick(dc, &local, modifiers))
                return true;
        }
    }
    return MouseDown(dc, point, modifiers);
}

// Shows the input chord where a click would put it, by lending it to the bar under the pointer,
// placing and drawing it, and giving it back to the page. The score's own notes are read but not
// changed. Off every bar it returns false without moving or drawing the chord.
bool CScStem::DrawInputPreview(CMDC* dc, QPoint* point)
{
    CScScore* score = GetScore();
    CScObject* parent = GetSuperObject();
    CMPoint local;
    CScBar* bar = BarUnderMouse(parent, point, &local);
    if (!bar)
        return false;
    CScNoteHead* head = GetFirstNoteHead();
    if (GetFlag(kFlag13) || bar->GetClefType() == kNumberClef) {
        // Number notation snaps to no staff step: the chord shows as it is, at the pointer.
        SetLinePosY(-GetStemLength(false));
        if (head)
            head->SetOffsetPoint(0, 0);
        if (dc) {
            // The window origin is shifted so that the chord, drawn around its own zero point,
            // appears at the pointer, and is then set back for whatever is drawn next.
            const CMPoint origin = dc->GetWindowOrg();
            dc->OffsetWindowOrg(parent->GetAbsolutePos() + CMPoint(*point));
            DrawOnPage(dc, score);
            dc->SetWindowOrg(origin);
        }
        return true;
    }
    const int s = GetStaffSize();
    SetSuperObject(bar);
    // Where the click would put the chord: the pointer's x in the bar and the staff step under it, or onto a
    // chord of the voice already there, which only gains a head.
    SetPosX(local.x());
    // The position is read back after being set: whatever it does not reproduce of the pointer's x
    // goes into the slice offset, so the two together still give local.x().
    SetTimeSliceOffsetX(static_cast<short>(local.x() - GetPosX()));
    if (head)
        head->SetOffsetPoint(0, SnapToStep(local.y(), s));
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    const unsigned char current = voices ? voices->GetCurrentVoice() : 0;
    CScStaff* staff = bar->GetStaff();
    const bool numberStaff = staff && staff->GetStaffType() == CScStaff::kTypeNumber;
    // Current voice 0 is looked up as voice 1. A grace chord and a normal one never join, so if
    // the chord found is of the other sort the preview stands on its own.
    CScStem* under = numberStaff ? nullptr : ChordUnderX(bar, local.x(), current == 0 ? 1 : current);
    if (under && under->IsGrace() != IsGrace())
        under = nullptr;
    if (under) {
        // Taking over the time and offset of the chord below lines the new head up with it,
        // however far to the side the pointer is within its extent.
        SetTimePosition(under->GetTimePosition());
        SetTimeSliceOffsetX(static_cast<short>(under->GetTimeSliceOffsetX()));
    } else if (score && !numberStaff && !IsGrace() && !IsTupletInput()) {
        // The chord stands where the click would put it: on the beat its value snaps to, so that a click just
        // before a dotted note's end is seen to cut the dot before it is made.
        CScGuideBar* column = bar->GetSuperGuideBar();
        // Two lengths go into the placement, with dots and without: for a dotted quarter, one and
        // a half quarters and one quarter. Without a guide bar the time found is not used and the
        // chord stays at the pointer's x.
        const int ticks = score->GetNoteTicks(GetNoteType(), static_cast<char>(GetDotCount()));
        const int time =
            bar->PlacementTimeForClick(local.x(), ticks, score->GetNoteTicks(GetNoteType(), 0), GetVoice());
        if (column) {
            SetPosX(column->GetPosXAtTime(time, 0));
            SetTimeSliceOffsetX(0);
        }
    }
    const int headY = head ? head->GetPosY() : 0;
    const int length = GetStemLength(false);
    // Smaller y is higher. Voices 2, 4 and so on get the stem end below the head, odd voices and
    // voice 0 above it: with the head at 0 and a length of 70, voice 2 gives 70 and voice 1 gives
    // -70.
    SetLinePosY(current != 0 && current % 2 == 0 ? headY + length : headY - length);
    if (dc) {
        const CMPoint origin = dc->GetWindowOrg();
        dc->OffsetWindowOrg(bar->GetPositionOnPages() + GetOffsetPoint());
        // When the head would join an existing chord, just the head and its ledger lines are
        // drawn, since that chord already shows a stem. The origin moves on by the head's offset
        // because the head is drawn directly and not through the chord.
        if (under && head) {
            dc->OffsetWindowOrg(head->GetOffsetPoint());
            head->DrawLedgerLines(dc, score, GetNoteType());
            head->Draw(dc, score);
        } else {
            Draw(dc, score);
        }
        dc->SetWindowOrg(origin);
    }
    // Page and page point are restored last; the drawing above needs the bar as parent and the
    // offsets measured in it.
    SetSuperObject(parent);
    SetOffsetPoint(point->x(), point->y());
    return true;
}

bool CScStem::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    Q_UNUSED(modifiers);
    CScScore* score = GetScore();
    if (!point)
        return false;
    if (score && score->IsEditStatus())
        return DrawInputPreview(dc, point);
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    // With no voice selected (0) the chord's own voice is taken, so any chord may start an edit.
    const unsigned char active =
        voices && voices->GetCurrentVoice() != 0 ? voices->GetCurrentVoice() : GetVoice();
    // The undo step opens at the first movement, not at the press, so a click without a drag
    // leaves no step behind. The edit flag stops later moves from opening another, and MouseUp
    // closes the step when it finds the flag set.
    if (active == GetVoice() && !IsEditStarted()) {
        SetEditStarted(true);
        CMString name = LoadTableString(kActionNameTable, 34);
        CScActionProcess::StartProcess(MakeActionCode("CStI"), score, &name, true);
        if (score)
            score->SelectSingleObject(this);
    }
    const CMPoint absolute = GetAbsolutePos();
    const short part = GetHitPartID();
    if (part == 1) {
        Invalidate();
        const int s = GetStaffSize();
        int offset = point->x() - absolute.x();
        // The dots can go at most four scaled staff spaces from the chord: 120 with s = 30 at 100
        // percent, 90 at 75 percent. A pointer left of the chord gives 1.
        const int most = 4 * s * GetSizePercent() / 100;
        if (offset < 0)
            offset = 1;
        if (offset > most)
            offset = most;
        SetDotPosX(static_cast<short>(offset));
        if (CScBar* bar = GetSuperBar())
            bar->Invalidate();
    } else if (part == 2) {
        Invalidate();
        // Remembered before the stem end moves, because dragging it to the other side of the heads
        // can turn the stem. The note marks are inserted again just when the direction really
        // changed. The chord is invalidated before and after, so both its old and its new area are
        // repainted.
        const unsigned char direction = GetAutoStemType();
        SetStemEndY(point->y() - absolute.y());
        UpdateAttachedObjects();
        if (CScBeam* beam = GetBeam())
            beam->UpdateInnerStems(true);
        if (direction != GetAutoStemType())
            ReinsertNoteMarks(static_cast<unsigned long>(-1));
        Invalidate();
    }
    return true;
}

bool CScStem::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!(score && score->IsEditStatus())) {
        // Closes the step that MouseMove opened. If no drag began, the release goes to CScBaseNote
        // instead.
        if (IsEditStarted()) {
            SetEditStarted(false);
            CScActionProcess::EndProcess(false, nullptr, nullptr, true);
            return true;
        }
        return CScBaseNote::MouseUp(dc, point, modifiers);
    }
    if (point) {
        QPoint moved = *point + GetAbsolutePos();
        for (int i = 0; i < GetSlurCount(); ++i) {
            if (CScSlur* slur = GetSlur(static_cast<short>(i)))
                if (slur->MouseUp(dc, &moved, modifiers))
                    return true;
        }
        if (CScTremolo* tremolo = GetTremolo())
            if (tremolo->MouseUp(dc, &moved, modifiers))
                return true;
    }
    return CScBaseNote::MouseUp(dc, point, modifiers);
}

// ---- sound
// ----------------------------------------------------------------------------------------------------

void CScStem::PlayNotesWhenEditing()
{
    // Returns silently when the preference is off or there is no player; the synth mode is checked
    // before the player is asked for.
    if (!ScPreferenceStates::Get()->GetState_EditingNotePlay())
        return;
    ScNotePreview* preview = ScNotePreview::Get();
    preview->CheckSynthMode();
    if (!preview->HasPlayer())
        return;
    CScPart* part = GetPart();
    short program = part ? part->GetProgramNo() : 0;
    unsigned char channel = 0;
    CScBar* bar = GetSuperBar();
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (staff) {
        // A drum staff sounds on the drum channel whatever channel it is assigned. Without a staff
        // or part, channel and program stay 0.
        channel = staff->GetStaffChannelNo();
        const unsigned char type = staff->GetStaffType();
        if (type == CScStaff::kTypeDrum1 || type == CScStaff::kTypeDrum2)
            channel = CScStaff::kDrumChannel;
    }
    const int transpose = part ? part->GetNoteTransposeEffect().GetTranspose() : 0;
    const QString sound = ScSoundCatalogue::GetSoundIDOfProgram(program);
    const bool nativePitched = sound.contains(QStringLiteral("pitched percussion.native."));
    // The device takes a fixed number of keys a call; further heads stay silent.
    unsigned char keys[ScNotePreview::kMaxKeys];
    unsigned char velocities[ScNotePreview::kMaxKeys];
    int count = 0;
    for (CScNoteHead* head = GetFirstNoteHead(); head && count < ScNotePreview::kMaxKeys;
         head = head->GetNextNoteHead()) {
        // Skipped heads do not use up a place in the arrays, so the limit counts sounding keys,
        // not heads.
        if (head->GetHeadType() == 25 && !nativePitched && channel != CScStaff::kDrumChannel)
            continue;
        if (head->GetMIDIKey() == 0 && nativePitched)
            continue;
        // On the drum channel the program number itself is the key, so every head sounds the same
        // instrument and no transposition applies. Elsewhere the transposed key is held within the
        // MIDI range: 125 raised by 7 gives 127, where a bare cast would let 132 through.
        const int key = channel == CScStaff::kDrumChannel ? program : head->GetMIDIKey() + transpose;
        keys[count] = static_cast<unsigned char>(std::clamp(key, 0, 127));
        velocities[count] = head->GetVelocity();
        ++count;
    }
    // The events collected here belong to this call. They are deleted as soon as PlayNotes
    // returns, so it must have finished with them by then.
    QVector<void*> setup;
    CollectChannelEvents(&setup);
    preview->PlaybackNotify();
    preview->PlayNotes(program, keys, velocities, count, 500, channel, &setup);
    FreePreviewChannelEvents(&setup);
}
