/*
 * Turns recorded MIDI messages into notes, rests and ties in the bars of one staff. AddEvent
 * gathers the messages in m_items; Convert sets the range and the grid, and PrepareItems reshapes
 * that one list pass by pass until the items fit bars and beats and the gaps are rests.
 * CreateNotes then writes the items into the bars and collects the heads to tie, TieSplitNotes
 * ties them, and MergeTiedChords joins tied pairs that a single value can express. The order of
 * the passes matters, since later ones count on paired, sorted items that stay inside one bar.
 */
#include "sound/record/CScRealTimeRecord.h"

#include "score/midievents/CScMIDIEventMsg.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The recording lives from the record command to the stop, on the GUI thread only.
std::unique_ptr<CScRealTimeRecord> gRealTimeRecord;

// The bytes lie as AddEvent packs them, status lowest: status 0x90, key 60 and velocity 100 make
// 0x643C90.
unsigned char StatusOf(const GUESSITEM& item)
{
    return static_cast<unsigned char>(item.nMessage & 0xFF);
}

unsigned char KeyOf(const GUESSITEM& item)
{
    return static_cast<unsigned char>((item.nMessage >> 8) & 0xFF);
}

unsigned char VelocityOf(const GUESSITEM& item)
{
    return static_cast<unsigned char>((item.nMessage >> 16) & 0xFF);
}

bool IsRest(const GUESSITEM& item)
{
    return (item.nFlags & GUESSITEM::kRest) != 0;
}

// In MIDI a note-on with velocity 0 is a release too, and many keyboards send nothing else.
bool IsNoteOff(const GUESSITEM& item)
{
    const unsigned char kind = StatusOf(item) & 0xF0;
    return kind == 0x80 || (kind == 0x90 && VelocityOf(item) == 0);
}

bool IsNoteOn(const GUESSITEM& item)
{
    return (StatusOf(item) & 0xF0) == 0x90 && VelocityOf(item) > 0;
}

bool SameStart(const GUESSITEM& a, const GUESSITEM& b)
{
    return a.nStartPosition == b.nStartPosition && a.nStartTick == b.nStartTick;
}

// A new end keeps what quantising moved in the end error, so the played length can still be told.
void StoreEnd(GUESSITEM* item, int endTick)
{
    // The sum of end tick and end error stays the played release: an end of 480 with error -30,
    // moved to 960, gets error -510, and both add up to 450.
    item->nEndError = item->nEndTick + item->nEndError - endTick;
    item->nEndTick = endTick;
}

GUESSITEM MakeRest(int position, int startTick, int endTick)
{
    GUESSITEM rest;
    rest.nFlags = GUESSITEM::kRest;
    rest.nStartPosition = position;
    rest.nEndPosition = position;
    rest.nStartTick = startTick;
    rest.nEndTick = endTick;
    return rest;
}

// Value units: a 512th of a whole note.
int UnitsOf(unsigned char type, unsigned char dots)
{
    // Type 1 is the whole note with 512 units, and each further type halves it: type 3 has 128,
    // with one dot 192, with two 224. A type above 10 would shift by a negative count.
    if (type > 10)
        return 0;
    const int plain = 1 << (10 - type);
    if (dots == 1)
        return plain * 3 / 2;
    if (dots >= 2)
        return plain * 7 / 4;
    return plain;
}

CScStem* FindChordAt(CScBar* bar, int time, unsigned char voice)
{
    // An exact match of time and voice is what lets the second note of a chord join the stem
    // written for the first one. Deleted stems are still in the bar's list, so they are passed
    // over.
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kStem) || sub->IsDeleted())
            continue;
        auto* chord = static_cast<CScStem*>(sub);
        if (chord->GetTimePosition() == time && chord->GetVoice() == voice)
            return chord;
    }
    return nullptr;
}

// Where a new object of the bar stands: the column's place for its time (the bar orders its objects by x).
void PlaceAt(CScBar* bar, CScObject* object, int time)
{
    // Must run before the object is added to the bar, which sorts by x. The time is set last,
    // because setting the point derives a time of its own.
    CScGuideBar* column = bar->GetSuperGuideBar();
    object->SetOffsetPoint(column ? column->GetPosXAtTime(static_cast<short>(time), 0) : 0, object->GetPosY());
    object->SetTimePosition(time);
}

} // namespace

CScRealTimeRecord::CScRealTimeRecord(CScScore* score) : m_pScore(score)
{
    if (score)
        m_nWholeNoteTicks = score->GetWholeNoteTicks();
    // Comes after the whole note's ticks are known, since the step and the duration table are both
    // computed from them.
    SetGridIndex(4);
}

CScRealTimeRecord::~CScRealTimeRecord() = default;

CScRealTimeRecord* CScRealTimeRecord::Get()
{
    return gRealTimeRecord.get();
}

CScRealTimeRecord* CScRealTimeRecord::Create(CScScore* score)
{
    // While a recording exists it is returned as it is, whatever score is passed; Release has to
    // come first to record into another one.
    if (!gRealTimeRecord)
        gRealTimeRecord = std::make_unique<CScRealTimeRecord>(score);
    return gRealTimeRecord.get();
}

void CScRealTimeRecord::Release()
{
    gRealTimeRecord.reset();
}

void CScRealTimeRecord::NotePlayPosition(int position)
{
    if (position < 0)
        return;
    // A negative first position means that none was reached yet. Positions 3, 4, 2 in turn leave
    // the first at 2 and the last at 4, so a jump backwards widens the range.
    if (m_nFirstReached < 0 || position < m_nFirstReached)
        m_nFirstReached = position;
    m_nLastReached = std::max(m_nLastReached, position);
}

