// What note input and the voice upkeep ask of a bar.
#include "score/structure/CScBar.h"
#include "score/structure/StoredKeyAccidentals.h"

#include "foundation/services/ApplicationMode.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/NoteInsertion.h"

#include <QVector>
#include <algorithm>
#include <cmath>

namespace {

unsigned char VoiceOfNote(CScBaseNote* note)
{
    const unsigned char voice = note->GetVoice();
    return voice == 0 ? 1 : voice;
}

QVector<CScBaseNote*> NotesOf(CScBar* bar)
{
    QVector<CScBaseNote*> notes;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* note = qobject_cast<CScBaseNote*>(sub))
            notes.append(note);
    }
    return notes;
}

// The length a voice of the bar must fill: the column's, or, on a staff written in another meter than its
// column (a voice in 3/2 over a piano in 9/4, sharing their bar lines), that meter's share of it. The staff's
// notes are stretched to the column when played, so a full 3/2 bar holds three halves, not nine quarters.
int OwnMeterDuration(CScBar* bar)
{
    const int nominal = bar->GetNominalDuration();
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column || nominal <= 0)
        return nominal;
    const CMFraction columnTime = column->GetBarTime();
    const CMFraction barTime = bar->GetTimeSignFraction();
    const qint64 a = qint64(barTime.GetNumerator()) * columnTime.GetDenominator();
    const qint64 b = qint64(columnTime.GetNumerator()) * barTime.GetDenominator();
    if (a <= 0 || b <= 0 || a == b)
        return nominal;
    return static_cast<int>(nominal * a / b);
}

// The time a voice's non-grace chords and rests take as written, tuplets counted (two quarters of a duplet in
// 9/4 take three), hidden rests too. Summed unrounded: seven septuplet sixteenths fill a quarter exactly.
double WrittenNoteTicks(CScScore* score, CScBaseNote* note)
{
    double ticks = score->GetNoteTicks(note->GetNoteType(), static_cast<char>(note->GetDotCount()));
    for (int i = 0; i < note->GetTupletCount(); ++i) {
        CScTuplet* tuplet = note->GetTuplet(static_cast<short>(i));
        if (tuplet && tuplet->GetKindA() > 0 && tuplet->GetKindB() > 0)
            ticks = ticks * tuplet->GetKindB() / tuplet->GetKindA();
    }
    return ticks;
}

// A hidden rest recognition filled in to hold a voice's silent time: no rest of the music's.
bool IsSilenceFiller(CScBaseNote* note)
{
    auto* rest = qobject_cast<CScRest*>(note);
    return rest && !rest->IsVisible() && rest->HoldsSilence();
}

double WrittenVoiceTicks(CScBar* bar, unsigned char voice, bool bWithFillers = true)
{
    CScScore* score = bar->GetScore();
    if (!score)
        return 0.0;
    double total = 0.0;
    for (CScBaseNote* note : NotesOf(bar)) {
        if (!note->IsGrace() && VoiceOfNote(note) == voice && (bWithFillers || !IsSilenceFiller(note)))
            total += WrittenNoteTicks(score, note);
    }
    return total;
}

// A whole rest alone in its voice rests through the bar, whatever the meter (a bar of 3/2 or 9/4 too), as
// readers and the export take it.
bool IsWholeBarRestVoice(CScBar* bar, unsigned char voice)
{
    CScBaseNote* only = nullptr;
    for (CScBaseNote* note : NotesOf(bar)) {
        if (note->IsGrace() || VoiceOfNote(note) != voice)
            continue;
        if (only)
            return false;
        only = note;
    }
    return qobject_cast<CScRest*>(only) && only->GetNoteType() == 1 && only->GetDotCount() == 0;
}

// A voice's time in its column's ticks: a staff written in another meter is stretched to the column.
double ColumnVoiceTicks(CScBar* bar, unsigned char voice, bool bWithFillers = true)
{
    const double written = WrittenVoiceTicks(bar, voice, bWithFillers);
    const int nominal = bar->GetNominalDuration();
    const int own = OwnMeterDuration(bar);
    return own > 0 && own != nominal ? written * nominal / own : written;
}

