// Note entry into a bar and finding the bar under a point of a page.

#include "score/structure/CScBar.h"

#include "score/barattributes/CScTimeSignMsg.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/DeferredRelayout.h"
#include "score/structure/NoteInsertion.h"
#include "settings/prefs/CScTupletDefInfo.h"

#include <QVector>

#include <algorithm>
#include <cstdlib>

namespace {

CScNoteHead* CopyHeadInto(CScStem* chord, CScNoteHead* source)
{
    auto* head = new CScNoteHead(chord);
    head->SetDiat(source->GetDiat());
    head->SetMIDIKey(source->GetMIDIKey());
    // An accidental chosen for the template is shown: the bar's accidental pass keeps only shown ones and
    // would otherwise give the head the key signature's pitch.
    if (source->IsShowVariety())
        head->SetVarietyShow(true);
    // The brackets chosen for that accidental go with it.
    if (source->IsVarietyStyled())
        head->SetVarietyStyle(source->GetVarietyStyle());
    head->UpdatePosY(false, false, false);
    chord->InsertNoteHead(head);
    return head;
}

// Ties every head of a chord to the head of the same key in the next piece, so a split length sounds once.
void TieHeadToHead(CScBaseNote* from, CScBaseNote* to)
{
    auto* a = qobject_cast<CScStem*>(from);
    auto* b = qobject_cast<CScStem*>(to);
    CScPart* part = from ? from->GetPart() : nullptr;
    if (!a || !b || !part)
        return;
    for (CScNoteHead* head = a->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        if (head->GetTieStartingHere())
            continue;
        for (CScNoteHead* other = b->GetFirstNoteHead(); other; other = other->GetNextNoteHead()) {
            if (other->GetMIDIKey() != head->GetMIDIKey() || other->GetTieEndingHere())
                continue;
            if (auto* tie = qobject_cast<CScTie*>(part->CreateMultiNodeObject(ScKind::kTie)))
                tie->Connect(head, other, true);
            break;
        }
    }
}

// The ties that leave the chord's heads start from the heads of the same key in `to` instead; a tie that
// finds no such head is deleted rather than left pointing across the notes between.
void MoveOutgoingTies(CScBaseNote* from, CScBaseNote* to)
{
    auto* a = qobject_cast<CScStem*>(from);
    auto* b = qobject_cast<CScStem*>(to);
    if (!a || a == b)
        return;
    for (CScNoteHead* head = a->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        CScTie* tie = head->GetTieStartingHere();
        if (!tie)
            continue;
        CScNoteHead* match = nullptr;
        for (CScNoteHead* other = b ? b->GetFirstNoteHead() : nullptr; other && !match;
             other = other->GetNextNoteHead()) {
            if (other->GetMIDIKey() == head->GetMIDIKey() && !other->GetTieStartingHere())
                match = other;
        }
        if (!match) {
            tie->Delete(true);
            continue;
        }
        head->RemoveTie(tie);
        tie->SetStartNoteHead(match);
        match->AddTie(tie);
    }
}

bool HasOutgoingTies(CScBaseNote* note)
{
    auto* chord = qobject_cast<CScStem*>(note);
    for (CScNoteHead* head = chord ? chord->GetFirstNoteHead() : nullptr; head;
         head = head->GetNextNoteHead()) {
        if (head->GetTieStartingHere())
            return true;
    }
    return false;
}

// Deletes the ties that end on the chord's heads: the note they came from no longer reaches this one.
void DeleteIncomingTies(CScBaseNote* note)
{
    auto* chord = qobject_cast<CScStem*>(note);
    for (CScNoteHead* head = chord ? chord->GetFirstNoteHead() : nullptr; head;
         head = head->GetNextNoteHead()) {
        if (CScTie* tie = head->GetTieEndingHere())
            tie->Delete(true);
    }
}

// What a note of the source's tuplets plays per written tick (1 outside tuplets).
double TupletRatio(CScBaseNote* source)
{
    const double written = source->GetDurationExact(false);
    return written > 0 ? source->GetDurationExact(true) / written : 1.0;
}

// Notates `ticks` played from `time` with the note's kind and content in the longest values that fit, the
// pieces tied head to head. A note inside tuplets is written in values of those tuplets, and every piece
// joins them, so the played length comes out the same. The first piece is `reuse` (re-valued and moved) when
// given, else a copy of source. The last piece is answered (null when nothing was written); `first` receives
// the first.
CScBaseNote* NotateSpan(CScBar* bar, CScScore* score, CScBaseNote* source, CScBaseNote* reuse, int time,
                        int ticks, CScBaseNote** first = nullptr)
{
    QVector<CScTuplet*> tuplets;
    for (int i = 0; i < source->GetTupletCount(); ++i) {
        if (CScTuplet* tuplet = source->GetTuplet(static_cast<short>(i)))
            tuplets.append(tuplet);
    }
    const double ratio = TupletRatio(source);
    int written = ratio > 0 ? static_cast<int>(ticks / ratio + 0.5) : ticks;
    CScBaseNote* last = nullptr;
    if (first)
        *first = nullptr;
    // Below a 256th nothing can be written; what little is left stays unwritten.
    while (written > 7) {
        unsigned char type = 0;
        unsigned char dots = 0;
        score->GetDurationCodeForTicks(written, &type, &dots);
        CScBaseNote* piece = nullptr;
        if (!last && reuse) {
            piece = reuse;
            if (piece->GetTimePosition() != time)
                piece->SetTimePosition(time);
            piece->ChangeDuration(type, dots, true);
        } else {
            piece =
                qobject_cast<CScBaseNote*>(VRObjectClassTable::CreateObject(source->GetObjectKind(), bar));
            if (!piece)
                return last;
            piece->CopyData(source);
            piece->SetSelected(false);
            piece->SetNoteDuration(type, dots);
            piece->SetTimePosition(time);
            bar->AddSubObject(piece);
            for (CScTuplet* tuplet : tuplets)
                piece->AddTuplet(tuplet);
        }
        if (last)
            TieHeadToHead(last, piece);
        else if (first)
            *first = piece;
        last = piece;
        const int length = piece->GetDuration(false);
        const int played = piece->GetDuration(true);
        if (length <= 0 || played <= 0)
            return last;
        written -= length;
        time += played;
    }
    return last;
}

// A tuplet that began or ended on `from` begins or ends on the given piece instead (null leaves it).
void HandOverTupletEnds(CScBaseNote* from, CScBaseNote* first, CScBaseNote* last)
{
    for (int i = 0; i < from->GetTupletCount(); ++i) {
        CScTuplet* tuplet = from->GetTuplet(static_cast<short>(i));
        if (!tuplet)
            continue;
        if (first && first != from && tuplet->GetFirstNote() == from)
            tuplet->SetFirstNote(first);
        if (last && last != from && tuplet->GetLastNote() == from)
            tuplet->SetLastNote(last);
    }
}

// Whether a note of the voice other than the given ones counts in it: chords and rests, grace notes aside.
bool IsVoiceNote(CScObject* sub, CScObject* exempt, unsigned char voice)
{
    auto* note = qobject_cast<CScBaseNote*>(sub);
    return note && sub != exempt && !note->IsDeleted() && !note->IsGrace() &&
           std::max<int>(note->GetVoice(), 1) == std::max<int>(voice, 1) &&
           (sub->IsKindOf(ScKind::kStem) || sub->IsKindOf(ScKind::kRest));
}

// The time a note of the voice takes in the bar. A whole rest alone in its voice in a regular bar is the rest
// of the whole bar wherever its time lies: a recognised one keeps the time of where it was printed, the middle
// of the bar, and a note put into the bar must still take its room out of it rather than stand beside it.
void VoiceNoteSpan(CScBar* bar, CScBaseNote* note, CScObject* exempt, int* start, int* end)
{
    *start = note->GetTimePosition();
    *end = *start + note->GetDuration(true);
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!qobject_cast<CScRest*>(note) || note->GetNoteType() != 1 || note->GetDotCount() != 0 || !column ||
        !column->IsRegularBar() || column->GetBarDuration() <= 0)
        return;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub != note && IsVoiceNote(sub, exempt, note->GetVoice()))
            return;
    }
    *start = 0;
    *end = column->GetBarDuration();
}

