// The operations behind a head's commands and drags: pitch moves by step, semitone and octave, accidentals,
// stretching beside a unison partner, head shapes, new heads in the chord, swing and velocity, the played
// key, length and onset, and the edit preview. Every change goes through the recorded setters, so it joins
// the transaction that is open.

#include "score/notes/CScNoteHead.h"

#include "score/notes/CScStem.h"

#include "score/barattributes/CScKeySignMsg.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/ChordEditPreview.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScPreferenceStates.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kMaxKey = 127;
constexpr int kPreviewDurationMs = 500;

int FloorDiv(int a, int b)
{
    // Rounds down where plain division would round towards zero: -1 by 12 gives -1, not 0.
    // MoveSemitone needs this to keep the semitone within 0 to 11 once the tonic has been
    // subtracted. The divisor must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Step class (0 C .. 6 B) of a semitone above the tonic: sharps on the way up, flats on the way down; minor
// keys spell like major ones on the way up in both directions.
int StepClassOf(int semitone, bool major, bool rising)
{
    static constexpr int kRising[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 6, 6};
    static constexpr int kFalling[12] = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
    // The semitone indexes the tables directly and must lie in 0 to 11. Semitone 6 is step 3 on
    // the way up and step 4 on the way down in major.
    return (major && !rising) ? kFalling[semitone] : kRising[semitone];
}

} // namespace

short CScNoteHead::MoveSteps(short n, bool resort)
{
    CScStem* chord = GetSuperStem();
    if (!chord)
        return 0;
    const int w = GetWrittenDiat();
    // Read before the step changes, because the accidental shown now is the one the head carries
    // to its new step.
    const short shown = CalcVarietyKind(true);
    // Steps are 0..74: a step of 75 would lie above the highest key the head can store.
    const int t = std::clamp(w + n, 0, static_cast<int>(kMaxDiat));
    if (t == w)
        return 0;
    // Invalidated here and again after the move, so that both the old and the new area are
    // repainted.
    chord->Invalidate();
    SetDiatWithTranspose(static_cast<short>(t));
    // The old accidental is imposed just while the key is worked out for the new step; -1 then
    // hands the choice back to calculation.
    SetViewVarietyKind(shown);
    UpdateMIDIKey();
    SetViewVarietyKind(-1);
    UpdatePosY(true, true, resort);
    chord->Invalidate();
    chord->PlayNotesWhenEditing();
    // The distance really moved, which the limits can shorten: from step 73, a move by 3 ends at
    // 74 and returns 1.
    return static_cast<short>(t - w);
}

void CScNoteHead::MoveSemitone(short n)
{
    int k = GetWrittenMIDIKey() + n;
    // A key outside 0 to 127 leaves the head as it was; nothing has been stored yet.
    if (k < 0 || k > kMaxKey)
        return;
    SetMIDIKeyWithTranspose(static_cast<short>(k));
    CScBar* bar = GetViewBar();
    // Without a bar there is no key signature to spell the note by, so the accidental is imposed
    // as 0 while the key is stored and the spelling updated.
    if (!bar) {
        SetViewVarietyKind(0);
        SetMIDIKeyWithTranspose(static_cast<short>(k));
        UpdateVariety();
        SetViewVarietyKind(-1);
        UpdatePosY(true, true, false);
        return;
    }
    const unsigned char kind = bar->GetKeyAcciKind();
    const unsigned char count = bar->GetKeyAcciCount();
    // The key is counted from the tonic so that the spelling tables fit any signature; the tonic's
    // step is added back below. Kind 0 skips both.
    if (kind != 0)
        k -= GetKeyTonicSemitone(kind, count);
    const int octave = FloorDiv(k, 12);
    const int semitone = k - 12 * octave;
    // Major is assumed when the bar has no key signature object.
    bool major = true;
    if (auto* keySign = qobject_cast<CScKeySignMsg*>(bar->GetKeySign()))
        major = keySign->IsMajor();
    CScStem* chord = GetSuperStem();
    const bool rising = chord ? chord->IsRisingFromPrevious() : true;
    // With kind 0, key 61 is octave 5 and semitone 1: rising it becomes step 35, falling in major
    // step 36.
    int step = 7 * octave + StepClassOf(semitone, major, rising);
    if (kind != 0)
        step += GetKeyTonicStep(kind, count);
    SetDiatWithTranspose(static_cast<short>(step));
    SetViewVarietyKind(-1);
    UpdatePosY(true, true, false);
}