// A pick-up, a bar that closes one, a half of a divided bar or a bar in free time ends where its longest voice
// ends, as it plays; a whole rest alone stands for no length there.
double LongestVoiceOfColumn(CScBar* member)
{
    CScBar* first = member;
    while (CScBar* above = first->GetBarInPrevStaff())
        first = above;
    double longest = 0.0;
    for (CScBar* bar = first; bar; bar = bar->GetBarInNextStaff()) {
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            if (!IsWholeBarRestVoice(bar, v))
                longest = std::max(longest, ColumnVoiceTicks(bar, v));
        }
    }
    return longest;
}

// The share of its own meter the longest voice of a staff's bar fills, written values (a recognised half of a
// divided bar has its column shortened to what it holds; the meter stays the one printed). A whole rest alone
// stands for no length. 0 for a bar without a meter.
double FilledShareOfMeter(CScBar* bar)
{
    CScScore* score = bar->GetScore();
    const CMFraction meter = bar->GetTimeSignFraction();
    if (!score || meter.GetNumerator() <= 0 || meter.GetDenominator() <= 0)
        return 0.0;
    const double meterTicks =
        double(score->GetWholeNoteTicks()) * meter.GetNumerator() / meter.GetDenominator();
    // One pass over the bar.
    double ticks[CScBar::kVoiceCount + 1] = {};
    int notes[CScBar::kVoiceCount + 1] = {};
    bool wholeRest[CScBar::kVoiceCount + 1] = {};
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        const unsigned char v = note ? VoiceOfNote(note) : 0;
        if (!note || note->IsGrace() || v > CScBar::kVoiceCount)
            continue;
        ++notes[v];
        wholeRest[v] = qobject_cast<CScRest*>(note) && note->GetNoteType() == 1 && note->GetDotCount() == 0;
        ticks[v] += WrittenNoteTicks(score, note);
    }
    double longest = 0.0;
    for (int v = 1; v <= CScBar::kVoiceCount; ++v) {
        if (!(notes[v] == 1 && wholeRest[v]))
            longest = std::max(longest, ticks[v]);
    }
    return meterTicks > 0 ? longest / meterTicks : 0.0;
}

} // namespace

bool CScBar::IsImplicitBar()
{
    CScBar* first = GetPrevBar();
    CScGuideBar* column = GetSuperGuideBar();
    CScGuideBar* before = first ? first->GetSuperGuideBar() : nullptr;
    CScScore* score = GetScore();
    if (!first || !column || !before || !score || before->IsUpbeatBar())
        return false;
    // Where the music may divide a bar: a double or repeat bar line (the column's: a staff may have it read
    // as a plain one), or a system's end. Looked up in the system, whose bars are few: the view asks this of
    // the bars before every number it draws, and most bars end the question here.
    CScSystemStaff* here = GetSuperSystemStaff();
    bool divides = (before->GetRepeatBarLine() & 2) != 0 || (column->GetRepeatBarLine() & 1) != 0 ||
                   first->GetSuperSystemStaff() != here;
    CScSystem* system = here ? here->GetSuperSystem() : nullptr;
    if (!divides && system) {
        int k = -1;
        for (int j = 0; j < here->GetBarCount() && k < 0; ++j) {
            if (here->GetBarAt(j) == this)
                k = j;
        }
        for (int i = 0; k > 0 && !divides && i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* staff = system->GetSystemStaffAt(i);
            CScBar* previous = staff ? staff->GetBarAt(k - 1) : nullptr;
            const unsigned char line = previous ? previous->GetEndBarLineKind() : 1;
            divides = line != 0 && line != 1 && line != 16;
        }
    }
    // A full bar on either side on this staff is a full bar of the column.
    if (!divides || FilledShareOfMeter(this) >= 1.0 || FilledShareOfMeter(first) >= 1.0)
        return false;
    CScBar* top = this;
    while (CScBar* above = top->GetBarInPrevStaff())
        top = above;
    // Each staff's halves are measured by the meter they share; the column's share is its fullest staff's.
    double shareBefore = 0.0;
    double shareHere = 0.0;
    for (CScBar* bar = top; bar; bar = bar->GetBarInNextStaff()) {
        CScBar* previous = bar->GetPrevBar();
        if (!previous)
            continue;
        if (!(previous->GetTimeSignFraction() == bar->GetTimeSignFraction()))
            return false;
        shareBefore = std::max(shareBefore, FilledShareOfMeter(previous));
        shareHere = std::max(shareHere, FilledShareOfMeter(bar));
    }
    if (shareBefore <= 0.0 || shareHere <= 0.0 || shareBefore >= 1.0 || shareHere >= 1.0)
        return false;
    // Once divided, a bar is whole: the half before is no second half itself.
    const double tolerance = 0.5 / std::max(1, score->GetWholeNoteTicks());
    return std::abs(shareBefore + shareHere - 1.0) < tolerance && !first->IsImplicitBar();
}

