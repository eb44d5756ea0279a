/*
 * Carries out edit commands on single chords and rests, and moves them, switches their grace state
 * and collects the lyrics at their onset. SetAttribute picks the command by a four-character code
 * and passes beam work on to SetBeamMode and SetSubBeams. Several commands that act on a whole bar
 * run only for the first selected note, so that sending them to every selected note does the work
 * once. The cases handled here return 0; those with something to report write a flag byte into the
 * caller's record.
 */
#include "score/notes/CScBaseNote.h"

#include "foundation/services/ApplicationMode.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScTremolo.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"

#include <QVector>

#include <algorithm>
#include <cstring>

namespace {

// The static_cast in SelectedNotesOfBar relies on this test having passed; null fails it.
bool IsNoteObject(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

// The selected chords and rests of the bar in the score's current voice, in bar order.
QVector<CScBaseNote*> SelectedNotesOfBar(CScBar* bar)
{
    // The notes are gathered into a list first, so a command can alter them without disturbing the
    // walk along the bar's objects.
    QVector<CScBaseNote*> notes;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (IsNoteObject(sub) && sub->IsSelected() && sub->IsInCurrentVoice())
            notes.append(static_cast<CScBaseNote*>(sub));
    }
    return notes;
}

bool UsesAutoSpacing(CScScore* score)
{
    return score && score->GetNoteSpaceInfo() && score->GetNoteSpaceInfo()->IsAutoSpacing();
}

bool IsScanLayout()
{
    return ApplicationMode::Get() == ApplicationMode::kScan;
}

// Offsets count bytes from the start of the record, and their meaning differs from command to
// command. A missing record reads as 0.
unsigned char RecordByte(void* data, int offset)
{
    return data ? static_cast<unsigned char*>(data)[offset] : 0;
}

int RecordInt(void* data, int offset)
{
    // memcpy reads the int correctly at any offset, even where a direct int access would be
    // misaligned.
    int value = 0;
    if (data)
        std::memcpy(&value, static_cast<unsigned char*>(data) + offset, sizeof value);
    return value;
}

// The rests that fill `ticks` from `time` in the voice at x, in the longest values that fit.
void InsertFillRests(CScBar* bar, CScScore* score, unsigned char voice, int time, int x, int ticks)
{
    // Up to 7 ticks may remain unfilled. All rests get the same x and differ only in time: if 720
    // ticks first yield a rest of 480, the next one starts 480 later with 240 left to fill.
    while (ticks > 7) {
        unsigned char type = 0;
        unsigned char dots = 0;
        score->GetDurationCodeForTicks(ticks, &type, &dots);
        auto* rest = new CScRest(bar);
        rest->SetNoteDuration(type, dots);
        rest->SetVoice(voice);
        rest->SetTimePosition(time);
        rest->SetPosX(x);
        bar->AddSubObject(rest);
        // The length is read back from the rest, since that is what the chosen value really lasts.
        // A length of 0 would never use up the ticks and the loop would not end.
        const int length = rest->GetDuration(false);
        if (length <= 0)
            break;
        ticks -= length;
        time += length;
    }
}

} // namespace

// Looks only at the objects before this one and does not test whether this note is selected
// itself; it expects to be called on a note that received the command.
bool CScBaseNote::IsFirstSelectedInBar()
{
    for (CScObject* sub = GetPrevObject(); sub; sub = sub->GetPrevObject()) {
        if (IsNoteObject(sub) && sub->IsSelected() && sub->IsInCurrentVoice())
            return false;
    }
    return true;
}