void CScNoteHead::MoveOctave(char direction)
{
    // Direction 1 moves up and any other value moves down.
    const int sign = direction == 1 ? 1 : -1;
    // On a drum staff the step leads and the key is derived from it. Elsewhere the key leads, as
    // both can move by fixed amounts, 12 and 7, and the accidental need not be worked out again.
    if (IsOnDrumStaff()) {
        const int step = GetDiat() + 7 * sign;
        if (step < 0 || step > kMaxDiat)
            return;
        SetDiat(static_cast<unsigned char>(step));
        UpdateMIDIKey();
        UpdatePosY(true, true, false);
        return;
    }
    const int key = GetMIDIKey() + 12 * sign;
    // An impossible key cancels the move, whereas the step is merely held within its limits.
    if (key < 0 || key > kMaxKey)
        return;
    SetMIDIKey(static_cast<unsigned char>(key));
    SetDiat(static_cast<unsigned char>(std::clamp(GetDiat() + 7 * sign, 0, static_cast<int>(kMaxDiat))));
    UpdatePosY(true, true, false);
}

void CScNoteHead::PitchCommand(char command)
{
    CScBar* bar = GetViewBar();
    // A head shown in another staff's bar follows that staff, so a drum staff there turns
    // semitones into steps too.
    CScStaff* staff = bar ? bar->GetStaff() : GetStaff();
    // Where the stored keys rule, or on drums, a semitone has no spelling of its own: it becomes a step.
    if (IsScanMode() || (staff && staff->IsDrumStaff())) {
        if (command == 5)
            command = 3;
        else if (command == 6)
            command = 4;
    }
    // Commands come in pairs, up before down: 3 and 4 by step, 5 and 6 by semitone, 7 and 8 by
    // octave. Other values do nothing.
    switch (command) {
    case 3:
        MoveSteps(1, false);
        break;
    case 4:
        MoveSteps(-1, false);
        break;
    case 5:
        MoveSemitone(1);
        break;
    case 6:
        MoveSemitone(-1);
        break;
    case 7:
        MoveOctave(1);
        break;
    case 8:
        MoveOctave(2);
        break;
    default:
        break;
    }
}

void CScNoteHead::ApplyVarietyKind(unsigned char kind, bool updateBar)
{
    if (kind == CalcVarietyKind(false))
        return;
    // The accidental in force is taken before the flags and key below change, since it decides
    // both whether a sign is shown and what kind 0 stands for.
    const short inForce = CalcCurrentVarietyKind(0, false);
    if (IsOnDrumStaff()) {
        SetVarietyShow(false);
        SetVarietyForcedShow(false);
    } else {
        // Kind 0 asks for no sign of its own, so the head takes the accidental in force and shows
        // nothing. If kind 2 is in force, 0 and 2 both sound as 2 without a sign, and 3 shows one.
        const short k = kind != 0 ? kind : inForce;
        SetVarietyShow(k != inForce);
        // The step stays and the key follows the accidental, so the head changes pitch without
        // moving on the staff.
        SetMIDIKeyWithTranspose(CalcMIDIKeyOf(static_cast<short>(GetWrittenDiat()), k));
        if (updateBar) {
            if (CScBar* bar = GetViewBar())
                bar->UpdateAccidentalVisibility();
        }
    }
    if (CScStem* chord = GetSuperStem())
        chord->ArrangeVarieties();
}