namespace {

// A bar divided by a double or repeat bar line: the halves on either side are short of the meter but fill it
// together, as printed.
bool SplitsItsMeterWith(CScBar* first, CScBar* second)
{
    return first && second && second->GetPrevBar() == first && second->IsImplicitBar();
}

// A bar without a meter of its own to fill: a pick-up, a bar closing one, a half of a divided bar.
bool EndsWithItsVoices(CScBar* bar)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    return column && (!column->IsRegularBar() || bar->GetImplicitBarType() != 0 ||
                      SplitsItsMeterWith(bar, bar->GetNextBar()) || SplitsItsMeterWith(bar->GetPrevBar(), bar));
}

// The time every voice of the bar is to fill, in its column's ticks.
double VoiceLengthToFill(CScBar* bar)
{
    return EndsWithItsVoices(bar) ? LongestVoiceOfColumn(bar) : bar->GetNominalDuration();
}

} // namespace

void CScBar::ClearVoices(unsigned char voice, bool refill)
{
    const QVector<CScBaseNote*> notes = NotesOf(this);
    bool hasChord[kVoiceCount + 1] = {};
    for (CScBaseNote* note : notes) {
        if (qobject_cast<CScStem*>(note))
            hasChord[VoiceOfNote(note)] = true;
    }
    // Decided before anything goes: a deleted note may be freed at once.
    QVector<CScBaseNote*> doomed;
    for (CScBaseNote* note : notes) {
        const unsigned char v = VoiceOfNote(note);
        if ((voice == 0 || v == voice) && v <= kVoiceCount && !hasChord[v])
            doomed.append(note);
    }
    for (CScBaseNote* note : doomed)
        note->Delete(true);
    for (unsigned char v = 1; refill && v <= kVoiceCount; ++v) {
        if (hasChord[v] && (voice == 0 || v == voice))
            FillGapsWithRests(v);
    }
}

bool CScBar::DeleteHiddenRests(unsigned char voice)
{
    QVector<CScBaseNote*> doomed;
    for (CScBaseNote* note : NotesOf(this)) {
        if (qobject_cast<CScRest*>(note) && VoiceOfNote(note) == voice && !note->IsVisible())
            doomed.append(note);
    }
    for (CScBaseNote* note : doomed)
        note->Delete(true);
    return !doomed.isEmpty();
}

