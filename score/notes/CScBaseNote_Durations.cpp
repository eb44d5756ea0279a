#include "score/barattributes/CScTimeSignMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelectItem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"

#include "foundation/strings/CMStringList.h"

#include <QByteArray>
#include <QVector>

#include <cmath>

namespace {

// Ticks of a note type at whole-note ticks w: type 0 lasts two whole notes, each further type half as long.
double TypeTicks(int w, int type)
{
    if (type <= 0)
        return 2.0 * w;
    // Integer halving, as the stored lengths have always been counted.
    return type - 1 < 31 ? static_cast<double>(static_cast<unsigned int>(w) >> (type - 1)) : 0.0;
}

double DotFactor(int dots)
{
    switch (dots) {
    case 1:
        return 3.0 / 2.0;
    case 2:
        return 7.0 / 4.0;
    case 3:
        return 15.0 / 8.0;
    default:
        return 1.0;
    }
}

bool IsNote(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

// The written time of the bar (4/4 without a signature).
CMFraction BarTimeOf(CScBar* bar)
{
    auto* time = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
    return time ? time->GetFraction() : CMFraction(4, 4);
}

// The ticks the voice's non-grace chords and rests take in the bar.
int VoiceTicks(CScBar* bar, unsigned char voice)
{
    int total = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsNote(sub))
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        if (!note->IsGrace() && note->GetVoice() == voice)
            total += note->GetDuration(true);
    }
    return total;
}

// Whether the voice can take extra ticks more without passing the bar's nominal length.
bool HasRoomForDuration(CScBar* bar, int extra, unsigned char voice)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column)
        return true;
    return VoiceTicks(bar, voice) + extra <= column->GetBarDuration();
}

// A new note of the note's kind in its bar, with its fields and sub-objects (copied without records), the
// value and the time, inserted in time order.
CScBaseNote* MakePiece(CScBaseNote* note, CScBar* bar, unsigned char type, unsigned char dots, int time)
{
    auto* piece = qobject_cast<CScBaseNote*>(VRObjectClassTable::CreateObject(note->GetObjectKind(), bar));
    if (!piece)
        return nullptr;
    piece->CopyData(note);
    piece->SetSelected(false);
    piece->SetNoteDuration(type, dots);
    piece->SetTimePosition(time);
    bar->AddSubObject(piece);
    return piece;
}

// Ties every head of a chord to the head of the same key in the next piece.
void TiePieces(CScBaseNote* from, CScBaseNote* to)
{
    auto* a = qobject_cast<CScStem*>(from);
    auto* b = qobject_cast<CScStem*>(to);
    CScPart* part = from->GetPart();
    if (!a || !b || !part)
        return;
    for (CScNoteHead* head = a->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        for (CScNoteHead* other = b->GetFirstNoteHead(); other; other = other->GetNextNoteHead()) {
            if (other->GetMIDIKey() != head->GetMIDIKey() || other->GetTieEndingHere())
                continue;
            if (auto* tie = qobject_cast<CScTie*>(part->CreateMultiNodeObject(ScKind::kTie)))
                tie->Connect(head, other, true);
            break;
        }
    }
}

} // namespace

double CScBaseNote::GetDurationExact(bool withTuplets)
{
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    if (!score)
        return 0.0;
    double length = TypeTicks(score->GetWholeNoteTicks(), GetNoteType()) * DotFactor(GetDotCount());
    if (withTuplets) {
        for (int i = 0; i < GetTupletCount(); ++i) {
            CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
            if (tuplet && tuplet->GetKindA() > 0)
                length = length * tuplet->GetKindB() / tuplet->GetKindA();
        }
    }
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (column) {
        const CMFraction columnTime = column->GetBarTime();
        const CMFraction barTime = BarTimeOf(bar);
        const qint64 a = qint64(columnTime.GetNumerator()) * barTime.GetDenominator();
        const qint64 b = qint64(barTime.GetNumerator()) * columnTime.GetDenominator();
        // A bar written in another time than its column's is stretched to the column.
        if (a != b && barTime.GetNumerator() > 0 && columnTime.GetDenominator() > 0)
            length = length * columnTime.GetNumerator() * barTime.GetDenominator() / barTime.GetNumerator() /
                     columnTime.GetDenominator();
    }
    return length;
}

