/*
 * Carries a change of clef, key, staff type or bar line into the bar's content and on into other
 * bars or staves. SetClefFromBar walks forward and lets ApplyClefChangeToBar treat one bar at a
 * time until it answers false, then renews the clef at the end of the bar before. ChangeKeySign
 * writes the new key first and transposes afterwards, because the chord symbols are spelled in the
 * key read from the bar. Heads are changed in pitch or step first, then placed, then their stems
 * are laid out, and the bar's accidentals come last.
 */
#include "score/barattributes/BarAttributeChanges.h"

#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/core/KindCode.h"
#include "score/core/LayoutScope.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/StoredKeyAccidentals.h"

#include <QList>

#include <algorithm>

namespace {

// The list differs from the one in IsStartClefShown: kTypeDrum1 and kTypeTablature stand only
// here, kTypeRhythm only there.
bool IsDrumTablatureOrNumberStaff(CScStaff* staff)
{
    switch (staff->GetStaffType()) {
    case CScStaff::kTypeDrum1:
    case CScStaff::kTypeDrum2:
    case CScStaff::kTypeDrumMap:
    case CScStaff::kTypeTablature:
    case CScStaff::kTypeNumber:
        return true;
    default:
        return false;
    }
}

// Whether the bar shows its start clef: by the bar's clef view mode (3 never, 1 only at a system start),
// never on staves whose type draws no clef of its own.
bool IsStartClefShown(CScBar* bar)
{
    // A bar without a staff is judged by its view mode alone.
    CScStaff* staff = bar->GetStaff();
    if (staff) {
        switch (staff->GetStaffType()) {
        case CScStaff::kTypeDrum2:
        case CScStaff::kTypeRhythm:
        case CScStaff::kTypeNumber:
        case CScStaff::kTypeDrumMap:
            return false;
        default:
            break;
        }
    }
    switch (bar->GetClefViewMode()) {
    case 3:
        return false;
    case 1:
        return bar->GetBarIndexInSystem() == 0;
    default:
        return true;
    }
}

} // namespace

bool ApplyClefChangeToBar(CScBar* bar, unsigned char newClef, unsigned char oldClef, int fromX, int mode)
{
    // Leaves before anything is written: for these clefs neither the bar's clef type nor a head
    // changes, and the walk in SetClefFromBar ends at once.
    if (newClef == 13 || newClef == 15 || newClef == 16)
        return false;
    if (fromX < 0) {
        // A bar that shows a different clef of its own starts a new stretch and keeps it. A
        // different clef that is not shown is overwritten, since no reader could see where it
        // begins.
        if (bar->GetClefType() != oldClef && IsStartClefShown(bar))
            return false;
        bar->SetClefType(newClef);
    }
    // The distance between the two clefs in staff steps, used by mode 1. If the offsets were 0 for
    // the old clef and 2 for the new one, a written step of 35 would become 37, while 74 would
    // stay 74 because of the clamp.
    const int shift = CScNoteHead::GetClefStepOffset(newClef) - CScNoteHead::GetClefStepOffset(oldClef);
    bool moved = false;
    bool carryOn = true;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // From this clef on the notes are read by it, so the heads behind it in the chain are left
        // alone and the caller must not carry the change further. A clef exactly at fromX does not
        // count, as the comparison is strict.
        if (sub->IsKindOf(ScKind::kClef) && sub->GetPosX() > fromX) {
            carryOn = false;
            break;
        }
        auto* chord = qobject_cast<CScStem*>(sub);
        if (!chord)
            continue;
        bool chordMoved = false;
        for (int i = 0; i < chord->GetNoteHeadCount(); ++i) {
            CScNoteHead* head = chord->GetNoteHead(i);
            // A head's x is relative to its chord, so both are added before comparing with fromX.
            // With fromX -1 heads from x 0 on are included.
            if (!head || chord->GetPosX() + head->GetPosX() <= fromX)
                continue;
            if (mode == 1) {
                // The head keeps its place on the staff; under the new clef that place is another step.
                head->SetDiatWithTranspose(
                    static_cast<short>(std::clamp(head->GetWrittenDiat() + shift, 0, CScNoteHead::kMaxDiat)));
                // Has to follow the new step, from which the pitch is derived.
                head->UpdateMIDIKey();
            } else if (mode != 0) {
                head->UpdateVariety();
            }
            // The |= calls UpdatePosY for each head; a short-circuiting || would leave the heads
            // after the first moved one in their old places.
            chordMoved |= head->UpdatePosY(false, false, false);
        }
        if (chordMoved) {
            // Done once per chord, after all its heads have their final places.
            chord->UpdateStemLayout();
            moved = true;
        }
    }
    if (!carryOn) {
        bar->Invalidate();
        return false;
    }
    // In mode 1 the heads may stay where they are and still sound another pitch, so the
    // accidentals are derived again even when nothing moved.
    if (moved || mode == 1) {
        bar->RefreshInVrcMode();
        bar->UpdateAccidentalVisibility();
    }
    return true;
}