bool CScBar::FillGapsWithRests(unsigned char voice)
{
    // A recognised note's time is read from where it stands: gaps found by time would be misread there.
    CScScore* score = GetScore();
    if (!score || voice < 1 || voice > kVoiceCount || ApplicationMode::Get() == ApplicationMode::kScan ||
        IsWholeBarRestVoice(this, voice))
        return false;
    QVector<CScBaseNote*> notes;
    for (CScBaseNote* note : NotesOf(this)) {
        if (!note->IsDeleted() && !note->IsGrace() && VoiceOfNote(note) == voice)
            notes.append(note);
    }
    if (notes.isEmpty())
        return false;
    std::stable_sort(notes.begin(), notes.end(), [](CScBaseNote* a, CScBaseNote* b) {
        return a->GetTimePosition() < b->GetTimePosition();
    });
    // The end the voice must reach, in the bar's own ticks (a staff in another meter than its column is
    // stretched to it when played).
    const int nominal = GetNominalDuration();
    const int own = OwnMeterDuration(this);
    double length = VoiceLengthToFill(this);
    if (own > 0 && nominal > 0 && own != nominal)
        length = length * own / nominal;
    bool made = false;
    // Rests for [from, to), inserted before `next` (after the voice's last note when null), left to right; the
    // layout places them by their times.
    auto fill = [&](int from, int to, CScBaseNote* next, CScBaseNote* last) {
        QVector<CScRest*> rests;
        QVector<int> times;
        while (to - from > 7) {
            unsigned char type = 0;
            unsigned char dots = 0;
            score->GetDurationCodeForTicks(to - from, &type, &dots);
            auto* rest = new CScRest(this);
            rest->SetVoice(voice);
            rest->SetNoteDuration(type, dots);
            const int ticks = rest->GetDuration(true);
            if (ticks <= 0) {
                delete rest;
                break;
            }
            rests.append(rest);
            times.append(from);
            from += ticks;
        }
        CScObject* after = last;
        for (int i = 0; i < rests.size(); ++i) {
            if (next)
                InsertSubObjectBefore(next, rests[i]);
            else
                InsertSubObjectAfter(after, rests[i]);
            after = rests[i];
            rests[i]->SetTimePosition(times[i]);
        }
        made = made || !rests.isEmpty();
    };
    int reached = 0;
    for (CScBaseNote* note : notes) {
        if (note->GetTimePosition() > reached)
            fill(reached, note->GetTimePosition(), note, nullptr);
        reached = std::max(reached, note->GetTimePosition() + note->GetDuration(true));
    }
    fill(reached, static_cast<int>(std::lround(length)), nullptr, notes.last());
    if (made)
        UpdateLayout(voice, false);
    return made;
}

unsigned char CScBar::VoiceInfoFromNotes(unsigned char voice)
{
    if (voice < 1 || voice > kVoiceCount)
        return 0;
    const int filled = GetVoiceDuration(voice, true);
    if (filled <= 0)
        return 0;
    bool endsWithItsVoices = false;
    const double length = VoiceLength(&endsWithItsVoices);
    if (ColumnVoiceTicks(this, voice) + 0.5 < length && !IsWholeBarRestVoice(this, voice))
        return 1;
    // A voice that holds more than its bar's meter (a note's value misread, a bar line missed) plays past the
    // bar line: it is as wrong a count as a short one, whatever hidden rests it holds besides. A bar that
    // ends with its voices has no such limit.
    if (!endsWithItsVoices && length > 0 && ColumnVoiceTicks(this, voice) > length + 0.5 &&
        !IsWholeBarRestVoice(this, voice))
        return 3;
    // A voice that recognition filled with hidden rests holding its silent time has no music there; a
    // hidden rest of any other kind is one someone hid.
    return HoldsSilenceFiller(voice) ? 5 : 0;
}

bool CScBar::HoldsSilenceFiller(unsigned char voice)
{
    for (CScBaseNote* note : NotesOf(this)) {
        if (VoiceOfNote(note) == voice && IsSilenceFiller(note))
            return true;
    }
    return false;
}

double CScBar::VoiceLength(bool* pEndsWithItsVoices)
{
    const bool endsWithItsVoices = EndsWithItsVoices(this);
    if (pEndsWithItsVoices)
        *pEndsWithItsVoices = endsWithItsVoices;
    return endsWithItsVoices ? LongestVoiceOfColumn(this) : GetNominalDuration();
}

bool CScBar::HasVoiceFillingItAsWritten()
{
    const double length = VoiceLength(nullptr);
    for (unsigned char v = 1; v <= kVoiceCount; ++v) {
        if (IsWholeBarRestVoice(this, v) || (length > 0 && ColumnVoiceTicks(this, v, false) + 0.5 >= length))
            return true;
    }
    return false;
}

bool CScBar::HasVoiceFilledWithHiddenRests()
{
    // A voice over its bar that holds such rests as well was filled with them all the same.
    const QVector<CScBaseNote*> notes = NotesOf(this);
    for (unsigned char v = 1; v <= kVoiceCount; ++v) {
        const unsigned char state = VoiceInfoFromNotes(v);
        if (state == 5 || (state == 3 && std::any_of(notes.cbegin(), notes.cend(), [v](CScBaseNote* note) {
                               return VoiceOfNote(note) == v && IsSilenceFiller(note);
                           })))
            return true;
    }
    return false;
}

void CScBar::UpdateVoiceInfo(bool)
{
    ClearVoiceInfo();
    for (unsigned char v = 1; v <= kVoiceCount; ++v)
        SetVoiceInfo(v, VoiceInfoFromNotes(v));
}