void CScRealTimeRecord::AddEvent(int position, int offset, int /*time*/, unsigned char status,
                                 unsigned char data1, unsigned char data2)
{
    // The end fields are left for PairNoteEvents, which also relies on the items lying in their
    // order of arrival.
    GUESSITEM item;
    item.nMessage = static_cast<unsigned>(status) | static_cast<unsigned>(data1) << 8 |
                    static_cast<unsigned>(data2) << 16;
    item.nStartPosition = position;
    item.nStartTick = offset;
    m_items.push_back(item);
}

void CScRealTimeRecord::SetGridIndex(int gridIndex)
{
    m_nGridIndex = std::clamp(gridIndex, 1, 8);
    // With 1920 ticks to a whole note the base is 15: index 8 gives a step of 15, index 4 an
    // eighth of 240, index 1 the whole 1920.
    m_nGridTicks = static_cast<short>(m_nWholeNoteTicks / 128) << (8 - m_nGridIndex);
    // The table is indexed by note type: 1920, 960, 480, 240 and so on. Integer halving makes the
    // ninth entry 7 where the eighth is 15.
    int ticks = static_cast<unsigned short>(m_nWholeNoteTicks);
    for (int type = 1; type <= 9; ++type) {
        m_aDurations[type] = ticks;
        ticks /= 2;
    }
}

void CScRealTimeRecord::SetRange(CScStaff* staff, int firstPosition, int lastPosition, int gridIndex)
{
    m_pStaff = staff;
    m_nFirstPosition = firstPosition;
    m_nLastPosition = lastPosition;
    SetGridIndex(gridIndex);
}

void CScRealTimeRecord::Convert(CScStaff* staff, int firstPosition, int lastPosition, int gridIndex)
{
    SetRange(staff, firstPosition, lastPosition, gridIndex);
    PrepareItems();
    CreateNotes();
    // Ties need all notes in place, and merging recognises its pairs by these ties, so the three
    // steps cannot change places.
    TieSplitNotes();
    MergeTiedChords(staff, firstPosition, lastPosition);
    if (!staff)
        return;
    const auto voice = static_cast<int>(WrittenVoice());
    for (int position = firstPosition; position <= lastPosition; ++position) {
        if (CScBar* bar = BarAtPosition(position)) {
            bar->UpdateLayout(0, true);
            bar->UpdateAccidentalVisibility();
            bar->UpdateBeamGroups(voice);
            // Merged values and the new places change the stems.
            for (CScObject* sub = bar->FindSubObject(ScKind::kStem); sub; sub = sub->GetNextObjectOfKind(ScKind::kStem)) {
                auto* chord = static_cast<CScStem*>(sub);
                chord->UpdateAutoStem();
                chord->UpdateStemLayout();
                chord->SetStemLength(static_cast<short>(chord->GetStemLength(false)), chord->GetAutoStemType());
            }
        }
    }
}

void CScRealTimeRecord::PrepareItems()
{
    // Runs before quantising, so that controllers and other messages keep their recorded ticks,
    // and leaves nothing but note messages for the passes that follow.
    CreateMIDIEventMsgs();
    PairNoteEvents();
    QuantizeItems();
    SortItems();
    SplitAtBarLines();
    RoundDurationsToBeats();
    // New ends change the order of notes that start together, and the next passes take the first
    // of them as the shortest.
    SortItems();
    CutAtNextOnset();
    SortItems();
    SeparateUnequalChordNotes();
    InsertRests();
    // Follows InsertRests, so that rests are divided at the beats as well as notes.
    SplitAtBeats();
    if (m_nGridIndex >= 5)
        MergeShortRests();
    FillEmptyBars();
}

CScBar* CScRealTimeRecord::BarAtPosition(int position) const
{
    if (!m_pStaff || !m_pScore || position < 0)
        return nullptr;
    // A play position is turned into a bar index by the score. Callers take null for no such bar
    // and skip or drop the item.
    const int index = m_pScore->GetPlayOrderBar(position);
    return index < 0 ? nullptr : m_pStaff->GetBarAt(index);
}

int CScRealTimeRecord::NominalAt(int position) const
{
    CScBar* bar = BarAtPosition(position);
    // A missing bar has length 0, which callers see as nothing to fill.
    return bar ? bar->GetNominalDuration() : 0;
}

int CScRealTimeRecord::WrittenVoice() const
{
    // The current voice as it is: with all voices shown (0) the notes are written as every other note of
    // the score is, in voice 0, which draws whatever voice is current.
    CScScoreHeadVoice* head = m_pScore ? m_pScore->GetHeadVoice() : nullptr;
    return head ? head->GetCurrentVoice() : 0;
}

int CScRealTimeRecord::GetRoundingBeatCount(int numerator)
{
    // Numerators 8 and 12 give 4, 6 gives 6, 10 gives 2, 9 gives 3, and 5 or 7 stay as they are. A
    // 4 would give 2 here, which is why RoundDurationsToBeats handles it apart.
    if (numerator >= 8 && numerator % 4 == 0)
        return 4;
    if (numerator == 6)
        return 6;
    if (numerator % 2 == 0)
        return 2;
    if (numerator % 3 == 0)
        return 3;
    return numerator;
}

int CScRealTimeRecord::GetSplitBeatCount(int numerator)
{
    // Coarser than the rounding count: 12, 6 and 4 all give 2, so 4/4 is divided at its middle.
    // The test for 12 has to precede the one for multiples of 4.
    if (numerator == 12)
        return 2;
    if (numerator >= 8 && numerator % 4 == 0)
        return 4;
    if (numerator % 2 == 0)
        return 2;
    if (numerator % 3 == 0)
        return 3;
    return numerator;
}

