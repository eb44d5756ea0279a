#include "sound/playback/CScScoreToMidi.h"

#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTremolo.h"
#include "score/midievents/CScMIDIEventMsg.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/effects/CScCrescendoEffect.h"
#include "score/effects/CScDynamicEffect.h"
#include "score/effects/CScFeelEffect.h"
#include "score/effects/CScFermataEffect.h"
#include "score/effects/CScMarkEffects.h"
#include "score/effects/CScNoteAttrEffect.h"
#include "score/effects/CScNoteTremoloEffect.h"
#include "score/effects/CScNoteTransposeEffect.h"
#include "score/effects/CScNoteTrillEffect.h"
#include "score/effects/CScTremoloEffect.h"
#include "score/effects/CScRongumEffect.h"
#include "score/effects/CScTrillEffect.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/parts/CScPart.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/spanners/CScRongumMsg.h"
#include "score/spanners/CScTrillMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScTextMsg.h"
#include "sound/devices/CSDSynthDev.h"
#include "sound/devices/CSDSynthPatch.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/midi/CMidiChannelMsg.h"
#include "sound/midi/CMidiSequence.h"
#include "sound/midi/CMidiTrack.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CMusicPort.h"
#include "sound/player/CMusicPortTrack.h"

#include <QList>
#include <algorithm>
#include <cstdlib>

namespace {

std::unique_ptr<CScBaseEffect> CopyEffect(const CScBaseEffect* effect)
{
    return std::unique_ptr<CScBaseEffect>(CScBaseEffect::CreateCopy(effect));
}

template <class T> std::unique_ptr<T> CopyAs(const CScBaseEffect* effect)
{
    std::unique_ptr<CScBaseEffect> copy = CopyEffect(effect);
    if (!dynamic_cast<T*>(copy.get()))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}

bool HasKind(const std::vector<std::unique_ptr<CScBaseEffect>>& effects, unsigned char kind)
{
    return std::any_of(effects.begin(), effects.end(), [kind](const auto& e) { return e && e->GetKind() == kind; });
}

// The effect a mark plays by: its own, or for a mark that carries none (read from an older file or
// recognised) the one its kind gives.
std::unique_ptr<CScBaseEffect> MarkEffect(CScNoteMarkMsg* mark)
{
    if (const CScBaseEffect* own = mark->GetEffect())
        return CopyEffect(own);
    return std::unique_ptr<CScBaseEffect>(CreateNoteMarkEffect(mark->GetKind()));
}

// The chord's marks, its own first, then those standing in the bar at its time.
std::vector<CScNoteMarkMsg*> MarksOf(CScStem* chord, CScBar* bar)
{
    std::vector<CScNoteMarkMsg*> marks;
    for (CScNoteMarkMsg* mark : chord->GetNoteMarks())
        if (mark && !mark->IsDeleted())
            marks.push_back(mark);
    for (int i = 0; bar && i < bar->GetSubObjectCount(); ++i) {
        auto* mark = qobject_cast<CScNoteMarkMsg*>(bar->GetSubObjectAt(i));
        if (mark && !mark->IsDeleted() && mark->GetTimePosition() == chord->GetTimePosition())
            marks.push_back(mark);
    }
    return marks;
}

} // namespace

int CScScoreToMidi::GetTempoAtTick(unsigned tick) const
{
    const double tempo = m_pSequence ? m_pSequence->GetTempoAt(tick) : 120.0;
    return tempo > 0 ? static_cast<int>(tempo) : 120;
}

int CScScoreToMidi::GetTrillDivDuration(unsigned tick, int fermataScale) const
{
    CScScore* score = GetScore();
    const int quarter = score && score->GetHeadPlay() ? static_cast<int>(score->GetHeadPlay()->GetQuarterDeltaTime()) : 480;
    int tempo = GetTempoAtTick(tick);
    if (fermataScale > 0)
        tempo = tempo * 100 / fermataScale;
    // A 32nd at 80 beats a minute lasts 75 ms; the trill note keeps that length at any tempo.
    return (quarter / 8 * 4 / 5) * tempo / 80;
}

int CScScoreToMidi::GetExpressionAt(int staffNo, unsigned tick) const
{
    CMidiTrack* track = m_pSequence ? m_pSequence->GetTrack(staffNo) : nullptr;
    const auto channel = static_cast<short>(m_staffChannels[static_cast<size_t>(staffNo)]);
    // The pre-roll keeps its expressions aside until it ends, at the ticks they would have had.
    if (m_nState.load() == kPreRoll) {
        const PendingController* last = nullptr;
        for (const PendingController& pending : m_pendingCtrls)
            if (pending.nChannel == channel && pending.nTick <= tick && (!last || pending.nTick >= last->nTick))
                last = &pending;
        if (last)
            return last->nValue;
    }
    const CMidiChannelMsg* last = track ? track->FindLastChannelMsg(tick + 1, channel, 0xB0, 11, 0x80) : nullptr;
    return last ? last->GetData2() : 90;
}

