#pragma once

#include "foundation/core/CMString.h"
#include "foundation/thread/CMThread.h"
#include "score/effects/CScMarkEffects.h"
#include "score/effects/CScPlayEvent.h"
#include "score/playback/BarPlayTimes.h"
#include "sound/playback/CScArpeggioPlayList.h"

#include <QVector>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class CMidiPlayer;
class CMidiSequence;
class CMidiTrack;
class CScBaseEffect;
class CScBar;
class CScCrescendoMsg;
class CScDynamicMsg;
class CScMIDIEventMsg;
class CScChordSymbolMsg;
class CScObject;
class CScRhythmMsg;
class CScFeelEffect;
class CScGlissandoMsg;
class CScMultiBarMsg;
class CScTextMsg;
class CScGuideBar;
class CScGuideStaff;
class CScMeasReprizeMsg;
class CScNoteHead;
class CScNoteTransposeEffect;
class CScPartList;
class CScScore;
class CScSingleMarkMsg;
class CScScoreLock;
class CScSerialTempoMsg;
class CScStaff;
class CScStem;
class CSDSynthPatch;
class QIODevice;

// Renders one score into MIDI. Every score document holds one. For playback it runs as a worker: it walks the
// score's play order column by column, writes each staff's notes into the staff's track (which queues them on
// the output port of its channel) and starts the player once four columns are queued, so that the music
// begins while the rest is still being rendered. The MIDI file export runs the same build on the calling
// thread, with tracks that keep their messages for the file writer.
//
// Ticks are absolute from the start of the sequence: the start tick of the column plus the time in it. Live
// playback starts at tick 1, the file at tick 0.
class CScScoreToMidi : public CMThread
{
public:
    enum Mode : unsigned char
    {
        kModeLive = 0,
        kModeFile = 1,
        kModeWave = 2,
    };
    // Render states.
    enum State : unsigned char
    {
        kPreparing = 0,
        kRendering = 1,
        kPreRoll = 2,
        kRenderingPlaying = 3,
        kFinished = 4,
    };

    CScScoreToMidi();
    ~CScScoreToMidi() override;

    void SetPartList(CScPartList* partList) { m_pPartList = partList; }
    CScPartList* GetPartList() const { return m_pPartList; }
    // The score is read under this lock, one column at a time, so the document's edits wait for the column
    // being rendered and never change a bar under the worker, and the worker waits for an open edit. Null
    // reads without a lock.
    void SetScoreLock(CScScoreLock* lock) { m_pScoreLock = lock; }
    CScScoreLock* GetScoreLock() const { return m_pScoreLock; }

    // Starts a play of the part list at a play position: stops a play of this renderer and any other
    // renderer's play first, rebuilds the play order and the automatic channels and starts the worker.
    void StartPlay(CScPartList* partList, int startPos, int recordStaff, bool repeat);
    // Stops the worker (polling every 10 ms), the player and releases the sequence.
    void StopPlay();
    bool IsPlaying() const;
    // Renders the whole score on this thread and writes it as a Standard MIDI File; stops a play of this
    // renderer first. Nothing is written for an empty score.
    void ExportMidiFile(QIODevice* out, CScPartList* partList);
    // The export's build alone: the whole score rendered on this thread into a sequence whose tracks keep
    // their messages (GetSequence); false when there is nothing to render.
    bool RenderFile(CScPartList* partList);

    // Frees the sequence unless the worker is still building it.
    void ReleaseSequence();
    CMidiSequence* GetSequence() const { return m_pSequence.get(); }
    unsigned char GetRenderState() const { return m_nState.load(); }
    int GetStartBarNo() const { return m_nStartBarNo; }
    bool IsRepeatPlay() const { return m_bRepeatPlay; }
    bool IsRecording() const { return m_nRecordStaff >= 0; }

    // The renderer whose play is running, null when none.
    static CScScoreToMidi* GetPlayingRenderer();

    // The play position at which a range selection stops: the first position from the start of the play
    // order that plays the selection's last bar; -1 without a range selection.
    int GetSelectionEndPos();

    // Which tracks sound: only the staves of a range selection, else the staves' solo and mute, and the
    // metronome as the preferences want it.
    void UpdateTrackPlayStates();

    // The build itself, on the thread that calls it.
    void Render();