int CScBaseNote::SetAttribute(int code, int value, void* data)
{
    // For most codes the value is a voice filter, tested here before any command runs, the base
    // class's included. A note outside that voice ignores the command.
    if (!IsInVoice(static_cast<unsigned char>(value)))
        return 0;
    CScBar* bar = GetSuperBar();
    CScScore* score = GetScore();
    auto* chord = qobject_cast<CScStem*>(this);
    switch (code) {
    case MakeActionCode("BaPl"): {
        // A record whose byte 8 lacks the lowest bit stops the command. Without a record it goes
        // through to the sub-objects, last to first.
        if (data && (RecordByte(data, 8) & 1) == 0)
            return 0;
        for (CScObject* sub = GetLastSubObject(); sub; sub = sub->GetPrevObject())
            sub->SetAttribute(code, value, data);
        return 0;
    }
    // Answered with nothing done, which keeps the code from reaching the base class.
    case MakeActionCode("CDur"):
        return 0;
    // Record layout: byte 0 is the mode, byte 1 the note type, the int at 4 the dots, and byte 8
    // the flag written back.
    case MakeActionCode("CLDu"): {
        if (!bar || !data || !IsFirstSelectedInBar())
            return 0;
        // The bar's selected notes take the value; the record tells the caller the bar changed.
        // The dot mode carries the first selected note's value only to be complete: each note keeps its own.
        constexpr unsigned char kDotsOnly = 2;
        const bool dotsOnly = RecordByte(data, 0) == kDotsOnly;
        const auto type = RecordByte(data, 1);
        const auto dots = static_cast<unsigned char>(RecordInt(data, 4));
        bool changed = false;
        // ChangeDuration stands before the "|| changed" on purpose: the other way round, the first
        // success would short-circuit the test and the remaining notes would not be changed.
        for (CScBaseNote* note : SelectedNotesOfBar(bar))
            changed = note->ChangeDuration(dotsOnly ? note->GetNoteType() : type, dots, false) != 0 || changed;
        if (changed)
            static_cast<unsigned char*>(data)[8] = 1;
        return 0;
    }
    case MakeActionCode("CNOf"):
        Invalidate();
        SetTimeSliceOffsetX(static_cast<short>(RecordInt(data, 0)));
        Invalidate();
        return 0;
    case MakeActionCode("CSVo"): {
        if (!bar)
            return 0;
        const bool share = RecordByte(data, 0) == 1;
        QVector<int> voices;
        // The target voices are fixed before any note is touched, so sharing or unsharing one note
        // cannot alter the list used for the next.
        for (int v = 1; v <= 8; ++v) {
            if (share ? bar->GetVoiceInfo(static_cast<unsigned char>(v)) == 1
                      : bar->GetVoiceDuration(static_cast<unsigned char>(v), true) > 0)
                voices.append(v);
        }
        for (CScBaseNote* note : SelectedNotesOfBar(bar)) {
            for (int v : voices) {
                if (v == note->GetVoice())
                    continue;
                if (share)
                    note->ShareWithVoice(v, true);
                else
                    note->UnshareWithVoice(v, true);
            }
        }
        bar->UpdateVoiceInfo(false);
        return 0;
    }
    case MakeActionCode("CVoi"):
        if (bar && IsFirstSelectedInBar())
            bar->MoveSelectedToVoice(value, RecordByte(data, 0));
        return 0;
    case MakeActionCode("IUDS"):
        if (bar && IsFirstSelectedInBar())
            bar->MoveSelectedToStaff(RecordByte(data, 0));
        return 0;
    case MakeActionCode("ChKn"): {
        CScSelect* selection = score ? score->GetSelect() : nullptr;
        if (!selection || (!selection->IsPageSelectMode() && !selection->IsRangeSelectMode()))
            return 0;
        // The command is passed on only from a tuplet's first note, so a tuplet with three
        // selected notes gets it once. The fermata below follows the same rule with its start
        // note.
        for (int i = 0; i < GetTupletCount(); ++i) {
            CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
            if (tuplet && tuplet->IsSelected() && tuplet->GetFirstNote() == this)
                tuplet->SetAttribute(code, value, data);
        }
        CScMultiFermata* fermata = GetMultiFermata();
        if (fermata && fermata->IsSelected() && fermata->GetStartNote() == this)
            fermata->SetAttribute(code, value, data);
        return 0;
    }
    case MakeActionCode("ChSS"): {
        // Old size x 1000 + new size, both in percent; a size of 0 has no ratio to scale by.
        const int sizes = RecordInt(data, 0);
        // 100075 splits into 100 and 75, and a y offset of 40 then becomes 40 * 75 / 100 = 30.
        // Multiplying before dividing keeps the integer rounding small. The packing holds only for
        // new sizes below 1000.
        const int oldSize = sizes / 1000;
        const int newSize = sizes % 1000;
        if (oldSize <= 0 || newSize <= 0)
            return 0;
        if (GetDotCount() > 0)
            UpdateDotPosX();
        for (int i = 0; i < GetTupletCount(); ++i) {
            CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
            if (!tuplet || tuplet->GetFirstNote() != this)
                continue;
            const CMPoint start = tuplet->GetStartOffset();
            const CMPoint end = tuplet->GetEndOffset();
            // Only the vertical part is scaled; x keeps its value.
            tuplet->SetStartOffset(start.x(), start.y() * newSize / oldSize);
            tuplet->SetEndOffset(end.x(), end.y() * newSize / oldSize);
            // The bracket's hooks and its number stand off the notes by staff units too.
            tuplet->SetHeight(static_cast<short>(tuplet->GetHeight() * newSize / oldSize));
            tuplet->SetTextPosY(static_cast<short>(tuplet->GetTextPosY() * newSize / oldSize));
        }
        for (CScNoteMarkMsg* mark : GetNoteMarks())
            mark->SetAttribute(code, 0, data);
        return 0;
    }
    case MakeActionCode("DelO"): {
        if (data)
            static_cast<unsigned char*>(data)[16] = 1;
        // Everything the fill needs is read now, because the note must not be asked after Delete.
        const unsigned char voice = GetVoice();
        const int time = GetTimePosition();
        const int length = GetDuration(false);
        const int x = GetPosX();
        int longest = 0;
        int before = 0;
        if (bar) {
            // The longest voice is measured with this note still in place, so its own voice counts
            // at full length.
            for (int v = 1; v <= 8; ++v)
                longest = std::max(longest, bar->GetVoiceDuration(static_cast<unsigned char>(v), true));
            // What a voice holds beyond its column's length is over-full, not time to keep filled.
            if (CScGuideBar* column = bar->GetSuperGuideBar())
                longest = std::min(longest, column->GetBarDuration());
            before = bar->GetVoiceDuration(voice, true);
        }
        // Remembered as a flag so that the chord pointer is not needed once the object is deleted.
        const bool wasChord = chord != nullptr;
        Delete(true);
        // A deleted rest ends here; only a deleted chord is replaced by rests.
        if (!wasChord || !bar || !score)
            return 0;
        // The whole shortage of the voice is filled, not just the deleted length. If the voice
        // held 960 ticks, loses 480 and the longest voice has 1920, then 480 remain and 1440 are
        // filled. Gaps shorter than a 64th of a whole note are left open.
        const int remaining = before - length;
        const int fill = longest - remaining;
        if (longest >= length && remaining < longest && fill >= score->GetWholeNoteTicks() / 64)
            InsertFillRests(bar, score, voice, time, x, fill);
        bar->SortNotesByTime();
        bar->UpdateVoiceStemDirections(voice);
        if (CScSelect* selection = bar->GetSelect(); selection && selection->IsObjectSelectMode())
            bar->UpdateLayout(voice, false);
        return 0;
    }
    case MakeActionCode("DsDP"):
        UpdateDotPosX();
        return 0;
    // Ends with the break mark set and the group mark cleared. MBea ends the other way round,
    // except on its tremolo path, which only clears the break mark.
    case MakeActionCode("MBBe"):
        if (chord)
            SetIndependentStemDir(true);
        SetBeamMode(1, true, false);
        SetBeamBreakMark(true);
        SetBeamGroupMark(false);
        return 0;
    case MakeActionCode("MBPT"): {
        CScBeam* beam = GetBeam();
        CScTuplet* tuplet = GetTupletCount() > 0 ? GetTuplet(0) : nullptr;
        if (!beam || !tuplet)
            return 0;
        // At the edges of the note's first tuplet, the lines crossing the edge are reduced to one,
        // which sets the tuplet apart while the beam goes on. Two lines joined to the left of the
        // first note become 1. The other side is kept, as full is false.
        if (tuplet->GetFirstNote() == this && beam->GetFirstNoteInBeam() != this && GetLeftBeamJoined() >= 2)
            SetSubBeams(1, 1, false);
        if (tuplet->GetLastNote() == this && beam->GetLastNoteInBeam() != this && GetRightBeamJoined() >= 2)
            SetSubBeams(2, 1, false);
        return 0;
    }
    case MakeActionCode("MBea"): {
        // A sixteenth or shorter under a two-chord tremolo is "beamed" by running the strokes from stem end
        // to stem end; its neighbours are left alone.
        if (chord && chord->GetTremolo() && GetNoteType() > 4) {
            chord->GetTremolo()->SetStemEndMode(true);
            SetBeamBreakMark(false);
            return 0;
        }
        if (chord)
            SetIndependentStemDir(true);
        CScBaseNote* prev = GetPrevBeamableNote();
        CScBaseNote* next = GetNextBeamableNote();
        // Each note joins only selected neighbours. When A B C are selected, A takes mode 2, B
        // mode 3 and C mode 4; a note with no selected neighbour changes only its marks.
        const bool withPrev = prev && prev->IsSelected();
        const bool withNext = next && next->IsSelected();
        if (withPrev && withNext)
            SetBeamMode(3, true, false);
        else if (withPrev)
            SetBeamMode(4, true, false);
        else if (withNext)
            SetBeamMode(2, true, false);
        SetBeamGroupMark(true);
        SetBeamBreakMark(false);
        return 0;
    }
    case MakeActionCode("MBBB"):
        if (bar && IsFirstSelectedInBar()) {
            bar->UpdateBeamGroups(GetVoice());
            bar->Invalidate();
        }
        return 0;
    case MakeActionCode("MSBm"):
        ApplySubBeamCommand(RecordByte(data, 0));
        Invalidate();
        return 0;
    case MakeActionCode("Mgrc"):
        SetGraceNote(!IsGrace());
        return 0;
    case MakeActionCode("NoEM"):
        // One step is a fifth of the staff size: left when byte 0 is 1, right for every other
        // value. The scan layout ignores the command.
        if (!IsScanLayout()) {
            const int step = GetStaffSize() / 5;
            MoveBy(RecordByte(data, 0) == 1 ? -step : step, 0);
        }
        return 0;
    case MakeActionCode("SetC"): {
        if (!data)
            return 0;
        // Here the data is the colour itself, not a record. Tuplets and the beam are shared with
        // other notes, so they follow only when selected themselves.
        const CMColorRef color = *static_cast<const CMColorRef*>(data);
        SetColor(color, true);
        for (int i = 0; i < GetTupletCount(); ++i) {
            CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
            if (tuplet && tuplet->IsSelected())
                tuplet->SetColor(color, true);
        }
        if (CScBeam* beam = GetBeam(); beam && beam->IsSelected())
            beam->SetColor(color, true);
        return 0;
    }
    case MakeActionCode("StBD"): {
        if (GetNoteType() < 4)
            return 0;
        // Modes 1 to 8 go straight to SetBeamMode and higher ones are ignored. Mode 0 regroups the
        // voice named by value, with 0 read as voice 1, rather than this note's voice.
        const unsigned char mode = RecordByte(data, 0);
        if (mode >= 1 && mode <= 8) {
            Invalidate();
            SetBeamMode(mode, false, false);
            Invalidate();
        }
        else if (mode == 0 && bar)
            bar->UpdateBeamGroups(value == 0 ? 1 : value);
        return 0;
    }
    case MakeActionCode("StCV"): {
        if (!score || !score->GetHeadVoice())
            return 0;
        // The colour is a local passed by address, so a sub-object may use it only during the
        // call.
        CMColorRef color = score->GetHeadVoice()->GetVoiceColor(GetVoice());
        SetColor(color, true);
        for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
            sub->SetAttribute(MakeActionCode("SetC"), 0, &color);
        return 0;
    }
    case MakeActionCode("UMBe"): {
        // Byte 0 is an output here. It is set to 1 on a change and never cleared, so the caller
        // must zero it first and can then read one result for many notes.
        if (GetBeam()) {
            SetBeamMode(1, true, false);
            if (data)
                static_cast<unsigned char*>(data)[0] = 1;
        }
        CScTremolo* tremolo = chord ? chord->GetTremolo() : nullptr;
        CScStem* start = tremolo ? tremolo->GetStartStem() : nullptr;
        // Both chords of a selected tremolo receive the command and the tremolo is switched once: through its
        // start chord, or through the other when the start chord is not among the selection.
        if (start && start->GetNoteType() > 4 && (!start->IsSelected() || start == chord)) {
            const bool changed = tremolo->SetStemEndMode(false);
            if (data && changed)
                static_cast<unsigned char*>(data)[0] = 1;
        }
        return 0;
    }
    default:
        return CScObjectList::SetAttribute(code, value, data);
    }
}