int CScScoreToMidi::GetSpannerLength(int column, CScMultiBarMsg* spanner) const
{
    const int last = std::clamp(column + spanner->GetInterBarNum(), column, m_nColumnCount);
    const int along = m_columnStart[static_cast<size_t>(last)] - m_columnStart[static_cast<size_t>(std::min(column, m_nColumnCount))];
    int end = spanner->GetEndTimeSlice();
    // In the scan layout the end is a place on the page too: it plays where the end bar's notes there do.
    auto* bar =
        m_bPrintedPlaces ? qobject_cast<CScBar*>(spanner->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
    if (CScBar* endBar = bar && bar->GetStaff() ? bar->GetStaff()->GetBarAt(last) : nullptr)
        end = TimesOf(endBar).TimeAtPosition(end);
    return std::max(along - PlayTimeOf(spanner) + end, 0);
}

void CScScoreToMidi::ApplyFeel(CScPlayEvent* event, int timeInBar, int chordTimeInBar) const
{
    if (!m_pFeel)
        return;
    int grid = m_pFeel->GetGridTicks();
    if (grid <= 0)
        grid = CScFeelEffect::GetDivision();
    const int t = std::max(timeInBar, 0);
    event->m_nTime += m_pFeel->GetTimeShift(t / grid);
    const int percent = m_pFeel->GetVelocityPercent(std::max(chordTimeInBar, 0) / grid);
    if (percent != 0)
        event->m_nData2 = static_cast<uint8_t>(std::min(event->m_nData2 * percent / 100, 127));
    const int last = (t + std::max(event->m_nDuration, 1) - 1) / grid;
    // Corrected by the step of the note's last tick: in the swing feels the two shifts cancel, so a moved
    // note keeps its length.
    event->m_nDuration = std::max(event->m_nDuration + m_pFeel->GetLengthShift(last) + m_pFeel->GetTimeShift(last), 1);
}

void CScScoreToMidi::RenderDynamic(int staffNo, CScDynamicMsg* mark)
{
    CScScore* score = GetScore();
    CScScoreHeadPlay* play = score ? score->GetHeadPlay() : nullptr;
    if (!mark || !play || !play->IsPlayDynamicMsg())
        return;
    int velocity = 128;
    if (const auto* own = dynamic_cast<const CScDynamicEffect*>(mark->GetEffect()))
        velocity = own->GetVelocity();
    else if (mark->GetDynamicKind() >= 1 && mark->GetDynamicKind() <= CScScoreHeadPlay::kDynamicCount)
        velocity = play->GetDynamicValue(mark->GetDynamicKind() - 1);
    // 128 is no value: an accent dynamic (sfz, fp, ...) or free text plays the notes as they are.
    if (velocity <= 0 || velocity >= 128)
        return;
    auto* event = new CScPlayEvent;
    event->m_nTime = static_cast<int32_t>(GetExpressionTick(PlayTimeOf(mark)));
    event->m_nChannel = static_cast<int16_t>(m_staffChannels[static_cast<size_t>(staffNo)]);
    event->m_nStatus = 0xB0;
    event->m_nData1 = 11;
    event->m_nData2 = static_cast<uint8_t>(velocity);
    m_events.DeleteAll();
    m_events.Add(event);
    FlushPlayEvents(staffNo, m_staves[static_cast<size_t>(staffNo)]);
}

void CScScoreToMidi::RenderHairpin(int staffNo, int column, CScCrescendoMsg* hairpin)
{
    CScScore* score = GetScore();
    CScScoreHeadPlay* play = score ? score->GetHeadPlay() : nullptr;
    const auto* effect = hairpin ? dynamic_cast<const CScCrescendoEffect*>(hairpin->GetEffect()) : nullptr;
    if (!effect || !play || !play->IsPlayDynamicMsg())
        return;
    // In the pre-roll the ramp keeps the ticks it would have had: the play starts from the value it reached
    // there, and a ramp that runs on past the start goes on from it.
    // The times and values of this rendering go on a copy: the score's effect is the notation's.
    CScCrescendoEffect run(*effect);
    const int start = static_cast<int>(GetExpressionTick(PlayTimeOf(hairpin)));
    run.SetStartTime(start);
    run.SetEndTime(start + GetSpannerLength(column, hairpin));
    run.SetChannelNo(static_cast<unsigned char>(m_staffChannels[static_cast<size_t>(staffNo)]));
    run.SetInitVelocity(GetExpressionAt(staffNo, static_cast<unsigned>(start)));
    m_events.DeleteAll();
    run.Apply(&m_events);
    FlushPlayEvents(staffNo, m_staves[static_cast<size_t>(staffNo)]);
}

void CScScoreToMidi::BeginSpannerEffect(int staffNo, int column, CScMultiBarMsg* spanner)
{
    if (!spanner || !spanner->GetEffect())
        return;
    std::unique_ptr<CScBaseEffect> copy = CopyEffect(spanner->GetEffect());
    if (!copy)
        return;
    if (auto* octave = qobject_cast<CSc8VABMsg*>(spanner)) {
        auto* transpose = dynamic_cast<CScNoteTransposeEffect*>(copy.get());
        if (!transpose)
            return;
        // The plain figures "8" and "15" raise above the staff and lower below it.
        if (octave->GetKind() == 2 || octave->GetKind() == 3) {
            const short size = static_cast<short>(std::abs(transpose->GetTranspose()));
            transpose->SetTranspose(octave->GetPosY() < 0 ? size : static_cast<short>(-size));
        }
    } else if (qobject_cast<CScRongumMsg*>(spanner)) {
        // A line over rests alone shapes no note: it must not take the sound's own vibrato away either.
        if (copy->GetKind() != CScRongumEffect::kKind || !spanner->GetLastCoveredStem())
            return;
        // The line's own curve takes the place of the sound's built-in vibrato.
        const unsigned start = GetAbsoluteTick(PlayTimeOf(spanner));
        ApplyTechnique(start, staffNo, QStringLiteral("-vibrato"));
        PrepareModulation(staffNo, start, copy.get(), GetExpressionTick(PlayTimeOf(spanner)));
    } else if (!qobject_cast<CScTrillMsg*>(spanner)) {
        return;
    }
    auto& inForce = m_spannerEffects[static_cast<size_t>(staffNo)];
    // A later line of the same kind takes over from an earlier one still in force.
    const unsigned char kind = copy->GetKind();
    for (SpannerEffect& earlier : inForce)
        if (earlier.pEffect->GetKind() == kind && kind == CScRongumEffect::kKind)
            EndModulation(staffNo, GetAbsoluteTick(PlayTimeOf(spanner)));
    inForce.erase(std::remove_if(inForce.begin(), inForce.end(), [kind](const SpannerEffect& e) { return e.pEffect->GetKind() == kind; }),
                  inForce.end());
    SpannerEffect entry;
    entry.nEndTick =
        GetAbsoluteTick(PlayTimeOf(spanner)) + static_cast<unsigned>(GetSpannerLength(column, spanner));
    entry.pEffect = std::move(copy);
    inForce.push_back(std::move(entry));
}

void CScScoreToMidi::RenderSingleMark(int staffNo, CScSingleMarkMsg* mark)
{
    const int channel = m_staffChannels[static_cast<size_t>(staffNo)];
    if (!mark || channel % 16 == 9)
        return;
    // In the pre-roll the marks land at tick 1 in their order, so a pedal held down before the start bar is
    // still down when the play begins.
    CMidiTrack* track = m_pSequence->GetTrack(staffNo);
    const unsigned tick = GetAbsoluteTick(PlayTimeOf(mark));
    if (mark->GetKind() == CScSingleMarkMsg::kPedalStart) {
        track->AddChannelMsg(tick, static_cast<short>(channel), 0xB0, 64, 0);
        track->AddChannelMsg(tick, static_cast<short>(channel), 0xB0, 64, 127);
    } else if (mark->GetKind() == CScSingleMarkMsg::kPedalRelease) {
        track->AddChannelMsg(tick, static_cast<short>(channel), 0xB0, 64, 0);
    }
}

void CScScoreToMidi::RenderText(int staffNo, CScTextMsg* text)
{
    if (!text || m_staffChannels[static_cast<size_t>(staffNo)] % 16 == 9)
        return;
    if (auto feel = CopyAs<CScFeelEffect>(text->GetEffect()))
        m_pFeel = std::move(feel);
    else if (auto sound = CopyAs<CScSoundEffect>(text->GetEffect()))
        ApplyTechnique(GetAbsoluteTick(PlayTimeOf(text)), staffNo, sound->GetSoundName());
}

void CScScoreToMidi::RenderFermata(CScStem* chord, int tempoScale)
{
    CScScore* score = GetScore();
    CScScoreHeadPlay* play = score ? score->GetHeadPlay() : nullptr;
    if (!chord || tempoScale <= 0 || !play || !play->IsPlayFermataMsg() || m_nState.load() == kPreRoll)
        return;
    // The held chord slows only while it sounds: up to the next chord of its voice or the bar's end, which
    // come before its written end where it overlaps them.
    const unsigned tick = GetAbsoluteTick(PlayTimeOf(chord));
    const unsigned end = GetAbsoluteTick(PlayTimeOf(chord) + chord->GetSoundingDuration());
    const int tempo = GetTempoAtTick(tick);
    const int after = GetTempoAtTick(end);
    m_pSequence->AddTempo(tick, tempo * 100 / tempoScale);
    m_pSequence->AddTempo(end, after);
}

void CScScoreToMidi::BeginChordEffects(int staffNo, int column, CScStem* chord,
                                       std::vector<std::unique_ptr<CScBaseEffect>>* chordEffects)
{
    CScScore* score = GetScore();
    CScScoreHeadPlay* play = score ? score->GetHeadPlay() : nullptr;
    CScStaff* staff = m_staves[static_cast<size_t>(staffNo)];
    CScBar* bar = staff->GetBarAt(column);
    const unsigned tick = GetAbsoluteTick(PlayTimeOf(chord));

    // Lines that end before this chord are over; those in force shape it.
    auto& inForce = m_spannerEffects[static_cast<size_t>(staffNo)];
    for (const SpannerEffect& line : inForce)
        if (line.nEndTick < tick && line.pEffect->GetKind() == CScRongumEffect::kKind)
            EndModulation(staffNo, line.nEndTick);
    inForce.erase(std::remove_if(inForce.begin(), inForce.end(), [tick](const SpannerEffect& e) { return e.nEndTick < tick; }),
                  inForce.end());
    bool underTrillLine = false;
    for (SpannerEffect& line : inForce)
        underTrillLine = underTrillLine || line.pEffect->GetKind() == CScTrillEffect::kKind;

    // A percussion text's stroke plays the chord's notes on its key (the worker's own copy).
    if (auto stroke = CopyAs<CScNativeTrapEffect>(chord->GetNativeTrapEffect()))
        chordEffects->push_back(std::move(stroke));

    if (CScTremolo* tremolo = chord->GetTremolo())
        if (auto effect = CopyAs<CScTremoloEffect>(tremolo->GetEffect())) {
            effect->SetTremoloEnd(tremolo->GetLastStem() == chord && tremolo->GetStartStem() != chord);
            chordEffects->push_back(std::move(effect));
        }
    const bool underTremolo = HasKind(*chordEffects, CScTremoloEffect::kKind);

    std::vector<std::unique_ptr<CScBaseEffect>> marks;
    for (CScNoteMarkMsg* mark : MarksOf(chord, bar))
        if (auto effect = MarkEffect(mark))
            marks.push_back(std::move(effect));

    int fermataScale = 0;
    for (auto& effect : marks)
        if (auto* fermata = dynamic_cast<CScFermataEffect*>(effect.get()); fermata && fermata->GetTempoScale() > 0) {
            fermataScale = fermata->GetTempoScale();
            break;
        }
    RenderFermata(chord, fermataScale);

    if (!underTremolo && !underTrillLine)
        for (auto& effect : marks)
            if (auto* trill = dynamic_cast<CScNoteTrillEffect*>(effect.get())) {
                trill->SetDivDuration(GetTrillDivDuration(tick, fermataScale));
                chordEffects->push_back(std::move(effect));
                break;
            }
    if (!play || play->IsPlayArticMsg())
        for (auto& effect : marks)
            if (effect && effect->GetKind() == CScNoteAttrEffect::kKind)
                chordEffects->push_back(std::move(effect));
    if (!underTremolo && !underTrillLine && !HasKind(*chordEffects, CScNoteTrillEffect::kKind))
        for (auto& effect : marks)
            if (auto* strokes = dynamic_cast<CScNoteTremoloEffect*>(effect.get())) {
                if (strokes->GetDivMS() != 0 && strokes->GetDivMS() != CScNoteTremoloEffect::kDivMSOff) {
                    const int tempo = GetTempoAtTick(tick);
                    const double msPerTick = tempo > 0 ? 60000.0 / tempo / 480.0 : 0.0;
                    const int ticks = msPerTick > 0 ? static_cast<int>(strokes->GetDivMS() / msPerTick) : 0;
                    strokes->SetDivTick(static_cast<unsigned short>(std::clamp(ticks, 1, 65535)));
                }
                chordEffects->push_back(std::move(effect));
                break;
            }
    // Bends and vibratos of the chord's marks follow the part's instrument family, tempo and expression; their
    // curve takes the place of the sound's built-in vibrato while the chord sounds.
    for (auto& effect : marks) {
        if (!effect || (effect->GetKind() != CScNoteRongumEffect::kKind && effect->GetKind() != CScRongumEffect::kKind))
            continue;
        ApplyTechnique(tick, staffNo, QStringLiteral("-vibrato"));
        PrepareModulation(staffNo, tick, effect.get());
        chordEffects->push_back(std::move(effect));
    }
    for (SpannerEffect& line : inForce)
        if (auto* trill = dynamic_cast<CScTrillEffect*>(line.pEffect.get()))
            trill->SetDivDuration(GetTrillDivDuration(tick, fermataScale));

    // Legato: one pedal press however many slurs begin here, released where the last one of the channel ends.
    for (int i = 0; i < chord->GetSlurCount(); ++i)
        if (CScSlur* slur = chord->GetSlur(static_cast<short>(i)); slur && slur->GetStartStem() == chord)
            m_legatoChanges.push_back({tick, staffNo, 1, m_nState.load() != kPreRoll});
}

void CScScoreToMidi::FlushLegatoChanges()
{
    // A device that does not take the legato controller gets none; the slurs are still counted.
    const bool pedal = CMidiPlayer::SupportsLegatoPedal();
    // In time order; at one tick a slur that ends lets the pedal up before one that begins presses it again.
    std::stable_sort(m_legatoChanges.begin(), m_legatoChanges.end(),
                     [](const LegatoChange& a, const LegatoChange& b) {
                         return a.nTick != b.nTick ? a.nTick < b.nTick : a.nDelta < b.nDelta;
                     });
    for (const LegatoChange& change : m_legatoChanges) {
        const int channel = m_staffChannels[static_cast<size_t>(change.nStaffNo)];
        std::vector<std::unique_ptr<CScLegatoEffect>>& open = m_legatoEffects[channel];
        // A slur whose beginning was not played (playback started inside it) ends nothing.
        if (change.nDelta < 0 && open.empty())
            continue;
        const bool wasDown = !open.empty();
        if (change.nDelta > 0)
            open.push_back(std::make_unique<CScLegatoEffect>());
        else
            open.erase(open.begin());
        if (pedal && change.bSent && wasDown != !open.empty())
            m_pSequence->GetTrack(change.nStaffNo)
                ->AddChannelMsg(change.nTick, static_cast<short>(channel), 0xB0, 68, open.empty() ? 0 : 127);
    }
    m_legatoChanges.clear();
}

void CScScoreToMidi::PrepareModulation(int staffNo, unsigned tick, CScBaseEffect* effect, unsigned expressionTick)
{
    CScPart* part = m_staves[static_cast<size_t>(staffNo)]->GetPart();
    CSoundDB* db = CSoundDB::GetInstance();
    const int kind = db && part ? db->GetNativeInstrumentKind(part->GetProgramNo()) : 0;
    const int tempo = GetTempoAtTick(tick);
    const auto expression = static_cast<unsigned char>(GetExpressionAt(staffNo, expressionTick ? expressionTick : tick));
    if (auto* bend = dynamic_cast<CScNoteRongumEffect*>(effect)) {
        bend->SetSoundType(kind);
        bend->SetTempo(tempo);
        bend->SetExpValue(expression);
    } else if (auto* vibrato = dynamic_cast<CScRongumEffect*>(effect)) {
        vibrato->SetSoundType(kind);
        vibrato->SetTempo(tempo);
        vibrato->SetExpValue(expression);
    }
}

void CScScoreToMidi::EndModulation(int staffNo, unsigned tick)
{
    // A sound that has a built-in vibrato gets it back where a drawn curve ends.
    CScPart* part = m_staves[static_cast<size_t>(staffNo)]->GetPart();
    CSoundDB* db = CSoundDB::GetInstance();
    if (db && part && db->GetSoundID(part->GetProgramNo()).contains(QLatin1String(".vibrato"), Qt::CaseInsensitive))
        ApplyTechnique(tick, staffNo, QStringLiteral("vibrato"));
}

void CScScoreToMidi::RenderMIDIEvent(int staffNo, CScMIDIEventMsg* symbol)
{
    auto effect = symbol ? CopyAs<CScMIDIEventEffect>(symbol->GetEffect()) : nullptr;
    if (!effect)
        return;
    // The effect fills the event from its message; the event keeps the symbol's tick and the staff's channel.
    auto* event = new CScPlayEvent;
    // An expression it sends counts where it stands, also in the pre-roll; anything else there goes at tick 1.
    event->m_nTime = static_cast<int32_t>(GetExpressionTick(PlayTimeOf(symbol)));
    event->m_nChannel = static_cast<int16_t>(m_staffChannels[static_cast<size_t>(staffNo)]);
    m_events.DeleteAll();
    m_events.Add(event);
    effect->Apply(&m_events);
    FlushPlayEvents(staffNo, m_staves[static_cast<size_t>(staffNo)]);
}

void CScScoreToMidi::EndChordEffects(int staffNo, CScStem* chord, const std::vector<std::unique_ptr<CScBaseEffect>>& chordEffects)
{
    if (HasKind(chordEffects, CScNoteRongumEffect::kKind) || HasKind(chordEffects, CScRongumEffect::kKind))
        EndModulation(staffNo, GetAbsoluteTick(PlayTimeOf(chord) + chord->GetDuration(true)));
    const unsigned end = GetAbsoluteTick(PlayTimeOf(chord) + chord->GetDuration(true));
    for (int i = 0; i < chord->GetSlurCount(); ++i)
        if (CScSlur* slur = chord->GetSlur(static_cast<short>(i)); slur && slur->GetEndStem() == chord && slur->GetStartStem() != chord)
            m_legatoChanges.push_back({end, staffNo, -1, m_nState.load() != kPreRoll});
}

void CScScoreToMidi::CollectArpeggios(int column)
{
    m_arpeggios.RemoveAll();
    for (size_t i = 0; i < m_staves.size(); ++i)
        CollectArpeggios(static_cast<int>(i), column);
}

void CScScoreToMidi::CollectArpeggios(int staffNo, int column)
{
    CScStaff* staff = m_staves[static_cast<size_t>(staffNo)];
    CScBar* bar = staff->GetBarAt(column);
    for (int i = 0; bar && i < bar->GetSubObjectCount(); ++i) {
        auto* mark = qobject_cast<CScArpeggioMsg*>(bar->GetSubObjectAt(i));
        if (!mark || mark->IsDeleted())
            continue;
        std::vector<CScStaff*> partStaves;
        if (CScPart* part = staff->GetPart()) {
            for (int s = 0; s < part->GetStaffCount(); ++s)
                partStaves.push_back(part->GetStaffAt(s));
        } else {
            partStaves.push_back(staff);
        }
        m_arpeggios.Add(partStaves, column, mark);
    }
}

namespace {

CScStem* ChordAt(CScBar* bar, int time, CScStem* after)
{
    CScStem* found = nullptr;
    for (int i = 0; bar && i < bar->GetSubObjectCount(); ++i) {
        auto* chord = qobject_cast<CScStem*>(bar->GetSubObjectAt(i));
        if (!chord || chord->IsDeleted() || chord->IsGrace() || chord == after)
            continue;
        // The chord at the time itself, else the last one before it.
        if (chord->GetTimePosition() <= time && (!found || chord->GetTimePosition() >= found->GetTimePosition()))
            found = chord;
    }
    return found;
}

// The head of the chord nearest a height on the page; heads stand in their bar's frame.
// A head another glissando already joins is passed over: between two chords each line joins heads of its
// own, so that two lines placed alike do not both take one head and leave the others without a run.
template <typename Taken>
CScNoteHead* HeadNear(CScStem* chord, int y, Taken taken)
{
    CScBar* bar = chord ? chord->GetSuperBar() : nullptr;
    if (!bar)
        return nullptr;
    const int inBar = y - bar->GetPositionOnPages().y();
    CScNoteHead* best = nullptr;
    for (int h = 0; h < chord->GetNoteHeadCount(); ++h)
        if (CScNoteHead* head = chord->GetNoteHead(h); head && !taken(head))
            if (!best || std::abs(head->GetPosY() - inBar) < std::abs(best->GetPosY() - inBar))
                best = head;
    return best;
}

} // namespace

void CScScoreToMidi::CollectGlissandos(int column)
{
    m_glissandos.clear();
    for (size_t s = 0; s < m_staves.size(); ++s) {
        if (m_staffChannels[s] % 16 == 9 || m_nativePercussion[s] != 0)
            continue;
        CScStaff* staff = m_staves[s];
        CScPart* part = staff->GetPart();
        CScBar* bar = staff->GetBarAt(column);
        CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
        if (!part || !systemStaff || !systemStaff->IsVisible())
            continue;
        for (int i = 0; i < bar->GetSubObjectCount(); ++i) {
            auto* glissando = qobject_cast<CScGlissandoMsg*>(bar->GetSubObjectAt(i));
            if (!glissando || glissando->IsDeleted())
                continue;
            GlissandoJoin join;
            join.pGlissando = glissando;
            const auto startTaken = [this](CScNoteHead* head) {
                return std::any_of(m_glissandos.begin(), m_glissandos.end(),
                                   [head](const GlissandoJoin& j) { return j.pStart == head; });
            };
            const auto endTaken = [this](CScNoteHead* head) {
                return std::any_of(m_glissandos.begin(), m_glissandos.end(),
                                   [head](const GlissandoJoin& j) { return j.pEnd == head; });
            };
            // The chords are those of the part nearest to the line's ends: a glissando of a piano part may
            // slide from a chord of one staff to one of the other.
            CScStem* start = nullptr;
            if (glissando->GetStartPitch() == CScGlissandoMsg::kAtNote) {
                start = glissando->FindStartChord(column);
                join.pStart = HeadNear(start, glissando->GetStartOnPages().y(), startTaken);
                if (!join.pStart)
                    continue;
            }
            if (glissando->GetEndPitch() == CScGlissandoMsg::kAtNote) {
                CScStem* end = glissando->FindEndChord(column, start);
                join.pEnd = HeadNear(end, glissando->GetEndOnPages(column).y(), endTaken);
                if (!join.pEnd)
                    continue;
            }
            m_glissandos.push_back(join);
        }
    }
}

bool CScScoreToMidi::PlayGlissandoRun(int staffNo, int startKey, int endKey, int startTime, int span, int offset,
                                      int velocity, CScGlissandoMsg* glissando, bool withoutEndNote)
{
    if (!glissando || span <= 0 || staffNo < 0 || staffNo >= static_cast<int>(m_staves.size()))
        return false;
    const int mode = glissando->GetPlayMode();
    std::vector<int> keys;
    const int direction = startKey <= endKey ? 1 : -1;
    for (int key = startKey;; key += direction) {
        bool take = false;
        if (mode == 0)
            take = (key - startKey) % 2 == 0;
        else if (mode == 1)
            take = true;
        else if (mode == 2)
            take = QList<int>{0, 2, 4, 5, 7, 9, 11}.contains(key % 12);
        if (take)
            keys.push_back(key);
        if (key == endKey)
            break;
    }
    // The end note sounds by itself.
    if (!withoutEndNote && !keys.empty() && keys.back() == endKey)
        keys.pop_back();
    if (keys.empty())
        return false;
    const int count = static_cast<int>(keys.size());
    CMidiTrack* track = m_pSequence->GetTrack(staffNo);
    const auto channel = static_cast<unsigned char>(m_staffChannels[static_cast<size_t>(staffNo)]);
    for (int i = 0; i < count; ++i) {
        const int at = offset + startTime + span * i / count;
        const int next = offset + startTime + span * (i + 1) / count;
        AddNote(track, channel, static_cast<unsigned char>(std::clamp(keys[static_cast<size_t>(i)], 0, 127)),
                static_cast<unsigned char>(std::clamp(velocity, 1, 127)), static_cast<int>(GetAbsoluteTick(at)),
                std::max(next - at, 1));
    }
    return true;
}

bool CScScoreToMidi::RenderNoteGlissando(int staffNo, int column, CScNoteHead* head, int delay)
{
    const auto join = std::find_if(m_glissandos.begin(), m_glissandos.end(),
                                   [head](const GlissandoJoin& j) { return j.pStart == head; });
    if (join == m_glissandos.end() || m_nState.load() == kPreRoll)
        return false;
    CScGlissandoMsg* glissando = join->pGlissando;
    CScStem* chord = head->GetSuperStem();
    if (!glissando || !chord || (glissando->GetEndPitch() == CScGlissandoMsg::kAtNote && !join->pEnd))
        return false;
    int span = 0;
    int endKey = 0;
    if (join->pEnd) {
        auto* endBar = qobject_cast<CScBar*>(join->pEnd->GetSuperStem()->GetSuperObjectOfKind(ScKind::kBar));
        const int endColumn = endBar ? endBar->GetColumnBarNo() : -1;
        if (endColumn < column || endColumn > m_nColumnCount)
            return false;
        span = m_columnStart[static_cast<size_t>(endColumn)] - m_columnStart[static_cast<size_t>(column)] +
               PlayTimeOf(join->pEnd->GetSuperStem()) - PlayTimeOf(chord);
        endKey = GetNoteKey(join->pEnd);
    } else {
        span = GetSpannerLength(column, glissando) + std::max(PlayTimeOf(glissando), 0) - PlayTimeOf(chord);
        endKey = std::min<int>(glissando->GetEndPitch(), 127);
    }
    const int offset = delay + head->GetPlayOffsetTime();
    // The run starts and ends on the keys the notes themselves play (a key stored above the keyboard as 127).
    return PlayGlissandoRun(staffNo, GetNoteKey(head), endKey, PlayTimeOf(chord), span - delay, offset,
                            head->GetVelocity(), glissando, !join->pEnd);
}

void CScScoreToMidi::RenderGlissandoMsg(int staffNo, int column, CScGlissandoMsg* glissando)
{
    const auto join = std::find_if(m_glissandos.begin(), m_glissandos.end(),
                                   [glissando](const GlissandoJoin& j) { return j.pGlissando == glissando; });
    if (join == m_glissandos.end() || join->pStart || m_nState.load() == kPreRoll)
        return;
    const int length = GetSpannerLength(column, glissando);
    const int start = std::max(PlayTimeOf(glissando), 0);
    if (join->pEnd) {
        PlayGlissandoRun(staffNo, glissando->GetStartPitch(), GetNoteKey(join->pEnd), start,
                         length + PlayTimeOf(join->pEnd->GetSuperStem()) - glissando->GetEndTimeSlice(), 0,
                         join->pEnd->GetVelocity(), glissando, false);
        return;
    }
    // Its loudness is that of the note before it in the staff, when there is one.
    int velocity = 64;
    CScStaff* staff = m_staves[static_cast<size_t>(staffNo)];
    CScBar* bar = staff->GetBarAt(column);
    bool chordBefore = false;
    for (int i = 0; bar && i < bar->GetSubObjectCount() && bar->GetSubObjectAt(i) != glissando; ++i)
        chordBefore = chordBefore || qobject_cast<CScStem*>(bar->GetSubObjectAt(i)) != nullptr;
    if (!chordBefore && column > 0)
        if (CScStem* last = ChordAt(staff->GetBarAt(column - 1), 1 << 30, nullptr))
            if (CScNoteHead* head = last->GetNoteHead(0))
                velocity = head->GetVelocity();
    PlayGlissandoRun(staffNo, glissando->GetStartPitch(), std::min<int>(glissando->GetEndPitch(), 127), start, length, 0,
                     velocity, glissando, true);
}

namespace {

// The 1-based General MIDI program that stands in for a technique the device has no sound for; 0 none.
int GeneralMidiSubstitute(const QString& technique, int program)
{
    static const QList<int> kBowed = {41, 42, 43, 44, 45, 49, 50, 51, 52};
    static const QList<int> kGuitars = {26, 27, 28, 30, 31, 34, 35, 36, 37, 38, 84, 85, 106};
    static const QList<int> kBrass = {56, 57, 58, 59, 61, 62, 63, 64, 87, 91};
    if (technique == QLatin1String("pizzicato") && kBowed.contains(program))
        return 46;
    if (technique == QLatin1String("mute") && kGuitars.contains(program))
        return 29;
    if (technique == QLatin1String("mute") && kBrass.contains(program))
        return 60;
    return 0;
}

} // namespace

bool CScScoreToMidi::ApplyTechnique(unsigned tick, int staffNo, const QString& technique)
{
    if (staffNo < 0 || staffNo >= static_cast<int>(m_staves.size()) || !m_pSequence)
        return false;
    QString& current = m_techniques[static_cast<size_t>(staffNo)];
    // Legato does not undo a technique that changes the sound itself.
    if (technique == QLatin1String("legato") &&
        QStringList{QStringLiteral("pizzicato"), QStringLiteral("saltando"), QStringLiteral("gulim"), QStringLiteral("mute")}.contains(current))
        return true;
    CSoundDB* db = CSoundDB::GetInstance();
    CSDSynthDev* device = db ? db->GetDevice(0) : nullptr;
    if (!db || !device)
        return false;
    CMidiTrack* track = m_pSequence->GetTrack(staffNo);
    const int channel = m_staffChannels[static_cast<size_t>(staffNo)];
    // In a play the messages go to the port's queue of the channel; the track keeps them only for a file.
    CMusicPort* port = track->GetMusicPort();
    const CMusicPortTrack* queue = port ? port->GetChannelTrack(static_cast<unsigned char>(channel & 0x0F)) : nullptr;
    const int playing = queue ? queue->GetProgramAt(tick) : track->GetProgramAt(tick);
    int sound = playing;
    QString id = db->GetSoundID(sound);
    QString asked = technique;
    if (asked.isEmpty() || asked == QLatin1String("reset")) {
        const int plain = queue ? queue->GetPlainProgramAt(tick) : track->GetPlainProgramAt(tick);
        sound = plain >= 0 ? plain : m_staves[static_cast<size_t>(staffNo)]->GetPartProgramNo();
        id = db->GetSoundID(sound);
        asked.clear();
    }
    const auto* midi = dynamic_cast<const CSDVoxariumMIDI*>(GetDevicePatch(0, playing, true));
    if (!midi)
        // The built-in sampled synthesizer's key switches need its own patches, which no device here plays.
        return false;
    // "-vibrato" names the sound without its technique: the names join their parts with full stops
    // ("strings.native.sohegm.vibrato"), so the part goes with the stop before it.
    if (asked.startsWith(QLatin1Char('-'))) {
        id.remove(QLatin1Char('.') + asked.mid(1));
        asked.clear();
    }
    if (!asked.isEmpty())
        id += QLatin1Char('.') + asked;
    const int variant = db->GetSoundIDIndex(id);
    const auto* patch = variant >= 0 ? dynamic_cast<const CSDVoxariumMIDI*>(GetDevicePatch(0, variant, true)) : nullptr;
    const bool silent = m_nState.load() == kPreRoll;
    const auto c = static_cast<short>(channel);
    if (patch) {
        // A switch to the sound already playing (a vibrato curve's "-vibrato" on a sound without a built-in
        // vibrato) sends nothing.
        if (!silent && variant != playing) {
            if (patch->GetBankHigh() != 0) {
                track->AddChannelMsg(tick, c, 0xB0, 0, static_cast<unsigned char>(patch->GetBankHigh()));
                if (patch->GetBankLow() != 0)
                    track->AddChannelMsg(tick, c, 0xB0, 32, static_cast<unsigned char>(patch->GetBankLow()));
            }
            track->AddChannelMsg(tick, c, 0xC0, static_cast<short>(variant), 0);
        }
        current = technique;
        return true;
    }
    if (channel % 16 == 9)
        return false;
    const int program = (GetGMProgramForSound(sound) + 1) & 0xFF;
    const int substitute = GeneralMidiSubstitute(asked, program);
    if (substitute == 0)
        return false;
    const int substituteSound = GetPresetPatchID(substitute - 1);
    if (!silent && substituteSound >= 0)
        track->AddChannelMsg(tick, c, 0xC0, static_cast<short>(substituteSound), 0);
    current = technique;
    return true;
}
