#include "sound/playback/CScScoreToMidi.h"

#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/barsymbols/CScRepeatMsg.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/midievents/CScMIDIEventMsg.h"
#include "score/rhythm/CScRhythmMsg.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/effects/CScFeelEffect.h"
#include "score/effects/CScMarkEffects.h"
#include "score/effects/CScNoteAttrEffect.h"
#include "score/effects/CScNoteTremoloEffect.h"
#include "score/effects/CScTremoloEffect.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/texts/CScTextMsg.h"
#include "score/effects/CScNoteTransposeEffect.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScPercInfo.h"
#include "score/staves/CScPercInfoList.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/midi/CMidiSequence.h"
#include "sound/midi/CMidiTrack.h"

#include <algorithm>

namespace {

// Head type of a note that only percussion sounds.
constexpr unsigned char kPercussionHead = 25;

bool IsChord(CScObject* object)
{
    return object && object->GetObjectKind() == ScKind::kStem;
}

int TimeOf(CScObject* object)
{
    auto* note = qobject_cast<CScBaseNote*>(object);
    return note ? note->GetTimePosition() : object->GetTimePosition();
}

// Stem strokes that repeat their note (a stroke mark whose effect is not switched off).
bool RepeatsNote(const CScBaseEffect* effect)
{
    auto* strokes = dynamic_cast<const CScNoteTremoloEffect*>(effect);
    return strokes && strokes->GetDivMS() != CScNoteTremoloEffect::kDivMSOff;
}

// The head is tied on from a chord with stem strokes: those sounded only over their own chord, so this head
// is struck to hold the note on.
bool StrokesTieHere(CScNoteHead* head)
{
    CScTie* tie = head ? head->GetTieEndingHere() : nullptr;
    CScNoteHead* start = tie ? tie->GetStartNoteHead() : nullptr;
    CScStem* from = start ? start->GetSuperStem() : nullptr;
    if (!from)
        return false;
    for (CScNoteMarkMsg* mark : from->GetNoteMarks())
        if (mark && !mark->IsDeleted() && mark->IsTremoloStroke() &&
            (!mark->GetEffect() || RepeatsNote(mark->GetEffect())))
            return true;
    return false;
}

} // namespace

bool CScScoreToMidi::IsNativePercussion(int program)
{
    CSoundDB* db = CSoundDB::GetInstance();
    if (!db || program < 0)
        return false;
    return QString(db->GetSoundID(program)).contains(QLatin1String("pitched percussion.native."), Qt::CaseInsensitive);
}

int CScScoreToMidi::GetPlayDuration(CScNoteHead* head)
{
    return head ? head->GetPlayDuration() : 0;
}

bool CScScoreToMidi::IsPlayedVoice(CScStem* chord) const
{
    CScScore* score = GetScore();
    CScScoreHeadVoice* voice = score ? score->GetHeadVoice() : nullptr;
    const int current = voice ? voice->GetCurrentVoice() : 0;
    // While the user works in one voice only that voice is heard.
    return current == 0 || current == chord->GetVoice() || chord->IsVoiceMember(current);
}