// ---- the passes ----------------------------------------------------------------------------------------------

void CScRealTimeRecord::CreateMIDIEventMsgs()
{
    std::vector<GUESSITEM> notes;
    notes.reserve(m_items.size());
    for (const GUESSITEM& item : m_items) {
        const unsigned char kind = StatusOf(item) & 0xF0;
        if (kind == 0x80 || kind == 0x90) {
            notes.push_back(item);
            continue;
        }
        // Messages from 0xA0 upwards become symbols of their bar. One whose bar does not exist is
        // dropped, as is a byte that is no status.
        CScBar* bar = kind >= 0xA0 ? BarAtPosition(item.nStartPosition) : nullptr;
        auto* symbol = bar ? qobject_cast<CScMIDIEventMsg*>(CreateScObject(&CScMIDIEventMsg::staticMetaObject, bar))
                           : nullptr;
        if (!symbol)
            continue;
        symbol->SetShortMsg(static_cast<int>(item.nMessage));
        CScGuideBar* column = bar->GetSuperGuideBar();
        CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
        const int x = column ? column->GetPosXAtTime(static_cast<short>(item.nStartTick), 0) : 0;
        const int y = systemStaff ? -(systemStaff->GetStaffHeight() + 2 * systemStaff->GetStaffHeightPt()) : 0;
        // The x setter derives a time from x; the recorded tick, unquantised, is set after it.
        symbol->SetOffsetPoint(x, y);
        symbol->SetTimePosition(item.nStartTick);
        bar->AddSubObject(symbol);
    }
    m_items.swap(notes);
}

void CScRealTimeRecord::PairNoteEvents()
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        GUESSITEM& off = m_items[i];
        if (!IsNoteOff(off))
            continue;
        bool paired = false;
        // Walks back from the release to the nearest unpaired strike of the same key, so a key
        // struck twice pairs with its latest strike. The channel is not compared.
        for (size_t j = i; j-- > 0;) {
            GUESSITEM& on = m_items[j];
            if (on.nPaired || !IsNoteOn(on) || KeyOf(on) != KeyOf(off))
                continue;
            on.nEndMessage = off.nMessage;
            on.nEndPosition = off.nStartPosition;
            on.nEndTick = off.nStartTick;
            on.nPaired = 1;
            paired = true;
            break;
        }
        if (paired) {
            // The strike now carries the release, so the release leaves the list. The reference to
            // it is dead after this, and the index steps back to meet the item that moved up.
            m_items.erase(m_items.begin() + static_cast<long>(i));
            --i;
            continue;
        }
        // The key went down before the recording: a note from the start of the play up to its release.
        off.nEndPosition = off.nStartPosition;
        off.nEndTick = off.nStartTick;
        // Rebuilds the release as a strike with its channel kept and velocity 100: 0x83 with key
        // 60 becomes 0x93, 60, 100. Where the range starts later than position 0, FillEmptyBars
        // drops the pieces before it.
        off.nMessage = (0x90u | (StatusOf(off) & 0x0Fu)) | static_cast<unsigned>(KeyOf(off)) << 8 | 100u << 16;
        off.nStartPosition = 0;
        off.nStartTick = 0;
        off.nPaired = 1;
    }
    for (GUESSITEM& item : m_items) {
        if (item.nPaired)
            continue;
        // Still held when the recording stopped: to the end of its bar.
        item.nEndPosition = item.nStartPosition;
        item.nEndTick = NominalAt(item.nStartPosition);
        item.nPaired = 1;
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        GUESSITEM& item = m_items[i];
        if (item.nEndPosition <= m_nLastPosition)
            continue;
        // With last position 5, a note from 4 to 7 now ends with bar 5, and one struck at 6 is
        // removed because its end falls before its start.
        item.nEndPosition = m_nLastPosition;
        if (item.nEndPosition < item.nStartPosition) {
            m_items.erase(m_items.begin() + static_cast<long>(i));
            // At index 0 this wraps, and the loop's increment brings it back to 0; the later
            // passes count on the same.
            --i;
            continue;
        }
        item.nEndTick = NominalAt(m_nLastPosition);
    }
}

void CScRealTimeRecord::QuantizeItems()
{
    const int g = m_nGridTicks;
    const int barCount = m_pStaff ? m_pStaff->GetBarCount() : 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        GUESSITEM& item = m_items[i];
        const int start = item.nStartTick;
        const int end = item.nEndTick;
        // A start moves up once it is two thirds of a step early; a release counts three quarters of a step
        // later, as players let go of a key before the beat they mean.
        int qs = (start + 2 * g / 3) / g * g;
        int qe = (end + 5 * g / 4) / g * g;
        // Only a note inside one bar can round to nothing; equal ticks of two bars are a bar apart.
        if (qs == qe && item.nStartPosition == item.nEndPosition) {
            // The side that moved further gives way. Start 50 and end 60 with a step of 120 both
            // land on 120; the start moved 70 and the end 60, so the start returns to 0 and the
            // note lasts one step.
            if (std::abs(start - qs) > std::abs(end - qe))
                qs -= g;
            else
                qe += g;
        }
        // Tick plus error is the tick as played; CreateNotes takes the sounding length from it.
        item.nStartError = start - qs;
        item.nStartTick = qs;
        item.nEndError = end - qe;
        item.nEndTick = qe;
        // A start rounded up to the bar's full length belongs to the next bar: in a bar of 1920
        // with a step of 120, a strike at 1900 becomes tick 0 there, with error -20.
        if (qs != NominalAt(item.nStartPosition))
            continue;
        item.nStartTick = 0;
        ++item.nStartPosition;
        if (item.nStartPosition >= barCount) {
            m_items.erase(m_items.begin() + static_cast<long>(i));
            --i;
            continue;
        }
        // The note ended in the bar it was struck in, which now lies before its start, so it gets
        // one step in the new bar.
        if (item.nEndPosition < item.nStartPosition) {
            item.nEndPosition = item.nStartPosition;
            item.nEndTick = g;
        }
    }
}