namespace {

// The last clef object of the bar by x, or null.
CScClefMsg* LastClefOf(CScBar* bar)
{
    CScClefMsg* last = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* clef = qobject_cast<CScClefMsg*>(sub);
        // Deleted clefs can still be in the chain and are passed over. Of two clefs at the same x
        // the later one in the chain wins.
        if (clef && !clef->IsDeleted() && (!last || clef->GetPosX() >= last->GetPosX()))
            last = clef;
    }
    return last;
}

bool HasMoreThanOneVoice(CScBar* bar)
{
    // Zero means that no voice has been met yet, and objects of voice 0 are ignored: voices 0, 1,
    // 0, 1 count as one voice, 1, 2 as several.
    unsigned char first = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kStem) && !sub->IsKindOf(ScKind::kRest))
            continue;
        const unsigned char voice = sub->GetVoice();
        if (first == 0)
            first = voice;
        else if (voice != 0 && voice != first)
            return true;
    }
    return false;
}

// A semitone moved by d and spelled in the key kind.
void MoveLetter(char* letter, char* acci, int d, unsigned char keyKind)
{
    // The sum is brought into 0..11 before spelling: 0 moved by -3 becomes 9 through the loop, 11
    // moved by 3 is 14 and becomes 2 through the remainder. Without the loop, % would keep the
    // negative sign.
    int semitone = GetKeyPitchClass(*letter, *acci) + d;
    while (semitone < 0)
        semitone += 12;
    SpellPitchClass(semitone % 12, letter, acci, keyKind);
}

} // namespace

bool CanChangeKeySign(CScBar* bar)
{
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    return staff && staff->HasKeySign();
}

void ChangeKeySign(CScBar* bar, CScKeySignMsg* keyTemplate, bool transposeNotes, char direction,
                   bool transposeChords, bool soundingKey)
{
    if (!keyTemplate || !CanChangeKeySign(bar))
        return;
    auto* key = qobject_cast<CScKeySignMsg*>(bar->GetKeySign());
    if (!key)
        return;
    // The old key has to be read before the template is copied into the bar's key; afterwards old
    // and new would be equal and the interval lost.
    const unsigned char oldKind = bar->GetKeyAcciKind();
    const unsigned char oldCount = bar->GetKeyAcciCount();
    short newKind = keyTemplate->GetAcciKind();
    short newCount = keyTemplate->GetAcciCount();
    if (soundingKey) {
        CScPart* part = bar->GetStaff()->GetPart();
        // A bar whose staff has no part keeps the template's key unconverted.
        if (part)
            TransposeKeySign(part->GetCurrentTranspose(), part->GetCurrentDiat(), &newKind, &newCount);
    }
    key->CopyKeySign(keyTemplate);
    // Kind and count are set after the copy, which brings in the template's own values and would
    // overwrite the converted ones.
    key->SetAcciKind(newKind);
    key->SetAcciCount(newCount);
    if (transposeNotes) {
        // A copy, because the calculation gets its address and may replace direction 0 with the
        // way it chose. The calls below read it afterwards: 1 is up, anything else down.
        char dir = direction;
        short steps = 0;
        short semitones = 0;
        CalcKeySignInterval(oldKind, oldCount, key->GetAcciKind(), key->GetAcciCount(), &dir, &steps,
                            &semitones);
        // Steps can change without semitones: C sharp major to D flat major is one step and no
        // semitone. The heads then move to new places, while the chord symbols, which move by
        // semitones only, stay as they are.
        if (semitones != 0 || steps != 0)
            TransposeBarNotes(bar, dir == 1, steps, semitones);
        if (transposeChords && semitones != 0)
            TransposeBarChordSymbols(bar, dir == 1, semitones);
    } else if (oldKind != key->GetAcciKind() || oldCount != key->GetAcciCount()) {
        // The notes keep the pitches they sound; only the accidentals they need under the new key change (a
        // C sharp of D major shows its sharp in G major).
        ShowAccidentalsOfStoredKeys(bar);
    }
}