// Returns 1 when the note moved. Sideways there are three ways: the scan layout clamps x between
// the neighbours, automatic spacing shifts the offset from the time slice, and in other cases x is
// set directly or the move is refused. Vertical moves apply to rests only.
int CScBaseNote::MoveBy(int dx, int dy)
{
    CScBar* bar = GetSuperBar();
    if (!bar)
        return 0;
    int moved = 0;
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (dx != 0 && column) {
        CScBaseNote* prev = GetPrevNote(false, true, true);
        CScBaseNote* next = GetNextNote(false, true, true);
        const int noteStart = column->GetNoteStart();
        // h and g are the left and right limits: the column's note area, narrowed by the facing
        // edges of the neighbouring notes.
        int h = noteStart;
        int g = noteStart + column->GetPakWidth();
        if (prev)
            h = std::max(h, prev->GetPosX() + prev->GetRightEdge());
        if (next)
            g = std::min(g, next->GetPosX() + next->GetLeftEdge());
        const bool free = !IsGrace() && UsesAutoSpacing(GetScore()) && !IsScanLayout();
        if (IsScanLayout()) {
            int x = GetPosX() + dx;
            // The note stays at least 1 away from each neighbour, so the order of the notes cannot
            // change.
            if (prev)
                x = std::max(x, prev->GetPosX() + 1);
            const int limit = next ? next->GetPosX() - 1 : column->GetViewWidth() - 1;
            x = std::min(x, limit);
            if (x != GetPosX()) {
                SetPosX(x);
                bar->UpdateLayout(GetVoice(), false);
                // Taken out and added again once x has changed, so that the bar can place it anew.
                bar->RemoveSubObject(this, false);
                bar->AddSubObject(this);
                moved = 1;
            }
        } else if (free) {
            // The move is shortened to end at the limit. With h = 100, x = 110, a left edge of -4
            // and dx = -10, the edge would land on 96, so the move becomes -6.
            int clamped = dx;
            if (GetPosX() + GetLeftEdge() + clamped < h)
                clamped = h - GetPosX() - GetLeftEdge();
            if (GetPosX() + GetRightEdge() + clamped > g)
                clamped = g - GetPosX() - GetRightEdge();
            // A note already past its limit makes the clamp change sign: at x = 98 with the same
            // edge and dx = -2 it yields +6. The note then stays put rather than moving against
            // the request.
            if ((clamped > 0) != (dx > 0))
                clamped = 0;
            if (clamped != 0) {
                // Only the offset changes, so the note keeps its onset; the beam has to be laid
                // out again to follow it.
                SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + clamped));
                if (CScBeam* beam = GetBeam())
                    beam->UpdateLayout(false);
                moved = 1;
            }
        } else {
            // These limits compare positions, not edges, and a target outside them is refused
            // rather than clamped. The note may land on the previous note's x but not on the next
            // one's.
            const int hx = prev ? prev->GetPosX() : h;
            const int gx = next ? next->GetPosX() : g;
            const int x = GetPosX() + dx;
            if (x >= hx && x < gx) {
                SetPosX(x);
                // Left of the first onset no time lies under the x (a grace note before its main note): the
                // note keeps onset 0 and stands off its slice to the left.
                const int origin = column->GetPosXAtTime(0, 0);
                if (x < origin) {
                    SetTimePosition(0);
                    SetTimeSliceOffsetX(static_cast<short>(x - origin));
                }
                if (CScBeam* beam = GetBeam())
                    beam->UpdateLayout(false);
                moved = 1;
            }
        }
    }
    if (dy != 0 && qobject_cast<CScRest*>(this)) {
        // A rest may stand up to ten staff sizes either way: with a size of 40, y stays within
        // -400 to 400.
        const int limit = 10 * GetStaffSize();
        const int y = std::clamp(GetPosY() + dy, -limit, limit);
        if (y != GetPosY()) {
            Invalidate();
            SetPosY(y);
            Invalidate();
            moved = 1;
        }
    }
    return moved;
}