void CScRealTimeRecord::SortItems()
{
    // Orders by start and then by end, so a chord lies together with its shortest note first.
    // Items equal in all four keep their order.
    std::stable_sort(m_items.begin(), m_items.end(), [](const GUESSITEM& a, const GUESSITEM& b) {
        if (a.nStartPosition != b.nStartPosition)
            return a.nStartPosition < b.nStartPosition;
        if (a.nStartTick != b.nStartTick)
            return a.nStartTick < b.nStartTick;
        if (a.nEndPosition != b.nEndPosition)
            return a.nEndPosition < b.nEndPosition;
        return a.nEndTick < b.nEndTick;
    });
}

void CScRealTimeRecord::SplitAtBarLines()
{
    const int g = m_nGridTicks;
    const int barCount = m_pStaff ? m_pStaff->GetBarCount() : 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        GUESSITEM* item = &m_items[i];
        // Dropping positions without a bar here keeps zero lengths out of the splitting below.
        if (!BarAtPosition(item->nStartPosition)) {
            m_items.erase(m_items.begin() + static_cast<long>(i));
            --i;
            continue;
        }
        if (item->nStartTick == NominalAt(item->nStartPosition) && item->nEndPosition > item->nStartPosition) {
            item->nStartTick = 0;
            ++item->nStartPosition;
            if (item->nStartPosition >= barCount) {
                m_items.erase(m_items.begin() + static_cast<long>(i));
                --i;
                continue;
            }
            // A note whose start has just moved to the bar line where it ends would have no
            // length, so it lasts one step.
            if (item->nEndTick == 0)
                StoreEnd(item, g);
        }
        // An end at tick 0 of a bar is the end of the bar before: position 5, tick 0 becomes
        // position 4, tick 1920 in 4/4. Otherwise the loop would see one bar too many.
        if (item->nEndTick == 0 && item->nEndPosition > item->nStartPosition) {
            StoreEnd(item, NominalAt(item->nEndPosition - 1));
            --item->nEndPosition;
        }
        const int firstStart = item->nStartPosition;
        while (item->nStartPosition < item->nEndPosition) {
            const int nominal = NominalAt(item->nStartPosition);
            if (item->nStartPosition + 1 == item->nEndPosition && item->nEndTick <= g) {
                // A release just after the bar line ends the note at it.
                StoreEnd(item, nominal);
                item->nEndPosition = item->nStartPosition;
                break;
            }
            // Applies to the strike itself, not to a piece already split off. With a step of 120
            // and a bar of 1920, a note from 1800 to tick 480 of the next bar starts at tick 0
            // there.
            if (item->nStartPosition == firstStart && nominal - item->nStartTick <= g &&
                (item->nEndPosition - item->nStartPosition > 1 || item->nEndTick >= g)) {
                // Struck just before the bar line for a note of the next bar.
                item->nStartTick = 0;
                ++item->nStartPosition;
                continue;
            }
            // The part up to the bar line becomes an item of its own, tied on. A note from
            // position 2, tick 960 to position 4, tick 480 ends as 960 to 1920, a full bar, and 0
            // to 480, the first two flagged.
            GUESSITEM piece = *item;
            piece.nEndTick = nominal;
            piece.nEndError = 0;
            piece.nEndPosition = piece.nStartPosition;
            piece.nFlags |= GUESSITEM::kTiedOn;
            m_items.insert(m_items.begin() + static_cast<long>(i), piece);
            ++i;
            // Inserting may move the vector's storage and shifts the note up by one, so the
            // pointer is taken again.
            item = &m_items[i];
            ++item->nStartPosition;
            item->nStartTick = 0;
            item->nStartError = 0;
        }
    }
}

int CScRealTimeRecord::CountOnsets(int position, int windowStart, int windowEnd, int* first, int* stop) const
{
    // Counts the different start ticks from windowStart up to but not including windowEnd, and
    // brackets their items as first up to stop. Starts at 0, 0 and 240 in a window of 480 are two
    // onsets and three items. The list has to be sorted by start, which changing the ends does not
    // disturb.
    int count = 0;
    int lastTick = 0;
    *first = -1;
    int k = 0;
    const int n = static_cast<int>(m_items.size());
    for (; k < n; ++k) {
        const GUESSITEM& item = m_items[static_cast<size_t>(k)];
        if (item.nStartPosition < position)
            continue;
        if (item.nStartPosition > position || item.nStartTick >= windowEnd)
            break;
        if (item.nStartTick < windowStart)
            continue;
        if (count == 0 || item.nStartTick != lastTick)
            ++count;
        if (*first < 0)
            *first = k;
        lastTick = item.nStartTick;
    }
    *stop = k;
    // With no onset both bounds are equal, so a caller's loop over them runs zero times.
    if (*first < 0)
        *first = k;
    return count;
}