    // Patch lookups through the sound dictionaries (CScScoreToMidi_Patches.cpp), for the changes of a staff's
    // sound. The patch of a sound on a device definition (0 General MIDI), searched in every category but
    // the last (pitched) or in the last alone; null when the device has none (its grand-piano fallback is
    // not handed on).
    static const CSDSynthPatch* GetDevicePatch(int device, int soundIndex, bool pitched);
    // The sound of the instrument of a General MIDI program (0-based; the low byte counts); -1 without one.
    static int GetPresetPatchID(int program);
    // The 0-based program of a sound on the player's device definition; -1 when the sound needs a bank or
    // has no MIDI patch there.
    static int GetGMProgramForSound(int soundIndex);
    // The catalogue sound of the instrument of the part the staff's system staff stands for in a column's
    // system (its number taken as a part id); -1 without a system staff or with a number of 0 or less.
    int GetSystemStaffPatch(int staffNo, int column);
    // The catalogue sound of a part's instrument ("Piano" when it has no name); 1 without a part list, a
    // part of that id or a database.
    int GetPartPatchID(int partID);

    // The mixer's changes while the player plays (CScScoreToMidi_Channels.cpp): controller 7 (volume), a
    // program change, controller 10 (pan) sent at once to the port of the channel on the player's current
    // device. Nothing happens while the player does not play or for a channel without a port; volume and
    // pan are held within 0 to 127, the program is sent as its low byte.
    static bool IsPlayerPlaying();
    static void SetChannelVolume(int channel, int volume);
    static void SetChannelProgram(int channel, short program);
    static void SetChannelPan(int channel, int pan);
    // The accompaniment's loudness: controller 7 on every channel 0..15 that no staff plays on, sent at once
    // while the player plays, else put at tick 0 of the rhythm track after a controller reset. Only for live
    // playback with a device; a file keeps the channels' own volumes.
    void SetRhythmVolume(unsigned char volume);
    // The whole score rendered as for a file (mode 2) and played through the SoundFont synthesizer into a WAV
    // file at the path, which is replaced only when the new file is whole; the device is told it exported.
    // False when there is nothing to render, no SoundFont, or the file could not be written.
    bool ExportWave(const CMString& path, CScPartList* partList);

protected:
    void ThreadProc() override;

private:
    // The whole score on this thread in a mode that is not live playback; false when there is nothing.
    bool RenderWhole(CScPartList* partList, Mode mode);
    bool CreateTracks();
    void ReleaseEffectLists();
    void RenderBar(int column);
    // The bar pass of one staff (CScScoreToMidi_Bars.cpp): the bar's objects in rendering order, each to
    // the renderer of its kind, then what a two-bar repeat sign in the bar before asks for.
    void RenderBarObjects(int staffNo, int column, bool withAccompaniment);
    void RenderMeasReprize(int staffNo, int column, CScMeasReprizeMsg* sign);
    // Renders an earlier bar of the staff in the place of the current one (the bar start stays).
    void ReplayBar(int staffNo, int sourceColumn);
    void ReplayCoveredBar(int staffNo, int column, CScBar* bar);
    // The bar is filled by a repeat sign that plays an earlier bar in its place.
    bool ReplaysEarlierBar(CScStaff* staff, int column, CScBar* bar) const;
    // The bar being rendered replays an earlier one with its accompaniment (its chord symbols and patterns).
    bool m_bReplayWithAccompaniment = false;
    void RenderChordNotes(int staffNo, int column, CScStem* chord);
    // Where a staff's instrument range starts or ends, or a system shows the staff as another part's, a
    // program change one tick before the note (at tick 0 for a note at tick 0) switches the channel to the
    // range's patch or that part's, or back to the part's own program.
    void UpdatePatchAtBar(int staffNo, CScStaff* staff, int column, int tick, int channel);
    // The effects of marks and spanners (CScScoreToMidi_Effects.cpp). Every effect the worker applies is its
    // own copy, taken through the effect's stream form, so the document may replace a mark's effect while a
    // play renders and nothing the worker works out is written back into the notation.
    // The chord's own effects in the order they apply after the staff's: its two-chord tremolo, its trill
    // or ornament (not under a tremolo or trill line), its articulations, its stem strokes (not under a
    // tremolo or any trill). Writes the fermata's tempo change and the slurs' legato controller.
    void BeginChordEffects(int staffNo, int column, CScStem* chord,
                           std::vector<std::unique_ptr<CScBaseEffect>>* chordEffects);
    // A fermata over the chord slows the tempo by its scale for the chord's length, then restores it.
    void RenderFermata(CScStem* chord, int tempoScale);
    void EndChordEffects(int staffNo, CScStem* chord, const std::vector<std::unique_ptr<CScBaseEffect>>& chordEffects);
    // A bend or vibrato follows the part's instrument family, the tempo and the expression at its tick.
    // The expression is read at expressionTick when given (the tick a line of the pre-roll would have had).
    void PrepareModulation(int staffNo, unsigned tick, CScBaseEffect* effect, unsigned expressionTick = 0);
    // Where a drawn vibrato or bend ends, a sound with a built-in vibrato switches back to it.
    void EndModulation(int staffNo, unsigned tick);
    // The accompaniment (CScScoreToMidi_Accompaniment.cpp). The chord symbol and the rhythm pattern in force
    // carry over from bar to bar and staff to staff; the pattern plays only while both stand on the staff of
    // the bar being rendered, each stretch of the bar (up to the next chord or rhythm symbol) under its chord.
    void ResetAccompaniment();
    // After every rendered column the pattern moves on to its next bar, round to its first.
    void AdvanceRhythmBar();
    void SetRhythmMsg(CScRhythmMsg* symbol);
    void RenderChordSymbol(CScBar* bar, CScChordSymbolMsg* symbol);
    void RenderRhythmMsg(CScBar* bar, CScRhythmMsg* symbol);
    // At a time of the current bar, each pattern staff's channel gets its sound, the expression 90 and, in a
    // file or audio export, the volume scaled by the score's rhythm volume.
    void InitRhythmChannels(int time);
    // The pattern's messages of the current pattern bar that fall into the stretch opened by start (the bar's
    // start when null), on the rhythm track.
    void RenderRhythmPattern(CScBar* bar, CScObject* start);
    // A MIDI-event symbol sends its own message at its tick on the staff's channel.
    void RenderMIDIEvent(int staffNo, CScMIDIEventMsg* symbol);
    // A dynamic sets the channel's expression (controller 11) to its velocity.
    void RenderDynamic(int staffNo, CScDynamicMsg* mark);
    // A hairpin writes its whole expression ramp from the expression in force at its start.
    void RenderHairpin(int staffNo, int column, CScCrescendoMsg* hairpin);
    // Trill, octave and modulation lines stay in force over the chords they cover.
    void BeginSpannerEffect(int staffNo, int column, CScMultiBarMsg* spanner);
    // Pedal marks press (released first, so a held pedal takes again) and release the sustain pedal.
    void RenderSingleMark(int staffNo, CScSingleMarkMsg* mark);
    // Switches the staff's sound to a playing technique at the tick ("pizzicato", "mute", "vibrato",
    // "-vibrato", "reset", ...): the device's own variant of the sound when it has one (bank and program), else
    // a General MIDI substitute (pizzicato strings, muted guitar or trumpet). False when nothing fits.
    bool ApplyTechnique(unsigned tick, int staffNo, const QString& technique);
    // A text with a feel becomes the feel of every staff from here on; one with a technique switches the
    // staff's sound.
    void RenderText(int staffNo, CScTextMsg* text);
    // The time in its bar an object plays at (a tempo mark of a column: in the column's first bar). In the
    // scan layout time positions are places on the page, and the notes' values give the times (BarPlayTimes).
    int PlayTimeOf(CScObject* object) const;
    const BarPlayTimes& TimesOf(CScBar* bar) const;
    // Ticks from the spanner's start to its end along the columns it crosses.
    int GetSpannerLength(int column, CScMultiBarMsg* spanner) const;
    // The channel's expression just before the tick (a dynamic at the tick itself counts); 90 when none.
    int GetExpressionAt(int staffNo, unsigned tick) const;
    // The tempo of the tempo track at a tick, whole beats a minute.
    int GetTempoAtTick(unsigned tick) const;
    // One trill note: 75 ms at the chord's tempo, longer under a fermata.
    int GetTrillDivDuration(unsigned tick, int fermataScale) const;
    // The feel in force moves the note's start, scales its velocity and corrects its length.
    void ApplyFeel(CScPlayEvent* event, int timeInBar, int chordTimeInBar) const;
    bool IsPlayedVoice(CScStem* chord) const;
    // Plays the pending grace chords that lead to a main chord on its beat; answers how late it starts.
    int RenderGraceNotes(int staffNo, int column, CScStem* chord);
    static int GetPlayDuration(CScNoteHead* head);
    // The key a note head plays: on a drum-map staff (type 7) the key of its percussion entry, else its
    // stored key (up to 127); on a drum staff (types 1 and 2) a chord's open or closed hi-hat mark turns the
    // one hi-hat into the other. 0 for no head.
    static unsigned char GetNoteKey(CScNoteHead* head);
    // A program whose sound is a native pitched percussion instrument.
    static bool IsNativePercussion(int program);
    // The column's first gradual tempo change that names both its tempos; null when it has none.
    static CScSerialTempoMsg* GetTempoRampOf(CScGuideBar* column);
    void RenderTempoMarks(CScGuideBar* column);
    void RenderLeadingGraces(int column);
    void RenderGrace(int staffNo, CScStaff* staff, CScStem* chord, int start, int length);
    void FlushPendingGraces(int staffNo, CScStaff* staff, int column, std::vector<CScStem*>& list);
    static int GetGraceDivisor(CScStem* chord);
    void RenderMetronome(CScGuideBar* column, bool markEveryClick);
    void AddPositionMark(short timeInBar);
    // A mark at an onset of the column being rendered, once per time in it.
    void MarkOnset(short timeInBar);
    std::vector<short> m_markedOnsets; // the onsets of the column being rendered that have their mark
    void FlushPlayEvents(int staffNo, CScStaff* staff);
    // When the pre-roll ends at a tick it would have had: each channel's expression in force there goes at
    // the first tick, and what a hairpin still has to run of its ramp follows from the first played bar's
    // start tick on.
    void WritePendingControllers(unsigned preRollEnd, unsigned startTick);
    // The tick an expression controller goes at: in the pre-roll the tick it would have had in a play from
    // the start, so that the value in force where the play starts can be worked out.
    unsigned GetExpressionTick(int time) const;
    void AddNote(CMidiTrack* track, unsigned char channel, unsigned char key, unsigned char velocity,
                 int start, int length);
    unsigned GetAbsoluteTick(int time) const;
    bool IsInPlayRange(int staffNo, int column) const;
    CScScore* GetScore() const;
    bool StopWanted() const;
    // The per-render state a build starts from, and what of it goes once the build ends.
    void InitRender();
    void FreeRender();
    // After the pre-roll: the accompaniment's loudness and the channels of a pattern met before the start.
    void RenderAccompaniment();
    // The tempo the play starts in, at tick 0 of the tempo track: the tempo in force after the pre-roll,
    // else a tempo mark or a gradual change at the start of the first column played.
    void SetStartTempo(CScGuideBar* first);
    void MeasureColumns();
    bool IsSameShape() const;