// Makes room in the voice for [start, end): a note reaching into it from before is shortened to the start,
// a note reaching past the end keeps (or, when it began inside, moves to) the part after the end, and what
// lies wholly inside is deleted. So the voice keeps its length. A note inside tuplets is cut in values of
// its tuplets, which keep spanning its pieces; one wholly covered leaves its tuplets (a tuplet left without
// notes goes with it).
void MakeRoomInVoice(CScBar* bar, CScScore* score, CScObject* exempt, unsigned char voice, int start, int end)
{
    struct Overlap
    {
        CScBaseNote* note;
        int s;
        int e;
    };
    QVector<Overlap> overlapped;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsVoiceNote(sub, exempt, voice))
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        int s = 0;
        int e = 0;
        VoiceNoteSpan(bar, note, exempt, &s, &e);
        if (e > start && s < end)
            overlapped.append({note, s, e});
    }
    for (const Overlap& overlap : overlapped) {
        CScBaseNote* note = overlap.note;
        const int s = overlap.s;
        const int e = overlap.e;
        if (s < start) {
            // The head of the note stays where it is; a tail beyond the new note comes back after it and
            // takes over the ties to what follows, which the head can no longer reach.
            CScBaseNote* tail = e > end ? NotateSpan(bar, score, note, nullptr, end, e - end) : nullptr;
            MoveOutgoingTies(note, tail);
            CScBaseNote* head = NotateSpan(bar, score, note, note, s, start - s);
            HandOverTupletEnds(note, nullptr, tail ? tail : head);
        } else if (e > end) {
            DeleteIncomingTies(note);
            if (HasOutgoingTies(note)) {
                // The ties onwards must leave from the tail's last piece, which a re-valued note need not be:
                // the tail is written in copies and the note goes.
                CScBaseNote* first = nullptr;
                CScBaseNote* last = NotateSpan(bar, score, note, nullptr, end, e - end, &first);
                MoveOutgoingTies(note, last);
                HandOverTupletEnds(note, first, last);
                note->Delete(true);
            } else {
                HandOverTupletEnds(note, nullptr, NotateSpan(bar, score, note, note, end, e - end));
            }
        } else {
            note->Delete(true);
        }
    }
}