void CScRealTimeRecord::RoundDurationsToBeats()
{
    for (int position = m_nFirstPosition; position <= m_nLastPosition; ++position) {
        CScBar* bar = BarAtPosition(position);
        if (!bar)
            continue;
        CScGuideBar* column = bar->GetGuideBar();
        const int numerator = column ? column->GetBarTime().GetNumerator() : 4;
        // With 1920 ticks to a whole note, 4/4 gives four beats of 480, 3/4 three of 480, 6/8 six
        // of 240 and 9/8 three of 720.
        const int beats = numerator == 4 ? 4 : GetRoundingBeatCount(numerator);
        const int nominal = bar->GetNominalDuration();
        const int L = beats > 0 ? nominal / beats : 0;
        if (L <= 0)
            continue;
        // The length a note gets: half a beat, a beat, or two; with one onset in the beat also three or four.
        auto rounded = [L](int s, int e, bool long_values) {
            const int d = e - s;
            if (d <= L / 2)
                return s + L / 2;
            if (d <= L)
                return s + L;
            // Without long values whatever exceeds one beat gets two: for a beat of 480 a length
            // of 1500 becomes 960, where a lone onset would get 1920.
            if (d <= 2 * L || !long_values)
                return s + 2 * L;
            if (d <= 3 * L)
                return s + 3 * L;
            if (d <= 4 * L)
                return s + 4 * L;
            return e;
        };
        for (int beat = 0; beat < beats; ++beat) {
            const int windowStart = beat * L;
            int first = 0;
            int stop = 0;
            const int onsets = CountOnsets(position, windowStart, windowStart + L, &first, &stop);
            if (onsets == 1) {
                for (int k = first; k < stop; ++k) {
                    GUESSITEM& item = m_items[static_cast<size_t>(k)];
                    const int s = item.nStartTick;
                    int e = item.nEndTick;
                    // A lone note on the beat fills at least that beat: 0 to 200 becomes 0 to 480
                    // in 4/4 and in 3/4. In 9/8 neither test applies, and the same note is rounded
                    // to half of the 720 beat, 360.
                    if (numerator == 3 && s % L == 0 && e < s + L)
                        e = s + L;
                    if (beats != 3 && s % L == 0 && e - s <= L)
                        e = s + L;
                    e = rounded(s, e, true);
                    // Items stay inside one bar after SplitAtBarLines, so the rounded end may not
                    // pass the bar's length.
                    StoreEnd(&item, std::min(e, nominal));
                }
                continue;
            }
            if (onsets < 2)
                continue;
            // A beat with several onsets is looked at in halves, so that a half with one onset can
            // be treated differently from a half where more follow closely.
            for (int half = 0; half < 2; ++half) {
                const int halfStart = windowStart + half * (L / 2);
                int halfFirst = 0;
                int halfStop = 0;
                const int halfOnsets = CountOnsets(position, halfStart, halfStart + L / 2, &halfFirst, &halfStop);
                for (int k = halfFirst; k < halfStop && halfOnsets > 0; ++k) {
                    GUESSITEM& item = m_items[static_cast<size_t>(k)];
                    const int s = item.nStartTick;
                    int e = item.nEndTick;
                    if (halfOnsets == 1) {
                        if (beats != 4 && s != halfStart)
                            continue;
                        // May reach past the second onset of the beat; CutAtNextOnset takes that
                        // back. Eighths at 0 and 240 in 4/4 first get 0 to 480 and are later cut
                        // to 0 to 240.
                        if (beats != 3 && s % L == 0 && e - s <= L)
                            e = s + L;
                    }
                    StoreEnd(&item, std::min(rounded(s, e, false), nominal));
                }
            }
        }
    }
}

int CScRealTimeRecord::FindNextOnset(int index) const
{
    // Skips the notes that start together with this one. In a sorted list the items from index up
    // to the result are therefore one chord; -1 means that no later onset exists.
    const GUESSITEM& from = m_items[static_cast<size_t>(index)];
    for (size_t k = static_cast<size_t>(index) + 1; k < m_items.size(); ++k) {
        const GUESSITEM& item = m_items[k];
        if ((StatusOf(item) & 0xF0) == 0x90 && !SameStart(item, from))
            return static_cast<int>(k);
    }
    return -1;
}

void CScRealTimeRecord::CutAtNextOnset()
{
    int p = 0;
    while (p < static_cast<int>(m_items.size())) {
        const int q = FindNextOnset(p);
        if (q < 0)
            break;
        const GUESSITEM& next = m_items[static_cast<size_t>(q)];
        // The first note is the shortest of its chord, so if it overlaps, the others do too and
        // all end at the next onset. Chords in different bars cannot overlap once split at the bar
        // lines.
        if (next.nStartPosition == m_items[static_cast<size_t>(p)].nStartPosition &&
            m_items[static_cast<size_t>(p)].nEndTick > next.nStartTick) {
            const int cut = next.nStartTick;
            for (int k = p; k < q; ++k)
                StoreEnd(&m_items[static_cast<size_t>(k)], cut);
        }
        p = q;
    }
}

void CScRealTimeRecord::SeparateUnequalChordNotes()
{
    // With the list sorted the shortest note of a chord stays and each longer one begins where the one
    // before it ends.
    for (size_t p = 0; p < m_items.size(); ++p) {
        for (size_t q = 0; q < m_items.size(); ++q) {
            if (q == p)
                continue;
            const GUESSITEM& a = m_items[p];
            GUESSITEM& b = m_items[q];
            // Equal ends remain a chord. Ends of 240, 480 and 960 from a common start at 0 become
            // 0 to 240, 240 to 480 and 480 to 960, as the second note in turn pushes the third on.
            if (!SameStart(a, b) || (b.nEndPosition == a.nEndPosition && b.nEndTick == a.nEndTick))
                continue;
            // The error takes up the shift, so start tick plus error still gives the played start:
            // moved from 0 to 240, it falls by 240.
            b.nStartError += b.nStartTick - a.nEndTick;
            b.nStartPosition = a.nEndPosition;
            b.nStartTick = a.nEndTick;
        }
    }
}