void CScBar::ConvertSelectedChordsToRests()
{
    CScScore* score = GetScore();
    if (!score)
        return;
    for (CScBaseNote* note : NotesOf(this)) {
        auto* chord = qobject_cast<CScStem*>(note);
        if (!chord)
            continue;
        bool selected = chord->IsSelected();
        for (int h = 0; h < chord->GetNoteHeadCount() && !selected; ++h)
            selected = chord->GetNoteHead(h)->IsSelected();
        if (selected)
            score->ConvertChordToRest(chord, -1);
    }
}

bool CScBar::FindNeighbourNotes(CScObject* note, int x, CScObject** prev, CScObject** next)
{
    const unsigned char voice = note ? note->GetVoice() : 0;
    CScObject* after = nullptr;
    CScObject* before = FindNoteBeforePos(x, voice, &after, false);
    if (prev)
        *prev = before;
    if (next)
        *next = after;
    return before || after;
}

CScBaseNote* CScBar::FindPrevChordBeforePos(int x, int voice)
{
    const unsigned char v = static_cast<unsigned char>(voice);
    auto* note = qobject_cast<CScBaseNote*>(FindNoteBeforePos(x, v, nullptr, false));
    while (note && !qobject_cast<CScStem*>(note))
        note = note->GetPrevNote(false, true, false);
    if (note)
        return note;
    // None left of x here: the last chord of the voice in the bars before.
    for (CScBar* bar = GetPrevBar(); bar; bar = bar->GetPrevBar()) {
        CScBaseNote* last = nullptr;
        for (CScBaseNote* each : NotesOf(bar)) {
            if (qobject_cast<CScStem*>(each) && !each->IsGrace() && (v == 0 || each->GetVoice() == v))
                last = each;
        }
        if (last)
            return last;
    }
    return nullptr;
}

CScBaseNote* CScBar::InsertChord(CScObject* cursor, int x, char* keys, int count, int spelling,
                                 unsigned char mode)
{
    // Step entry hands the x of the caret's slice: a snap would give an earlier slice close by, and a short
    // note typed after another would land on it.
    CScObject* made = InsertNote(cursor, x, 0, 0, 0);
    if (auto* head = qobject_cast<CScNoteHead*>(made))
        PitchAddedHead(head, keys, count, static_cast<short>(spelling), mode);
    auto* chord = qobject_cast<CScStem*>(made);
    if (!chord)
        return nullptr;
    SetChordPitches(chord, keys, count, static_cast<short>(spelling), mode, true);
    return chord;
}

void CScBar::PitchAddedHead(CScNoteHead* head, char* keys, int count, short spelling, unsigned char mode)
{
    CScStem* chord = head ? head->GetSuperStem() : nullptr;
    int key = 0;
    while (keys && key < count && key < 128 && keys[key] == 0)
        ++key;
    if (!chord || !keys || key >= count || key >= 128)
        return;
    // The chord at the caret took a copy of the cursor's head, whose pitch is none the keys gave: the head
    // sounds the key typed, and goes again when the chord already sounds it.
    for (CScNoteHead* other = chord->GetFirstNoteHead(); other; other = other->GetNextNoteHead()) {
        if (other != head && other->GetMIDIKey() == key) {
            head->Delete(true);
            chord->UpdateStemLayout();
            return;
        }
    }
    const short step =
        CScNoteHead::ChooseDiatForKey(this, static_cast<short>(key), mode == 1 ? spelling : -1);
    if (step >= 0)
        head->SetDiat(static_cast<unsigned char>(step));
    head->SetMIDIKey(static_cast<unsigned char>(key));
    head->SetColor(chord->GetColor(), true);
    head->UpdatePosY(false, false, false);
    chord->ReinsertNoteHead(head);
    chord->ArrangeNoteHeads(true);
    chord->ArrangeVarieties();
    ShowAccidentalsOfStoredKeys(this);
    UpdateLayout(chord->GetVoice(), false);
    chord->UpdateStemLayout();
}