// Gives 0 without trying when the score has no automatic spacing or the note is a grace note.
int CScBaseNote::MoveByIfAutoSpacing(int dx)
{
    if (!UsesAutoSpacing(GetScore()) || IsGrace())
        return 0;
    return MoveBy(dx, 0);
}

// Returns 0 for rests and when the state already matches. The note leaves its beam and tuplets
// while it still has its old state; only then is the flag switched and the stem direction worked
// out again.
int CScBaseNote::SetGraceNote(bool on)
{
    if (qobject_cast<CScRest*>(this) || IsGrace() == on)
        return 0;
    if (GetBeam())
        SetBeamMode(1, false, false);
    // Runs backwards because RemoveTuplet takes entries out of the list being counted. A tuplet
    // whose ReleaseNote returns false is detached from this note and deleted.
    for (int i = GetTupletCount() - 1; i >= 0; --i) {
        CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
        if (tuplet && !tuplet->ReleaseNote(this)) {
            RemoveTuplet(tuplet);
            tuplet->Delete(true);
        }
    }
    SetGrace(on);
    ApplyAutoDirection();
    if (UsesAutoSpacing(GetScore()))
        if (CScBar* bar = GetSuperBar())
            bar->UpdateLayout(1, true);
    return 1;
}

// Moves nothing: it records each lyric with its present x, the time and the wanted shift, for the
// caller to apply. Onsets must match exactly. Entries are appended without looking for earlier
// ones, so two notes at one onset list the same lyric twice.
void CScBaseNote::CollectLyricsAtTime(int dx, QVector<LyricMove>* list)
{
    CScBar* bar = GetSuperBar();
    if (dx == 0 || !list || !bar)
        return;
    const int time = GetTimePosition();
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kLyric) && !sub->IsDeleted() && sub->GetTimePosition() == time)
            list->append({sub, sub->GetPosX(), time, dx});
    }
}
