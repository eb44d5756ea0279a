#include "ScoreToMidiFixture.h"

#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/notes/CScRest.h"
#include "score/rhythm/CScRhythmMsg.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "sound/dictionary/CSoundDBCatalogue.h"
#include "sound/playback/CScScoreToMidi.h"

#include <array>
#include <map>

namespace {

// A rhythm pattern under chord symbols, rendered into a MIDI file and read back.
class AccompanimentTest : public ScoreToMidiTest
{
protected:
    static constexpr int kMelodic = 5;

    void MakeAccompaniedScore(const QVector<int>& staffCounts, int bars)
    {
        MakeScore(staffCounts, bars);
        score->GetHeadPlay()->SetPlayAutoAccompaniment(true);
    }

    CScChordSymbolMsg* Chord(int staff, int column, int time, const char* name)
    {
        CScBar* bar = staves[staff]->GetBarAt(column);
        auto* chord = new CScChordSymbolMsg(bar);
        chord->SetChordText(CMString(name));
        chord->SetTimePosition(time);
        bar->AddSubObject(chord);
        return chord;
    }
    // A pattern score in code, loaded into a rhythm symbol placed in the score: a melodic staff on channel 5
    // at volume 50 and a drum staff, bars of 4/4; notes given as (bar, tick, key), each a quarter.
    CScRhythmMsg* Pattern(int staff, int column, int time, int bars, std::initializer_list<std::array<int, 3>> melodic,
                          std::initializer_list<std::array<int, 3>> drums = {}, short melodicSound = -1)
    {
        auto patternScore = std::make_unique<CScScore>();
        kit::BuildParts(patternScore.get(), {1, 1}, bars);
        kit::AppendSystem(kit::AppendPage(patternScore.get()), bars);
        const QVector<CScStaff*> patternStaves = kit::AllStaves(patternScore.get());
        if (melodicSound >= 0)
            patternStaves[0]->GetPart()->SetProgramNo(melodicSound);
        patternStaves[0]->SetStaffChannelNo(kMelodic, false);
        patternStaves[0]->SetVolume(50);
        patternStaves[1]->SetStaffChannelNo(9, false);
        for (CScStaff* patternStaff : patternStaves)
            for (int b = 0; b < bars; ++b) {
                // A whole rest gives every pattern bar its full length.
                auto* rest = new CScRest(patternStaff->GetBarAt(b));
                rest->SetNoteDuration(1, 0);
                patternStaff->GetBarAt(b)->AddSubObject(rest);
            }
        for (const auto& note : melodic)
            AddNote(patternStaves[0]->GetBarAt(note[0]), note[1], 3, note[2], 80);
        for (const auto& note : drums)
            AddNote(patternStaves[1]->GetBarAt(note[0]), note[1], 3, note[2], 80);
        CScRhythmMsg loaded;
        loaded.LoadPatternFromScore(patternScore.get(), nullptr, nullptr);

        CScBar* bar = staves[staff]->GetBarAt(column);
        auto* pattern = new CScRhythmMsg(bar);
        pattern->CopyData(&loaded);
        pattern->SetTimePosition(time);
        bar->AddSubObject(pattern);
        return pattern;
    }
    // Note-ons of a channel in the whole file: tick and key.
    std::vector<std::pair<unsigned, int>> NotesOn(const kit::SmfFile& file, int channel)
    {
        std::vector<std::pair<unsigned, int>> notes;
        for (const kit::SmfTrack& track : file.tracks)
            for (const Note& note : NoteOns(track))
                if (note.channel == channel)
                    notes.push_back({note.tick, note.key});
        std::sort(notes.begin(), notes.end());
        return notes;
    }
};

TEST_F(AccompanimentTest, ThePatternWaitsForAChordAndEachStretchTakesItsOwnChord)
{
    MakeAccompaniedScore({1}, 2);
    // E at the bar's start and at its middle; the second chord stands exactly at the middle.
    Pattern(0, 0, 0, 1, {{0, 0, 64}, {0, 960, 64}});
    EXPECT_TRUE(NotesOn(Export(), kMelodic).empty()) << "no chord symbol yet";

    Chord(0, 0, 0, "Am7");
    Chord(0, 0, 960, "D7");
    const auto notes = NotesOn(Export(), kMelodic);
    // Bar 1: Am7, then D7 from 960 on; bar 2 keeps D7.
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].first, 0u);
    EXPECT_EQ(notes[0].second % 12, 0) << "the E of the pattern is the third of A minor: C";
    EXPECT_EQ(notes[1].first, 960u);
    EXPECT_EQ(notes[1].second % 12, 6) << "at the second chord's own time: the third of D, F sharp";
    EXPECT_EQ(notes[2].first, 1920u);
    EXPECT_EQ(notes[2].second % 12, 6);
    EXPECT_EQ(notes[3].first, 2880u);

    score->GetHeadPlay()->SetPlayAutoAccompaniment(false);
    EXPECT_TRUE(NotesOn(Export(), kMelodic).empty()) << "the score does not ask for the accompaniment";
}