void CScRealTimeRecord::InsertRests()
{
    if (m_items.empty())
        return;
    // The result grows in a second list, since rests inserted into the first would shift the
    // indices that FindNextOnset returns.
    std::vector<GUESSITEM> out;
    out.reserve(m_items.size() * 2);
    // The bar of the first note is filled from its beginning; bars before it are left to
    // FillEmptyBars.
    if (m_items.front().nStartTick > 0)
        out.push_back(MakeRest(m_items.front().nStartPosition, 0, m_items.front().nStartTick));
    int p = 0;
    const int n = static_cast<int>(m_items.size());
    while (p < n) {
        const int q = FindNextOnset(p);
        const int groupEnd = q < 0 ? n : q;
        for (int k = p; k < groupEnd; ++k)
            out.push_back(m_items[static_cast<size_t>(k)]);
        const GUESSITEM& first = m_items[static_cast<size_t>(p)];
        // After the last chord the remainder of its bar rests.
        if (q < 0) {
            const int nominal = NominalAt(first.nEndPosition);
            if (first.nEndTick < nominal)
                out.push_back(MakeRest(first.nEndPosition, first.nEndTick, nominal));
            break;
        }
        const GUESSITEM& next = m_items[static_cast<size_t>(q)];
        if (next.nStartPosition == first.nStartPosition) {
            if (first.nEndTick < next.nStartTick)
                out.push_back(MakeRest(first.nStartPosition, first.nEndTick, next.nStartTick));
        } else {
            // The gap crosses a bar line and becomes two rests, one to the end of this bar and one
            // up to the next onset in its own bar. Whole bars between them are filled by
            // FillEmptyBars.
            const int nominal = NominalAt(first.nStartPosition);
            if (first.nEndTick < nominal)
                out.push_back(MakeRest(first.nStartPosition, first.nEndTick, nominal));
            if (next.nStartTick > 0)
                out.push_back(MakeRest(next.nStartPosition, 0, next.nStartTick));
        }
        p = q;
    }
    m_items.swap(out);
}

void CScRealTimeRecord::SplitAtBeats()
{
    const int g = m_nGridTicks;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CScBar* bar = BarAtPosition(m_items[i].nStartPosition);
        CScGuideBar* column = bar ? bar->GetGuideBar() : nullptr;
        if (!column)
            continue;
        const int numerator = column->GetBarTime().GetNumerator();
        const int groups = GetSplitBeatCount(numerator);
        const int nominal = bar->GetNominalDuration();
        // Bars of three, and those whose count does not divide, such as 5 or 7, are left whole;
        // the last test also keeps the division below away from zero.
        if (numerator == 3 || groups >= 5 || groups <= 0 || nominal / groups <= 0)
            continue;
        const int L = nominal / groups;
        for (;;) {
            GUESSITEM& item = m_items[i];
            const int s = item.nStartTick;
            const int e = item.nEndTick;
            // Leaves items that stay within one group and those that last the full bar.
            if (e / L - s / L <= 0 || e - s >= nominal)
                break;
            // In 4/4 a note struck on a group boundary may cross the half bar.
            if (numerator == 4 && s % L < g)
                break;
            const int boundary = (s / L + 1) * L;
            // An end on the boundary crosses nothing, though its quotient is already one higher:
            // 480 to 960 with groups of 960 stays.
            if (e == boundary)
                break;
            // In 4/4 an item from 480 to 1440 becomes 480 to 960, flagged as tied on, and 960 to
            // 1440. The second part is tested again, so a longer item can be divided several
            // times.
            GUESSITEM piece = item;
            piece.nEndTick = boundary;
            piece.nEndError = 0;
            piece.nFlags |= GUESSITEM::kTiedOn;
            m_items.insert(m_items.begin() + static_cast<long>(i), piece);
            ++i;
            m_items[i].nStartTick = boundary;
            m_items[i].nStartError = 0;
        }
    }
}

void CScRealTimeRecord::MergeShortRests()
{
    const int g = m_nGridTicks;
    size_t i = 0;
    while (i < m_items.size()) {
        if (IsRest(m_items[i])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < m_items.size() && !IsRest(m_items[end]) && SameStart(m_items[end], m_items[i]))
            ++end;
        const GUESSITEM& first = m_items[i];
        size_t rest = m_items.size();
        // The rest must lie in the same bar, begin where the chord ends and last exactly one step.
        // One flagged by SplitAtBeats is part of a longer rest and is left alone.
        for (size_t k = 0; k < m_items.size(); ++k) {
            const GUESSITEM& r = m_items[k];
            if (IsRest(r) && r.nStartPosition == first.nStartPosition && r.nStartTick == first.nEndTick &&
                !(r.nFlags & GUESSITEM::kTiedOn) && r.nEndTick - r.nStartTick == g) {
                rest = k;
                break;
            }
        }
        if (rest < m_items.size()) {
            // A gap of one step after a note is the player letting go early: the notes take it.
            const int restEnd = m_items[rest].nEndTick;
            // A chord to 360 with a rest from 360 to 480 is written to 480, while the end error of
            // -120 keeps the early release for the sounding length.
            for (size_t k = i; k < end; ++k)
                StoreEnd(&m_items[k], restEnd);
            m_items.erase(m_items.begin() + static_cast<long>(rest));
            // A rest lying before the chord shifts both of its bounds down when it is erased.
            if (rest < i)
                --i, --end;
        }
        i = end;
    }
}