    CMidiPlayer* m_pPlayer = nullptr;
    CScPartList* m_pPartList = nullptr;
    CScScoreLock* m_pScoreLock = nullptr;
    std::unique_ptr<CMidiSequence> m_pSequence;
    int m_nWholeNoteTicks = 1920;
    unsigned char m_nMode = kModeLive;
    int m_nCurBar = -1;
    int m_nPrevColumn = -1; // the column rendered last
    bool m_bJumpBar = false;
    int m_nReplayDepth = 0;
    int m_nStartBarNo = 0;
    std::atomic<unsigned char> m_nState{kPreparing};
    bool m_bRepeatPlay = false;
    int m_nPlayPos = 0;
    int m_nRecordStaff = -1;
    int m_nTempo = 120;
    int m_nBarTick = 0;
    int m_nScoreBarTick = 0;
    int m_nTimeUp = 4;
    int m_nTimeDn = 4;
    std::atomic<bool> m_bRangeSelect{
        false}; // read by the window's metronome toggles while the worker renders
    std::vector<char> m_staffInRange;
    std::vector<int> m_columnStart; // the start tick of every column in the score as written
    bool m_bPrintedPlaces = false;  // the score is in the scan layout
    // The play times of the bars read since the columns were last measured.
    mutable std::unordered_map<const CScBar*, std::unique_ptr<BarPlayTimes>> m_barTimes;
    bool m_bGraceShift = false;
    std::vector<std::vector<CScStem*>> m_graceLists; // per staff: grace chords waiting for the end of the bar
    CScPlayEvents m_events;
    // The expressions (controller 11) met in the pre-roll at the ticks they would have had, in the order
    // met, so that a play started after hairpins does not begin with every step of their ramps sent at once,
    // and one started inside a hairpin goes on with its ramp.
    struct PendingController
    {
        CMidiTrack* pTrack = nullptr;
        short nChannel = 0;
        unsigned nTick = 0;
        unsigned char nValue = 0;
    };
    std::vector<PendingController> m_pendingCtrls;
    // Per staff: the effects in force. The renderer owns every entry (copies it made, the transposition
    // first), so nothing the document changes meanwhile is touched by the worker.
    std::vector<std::vector<std::unique_ptr<CScBaseEffect>>> m_pEffectLists;
    // Per staff: the line spanners in force (trill and octave lines, own copies) and the tick they end at.
    struct SpannerEffect
    {
        std::unique_ptr<CScBaseEffect> pEffect;
        unsigned nEndTick = 0;
    };
    std::vector<std::vector<SpannerEffect>> m_spannerEffects;
    // The legato pedal is the channel's: per channel, the slurs begun and not yet ended. The begins and ends
    // of one column are gathered from all its staves and counted in time order once the column is rendered,
    // so that the pedal stays down while any slur on the channel lasts.
    struct LegatoChange
    {
        unsigned nTick = 0;
        int nStaffNo = 0;
        int nDelta = 0;    // +1 a slur begins, -1 one ends
        bool bSent = true; // false in the pre-roll, where nothing is sent
    };
    // per channel: the legato markers of the slurs sounding on it, oldest first
    std::map<int, std::vector<std::unique_ptr<CScLegatoEffect>>> m_legatoEffects;
    std::vector<LegatoChange> m_legatoChanges;
    void FlushLegatoChanges();
    // per staff: the program in force came from a system staff that shows another part
    std::vector<char> m_shownOtherPart;
    std::vector<QString> m_techniques; // per staff: the technique last switched to, empty for the plain sound
    CScArpeggioPlayList m_arpeggios; // the rolled chords of the column being rendered
    // Fills the rolls of a column from the arpeggio marks of all its bars.
    void CollectArpeggios(int column);
    // Adds the rolls of one staff's bar of a column.
    void CollectArpeggios(int staffNo, int column);
    // The glissandi of a column with the heads they join (null where a pitch of their own stands).
    struct GlissandoJoin
    {
        CScGlissandoMsg* pGlissando = nullptr;
        CScNoteHead* pStart = nullptr;
        CScNoteHead* pEnd = nullptr;
    };
    std::vector<GlissandoJoin> m_glissandos;
    void CollectGlissandos(int column);
    // A glissando from a head plays in the head's place; false when it plays nothing (the head sounds).
    bool RenderNoteGlissando(int staffNo, int column, CScNoteHead* head, int delay);
    // A glissando with a start pitch of its own plays where the bar pass meets it.
    void RenderGlissandoMsg(int staffNo, int column, CScGlissandoMsg* glissando);
    bool PlayGlissandoRun(int staffNo, int startKey, int endKey, int startTime, int span, int offset, int velocity,
                          CScGlissandoMsg* glissando, bool withoutEndNote);
    std::unique_ptr<CScFeelEffect> m_pFeel; // the feel in force for every staff, null for straight
    std::vector<int> m_staffChannels;
    std::vector<char> m_nativePercussion; // per staff: its part's sound is native pitched percussion
    std::vector<CScStaff*> m_staves;
    CScGuideStaff* m_pColumns = nullptr; // the guide staff the render began with
    CScChordSymbolMsg* m_pChordAccomp = nullptr; // the chord symbol in force, null before the first
    CScRhythmMsg* m_pRhythm = nullptr;           // the rhythm pattern in force
    int m_nRhythmBar = 0;                        // the pattern bar being played
    int m_nColumnCount = 0;
};