void TransposeBarNotes(CScBar* bar, bool up, short steps, short semitones)
{
    if (!bar)
        return;
    const ScLayoutScope scope;
    const bool severalVoices = HasMoreThanOneVoice(bar);
    const int sign = up ? 1 : -1;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (!chord)
            continue;
        chord->Invalidate();
        // Kept before the heads move, because the new stem layout below may turn the stem.
        const unsigned char formerDirection = chord->GetAutoStemType();
        for (int i = chord->GetNoteHeadCount() - 1; i >= 0; --i) {
            CScNoteHead* head = chord->GetNoteHead(i);
            if (!head)
                continue;
            // Key and step are limited separately. Key 60 moved up by 3 becomes 63; key 126 moved
            // up by 3 would be 129 and stops at 127.
            const int key = std::clamp(head->GetMIDIKey() + sign * semitones, 0, 127);
            // A step below 0 or above 74 has no place on any staff: keep the head at the edge.
            const int step = std::clamp(head->GetDiat() + sign * steps, 0, int(CScNoteHead::kMaxDiat));
            head->SetMIDIKey(static_cast<unsigned char>(key));
            head->SetDiat(static_cast<unsigned char>(step));
            // Reads the written key and step, so both must already be stored. A kind of 1 to 3
            // keeps the spelling that the interval gave; outside that range UpdateVariety finds
            // another, with the view kind at 0 only during that call and at -1 afterwards.
            const short kind = CScNoteHead::CalcVarietyKindOf(static_cast<short>(head->GetWrittenMIDIKey()),
                                                              static_cast<short>(head->GetWrittenDiat()));
            if (kind < 1 || kind > 3) {
                head->SetViewVarietyKind(0);
                head->UpdateVariety();
                head->SetViewVarietyKind(-1);
            }
            head->UpdatePosY(false, true, false);
        }
        chord->UpdateStemLayout();
        // With several voices the stem direction tells them apart, so a turned stem gets its
        // former direction back. A beamed chord is corrected through its beam, which the other
        // chords share. In a bar of one voice the new direction stands.
        if (severalVoices && formerDirection != 0 && chord->GetAutoStemType() != formerDirection) {
            if (CScBeam* beam = chord->GetBeam())
                beam->CalcBeamLayout(formerDirection, false);
            else
                chord->UpdateStemDirection(formerDirection, false);
        }
    }
    // Waits until all chords are moved, since whether a note shows its accidental depends on the
    // notes before it in the bar.
    bar->RefreshInVrcMode();
    bar->UpdateAccidentalVisibility();
}

void TransposeBarChordSymbols(CScBar* bar, bool up, short semitones)
{
    if (!bar)
        return;
    const int d = up ? semitones : -semitones;
    // Read from the bar at the time of the call: after a key change the symbols are spelled in the
    // new key.
    const unsigned char keyKind = bar->GetKeyAcciKind();
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* symbol = qobject_cast<CScChordSymbolMsg*>(sub);
        if (!symbol)
            continue;
        char letter = symbol->GetRootKeyChar();
        char acci = symbol->GetRootAcci();
        MoveLetter(&letter, &acci, d, keyKind);
        symbol->SetRootKeyChar(letter);
        symbol->SetRootAcci(acci);
        // A base character of 0 means that the symbol has no bass note, and there is nothing to
        // move.
        if (symbol->GetBaseKeyChar() != 0) {
            letter = symbol->GetBaseKeyChar();
            acci = symbol->GetBaseAcci();
            MoveLetter(&letter, &acci, d, keyKind);
            symbol->SetBaseKeyChar(letter);
            symbol->SetBaseAcci(acci);
        }
    }
}