int CScBaseNote::GetSoundingDuration()
{
    const int written = GetDuration(true);
    if (IsGrace())
        return written;
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    // The voice's next note sounds from its onset on; a note of another voice shared into this one counts,
    // since it stands for this voice there. One shared at this note's own time is a chord with it, not its end.
    for (CScBaseNote* next = GetNextNote(false, true, false); next; next = next->GetNextNote(false, true, false)) {
        if (next->GetTimePosition() > GetTimePosition())
            return next->GetTimePosition() - GetTimePosition();
    }
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (column && !column->IsUpbeatBar()) {
        // A regular bar ends at its nominal length, any other where its voices end.
        const int length = column->IsRegularBar() ? column->GetBarDuration() : bar->GetFilledDuration();
        const int rest = length - GetTimePosition();
        if (rest < written)
            return rest < 2 ? 1 : rest;
    }
    return written;
}

int CScBaseNote::GetTimeToNextOnset()
{
    for (CScObject* next = GetNextObject(); next; next = next->GetNextObject()) {
        if (!IsNote(next) || (next->IsKindOf(ScKind::kStem) && static_cast<CScBaseNote*>(next)->IsGrace()))
            continue;
        if (next->GetTimePosition() > GetTimePosition())
            return next->GetTimePosition() - GetTimePosition();
    }
    return GetSoundingDuration();
}

namespace {

// A chord's dots lie outside its bound rectangle, which is all a fresh invalidation covers: the area a dot
// added to a note on the page takes is refreshed too, or it shows only once the note is drawn again.
void RefreshDotArea(CScBaseNote* note)
{
    auto* chord = qobject_cast<CScStem*>(note);
    CScScore* score = chord ? chord->GetScore() : nullptr;
    if (!score || !score->IsAbleToRefresh() || chord->GetDotCount() == 0 ||
        !chord->GetSuperObjectOfKind(ScKind::kBar))
        return;
    CMRect rect = chord->GetUpdateRect();
    if (rect.IsRectEmpty())
        return;
    rect.OffsetRect(GetPositionOnPages(chord));
    score->AddRefreshRect(rect);
}

} // namespace

int CScBaseNote::ChangeDuration(unsigned char type, unsigned char dots, bool force)
{
    const unsigned char oldType = GetNoteType();
    if (type == oldType && dots == GetDotCount())
        return 0;
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    if (!force && bar && !IsGrace()) {
        // The new length by the same count as every other length, so the check holds at any tick rate.
        CScScore* score = GetScore();
        double grown = score ? TypeTicks(score->GetWholeNoteTicks(), type) * DotFactor(dots) : 0.0;
        for (int i = 0; i < GetTupletCount(); ++i) {
            CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
            if (tuplet && tuplet->GetKindA() > 0)
                grown = grown * tuplet->GetKindB() / tuplet->GetKindA();
        }
        const int extra = static_cast<int>(grown) - GetDuration(true);
        if (extra > 0 && !HasRoomForDuration(bar, extra, GetVoice()))
            return 0;
    }
    Invalidate();
    CScBeam* beam = GetBeam();
    if (oldType >= 4 && type < 4 && beam) {
        beam->RemoveNote(this);
        beam = nullptr;
    }
    SetNoteType(type, dots <= 3 ? dots : 0);
    SetDotCount(dots);
    if (type != oldType && beam)
        beam->ConnectNotes();
    if (auto* chord = qobject_cast<CScStem*>(this))
        chord->ArrangeNoteHeads(true);
    Invalidate();
    if (bar)
        bar->UpdateLayout(GetVoice(), true);
    RefreshDotArea(this);
    return 1;
}

void CScBaseNote::SetDotCount(short dots)
{
    if (dots < 0 || dots > 3)
        return;
    SetNoteDuration(GetNoteType(), static_cast<unsigned char>(dots));
    if (dots != 0)
        UpdateDotPosX();
}

void CScBaseNote::SetDurationTicks(int ticks)
{
    CScScore* score = GetScore();
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    const int current = GetDuration(true);
    if (!score || !bar || current == ticks)
        return;
    int freed = current - ticks;
    int time = GetTimePosition();
    int remaining = ticks;
    CScBaseNote* last = nullptr;
    // The pieces that make up the new length: the note itself first, then tied copies.
    while (remaining > 7) {
        unsigned char type = 0;
        unsigned char dots = 0;
        score->GetDurationCodeForTicks(remaining, &type, &dots);
        CScBaseNote* piece = this;
        if (!last)
            ChangeDuration(type, dots, false);
        else if (!(piece = MakePiece(this, bar, type, dots, time)))
            break;
        if (last)
            TiePieces(last, piece);
        last = piece;
        const int length = piece->GetDuration(true);
        if (length <= 0)
            break;
        remaining -= length;
        time += length;
    }
    // The time the note no longer covers: separate copies.
    while (freed > 7) {
        unsigned char type = 0;
        unsigned char dots = 0;
        score->GetDurationCodeForTicks(freed, &type, &dots);
        CScBaseNote* piece = MakePiece(this, bar, type, dots, time);
        const int length = piece ? piece->GetDuration(true) : 0;
        if (length <= 0)
            break;
        freed -= length;
        time += length;
    }
}