void CScScoreToMidi::RenderBarObjects(int staffNo, int column, bool withAccompaniment)
{
    CScStaff* staff = m_staves[static_cast<size_t>(staffNo)];
    CScBar* bar = staff->GetBarAt(column);
    if (!bar)
        return;
    // Marks at a chord's time come before the chord, in their own order; the continuations of symbols that span
    // bars come last.
    std::vector<CScObject*> order;
    std::vector<CScObject*> continuations;
    order.reserve(static_cast<size_t>(bar->GetSubObjectCount()));
    for (int i = 0; i < bar->GetSubObjectCount(); ++i) {
        CScObject* object = bar->GetSubObjectAt(i);
        if (!object)
            continue;
        if (object->GetObjectKind() == ScKind::kMultiBarMsgAlias) {
            continuations.push_back(object);
            continue;
        }
        if (!IsChord(object) && !order.empty() && IsChord(order.back()) &&
            TimeOf(order.back()) == TimeOf(object)) {
            order.insert(order.end() - 1, object);
            continue;
        }
        order.push_back(object);
    }
    order.insert(order.end(), continuations.begin(), continuations.end());
    m_nScoreBarTick = m_columnStart[static_cast<size_t>(std::min(column, m_nColumnCount))];
    // A bar that plays an earlier one again takes that bar's accompaniment too: its chord symbols change the
    // chord where they stand in it, instead of the chord in force playing on through the whole bar.
    const bool replays = withAccompaniment && ReplaysEarlierBar(staff, column, bar);
    if (withAccompaniment && !replays)
        RenderRhythmPattern(bar, nullptr);
    const bool replayWithAccompaniment = m_bReplayWithAccompaniment;
    m_bReplayWithAccompaniment = replays;
    for (CScObject* object : order) {
        if (StopWanted())
            break;
        switch (object->GetObjectKind()) {
        case ScKind::kStem:
            if (m_nState.load() != kPreRoll)
                RenderChordNotes(staffNo, column, static_cast<CScStem*>(object));
            break;
        case ScKind::kMeasReprize:
            RenderMeasReprize(staffNo, column, static_cast<CScMeasReprizeMsg*>(object));
            break;
        case ScKind::kChordSymbol:
            if (withAccompaniment && !object->IsDeleted())
                RenderChordSymbol(bar, static_cast<CScChordSymbolMsg*>(object));
            break;
        case ScKind::kRhythm:
            if (withAccompaniment && !object->IsDeleted())
                RenderRhythmMsg(bar, static_cast<CScRhythmMsg*>(object));
            break;
        default:
            if (auto* dynamic = qobject_cast<CScDynamicMsg*>(object))
                RenderDynamic(staffNo, dynamic);
            else if (auto* message = qobject_cast<CScMIDIEventMsg*>(object))
                RenderMIDIEvent(staffNo, message);
            else if (auto* pedal = qobject_cast<CScSingleMarkMsg*>(object))
                RenderSingleMark(staffNo, pedal);
            else if (auto* glissando = qobject_cast<CScGlissandoMsg*>(object))
                RenderGlissandoMsg(staffNo, column, glissando);
            else if (auto* hairpin = qobject_cast<CScCrescendoMsg*>(object))
                RenderHairpin(staffNo, column, hairpin);
            else if (auto* spanner = qobject_cast<CScMultiBarMsg*>(object))
                BeginSpannerEffect(staffNo, column, spanner);
            else if (auto* text = qobject_cast<CScTextMsg*>(object))
                RenderText(staffNo, text);
            break;
        }
    }
    ReplayCoveredBar(staffNo, column, bar);
    // The second bar of a two-bar repeat plays the bar before the sign.
    if (column > 1)
        if (CScBar* before = staff->GetBarAt(column - 1))
            for (int i = 0; i < before->GetSubObjectCount(); ++i) {
                auto* sign = qobject_cast<CScMeasReprizeMsg*>(before->GetSubObjectAt(i));
                if (sign && sign->GetKind() == 1) {
                    ReplayBar(staffNo, column - 2);
                    break;
                }
            }
    m_bReplayWithAccompaniment = replayWithAccompaniment;
}

bool CScScoreToMidi::ReplaysEarlierBar(CScStaff* staff, int column, CScBar* bar) const
{
    if (bar->IsFreeTimeFlag()) {
        auto* sign = qobject_cast<CScRepeatMsg*>(bar->FindSubObject(ScKind::kRepeat));
        return column - (sign && sign->GetKind() == 0 ? 1 : 2) >= 0;
    }
    for (int i = 0; i < bar->GetSubObjectCount(); ++i)
        if (auto* sign = qobject_cast<CScMeasReprizeMsg*>(bar->GetSubObjectAt(i)))
            if ((sign->GetKind() == 0 && column > 0) || (sign->GetKind() == 1 && column > 1))
                return true;
    CScBar* before = column > 1 ? staff->GetBarAt(column - 1) : nullptr;
    for (int i = 0; before && i < before->GetSubObjectCount(); ++i)
        if (auto* sign = qobject_cast<CScMeasReprizeMsg*>(before->GetSubObjectAt(i)); sign && sign->GetKind() == 1)
            return true;
    return false;
}

void CScScoreToMidi::ReplayCoveredBar(int staffNo, int column, CScBar* bar)
{
    // A bar a palette repeat sign emptied carries the free-time flag: it plays the bar before it (a one-bar
    // sign) or the bar two back (the first bar of a two-bar sign, and the bar after it, which holds none).
    if (!bar->IsFreeTimeFlag())
        return;
    auto* sign = qobject_cast<CScRepeatMsg*>(bar->FindSubObject(ScKind::kRepeat));
    const int back = sign && sign->GetKind() == 0 ? 1 : 2;
    ReplayBar(staffNo, column - back);
}