void SetClefFromBar(CScBar* bar, int clef, int mode)
{
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!staff || IsDrumTablatureOrNumberStaff(staff))
        return;
    const auto newClef = static_cast<unsigned char>(clef);
    // Taken once before the walk, which overwrites the first bar's clef. Each following bar is
    // compared with this value, not with its neighbour.
    const unsigned char oldClef = bar->GetClefType();
    for (CScBar* walk = bar; walk; walk = walk->GetNextBar()) {
        if (!ApplyClefChangeToBar(walk, newClef, oldClef, -1, mode))
            break;
    }
    CScBar* prev = bar->GetPrevBar();
    if (prev) {
        // The former clef at the end of the bar before goes first; it announced the old change. If
        // that bar already ends in the new clef, no courtesy clef takes its place.
        CScClefMsg* last = LastClefOf(prev);
        if (last && last->IsEndOfBarClef())
            last->Delete(false);
        if (prev->GetEndClefType() != newClef) {
            // Through the factory, so that the creation is recorded and one undo takes the clef away again.
            auto* courtesy = qobject_cast<CScClefMsg*>(CreateScObject(&CScClefMsg::staticMetaObject, prev));
            if (!courtesy)
                return;
            courtesy->SetStaffLineKind(static_cast<char>(bar->GetStaffLineKind()));
            courtesy->SetClefType(newClef);
            courtesy->SetClefSize(75);
            if (CScGuideBar* column = prev->GetSuperGuideBar()) {
                // Places the clef three line spaces before the column's preview part: a view width
                // of 400, a preview of 20 and a line space of 8 give 400 - 20 - 24 = 356.
                courtesy->SetOffsetPoint(
                    column->GetViewWidth() - column->GetWidthPreview() - 3 * prev->GetLineSpace(), 0);
                courtesy->SetTimePosition(column->GetMaxVisibleBarDuration());
            }
            // Shifts the clef left by its own width. Type and size have to be set before, since
            // the width depends on them.
            courtesy->SetTimeSliceOffsetX(static_cast<short>(-courtesy->GetBoundRect().width()));
            prev->AddSubObjectChain(courtesy);
        }
    }
    if (CScScore* score = bar->GetScore())
        score->Invalidate();
}

void ChangeStaffTypeAndClef(CScBar* bar, int clef, int staffType, int mode)
{
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!staff)
        return;
    // The type changes first, because SetClefFromBar refuses drum, tablature and number staves by
    // their current type. In the other order a drum staff made normal would not get its clef.
    staff->ChangeStaffType(static_cast<unsigned char>(staffType), true);
    if (staffType == 0 && clef != bar->GetClefType())
        SetClefFromBar(bar, clef, mode);
    if (CScScore* score = bar->GetScore())
        score->Invalidate();
}

void SetBarLineKind(CScBar* bar, unsigned char kind, bool thisBarOnly)
{
    if (!bar)
        return;
    CScScore* score = bar->GetScore();
    CScPartList* parts = score ? score->GetPartList() : nullptr;
    const int number = bar->GetBarNo();
    // The repeat bits belong to the column shared by all staves, so they stay when one bar among
    // several staves changes.
    if (parts && (!thisBarOnly || parts->GetStaffCount() == 1)) {
        if (CScGuideBar* column = parts->GetGuideBarAt(number)) {
            const int bits = column->GetRepeatBarLine();
            // Bit 1 is the repeat start, bit 2 the repeat end. With bits 2, kind 2 gives 3 and
            // kind 1 gives 0; with bits 3, a kind above 3 keeps only the start and gives 1.
            column->SetRepeatBarLine(kind == 1   ? 0
                                     : kind == 2 ? (bits | 1)
                                     : kind == 3 ? (bits | 2)
                                                 : (bits & 1));
        }
    }
    QList<CScBar*> bars;
    if (thisBarOnly || !parts) {
        bars.append(bar);
    } else {
        for (int i = 0; i < parts->GetStaffCount(); ++i) {
            CScStaff* staff = parts->GetStaffAt(i);
            // A staff without a bar of this number is left out.
            if (CScBar* other = staff ? staff->GetBarAt(number) : nullptr)
                bars.append(other);
        }
    }
    for (CScBar* target : bars) {
        if (kind == 1) {
            target->SetStartBarLineKind(0);
            target->SetEndBarLineKind(1);
        } else if (kind == 2) {
            // Only the start side is written, so a bar that ends with a repeat keeps its end and
            // can hold both marks.
            target->SetStartBarLineKind(2);
        } else {
            target->SetEndBarLineKind(kind);
        }
        target->Invalidate();
    }
    // Repeat bar lines change the order in which the bars are played.
    if (score)
        score->RecalcPlaybackTimes();
}