void CScNoteHead::SetVarietyKindCmd(unsigned char kind, bool forced)
{
    // Kept from before the change so that the bar is laid out again only if the accidental's area
    // really differs.
    const CMRect before = GetVarietyRect();
    // Asking for the accidental already shown takes it away, which makes the command a toggle.
    if (kind == CalcVarietyKind(true))
        kind = 0;
    SetVarietyForcedShow(false);
    ApplyVarietyKind(kind, true);
    // The forced flag is set only if the requested accidental is still not the one shown once the
    // ordinary rules have been applied.
    if (forced && kind != CalcVarietyKind(true))
        SetVarietyForcedShow(true);
    CScStem* chord = GetSuperStem();
    if (chord)
        chord->ArrangeVarieties();
    UpdateTiedHeads();
    CScBar* bar = GetSuperBar();
    if (chord && bar && GetVarietyRect() != before)
        bar->UpdateLayout(chord->GetVoice(), true);
}

void CScNoteHead::SetVarietyStyle(unsigned char style)
{
    // The low six bits say which accidental was set explicitly; only the style above them changes.
    SetVarietyInfo(static_cast<unsigned char>((GetVarietyInfo() & 0x3F) | ((style & 0x03) << 6)));
}

void CScNoteHead::TransposeByIntervalCmd(void* data)
{
    CScStaff* staff = GetStaff();
    // In a tied chain only the first selected head acts, and UpdateTiedHeads then brings the
    // others along. Otherwise a chain with several selected heads would be transposed once for
    // each of them.
    if (!data || GetFirstSelectedTiedHead() != this || !staff || staff->IsDrumStaff())
        return;
    const auto* bytes = static_cast<const unsigned char*>(data);
    qint32 values[3];
    // The record holds a flag in bit 0 of its first byte and three 32-bit values from byte 4, so
    // it must be at least 16 bytes long. Copying them out makes no demand on its alignment.
    std::memcpy(values, bytes + 4, sizeof(values));
    CScStem* chord = GetSuperStem();
    if (chord)
        chord->Invalidate();
    TransposeByInterval((bytes[0] & 1) != 0, static_cast<short>(values[0]), static_cast<short>(values[1]),
                        static_cast<short>(values[2]));
    ApplyVarietyKind(static_cast<unsigned char>(CalcVarietyKind(false)), true);
    // The new pitch may change the head's place among its neighbours, so it is put back in order
    // before the stem direction and the head columns are worked out.
    if (chord) {
        chord->Invalidate();
        chord->ReinsertNoteHead(this);
        chord->ApplyAutoDirection();
        chord->ArrangeNoteHeads(true);
        chord->Invalidate();
    }
    UpdateTiedHeads();
}

void CScNoteHead::TransposeToKeyCmd(void* data)
{
    CScStaff* staff = GetStaff();
    if (!data || GetFirstSelectedTiedHead() != this || !staff || staff->IsDrumStaff())
        return;
    const auto* bytes = static_cast<const unsigned char*>(data);
    short kind = 0;
    short count = 0;
    // Byte 1 is an index that is turned into the signature's kind and count; byte 0 is passed on
    // as a signed value and bit 0 of byte 2 as a flag.
    KeySignOfIndex(bytes[1], &kind, &count);
    CScStem* chord = GetSuperStem();
    if (chord)
        chord->Invalidate();
    TransposeToKey(static_cast<char>(bytes[0]), kind, count, (bytes[2] & 1) != 0);
    ApplyVarietyKind(static_cast<unsigned char>(CalcVarietyKind(false)), true);
    if (chord) {
        chord->Invalidate();
        chord->ReinsertNoteHead(this);
        chord->ApplyAutoDirection();
        chord->ArrangeNoteHeads(true);
        chord->Invalidate();
    }
    UpdateTiedHeads();
}