void CScBar::SetChordPitches(CScObject* chordObject, char* keys, int count, short spelling,
                             unsigned char mode, bool layout)
{
    auto* chord = qobject_cast<CScStem*>(chordObject);
    if (!chord || !keys || count <= 0)
        return;
    QVector<int> wanted;
    for (int key = 0; key < count && key < 128; ++key) {
        if (keys[key] != 0)
            wanted.append(key);
    }
    if (wanted.isEmpty())
        return;
    CScNoteHead* model = chord->GetFirstNoteHead();
    if (!model) {
        model = qobject_cast<CScNoteHead*>(CreateScObject(&CScNoteHead::staticMetaObject, chord));
        if (!model)
            return;
        chord->InsertNoteHead(model);
    }
    // The first head is reused; the chord's other heads go, and each further key gets a copy of the first.
    QVector<CScNoteHead*> others;
    for (CScNoteHead* head = model->GetNextNoteHead(); head; head = head->GetNextNoteHead())
        others.append(head);
    for (CScNoteHead* head : others)
        head->Delete(true);
    QVector<CScNoteHead*> heads = {model};
    for (int i = 1; i < wanted.size(); ++i) {
        auto* copy = qobject_cast<CScNoteHead*>(CreateScObject(&CScNoteHead::staticMetaObject, chord));
        if (!copy)
            continue;
        copy->CopyData(model);
        heads.append(copy);
    }
    const short preferred = mode == 1 ? spelling : static_cast<short>(-1);
    for (int i = 0; i < heads.size(); ++i) {
        CScNoteHead* head = heads[i];
        const short key = static_cast<short>(wanted[i]);
        const short step = CScNoteHead::ChooseDiatForKey(this, key, preferred);
        if (step >= 0)
            head->SetDiat(static_cast<unsigned char>(step));
        head->SetMIDIKey(static_cast<unsigned char>(key));
        head->SetColor(chord->GetColor(), true);
        head->UpdatePosY(false, false, false);
        if (head != model)
            chord->InsertNoteHead(head);
        else
            chord->ReinsertNoteHead(head);
    }
    chord->ArrangeNoteHeads(true);
    chord->ArrangeVarieties();
    // The keys were given, not read from a staff step: the heads show the accidentals they need against the
    // bar's key and the notes before them, in the notation layout too (an E flat typed in D major shows its
    // flat).
    ShowAccidentalsOfStoredKeys(this);
    if (layout)
        UpdateLayout(chord->GetVoice(), false);
    chord->UpdateStemLayout();
}