void CScRealTimeRecord::FillEmptyBars()
{
    // An empty range would give the vector below a negative size.
    if (m_nLastPosition - m_nFirstPosition + 1 < 1)
        return;
    // Comes before the marking, because an item outside the range would index past the ends of the
    // vector.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [this](const GUESSITEM& item) {
                                     return item.nStartPosition < m_nFirstPosition ||
                                            item.nStartPosition > m_nLastPosition;
                                 }),
                  m_items.end());
    std::vector<bool> used(static_cast<size_t>(m_nLastPosition - m_nFirstPosition + 1), false);
    for (const GUESSITEM& item : m_items)
        used[static_cast<size_t>(item.nStartPosition - m_nFirstPosition)] = true;
    for (int position = m_nFirstPosition; position <= m_nLastPosition; ++position) {
        // An empty bar rests for its own length, whatever its meter: a whole note's ticks would overfill 3/4.
        const int nominal = NominalAt(position);
        // These rests go to the end of the list, out of order, which does no harm: CreateNotes
        // places an item by its own position and tick.
        if (!used[static_cast<size_t>(position - m_nFirstPosition)] && nominal > 0)
            m_items.push_back(MakeRest(position, 0, nominal));
    }
}

int CScRealTimeRecord::TakeNoteValue(CScBar* bar, int* remaining, bool minimal, unsigned char* type,
                                     unsigned char* dots)
{
    const int g = m_nGridTicks;
    int r = *remaining;
    // Even a remainder shorter than the grid is written as one step, or as two thirds of it when
    // minimal is set, so the ticks taken can exceed what was left.
    r = std::max(r, minimal ? 2 * g / 3 : g);
    CScGuideBar* column = bar ? bar->GetGuideBar() : nullptr;
    const int numerator = column ? column->GetBarTime().GetNumerator() : 0;
    const int denominator = column ? column->GetBarTime().GetDenominator() : 0;
    int taken = 0;
    // In 9/8 and 12/8, with 1920 ticks to a whole note, 960 becomes a dotted quarter of 720 and
    // leaves 240, and 1200 leaves 480 for the next call.
    if ((numerator == 12 || numerator == 9) && denominator == 8 &&
        (r == m_aDurations[2] + m_aDurations[4] || r == m_aDurations[2])) {
        // Compound meters group a half as dotted quarter and eighth.
        *type = 3;
        *dots = 1;
        taken = m_aDurations[3] + m_aDurations[3] / 2;
        r -= taken;
    } else {
        *type = 9;
        *dots = 0;
        // Takes the longest value that fits, with a dot if half of it fits as well. For 840 ticks
        // that is a quarter of 480 with its dot, 720, leaving 120 for the next call; 600 ticks
        // give a plain quarter and also leave 120.
        for (int k = 1; k <= 9; ++k) {
            const int d = m_aDurations[k];
            if (d > r || d <= 0)
                continue;
            *type = static_cast<unsigned char>(k);
            r -= d;
            taken = d;
            if (r >= d / 2) {
                *dots = 1;
                taken += d / 2;
                r -= d / 2;
            }
            break;
        }
        // What is shorter than a step cannot be written, and clearing it ends the caller's loop.
        if (r < g)
            r = 0;
    }
    *remaining = r;
    return taken;
}

void CScRealTimeRecord::CreateNotes()
{
    // Filled below with the heads that need a tie and emptied by TieSplitNotes; a leftover from an
    // earlier run would be tied again.
    m_tieList.clear();
    const auto voice = static_cast<unsigned char>(WrittenVoice());
    const bool writtenPitch = CDlgPreference_General::GetState_Edit_MIDIInputKind() != 0;
    for (const GUESSITEM& item : m_items) {
        if (item.nStartPosition < m_nFirstPosition || item.nStartPosition > m_nLastPosition)
            continue;
        CScBar* bar = BarAtPosition(item.nStartPosition);
        if (!bar)
            continue;
        int t = item.nStartTick;
        int r = item.nEndTick - item.nStartTick;
        // One item can need several written values, one per turn, with t moving on by what was
        // taken. Each turn looks for the chord anew, so notes that start together share their
        // stems.
        while (r > 0) {
            unsigned char type = 0;
            unsigned char dots = 0;
            const int taken = TakeNoteValue(bar, &r, false, &type, &dots);
            // No value fitted; going on would repeat the same turn without end.
            if (taken <= 0)
                break;
            if (IsRest(item)) {
                auto* rest = qobject_cast<CScRest*>(CreateScObject(&CScRest::staticMetaObject, bar));
                if (rest) {
                    rest->SetVoice(voice);
                    PlaceAt(bar, rest, t);
                    rest->SetNoteDuration(type, dots);
                    bar->AddSubObject(rest);
                }
                t += taken;
                continue;
            }
            CScStem* chord = FindChordAt(bar, t, voice);
            if (!chord) {
                chord = qobject_cast<CScStem*>(CreateScObject(&CScStem::staticMetaObject, bar));
                if (!chord)
                    break;
                chord->SetVoice(voice);
                PlaceAt(bar, chord, t);
                chord->SetNoteDuration(type, dots);
                bar->AddSubObject(chord);
            }
            const int key = KeyOf(item) & 0x7F;
            bool duplicate = false;
            // The same key may reach a chord twice, for instance from two channels, and is written
            // once.
            for (int h = 0; h < chord->GetNoteHeadCount(); ++h)
                duplicate = duplicate || chord->GetNoteHead(h)->GetMIDIKey() == key;
            const int chordTicks = chord->GetSoundingDuration();
            // The duration divides below, so a chord without length gets no head.
            if (!duplicate && chordTicks >= 1) {
                auto* head = qobject_cast<CScNoteHead*>(CreateScObject(&CScNoteHead::staticMetaObject, chord));
                if (head) {
                    if (writtenPitch)
                        head->SetMIDIKeyWithTranspose(static_cast<short>(key));
                    else
                        head->SetMIDIKey(static_cast<unsigned char>(key));
                    // Needs the key set above, since the step on the staff is chosen from the
                    // head's written key and the bar.
                    head->SetDiatWithTranspose(
                        CScNoteHead::ChooseDiatForKey(bar, static_cast<short>(head->GetWrittenMIDIKey()), -1));
                    head->SetVelocity(VelocityOf(item));
                    int ratio = 0;
                    // While more of the note follows, the value sounds in full. The last one gets
                    // the share that was played: with chord and end at 480, an end error of -120
                    // and no start error, 360 of 480 ticks give 75.
                    if (r > 0) {
                        ratio = taken * 100 / chordTicks;
                    } else {
                        const auto played = static_cast<short>(item.nEndTick + item.nEndError -
                                                               (t + item.nStartError));
                        ratio = played * 100 / chordTicks;
                    }
                    // A share above 100 or below 0 is stored as 100.
                    head->SetRealDurRatio(static_cast<short>(ratio > 100 || ratio < 0 ? 100 : ratio));
                    chord->InsertNoteHead(head);
                    head->UpdateVariety();
                    head->UpdatePosY(true, true, false);
                    chord->UpdateAutoStem();
                    chord->UpdateStemLayout();
                    // The note goes on either in the next turn of this loop or, when flagged, in
                    // the item that was split from it at a bar line or beat.
                    if (r > 0 || (item.nFlags & GUESSITEM::kTiedOn))
                        m_tieList.push_back(head);
                }
            }
            // A new stem that received no head would stand in the bar without a note.
            if (chord->GetNoteHeadCount() == 0)
                chord->Delete(false);
            t += taken;
        }
    }
}