bool CScNoteHead::SetStretchCmd(bool on)
{
    CScStem* chord = GetSuperStem();
    if (!on) {
        // The result tells whether anything changed, so switching off a head that is not stretched
        // returns false.
        if (!IsStretch())
            return false;
        SetStretch(false);
        return true;
    }
    if (!chord)
        return false;
    CScNoteHead* partner = nullptr;
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        // Stretching needs another head at the same height; without such a partner the command is
        // refused.
        if (head != this && head->GetHeadPosY() == GetHeadPosY()) {
            partner = head;
            break;
        }
    }
    if (!partner)
        return false;
    const int s = chord->GetStaffSize();
    // The head goes two staff sizes to the right, or one and a half to the left if the partner is
    // already stretched to the right, or is not stretched and the stem type is not 1. At size 24
    // that is 48 or -36.
    int d = s * 2;
    if ((partner->IsStretch() && partner->GetPosX() >= 1) ||
        (!partner->IsStretch() && chord->GetAutoStemType() != 1))
        d = s * -3 / 2;
    SetStretch(true);
    SetPosX(d);
    return true;
}

void CScNoteHead::SetHeadTypeCmd(int value)
{
    // Values from 1000 up are meant for drum staves and the rest for other staves: 1005 is type 5,
    // accepted on a drum staff only. A mismatch is ignored.
    const int type = value % 1000;
    CScStaff* staff = GetStaff();
    if (type == GetHeadType() || !staff || (value > 999) != staff->IsDrumStaff())
        return;
    CScStem* chord = GetSuperStem();
    if (chord)
        chord->Invalidate();
    SetHeadType(static_cast<unsigned char>(type));
    if (chord) {
        chord->ArrangeNoteHeads(true);
        chord->Invalidate();
    }
    if (staff->IsDrumStaff()) {
        // The key on a drum staff is refreshed after the type is set. Storing the type again makes
        // the chosen shape stand whatever the update did to it.
        UpdateMIDIKey();
        SetHeadType(static_cast<unsigned char>(type));
    }
}

namespace {

// A new head under the chord, copied from the head, sharing its view bar, put in order.
CScNoteHead* NewHeadLike(CScNoteHead* head, CScStem* chord)
{
    // The copy is not yet in the chord's order of heads; each of the three callers does that
    // itself with InsertNoteHead.
    auto* copy = qobject_cast<CScNoteHead*>(CreateScObject(&CScNoteHead::staticMetaObject, chord));
    if (!copy)
        return nullptr;
    copy->CopyFrom(head);
    if (CScBar* viewBar = head->GetViewBarInStaffStep()) {
        copy->SetViewBarInStaffStep(viewBar);
        copy->AddViewBarAlias();
    }
    return copy;
}

} // namespace

CScNoteHead* CScNoteHead::AddTransposedCopy(void* data)
{
    CScStem* chord = GetSuperStem();
    if (!data || !chord)
        return nullptr;
    chord->Invalidate();
    CScNoteHead* copy = NewHeadLike(this, chord);
    if (!copy)
        return nullptr;
    // The copy enters the chord as a unison and is transposed there; this head keeps its pitch.
    // The data has the layout TransposeByIntervalCmd reads.
    chord->InsertNoteHead(copy);
    const auto* bytes = static_cast<const unsigned char*>(data);
    qint32 values[3];
    std::memcpy(values, bytes + 4, sizeof(values));
    copy->TransposeByInterval((bytes[0] & 1) != 0, static_cast<short>(values[0]),
                              static_cast<short>(values[1]), static_cast<short>(values[2]));
    chord->ArrangeNoteHeads(true);
    return copy;
}