// Rests for the time of the voice between the end of its last note before `time` and `time`, so a note placed
// further on leaves no hole in its voice. Written in the longest values that fit, from the earlier end.
void FillSkippedTimeWithRests(CScBar* bar, CScScore* score, CScObject* exempt, unsigned char voice, int time)
{
    int filled = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsVoiceNote(sub, exempt, voice))
            continue;
        int s = 0;
        int e = 0;
        VoiceNoteSpan(bar, static_cast<CScBaseNote*>(sub), exempt, &s, &e);
        if (s < time)
            filled = std::max(filled, e);
    }
    // A gap of 7 ticks or less is rounding, not a rest.
    while (time - filled > 7) {
        unsigned char type = 0;
        unsigned char dots = 0;
        score->GetDurationCodeForTicks(time - filled, &type, &dots);
        auto* rest = new CScRest(bar);
        rest->SetVoice(voice);
        rest->SetTimePosition(filled);
        rest->SetNoteDuration(type, dots);
        bar->AddSubObject(rest);
        const int length = rest->GetDuration(true);
        if (length <= 0)
            break;
        filled += length;
    }
}

} // namespace

int CScBar::PlacementTimeForClick(int x, int ticks, int unitTicks, unsigned char voice)
{
    CScGuideBar* column = GetSuperGuideBar();
    if (!column)
        return 0;
    const int raw = column->GetTimeFromPosX(x, 1, nullptr);
    const int nominal = column->GetBarDuration();
    if (!column->IsRegularBar() || nominal <= 0 || ticks <= 0)
        return raw;
    int grid = unitTicks > 0 ? unitTicks : ticks;
    auto* timeSign = qobject_cast<CScTimeSignMsg*>(GetTimeSign());
    if (timeSign && timeSign->GetTimeUp() > 0) {
        const int beat = nominal / timeSign->GetTimeUp();
        if (beat > 0)
            grid = std::min(grid, beat);
    }
    if (grid <= 0 || ticks > nominal)
        return 0;
    int best = 0;
    int bestDistance = -1;
    for (int t = 0; t + ticks <= nominal; t += grid) {
        const int distance = std::abs(column->GetPosXAtTime(t, 0) - x);
        if (bestDistance < 0 || distance < bestDistance) {
            best = t;
            bestDistance = distance;
        }
    }
    // A click on a note of the voice already there (a triplet's, say, off the grid) means its time, unless a
    // place of the grid lies nearer: the beat after a triplet's last eighth is drawn within a head and a
    // half of it, and a click there would have added a head to that eighth.
    const int rawDistance = std::abs(column->GetPosXAtTime(raw, 0) - x);
    if (raw + ticks <= nominal && rawDistance < column->GetNoteHeadWidth() * 3 / 2 &&
        (bestDistance < 0 || rawDistance < bestDistance)) {
        for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (note && !note->IsDeleted() && !note->IsGrace() && note->GetTimePosition() == raw &&
                std::max<int>(note->GetVoice(), 1) == std::max<int>(voice, 1))
                return raw;
        }
    }
    return best;
}