TEST_F(AccompanimentTest, PatternBarsAlternateAndDrumKeysStayAsTheyAre)
{
    MakeAccompaniedScore({1}, 3);
    Chord(0, 0, 0, "C");
    Pattern(0, 0, 0, 2, {{0, 0, 60}, {1, 0, 67}}, {{0, 480, 36}, {1, 480, 38}});
    const kit::SmfFile file = Export();
    const auto melodic = NotesOn(file, kMelodic);
    ASSERT_EQ(melodic.size(), 3u);
    EXPECT_EQ(melodic[0].second % 12, 0);
    EXPECT_EQ(melodic[1].second % 12, 7) << "the second column plays the pattern's second bar";
    EXPECT_EQ(melodic[2].second % 12, 0) << "and the third its first again";
    const auto drums = NotesOn(file, 9);
    const std::vector<std::pair<unsigned, int>> expected = {{480, 36}, {2400, 38}, {4320, 36}};
    EXPECT_EQ(drums, expected);
}

// An upbeat of one quarter is not a whole bar squeezed: the pattern keeps its beats at the full bar's length,
// so its half-bar note falls two quarters after the upbeat's start, not half a quarter after it.
TEST_F(AccompanimentTest, AnUpbeatPlaysThePatternAtTheFullBarLength)
{
    MakeAccompaniedScore({1}, 2);
    score->GetPartList()->GetGuideBarAt(0)->SetUpbeatBar(true);
    AddNote(staves[0]->GetBarAt(0), 0, 3, 72);
    Chord(0, 0, 0, "C");
    Pattern(0, 0, 0, 1, {{0, 0, 64}, {0, 960, 64}});
    ASSERT_EQ(score->GetPartList()->GetGuideBarAt(0)->GetMaxDuration(), 480) << "the upbeat holds a quarter";
    const auto notes = NotesOn(Export(), kMelodic);
    // The upbeat plays at 0 and 960; the next bar starts after the quarter, at 480, and plays at 480, 1440.
    std::vector<unsigned> ticks;
    for (const auto& note : notes)
        ticks.push_back(note.first);
    EXPECT_EQ(ticks, (std::vector<unsigned>{0, 480, 960, 1440}));
}

TEST_F(AccompanimentTest, AChordOnAnotherStaffOrAnEmptyPatternPlaysNothing)
{
    MakeAccompaniedScore({1, 1}, 1);
    Chord(1, 0, 0, "G");
    Pattern(0, 0, 0, 1, {{0, 0, 60}});
    EXPECT_TRUE(NotesOn(Export(), kMelodic).empty());

    MakeAccompaniedScore({1}, 1);
    Chord(0, 0, 0, "G");
    auto* empty = new CScRhythmMsg(staves[0]->GetBarAt(0));
    staves[0]->GetBarAt(0)->AddSubObject(empty);
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_TRUE(NotesOn(Export(), kMelodic).empty()) << "a pattern without messages";
}