CScNoteHead* CScNoteHead::AddIntervalHead(int number, int direction, unsigned char kind)
{
    CScStem* chord = GetSuperStem();
    // Direction 2 is down. A unison downwards is refused, since it is the same as the one upwards.
    if (number < 1 || (direction == 2 && number == 1) || !chord)
        return nullptr;
    chord->Invalidate();
    CScNoteHead* copy = NewHeadLike(this, chord);
    if (!copy)
        return nullptr;
    chord->InsertNoteHead(copy);
    // Intervals count both ends, so a third (number 3) moves by two steps.
    const int delta = direction == 2 ? -(number - 1) : number - 1;
    copy->SetDiatWithTranspose(static_cast<short>(copy->GetWrittenDiat() + delta));
    // The wanted accidental is imposed until key and position have been worked out from it, then
    // released.
    copy->SetViewVarietyKind(kind);
    copy->UpdateMIDIKey();
    copy->UpdatePosY(true, true, false);
    copy->SetViewVarietyKind(-1);
    chord->ArrangeNoteHeads(true);
    return copy;
}

CScNoteHead* CScNoteHead::DuplicateInChord()
{
    CScStem* chord = GetSuperStem();
    if (!chord)
        return nullptr;
    CScNoteHead* copy = NewHeadLike(this, chord);
    if (!copy)
        return nullptr;
    chord->InsertNoteHead(copy);
    chord->Invalidate();
    // The copy stays where the ties were drawn to, so it takes them over; the clicked head is free to move.
    while (CScTie* tie = GetTie(0)) {
        copy->AddTie(tie);
        if (tie->GetStartNoteHead() == this)
            tie->SetStartNoteHead(copy);
        else
            tie->SetEndNoteHead(copy);
        RemoveTie(tie);
    }
    const int x0 = GetPosX();
    chord->ArrangeNoteHeads(true);
    // If arranging moved the clicked head, the two heads exchange their horizontal places, so the
    // displaced one falls to the copy.
    if (GetPosX() != x0) {
        const int mine = GetPosX();
        SetPosX(copy->GetPosX());
        copy->SetPosX(mine);
    }
    chord->Invalidate();
    return copy;
}

void CScNoteHead::SetSwing(double percent, unsigned char noteType)
{
    // Types beyond 9 would make the unit 0 and every time a multiple of it.
    if (noteType < 1 || noteType > 9)
        return;
    CScScore* score = GetScore();
    CScStem* chord = GetSuperStem();
    if (!score || !chord)
        return;
    // Each type is half as long as the one before: with 1920 ticks to the whole note, type 2 is
    // 1920, type 5 is 240 and type 9 is 15.
    const std::int32_t unit = (score->GetWholeNoteTicks() / 128) * (1 << (9 - noteType));
    if (unit <= 0)
        return;
    const int t = chord->GetTimePosition();
    // Notes on a multiple of the unit are lengthened, those between start late and are shortened.
    // At 66 percent the first get a ratio of 116 and the second 84 with an offset of 16, so the
    // pair still fills 200.
    if (t % unit == 0) {
        SetRealDurRatio(static_cast<short>(percent + 50));
    } else {
        SetRealDurRatio(static_cast<short>(150 - percent));
        SetOffsetTimeRatio(static_cast<short>(percent - 50));
    }
}

void CScNoteHead::ResetSwing()
{
    SetOffsetTimeRatio(0);
    SetRealDurRatio(100);
}

namespace {

bool IsChordWithSelectedHead(CScBaseNote* note)
{
    // The cast gives null for a null note as well as for anything that is not a chord, and both
    // count as unselected.
    auto* chord = qobject_cast<CScStem*>(note);
    if (!chord)
        return false;
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        if (head->IsSelected())
            return true;
    }
    return false;
}

bool IsNoteSelected(CScBaseNote* note)
{
    // A chord is judged by its heads rather than by its own selection flag. The note must not be
    // null.
    return note->IsKindOf(ScKind::kStem) ? IsChordWithSelectedHead(note) : note->IsSelected();
}

} // namespace