void CScScoreToMidi::RenderMeasReprize(int staffNo, int column, CScMeasReprizeMsg* sign)
{
    // A one-bar sign plays the bar before; a two-bar sign, in the first of the two bars it fills, the bar two
    // back (the bar after it plays the bar before the sign). Nothing before the score's start.
    if (sign->GetKind() == 0 && column > 0)
        ReplayBar(staffNo, column - 1);
    else if (sign->GetKind() == 1 && column > 1)
        ReplayBar(staffNo, column - 2);
}

void CScScoreToMidi::ReplayBar(int staffNo, int sourceColumn)
{
    // Each replay reaches a bar further back, so a chain of signs ends at the first bar; the bound only
    // keeps a damaged score from running the stack out.
    if (sourceColumn < 0 || m_nReplayDepth >= 64)
        return;
    ++m_nReplayDepth;
    // The caret follows the replayed rhythm: the onsets of the replayed column are marked in this one.
    if (!IsRecording() && m_pColumns && m_nCurBar >= 0) {
        CScGuideBar* source = m_pColumns->GetGuideBarAt(sourceColumn);
        CScGuideBar* current = m_pColumns->GetGuideBarAt(m_nCurBar);
        const int duration = current ? current->GetMaxDuration() : 0;
        for (CScObject* sub = source ? source->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
            if (sub->IsKindOf(ScKind::kTimeSlice) && sub->GetStoredTimePosition() <= duration)
                MarkOnset(static_cast<short>(sub->GetStoredTimePosition()));
    }
    // The replayed bar's chords roll as its own arpeggio marks say; the column's rolls come back after it.
    CScArpeggioPlayList columnRolls;
    columnRolls.CopyFrom(m_arpeggios);
    CollectArpeggios(staffNo, sourceColumn);
    const int scoreBarTick = m_nScoreBarTick;
    RenderBarObjects(staffNo, sourceColumn, m_bReplayWithAccompaniment);
    m_nScoreBarTick = scoreBarTick;
    m_arpeggios.CopyFrom(columnRolls);
    --m_nReplayDepth;
}

int CScScoreToMidi::RenderGraceNotes(int staffNo, int column, CScStem* chord)
{
    std::vector<CScStem*>& pending = m_graceLists[static_cast<size_t>(staffNo)];
    CScStaff* staff = m_staves[static_cast<size_t>(staffNo)];
    CScBar* bar = staff->GetBarAt(column);
    const int time = PlayTimeOf(chord);
    // The graces that lead to this chord: from earlier bars, or of this bar up to its time.
    std::vector<CScStem*> group;
    while (!pending.empty()) {
        CScStem* grace = pending.front();
        auto* at = qobject_cast<CScBar*>(grace->GetSuperObjectOfKind(ScKind::kBar));
        const bool leads = at && (at == bar ? PlayTimeOf(grace) <= time : at->GetColumnBarNo() < column);
        if (!leads)
            break;
        group.push_back(grace);
        pending.erase(pending.begin());
    }
    if (group.empty())
        return 0;
    int length = 0;
    for (CScStem* grace : group)
        length += grace->GetDuration(true) / GetGraceDivisor(grace);
    // Graces that would take the chord's whole length but a 32nd are played as graces without a chord.
    if (length >= chord->GetDuration(true) - m_nWholeNoteTicks / 32) {
        FlushPendingGraces(staffNo, staff, column, group);
        return 0;
    }
    const int divisor = GetGraceDivisor(group.back());
    int position = time;
    for (CScStem* grace : group) {
        int each = grace->GetDuration(true) / divisor;
        if (each == 0)
            each = 3;
        RenderGrace(staffNo, staff, grace, static_cast<int>(GetAbsoluteTick(position)), each);
        int ratio = 1;
        for (int h = 0; h < grace->GetNoteHeadCount(); ++h)
            if (CScNoteHead* head = grace->GetNoteHead(h))
                ratio = std::max<int>(ratio, head->GetRealDurRatio());
        position += each * ratio / 100;
    }
    return position - time;
}

unsigned char CScScoreToMidi::GetNoteKey(CScNoteHead* head)
{
    if (!head)
        return 0;
    CScStaff* staff = head->GetStaff();
    const int type = staff ? staff->GetStaffType() : static_cast<int>(CScStaff::kTypeNormal);
    if (type == CScStaff::kTypeDrumMap) {
        // The percussion list names the sound at the head's place; its entries count steps down from 37.
        CScPercInfoList* list = staff->GetPercInfoList();
        constexpr int kEntryStepBase = 37;
        if (CScPercInfo* entry =
                list ? list->FindPercInfo(static_cast<short>(kEntryStepBase - head->GetWrittenDiat()),
                                          head->GetHeadType())
                     : nullptr)
            return entry->GetMIDIKey();
    }
    unsigned char key = head->GetClampedMIDIKey();
    auto* chord = qobject_cast<CScStem*>(head->GetSuperObject());
    if ((type == CScStaff::kTypeDrum1 || type == CScStaff::kTypeDrum2) && chord) {
        // General MIDI's open (46) and closed (42) hi-hat: an open-hi-hat mark (kind 24) over a closed one
        // and a closed-hi-hat mark (kind 26) over an open one play the other.
        constexpr short kOpenHiHatMark = 24;
        constexpr short kClosedHiHatMark = 26;
        constexpr unsigned char kClosedHiHat = 42;
        constexpr unsigned char kOpenHiHat = 46;
        for (CScNoteMarkMsg* mark : chord->GetNoteMarks()) {
            if (!mark || (mark->GetKind() != kOpenHiHatMark && mark->GetKind() != kClosedHiHatMark))
                continue;
            if (mark->GetKind() == kOpenHiHatMark && key == kOpenHiHat)
                key = kClosedHiHat;
            else if (mark->GetKind() == kClosedHiHatMark && key == kClosedHiHat)
                key = kOpenHiHat;
            break;
        }
    }
    return key;
}

void CScScoreToMidi::RenderChordNotes(int staffNo, int column, CScStem* chord)
{
    m_events.DeleteAll();
    CScStaff* staff = m_staves[static_cast<size_t>(staffNo)];
    CScBar* bar = staff ? staff->GetBarAt(column) : nullptr;
    if (!m_pPartList || !bar || !IsPlayedVoice(chord))
        return;
    const int time = PlayTimeOf(chord);
    if (chord->IsGrace()) {
        // Graces ahead of the beat were played before the bar; the others wait for their main chord.
        if (time > 0 || !m_bGraceShift)
            m_graceLists[static_cast<size_t>(staffNo)].push_back(chord);
        return;
    }
    const int delay = m_graceLists[static_cast<size_t>(staffNo)].empty() ? 0 : RenderGraceNotes(staffNo, column, chord);
    const int tick = static_cast<int>(GetAbsoluteTick(time));
    const int channel = m_staffChannels[static_cast<size_t>(staffNo)];
    const int program = staff->GetPartProgramNo();
    const bool drums = staff->IsDrumStaff();
    const bool nativePercussion = m_nativePercussion[static_cast<size_t>(staffNo)] != 0;
    // What a tremolo's repetitions fill: the chord's sounding length, cut short by the next chord of its voice
    // or the bar's end.
    const int length = chord->GetSoundingDuration();
    const int heads = chord->GetNoteHeadCount();
    const int quarterTicks = GetScore() ? GetScore()->GetQuarterTicks() : 480;
    std::vector<std::unique_ptr<CScBaseEffect>> chordEffects;
    BeginChordEffects(staffNo, column, chord, &chordEffects);
    // The repetitions of a tremolo fill the chord's span exactly; articulations must not shorten them.
    bool tremoloChord = false;
    // Stem strokes count their repetitions from the chord's own value, so they fill the chord's own span
    // and no more: a tie on from it does not stretch them, and a tied-to chord strikes again.
    bool strokes = false;
    // An articulation sets the length itself: it scales the chord's sounding length, not the head's own
    // played share of it.
    bool articulated = false;
    for (const auto& effect : chordEffects) {
        tremoloChord = tremoloChord || effect->GetKind() == CScTremoloEffect::kKind;
        strokes = strokes || RepeatsNote(effect.get());
        articulated = articulated || effect->GetKind() == CScNoteAttrEffect::kKind;
    }
    for (int h = 0; h < heads; ++h) {
        CScNoteHead* head = chord->GetNoteHead(h);
        if (!head)
            continue;
        const unsigned char key = GetNoteKey(head);
        // A unison with a head tied on from before: that one sounds on, this one adds nothing.
        bool unisonWithTie = false;
        for (int o = 0; o < heads; ++o) {
            CScNoteHead* other = chord->GetNoteHead(o);
            if (other && other != head && GetNoteKey(other) == key) {
                unisonWithTie = other->IsTieEnd();
                break;
            }
        }
        if (unisonWithTie)
            continue;
        if (head->GetHeadType() == kPercussionHead && !nativePercussion && channel % 16 != 9)
            continue;
        if (key == 0 && nativePercussion)
            continue;
        // A tied-to head sounds on from the head that starts the tie, unless the tie's start was not heard.
        if (head->IsTieEnd() && !(time == 0 && m_bJumpBar) && !strokes && !StrokesTieHere(head))
            continue;
        if (!m_glissandos.empty() && RenderNoteGlissando(staffNo, column, head, delay))
            continue;
        // A rolled chord's heads start one after another; their ends stay where the chord ends.
        const int roll = m_arpeggios.IsEmpty()
                             ? 0
                             : m_arpeggios.GetHeadTime(head, quarterTicks) - chord->GetTimePosition();
        const int offset = head->GetPlayOffsetTime();
        const int start = tick + delay + offset + roll;
        const bool sounding = strokes || tremoloChord || (articulated && !head->IsTieStart());
        int duration = tick + (sounding ? length : GetPlayDuration(head)) + offset - start;
        if (duration <= 0)
            duration = 1;
        auto* event =
            new CScPlayEvent(static_cast<int32_t>(start), static_cast<int16_t>(channel), 0x90,
                             static_cast<uint8_t>(std::min<int>(key, 127)), head->GetVelocity(), duration,
                             drums ? key : program, head->IsTieStart() || tremoloChord || strokes,
                             chord->GetLogicDuration(), static_cast<uint32_t>(m_nScoreBarTick + time));
        event->m_pObject = head;
        UpdatePatchAtBar(staffNo, staff, column, start, channel);
        ApplyFeel(event, time + delay + offset + roll, time);
        m_events.Add(event);
    }
    for (auto& effect : m_pEffectLists[static_cast<size_t>(staffNo)])
        effect->Apply(&m_events);
    for (auto& line : m_spannerEffects[static_cast<size_t>(staffNo)])
        line.pEffect->Apply(&m_events);
    for (auto& effect : chordEffects) {
        effect->Apply(&m_events);
        // A drum staff's note plays the sound its event names; a percussion stroke names another.
        if (drums && effect->GetKind() == CScNativeTrapEffect::kKind)
            for (int i = 0; i < m_events.GetSize(); ++i)
                if (CScPlayEvent* e = m_events.GetAt(i); e && e->m_nStatus == 0x90)
                    e->m_nProgram = e->m_nData1;
    }
    FlushPlayEvents(staffNo, staff);
    EndChordEffects(staffNo, chord, chordEffects);
}

void CScScoreToMidi::UpdatePatchAtBar(int staffNo, CScStaff* staff, int column, int tick, int channel)
{
    CMidiTrack* track = m_pSequence ? m_pSequence->GetTrack(staffNo) : nullptr;
    if (!track || !staff || staff->IsDrumStaff() || staffNo < 0 ||
        staffNo >= static_cast<int>(m_shownOtherPart.size()))
        return;
    CScPart* part = staff->GetPart();
    int patch = staff->GetInstrumentPatchAtBar(column);
    if (patch < 0) {
        // The system manager may give a staff another part's number in one system: there it plays that
        // part's instrument.
        CScBar* bar = staff->GetBarAt(column);
        auto* system = bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
        const CScSystemStaff* shown = system ? system->FindSystemStaff(staff) : nullptr;
        // Only a number that names another part of the score counts: an unknown one is no part's.
        const CScPart* named =
            shown && shown->GetStaffNo() > 0 ? m_pPartList->FindPartByID(shown->GetStaffNo()) : nullptr;
        const bool other = named && named != part;
        char& wasOther = m_shownOtherPart[static_cast<size_t>(staffNo)];
        // A staff that never changes instrument keeps the program its track starts with, and the
        // technique changes made on it.
        if (!other && !wasOther && staff->GetInstrumentRangeCount() == 0)
            return;
        patch = other ? GetSystemStaffPatch(staffNo, column) : part ? part->GetProgramNo() : -1;
        wasOther = other ? 1 : 0;
    }
    const auto c = static_cast<short>(channel);
    const int current = track->GetChannelProgram(c);
    if (current < 0 || patch < 0 || current == patch)
        return;
    track->AddChannelMsg(static_cast<unsigned>(tick > 0 ? tick - 1 : 0), c, 0xC0, static_cast<short>(patch), 0);
}