bool CScBaseNote::IsLastOfVoiceInBar()
{
    if (IsGrace())
        return false;
    for (CScObject* next = GetNextObject(); next; next = next->GetNextObject()) {
        if (IsNote(next) && next->GetVoice() == GetVoice() && !static_cast<CScBaseNote*>(next)->IsGrace())
            return false;
    }
    return true;
}

int CScBaseNote::GetFillUpDurations(QByteArray* out)
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    CScScore* score = GetScore();
    if (!column || !score || !IsLastOfVoiceInBar())
        return 0;
    const int length = std::max(column->GetBarDuration(), column->GetMaxVisibleBarDuration());
    int left = length - (GetTimePosition() + GetDuration(true));
    int count = 0;
    while (left > 7) {
        unsigned char type = 0;
        unsigned char dots = 0;
        score->GetDurationCodeForTicks(left, &type, &dots);
        const int ticks = score->GetNoteTicks(type, static_cast<char>(dots));
        if (ticks < 1)
            break;
        if (out)
            out->append(static_cast<char>(type * 16 + dots));
        ++count;
        left -= ticks;
    }
    return count;
}

int CScBaseNote::GetFillRestValues(QByteArray* out)
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    CScScore* score = GetScore();
    if (!column || !score || !IsLastOfVoiceInBar())
        return 0;
    const int end = GetTimePosition() + GetDuration(true);
    // A regular column is filled to its nominal length whatever its voices hold so far.
    const int length = column->IsRegularBar()
                           ? std::max(column->GetBarDuration(), column->GetMaxVisibleBarDuration())
                           : column->GetMaxVisibleBarDuration();
    int rest = std::min(bar->GetTimeToNextBeat(this), length - end);
    int count = 0;
    while (rest > 7) {
        unsigned char type = 0;
        unsigned char dots = 0;
        score->GetDurationCodeForTicks(rest, &type, &dots);
        const int length = score->GetNoteTicks(type, static_cast<char>(dots));
        if (out)
            out->append(static_cast<char>(type * 16 + dots));
        ++count;
        if (length < 1)
            break;
        rest -= length;
    }
    return count;
}

void CScBaseNote::CloneSplitIntoBar(int time, int ticks, CScBar* target, void* copyMap)
{
    CScScore* score = GetScore();
    if (!score || !target)
        return;
    const unsigned char savedType = GetNoteType();
    const unsigned char savedDots = GetDotCount();
    int left = GetDuration(true) - ticks;
    // Pieces shorter than this are rounding remainders, not notes.
    constexpr int kShortestPieceTicks = 7;
    auto placePieces = [&](int* remaining) {
        while (*remaining > kShortestPieceTicks) {
            unsigned char type = 0;
            unsigned char dots = 0;
            score->GetDurationCodeForTicks(*remaining, &type, &dots);
            SetNoteDuration(type, dots);
            const int length = GetDuration(true);
            if (length <= 0)
                break;
            target->CloneNote(this, time, GetVoice(), copyMap);
            *remaining -= length;
            time += length;
        }
    };
    placePieces(&ticks);
    SetNoteDuration(savedType, savedDots);
    // A note that reaches past the target's end continues in the next bar.
    constexpr int kBarEndSlackTicks = 14;
    if (GetTimePosition() + GetDuration(true) >= target->GetGuideBarMaxDuration() + kBarEndSlackTicks) {
        target = target->GetNextBar();
        time = 0;
        if (target)
            placePieces(&left);
    }
    SetNoteDuration(savedType, savedDots);
}

void GetNoteValueName(CMString* name, int n)
{
    if (!name)
        return;
    constexpr int kMessageTable = 7;
    constexpr int kFirstNoteValueName = 64;
    *name =
        (n >= 0 && n <= 9) ? CMString(LoadTableString(kMessageTable, kFirstNoteValueName + n)) : CMString();
}