void CScNoteHead::VelocityCommand(void* data)
{
    if (!data)
        return;
    qint32 values[3];
    std::memcpy(values, data, sizeof(values));
    const int mode = values[0];
    CScStem* chord = GetSuperStem();
    // Modes other than 1 concern this head alone; the ramp of mode 1 needs the ends of the
    // selected run.
    if (mode != 1 || !chord) {
        SetVelocityBy(mode, values[1], values[2], nullptr, nullptr);
        return;
    }
    // The first chord of the selection does the whole ramp.
    if (CScBaseNote* previous = chord->GetPrevNote(true, true, false)) {
        if (IsChordWithSelectedHead(previous))
            return;
    }
    // The run goes on through selected rests, but only a chord can be its end, so the ramp reaches
    // its final value on a note that sounds.
    CScBaseNote* last = chord;
    for (CScBaseNote* note = chord->GetNextNote(true, true, false); note && IsNoteSelected(note);
         note = note->GetNextNote(true, true, false)) {
        if (note->IsKindOf(ScKind::kStem))
            last = note;
    }
    // Only selected heads are changed, and the walk stops at the last chord. Repeating it gives
    // the same velocities, because they come from the times and the two end values, not from the
    // old velocity.
    for (CScBaseNote* note = chord; note; note = note->GetNextNote(true, true, false)) {
        if (note->IsKindOf(ScKind::kRest) && !note->IsSelected())
            break;
        auto* current = qobject_cast<CScStem*>(note);
        if (!current)
            continue;
        for (CScNoteHead* head = current->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
            if (head->IsSelected())
                head->SetVelocityBy(1, values[1], values[2], chord, last);
        }
        if (note == last)
            break;
    }
}

void CScNoteHead::SetVelocityBy(int mode, int a, int b, CScObject* first, CScObject* last)
{
    int v = GetVelocity();
    switch (mode) {
    case 0:
        v = a;
        break;
    case 1: {
        CScStem* chord = GetSuperStem();
        if (!first || !last || !chord)
            return;
        // Time positions count from the start of each bar, so over several bars they cannot be
        // compared until the lengths of the bars between are added.
        const int d = first->GetTimePosition();
        int e = last->GetTimePosition();
        int f = chord->GetTimePosition();
        auto* firstBar = qobject_cast<CScBar*>(first->GetSuperObjectOfKind(ScKind::kBar));
        auto* lastBar = qobject_cast<CScBar*>(last->GetSuperObjectOfKind(ScKind::kBar));
        CScBar* ownBar = GetSuperBar();
        if (firstBar && lastBar && firstBar != lastBar) {
            bool beforeOwn = true;
            // The end gains every bar from the first up to the last, this chord only those before
            // its own. With bars of 1920, a start at 960, an end at 0 two bars later and this
            // chord at 480 in the middle bar, e becomes 3840 and f 2400; a ramp from 40 to 100
            // then gives 70 here.
            for (CScBar* bar = firstBar; bar && bar != lastBar; bar = bar->GetNextBar()) {
                if (bar == ownBar)
                    beforeOwn = false;
                const int length = bar->GetGuideBarMaxDuration();
                e += length;
                if (beforeOwn)
                    f += length;
            }
        }
        // A run that starts and ends at the same time takes the mean, which also avoids dividing
        // by zero.
        v = d == e ? (a + b) / 2 : a + (b - a) * (f - d) / (e - d);
        break;
    }
    case 2:
        v = a * v / 100;
        break;
    case 3:
        v = v + a;
        break;
    default:
        break;
    }
    // The lower limit is 1 because in MIDI a note-on with velocity 0 means note off. An unknown
    // mode stores the present velocity, held to the same limits.
    SetVelocity(static_cast<unsigned char>(std::clamp(v, 1, 127)));
}