void CScBar::RespaceAfterClick()
{
    auto* system = qobject_cast<CScSystem*>(GetSuperObjectOfKind(ScKind::kSystem));
    // Every bar of the system moves: each is marked where it stood and where it stands after.
    auto markBars = [system]() {
        for (int t = 0; system && t < system->GetSystemStaffCount(); ++t) {
            CScSystemStaff* staff = system->GetSystemStaffAt(t);
            for (int b = 0; staff && b < staff->GetBarCount(); ++b)
                if (CScBar* bar = staff->GetBarAt(b))
                    bar->Invalidate();
        }
    };
    markBars();
    UpdateLayoutAndSpacing(0);
    markBars();
    if (system)
        system->Invalidate();
    else
        Invalidate();
}

CScObject* CScBar::InsertTupletNote(CScBaseNote* templateNote, int x, bool click, int snap)
{
    CScScore* score = GetScore();
    CScGuideBar* column = GetSuperGuideBar();
    auto* chordTemplate = qobject_cast<CScStem*>(templateNote);
    CScTupletDefInfo* defaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    if (!score || !column || !defaults || templateNote->IsGrace())
        return nullptr;
    const int count = defaults->GetNoneStandardTupletValue1();
    const int inTimeOf = defaults->GetNoneStandardTupletValue2();
    const unsigned char type = templateNote->GetNoteType();
    const unsigned char voice = templateNote->GetVoice();
    const int unit = score->GetNoteTicks(type, 0);
    if (count < 2 || inTimeOf < 1 || unit <= 0)
        return nullptr;
    // A click on a rest of the value inside a tuplet of the voice fills that place of the group.
    const int raw = column->GetTimeFromPosX(x, 1, nullptr);
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* rest = qobject_cast<CScRest*>(sub);
        if (!rest || rest->IsDeleted() || rest->GetTupletCount() == 0 || rest->GetTimePosition() != raw ||
            rest->GetNoteType() != type || std::max<int>(rest->GetVoice(), 1) != std::max<int>(voice, 1) ||
            std::abs(column->GetPosXAtTime(raw, 0) - x) >= column->GetNoteHeadWidth() * 3 / 2)
            continue;
        if (!chordTemplate)
            return rest;
        BeginDeferredRelayout();
        auto* chord = qobject_cast<CScStem*>(score->ConvertRestToChord(rest, -1));
        CScNoteHead* head = chord ? chord->GetFirstNoteHead() : nullptr;
        CScNoteHead* source = chordTemplate->GetFirstNoteHead();
        if (head && source) {
            head->SetDiat(source->GetDiat());
            head->SetMIDIKey(source->GetMIDIKey());
            head->UpdatePosY(false, false, false);
            chord->UpdateStemLayout();
        }
        FlushDeferredRelayout();
        // The place filled joins its group's beam, as a note placed anywhere else joins its neighbours'.
        if (chord)
            chord->OnInserted(templateNote);
        return chord;
    }
    // Otherwise the click begins a group: `count` places of the value in the time of `inTimeOf`, on the grid
    // of the group's length where it fits in the bar; the note takes the first place and rests the others.
    // A typed note begins it at the caret's time, as any typed note starts there.
    const int span = unit * inTimeOf;
    const int time = click ? PlacementTimeForClick(x, span, span, voice)
                           : column->GetTimeFromPosX(x, snap != 0 ? 1 : 0, nullptr);
    const int nominal = column->GetBarDuration();
    if (column->IsRegularBar() && time + span > nominal)
        return nullptr;
    BeginDeferredRelayout();
    MakeRoomInVoice(this, score, templateNote, voice, time, time + span);
    if (click)
        FillSkippedTimeWithRests(this, score, templateNote, voice, time);
    CScBaseNote* first = nullptr;
    CScBaseNote* last = nullptr;
    for (int place = 0; place < count; ++place) {
        CScBaseNote* note = nullptr;
        if (place == 0 && chordTemplate) {
            auto* chord = new CScStem(this);
            for (CScNoteHead* head = chordTemplate->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
                CopyHeadInto(chord, head);
            note = chord;
        } else {
            note = new CScRest(this);
        }
        note->SetVoice(voice);
        note->SetTimePosition(time + span * place / count);
        note->SetNoteDuration(type, 0);
        AddSubObject(note);
        if (!first)
            first = note;
        last = note;
    }
    SortNotesByTime();
    CScTuplet* tuplet = CreateTupletOverNotes(first, last);
    if (auto* chord = qobject_cast<CScStem*>(first))
        chord->UpdateStemLayout();
    first->OnInserted(templateNote);
    FlushDeferredRelayout();
    if (!tuplet) {
        // No tuplet could be made (the group would not fit): nothing is left half made.
        for (CScBaseNote* note = first; note;) {
            CScBaseNote* next = note == last ? nullptr : note->GetNextSameVoiceNote(false);
            note->Delete(true);
            note = next;
        }
        return nullptr;
    }
    return first;
}