TEST_F(AccompanimentTest, AFileSetsEachPatternChannelsExpressionAndScaledVolume)
{
    MakeAccompaniedScore({1}, 1);
    score->GetHeadPlay()->SetRhythmVolume(80);
    Chord(0, 0, 0, "F");
    Pattern(0, 0, 480, 1, {{0, 960, 60}});
    const kit::SmfFile file = Export();
    std::vector<std::vector<unsigned char>> setUp;
    for (const kit::SmfTrack& track : file.tracks)
        for (const kit::SmfEvent& e : track.events)
            if (e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0xB0 && (e.bytes[0] & 0x0F) == kMelodic &&
                (e.bytes[1] == 7 || e.bytes[1] == 11) && e.nTick == 480)
                setUp.push_back(e.bytes);
    const std::vector<std::vector<unsigned char>> expected = {{0xB5, 11, 90}, {0xB5, 7, 40}};
    EXPECT_EQ(setUp, expected) << "volume 50 % of the rhythm volume 80";
}

// The pattern's staves name sounds of the catalogue, and so do its own program changes; the file gets the
// General MIDI program of each sound, as for every other track.
TEST_F(AccompanimentTest, APatternStaffAndItsProgramChangesSoundTheirInstruments)
{
    // The window's catalogue, over the sound database, gives the file writer each sound's program.
    CSoundDBCatalogue::RegisterSoundDatabase();
    struct Unregister
    {
        ~Unregister() { CSoundDBCatalogue::UnregisterSoundDatabase(); }
    } unregister;
    MakeAccompaniedScore({1}, 1);
    Chord(0, 0, 0, "F");
    const int bass = CScScoreToMidi::GetPresetPatchID(32);
    const int strings = CScScoreToMidi::GetPresetPatchID(48);
    ASSERT_GE(bass, 0);
    ASSERT_GE(strings, 0);
    CScRhythmMsg* pattern = Pattern(0, 0, 0, 1, {{0, 960, 60}}, {}, static_cast<short>(bass));
    ASSERT_EQ(pattern->GetStaffInfo(0)->nProgram, bass);
    auto* change = new _MidiMsg;
    change->nStaff = 0;
    change->nPos = 512; // half the bar
    change->byStatus = 0xC0;
    change->nData1 = static_cast<short>(strings);
    pattern->AddMidiMsg(change);
    // The program in force on the pattern's channel from each tick a change stands at.
    std::map<unsigned, int> programs;
    for (const kit::SmfTrack& track : Export().tracks)
        for (const kit::SmfEvent& e : track.events)
            if (e.bytes.size() == 2 && e.bytes[0] == (0xC0 | kMelodic))
                programs[e.nTick] = e.bytes[1];
    const std::map<unsigned, int> expected = {{0, 32}, {960, 48}};
    EXPECT_EQ(programs, expected);
}

// A bar that a repeat sign fills plays the accompaniment of the bar it repeats: that bar's chord change
// comes again where it stands, the pattern is not played twice.
TEST_F(AccompanimentTest, ARepeatedBarRepeatsItsChordChanges)
{
    MakeAccompaniedScore({1}, 3);
    Pattern(0, 0, 0, 1, {{0, 0, 60}, {0, 960, 60}});
    Chord(0, 0, 0, "C");
    Chord(0, 0, 960, "G");
    auto* sign = new CScMeasReprizeMsg(staves[0]->GetBarAt(1));
    staves[0]->GetBarAt(1)->AddSubObject(sign);
    std::vector<std::pair<unsigned, int>> roots;
    for (const auto& [tick, key] : NotesOn(Export(), kMelodic))
        roots.emplace_back(tick, key % 12);
    // C and G in the first bar and in the repeated one; the third bar keeps G.
    const std::vector<std::pair<unsigned, int>> expected = {{0, 0},    {960, 7},  {1920, 0},
                                                            {2880, 7}, {3840, 7}, {4800, 7}};
    EXPECT_EQ(roots, expected);
}

} // namespace