void CScRealTimeRecord::TieSplitNotes()
{
    for (CScNoteHead* head : m_tieList) {
        // Waits until all notes are written, because the head that continues a note is created
        // after the one that starts it.
        if (head && !head->IsDeleted() && !head->GetTieStartingHere())
            head->ToggleTieToNext(false);
    }
    m_tieList.clear();
}

void CScRealTimeRecord::MergeTiedChords(CScStaff* staff, int firstPosition, int lastPosition)
{
    if (!staff)
        return;
    const auto voice = static_cast<unsigned char>(WrittenVoice());
    for (int position = firstPosition; position <= lastPosition; ++position) {
        const int column = m_pScore ? m_pScore->GetPlayOrderBar(position) : -1;
        CScBar* bar = column >= 0 ? staff->GetBarAt(column) : nullptr;
        if (!bar)
            continue;
        CScObject* object = bar->FindSubObject(ScKind::kStem);
        while (object) {
            auto* chord = static_cast<CScStem*>(object);
            // Fetched while the chord is unchanged; it is both the candidate for merging and the
            // place where the walk goes on.
            CScObject* nextObject = chord->GetNextObjectOfKind(ScKind::kStem);
            if (chord->GetVoice() != voice) {
                object = nextObject;
                continue;
            }
            if (!nextObject)
                break;
            auto* next = static_cast<CScStem*>(nextObject);
            const int heads = chord->GetNoteHeadCount();
            bool qualifies = heads > 0 && heads == next->GetNoteHeadCount();
            const int key = qualifies ? chord->GetNoteHead(0)->GetMIDIKey() : -1;
            for (int h = 0; qualifies && h < heads; ++h)
                qualifies = next->GetNoteHead(h)->GetMIDIKey() == key;
            // Each tie of this chord must end on a head of the next one. The search resumes at the
            // last match instead of at the first head, so the ties have to come in the same order
            // in both chords.
            int searchFrom = 0;
            for (int h = 0; qualifies && h < heads; ++h) {
                CScTie* tie = chord->GetNoteHead(h)->GetTieStartingHere();
                bool found = false;
                for (int k = searchFrom; tie && k < heads && !found; ++k) {
                    if (next->GetNoteHead(k)->GetTieEndingHere() == tie) {
                        found = true;
                        searchFrom = k;
                    }
                }
                qualifies = found;
            }
            if (!qualifies) {
                object = nextObject;
                continue;
            }
            // Adds both values and looks for one that equals the sum. Units of 128 and 64 make
            // 192, which is 128 with a dot, type 3; 128 and 128 make 256, type 2.
            int units = UnitsOf(chord->GetNoteType(), chord->GetDotCount()) +
                        UnitsOf(next->GetNoteType(), next->GetDotCount());
            unsigned char dots = 0;
            if ((2 * units) % 3 == 0) {
                dots = 1;
                units = 2 * units / 3;
            }
            int type = -1;
            for (int k = 8; k >= 0 && type < 0; --k) {
                if (units == 1 << (10 - k))
                    type = k;
            }
            // No single value has this length, as with 128 and 32 units: the pair stays tied.
            if (type < 0) {
                object = nextObject;
                continue;
            }
            // Read before the next chord is deleted, since its onward ties are asked from its
            // heads. The merged chord takes them over below, so that a note tied over several
            // chords stays connected.
            bool tiedOnward = true;
            for (int h = 0; h < heads; ++h)
                tiedOnward = tiedOnward && next->GetNoteHead(h)->GetTieStartingHere();
            chord->SetNoteDuration(static_cast<unsigned char>(type), dots);
            for (int h = 0; h < heads; ++h) {
                // The ties between the two chords have lost their purpose and go before the chord
                // they end on.
                if (CScTie* tie = chord->GetNoteHead(h)->GetTieStartingHere())
                    tie->Delete(false);
            }
            next->Delete(false);
            if (tiedOnward)
                chord->TieToNextChord(false);
            // The chord is tested again with its new neighbour.
        }
    }
}