CScObject* CScBar::InsertNote(CScObject* note, int x, int snap, int byMouse, int)
{
    auto* chordTemplate = qobject_cast<CScStem*>(note);
    auto* restTemplate = qobject_cast<CScRest*>(note);
    if (!chordTemplate && !restTemplate)
        return nullptr;
    CScGuideBar* column = GetSuperGuideBar();
    auto* templateNote = static_cast<CScBaseNote*>(note);
    CScScore* score = GetScore();
    const bool click = byMouse != 0 && score && !templateNote->IsGrace();
    // A triplet being entered takes clicked and typed notes alike.
    if (score && !templateNote->IsGrace() && templateNote->IsTupletInput()) {
        if (CScObject* made = InsertTupletNote(templateNote, x, click, snap))
            return made;
    }
    int time = column ? column->GetTimeFromPosX(x, snap != 0 ? 1 : 0, nullptr) : 0;
    if (click)
        time = PlacementTimeForClick(
            x,
            score->GetNoteTicks(templateNote->GetNoteType(), static_cast<char>(templateNote->GetDotCount())),
            score->GetNoteTicks(templateNote->GetNoteType(), 0), templateNote->GetVoice());
    const unsigned char voice = templateNote->GetVoice();
    if (chordTemplate) {
        CScNoteHead* source = chordTemplate->GetFirstNoteHead();
        if (!source)
            return nullptr;
        for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* chord = qobject_cast<CScStem*>(sub);
            if (!chord || chord->GetTimePosition() != time || chord->GetVoice() != voice ||
                chord->IsGrace() != chordTemplate->IsGrace())
                continue;
            for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
                if (head->GetDiat() == source->GetDiat())
                    return nullptr;
            }
            // The head joins the chord as a copy of the template's, its key read at its step in this bar as
            // for a new chord: an accidental chosen for the template stands for its kind.
            const short chosen = ChosenAccidentalOf(source);
            CScNoteHead* head = chord->AddNoteHeadCopy(source, 0);
            if (!head)
                return nullptr;
            if (chosen > 0) {
                head->SetVarietyShow(true);
                head->SetViewVarietyKind(chosen);
                head->UpdatePitch(true);
            }
            chord->UpdateStemLayout();
            return head;
        }
    }
    // Shortening and splitting the neighbours re-lays out many notes, perhaps across bars: once, at the end.
    BeginDeferredRelayout();
    if (score && !templateNote->IsGrace()) {
        const int length =
            score->GetNoteTicks(templateNote->GetNoteType(), static_cast<char>(templateNote->GetDotCount()));
        MakeRoomInVoice(this, score, note, voice, time, time + length);
        if (click)
            FillSkippedTimeWithRests(this, score, note, voice, time);
    }
    CScBaseNote* inserted = nullptr;
    if (chordTemplate) {
        auto* chord = new CScStem(this);
        chord->SetVoice(voice);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(chordTemplate->GetNoteType(), chordTemplate->GetDotCount());
        AddSubObject(chord);
        for (CScNoteHead* head = chordTemplate->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
            CopyHeadInto(chord, head);
        chord->UpdateStemLayout();
        inserted = chord;
    } else {
        auto* rest = new CScRest(this);
        rest->SetVoice(voice);
        rest->SetTimePosition(time);
        rest->SetNoteDuration(restTemplate->GetNoteType(), restTemplate->GetDotCount());
        AddSubObject(rest);
        inserted = rest;
    }
    // A note never reaches past the end of a regular bar: what would stick out is cut off.
    if (score && column && column->IsRegularBar() && !templateNote->IsGrace()) {
        const int nominal = column->GetBarDuration();
        if (time < nominal && time + inserted->GetDuration(true) > nominal)
            NotateSpan(this, score, inserted, inserted, time, nominal - time);
    }
    SortNotesByTime();
    // The note carries the template's pending beam command in its left-beam byte; placing it applies the
    // command, or beams the voice afresh.
    inserted->SetLeftBeam(templateNote->GetLeftBeamJoined(), 0);
    inserted->OnInserted(templateNote);
    FlushDeferredRelayout();
    return inserted;
}