int CScBar::ContinueInputTieSlur(CScObject* cursorObject, CScObject* chordObject)
{
    auto* cursor = qobject_cast<CScBaseNote*>(cursorObject);
    auto* chord = qobject_cast<CScStem*>(chordObject);
    CScScore* score = GetScore();
    if (!cursor || !chord || !score)
        return 0;
    auto* target = score->GetEditTarget();
    auto* targetHead = qobject_cast<CScNoteHead*>(target);
    CScStem* previous = targetHead ? targetHead->GetSuperStem() : qobject_cast<CScStem*>(target);
    CScBaseNote* before = chord->GetPrevNote(true, true, false);
    if (!previous || before != previous)
        return 0;
    if (cursor->GetFlag(CScBaseNote::kFlag16)) {
        for (CScNoteHead* head = previous->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
            head->ToggleTieToNext(false);
        return 1;
    }
    if (cursor->GetFlag(CScBaseNote::kFlag17)) {
        for (int s = 0; s < previous->GetSlurCount(); ++s) {
            CScSlur* slur = previous->GetSlur(static_cast<short>(s));
            if (!slur || slur->GetEndStem() != previous)
                continue;
            CScStem* start = slur->GetStartStem();
            slur->Delete(true);
            score->AddSlur(start, chord);
            return 2;
        }
    }
    return 0;
}

void CScBar::SetCaretNote(CScBaseNote* note)
{
    CScScore* score = GetScore();
    if (!score || !note || note->GetSuperBar() != this)
        return;
    const int end = note->GetTimePosition() + note->GetDuration(true);
    // A note that reaches the end of its bar leaves the caret at the start of the next one.
    if (!note->IsGrace() && end + 7 >= GetNominalDuration()) {
        if (CScBar* next = GetNextBar()) {
            score->SetCaretBarAndTime(next, 0);
            score->SetCaretBar(next);
            return;
        }
    }
    // Behind the note is where it ends: the next note entered there follows it.
    score->SetCaretBarAndTime(this, std::min(end, GetNominalDuration()));
    score->SetCaretBar(this);
}

void* CScBar::PrepareActionData(int code, void* data)
{
    // The repeat key's step ("SRIN") carries the same record as a typed chord.
    if (code != MakeActionCode("StIN") && code != MakeActionCode("StIR") && code != MakeActionCode("SRIN"))
        return CScObjectList::PrepareActionData(code, data);
    const auto* given = static_cast<const CScNoteInsertionRecord*>(data);
    if (!given)
        return nullptr;
    auto* mapped = new CScNoteInsertionRecord(*given);
    CScScore* score = GetScore();
    mapped->pPrevNote = given->pPrevNote ? FindSameObjectInScore(score, given->pPrevNote) : nullptr;
    mapped->pNextNote = given->pNextNote ? FindSameObjectInScore(score, given->pNextNote) : nullptr;
    return mapped;
}

void CScBar::CompleteAction(int code, void* data)
{
    const bool chordStep = code == MakeActionCode("StIN") || code == MakeActionCode("SRIN");
    if (!chordStep && code != MakeActionCode("StIR")) {
        CScObjectList::CompleteAction(code, data);
        return;
    }
    const auto* record = static_cast<const CScNoteInsertionRecord*>(data);
    auto* source = record ? qobject_cast<CScBaseNote*>(record->pNewNote) : nullptr;
    CScGuideBar* column = GetSuperGuideBar();
    if (!source || !record->pTemplate || !column)
        return;
    // A note entered where a part score shows a long rest cuts its bar out of the rest.
    CScScore* score = GetScore();
    if (column->IsLongRestBar() && score && score->IsPartScore())
        score->RemakeLongRest(column, true, false);
    // The same time in this score's column; the slice is made when missing so the note lands on it.
    const int x = column->GetPosXAtTime(source->GetTimePosition(), 2);
    auto* templateNote = static_cast<CScBaseNote*>(record->pTemplate);
    const unsigned char voice = templateNote->GetVoice();
    templateNote->SetVoice(source->GetVoice());
    // No snapping: in a narrow column the slice of a neighbour may lie within snapping distance.
    CScObject* made = InsertNote(record->pTemplate, x, 0, 0, 0);
    templateNote->SetVoice(voice);
    auto* chord = qobject_cast<CScStem*>(made);
    auto* sourceChord = qobject_cast<CScStem*>(source);
    if (chord && sourceChord) {
        // The keys and spellings of the source chord, head by head.
        char keys[128] = {};
        for (CScNoteHead* head = sourceChord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
            keys[head->GetMIDIKey() & 0x7F] = 1;
        SetChordPitches(chord, keys, 128, record->nSpelling, record->nSpellingMode, true);
        CScNoteHead* from = sourceChord->GetFirstNoteHead();
        for (CScNoteHead* head = chord->GetFirstNoteHead(); head && from;
             head = head->GetNextNoteHead(), from = from->GetNextNoteHead()) {
            head->SetDiat(from->GetDiat());
            head->SetMIDIKey(from->GetMIDIKey());
            head->UpdatePosY(false, false, false);
        }
        auto* previous = qobject_cast<CScStem*>(chord->GetPrevNote(true, true, false));
        if (previous && record->nContinuation == 1) {
            for (CScNoteHead* head = previous->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
                head->ToggleTieToNext(false);
        } else if (previous && record->nContinuation == 2) {
            for (int s = 0; s < previous->GetSlurCount(); ++s) {
                CScSlur* slur = previous->GetSlur(static_cast<short>(s));
                if (slur && slur->GetEndStem() == previous) {
                    CScStem* start = slur->GetStartStem();
                    slur->Delete(true);
                    if (score)
                        score->AddSlur(start, chord);
                    break;
                }
            }
        }
    }
}

void CScBar::FreeActionData(int code, void* data)
{
    if (code == MakeActionCode("StIN") || code == MakeActionCode("StIR") || code == MakeActionCode("SRIN")) {
        delete static_cast<CScNoteInsertionRecord*>(data);
        return;
    }
    CScObjectList::FreeActionData(code, data);
}