int CScNoteHead::GetPlayMIDIKey() const
{
    // A stored key with its top bit set is beyond the MIDI range and plays as the highest key,
    // 127.
    return (GetMIDIKey() & 0x80) != 0 ? 127 : GetMIDIKey();
}

int CScNoteHead::GetDiatonicNeighbourKey(short n)
{
    CScStaff* staff = GetStaff();
    if (n == 0 || !staff || staff->IsDrumStaff())
        return GetMIDIKey();
    CScPart* part = staff->GetPart();
    if (!part)
        return GetMIDIKey();
    const short q = static_cast<short>(GetWrittenDiat() + n);
    // The neighbour takes the accidental in force at its own step, not the one on this head, and
    // the part's transposition is added to reach the sounding key.
    const int key = CalcMIDIKeyOf(q, CalcCurrentVarietyKind(q, true)) + part->GetCurrentTranspose();
    return std::clamp(key, 0, 127);
}

int CScNoteHead::GetPlayDuration() const
{
    // Walked rather than recursed: a long tie chain costs no stack.
    QSet<const CScNoteHead*> visited;
    int tied = 0;
    for (const CScNoteHead* head = this;;) {
        CScStem* chord = head->GetSuperStem();
        if (!chord)
            return tied;
        visited.insert(head);
        // Each link sounds only until the next onset of its voice or the bar's end, as the untied chord does.
        const int sounding = chord->GetSoundingDuration();
        if (CScTie* tie = head->GetTieStartingHere()) {
            CScNoteHead* next = tie->GetEndNoteHead();
            // A missing end head or one already visited closes the sum, so ties that form a ring
            // cannot keep the loop running.
            if (!next || visited.contains(next))
                return tied + sounding;
            tied += sounding;
            head = next;
            continue;
        }
        // A ratio of 0 (read from a damaged file) plays the note whole rather than not at all.
        const int ratio = head->GetRealDurRatio() > 0 ? head->GetRealDurRatio() : 100;
        // Only the last head of the chain applies its ratio; the links before it count in full.
        // Links of 480, 480 and 240 with a final ratio of 50 play 480 + 480 + 120 = 1080.
        return tied + sounding * ratio / 100;
    }
}

int CScNoteHead::GetPlayOffsetTime() const
{
    // The late start is a share of what the chord sounds, so a chord cut short by its neighbour starts less late.
    CScStem* chord = GetSuperStem();
    // With 480 ticks sounding and a ratio of 16 the start is 76 ticks late, the fraction being
    // dropped.
    return chord ? chord->GetSoundingDuration() * GetOffsetTimeRatio() / 100 : 0;
}

void CScNoteHead::PlayOnEdit()
{
    short program = 0;
    unsigned char channel = 0;
    if (!GetEditPreviewSound(this, &program, &channel))
        return;
    ScNotePreview* preview = ScNotePreview::Get();
    preview->CheckSynthMode();
    if (!preview->HasPlayer())
        return;
    const QString soundId = preview->GetSoundID(program);
    const bool pitchedPercussion = soundId.contains(QLatin1String("pitched percussion.native."));
    // A head of type 25 is heard only with a pitched percussion sound or on the drum channel.
    if (GetHeadType() == 25 && !pitchedPercussion && channel != CScStaff::kDrumChannel)
        return;
    if (GetMIDIKey() == 0 && pitchedPercussion)
        return;
    preview->PlaybackNotify();
    // Key and velocity are copied to locals because PlayNotes takes them as arrays, here of length
    // 1.
    const unsigned char key = GetMIDIKey();
    const unsigned char velocity = GetVelocity();
    QVector<void*> messages;
    if (CScStem* chord = GetSuperStem())
        chord->CollectChannelEvents(&messages);
    preview->PlayNotes(program, &key, &velocity, 1, kPreviewDurationMs, channel, &messages);
    // The collected events are released here, after PlayNotes has returned, so they may be used
    // only during that call.
    FreePreviewChannelEvents(&messages);
}