CMPoint CScPage::GetBarOriginOnPage(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    if (!system)
        return CMPoint(0, 0);
    return system->GetOffsetPoint() + systemStaff->GetOffsetPoint() +
           CMPoint(bar->GetBasePosX(), bar->GetBasePosY());
}

CScBar* CScPage::FindBarAtPoint(CMPoint* point, CMPoint* local, bool withOssia, bool preferAbove)
{
    if (!point)
        return nullptr;
    CScBar* best = nullptr;
    long long bestDistance = 0;
    CScBar* bestAbove = nullptr;
    long long bestAboveDistance = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* system = qobject_cast<CScSystem*>(sub);
        if (!system || (!withOssia && !sub->IsKindOf(ScKind::kSystem)))
            continue;
        for (int t = 0; t < system->GetSystemStaffCount(); ++t) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(t);
            if (!systemStaff || !systemStaff->IsVisible())
                continue;
            const int s = systemStaff->GetStaffHeightPt();
            for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
                CScBar* bar = systemStaff->GetBarAt(b);
                if (!bar)
                    continue;
                const CMPoint origin = GetBarOriginOnPage(bar);
                const int left = origin.x();
                const int right = left + std::max(0, bar->GetBarRealWidth());
                const int top = origin.y() - 4 * s;
                const int bottom = origin.y();
                const long long dx = point->x() < left    ? left - point->x()
                                     : point->x() > right ? point->x() - right
                                                          : 0;
                const long long dy = point->y() < top      ? top - point->y()
                                     : point->y() > bottom ? point->y() - bottom
                                                           : 0;
                const long long distance = dx * dx + dy * dy;
                if (!best || distance <= bestDistance) {
                    best = bar;
                    bestDistance = distance;
                }
                if (top <= point->y() && (!bestAbove || distance <= bestAboveDistance)) {
                    bestAbove = bar;
                    bestAboveDistance = distance;
                }
            }
        }
    }
    if (preferAbove && bestAbove && best != bestAbove) {
        const int aboveBottom = GetBarOriginOnPage(bestAbove).y();
        CScSystemStaff* lower = best->GetSuperSystemStaff();
        const int belowTop = GetBarOriginOnPage(best).y() - 4 * (lower ? lower->GetStaffHeightPt() : 0);
        const bool sameSystem = lower && bestAbove->GetSuperSystemStaff() &&
                                lower->GetSystem() == bestAbove->GetSuperSystemStaff()->GetSystem();
        if (BelongsToStaffAbove(sameSystem, point->y() - aboveBottom, belowTop - point->y()))
            best = bestAbove;
    }
    if (best && local)
        *local = *point - GetBarOriginOnPage(best);
    return best;
}

bool CScPage::BelongsToStaffAbove(bool sameSystem, int gapUnderAbove, int gapOverBelow)
{
    return sameSystem || gapUnderAbove <= gapOverBelow;
}

CScBar* CScPage::FindBarBelowPoint(const CMPoint& point)
{
    CScBar* best = nullptr;
    int bestGap = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* system = qobject_cast<CScSystem*>(sub);
        if (!system || !sub->IsKindOf(ScKind::kSystem))
            continue;
        for (int t = 0; t < system->GetSystemStaffCount(); ++t) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(t);
            if (!systemStaff || !systemStaff->IsVisible())
                continue;
            const int s = systemStaff->GetStaffHeightPt();
            for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
                CScBar* bar = systemStaff->GetBarAt(b);
                if (!bar)
                    continue;
                const CMPoint origin = GetBarOriginOnPage(bar);
                const int top = origin.y() - 4 * s;
                if (point.x() < origin.x() || point.x() > origin.x() + std::max(0, bar->GetBarRealWidth()) ||
                    top <= point.y())
                    continue;
                if (!best || top - point.y() < bestGap) {
                    best = bar;
                    bestGap = top - point.y();
                }
            }
        }
    }
    return best;
}
