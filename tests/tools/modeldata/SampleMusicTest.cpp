#include "tools/modeldata/SampleMusic.h"
#include "tools/modeldata/SampleSet.h"

#include <QMap>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

struct PitchCase
{
    int nClef;
    int nPosition;
    int nKey;
    int nAlterInForce;
    SampleMusicPitch expected;
};

TEST(SampleMusicTest, StaffPositionsSpellTheirClefsAndKeysPitches)
{
    const int kKey = SampleMusic::kNoAlterInForce;
    const PitchCase cases[] = {
        {kMusicTreble, 0, 0, kKey, {'E', 0, 4}},
        {kMusicTreble, -2, 0, kKey, {'C', 0, 4}}, // the ledger line below
        {kMusicTreble, 14, 0, kKey, {'E', 0, 6}}, // the third ledger line above
        {kMusicTreble, 8, 1, kKey, {'F', 1, 5}},  // F sharp on the top line
        {kMusicTreble, 1, 1, kKey, {'F', 1, 4}},  // and in the octave below
        {kMusicTreble, 4, -1, kKey, {'B', -1, 4}},
        {kMusicTreble, 4, -1, 0, {'B', 0, 4}},     // a natural against the key
        {kMusicTreble, 3, 5, kKey, {'A', 1, 4}},   // the fifth sharp
        {kMusicTreble, 7, 5, kKey, {'E', 0, 5}},   // no sixth
        {kMusicTreble, 2, -5, kKey, {'G', -1, 4}}, // the fifth flat
        {kMusicTreble, 5, -5, kKey, {'C', 0, 5}},
        {kMusicTreble, 1, 0, 1, {'F', 1, 4}},
        {kMusicBass, 0, 0, kKey, {'G', 0, 2}},
        {kMusicBass, 8, 0, kKey, {'A', 0, 3}},
        {kMusicBass, -6, 0, kKey, {'A', 0, 1}},
        {kMusicBass, 2, -1, kKey, {'B', -1, 2}},
        {kMusicBass, 6, 1, kKey, {'F', 1, 3}},
        {kMusicAlto, 4, 0, kKey, {'C', 0, 4}}, // C on the middle line
        {kMusicAlto, 7, 2, kKey, {'F', 1, 4}},
        {kMusicAlto, 3, -1, -1, {'B', -1, 3}},
        {kMusicTenor, 6, 0, kKey, {'C', 0, 4}}, // C on the fourth line
        {kMusicTenor, 0, 0, kKey, {'D', 0, 3}},
        {kMusicTenor, 4, -3, kKey, {'A', -1, 3}},
        {kMusicTenor, 2, -3, kKey, {'F', 0, 3}},
        {kMusicTreble8, 0, 0, kKey, {'E', 0, 3}}, // sounding an octave below the treble clef's
        {kMusicTreble8, 14, 0, kKey, {'E', 0, 5}},
        {kMusicTreble8, -6, 2, kKey, {'F', 1, 2}},
    };
    for (const PitchCase& c : cases) {
        const SampleMusicPitch pitch = SampleMusic::Pitch(c.nClef, c.nPosition, c.nKey, c.nAlterInForce);
        EXPECT_TRUE(pitch == c.expected)
            << "clef " << c.nClef << " position " << c.nPosition << " key " << c.nKey << " alter "
            << c.nAlterInForce << ": " << pitch.cStep << pitch.nAlter << "/" << pitch.nOctave;
    }
}

SampleMusicNote Head(QVector<int> positions, int nAccidental = kNoAccidental)
{
    SampleMusicNote note;
    note.positions = positions;
    note.nAccidental = nAccidental;
    note.nTicks = kMusicTicksPerQuarter;
    return note;
}

TEST(SampleMusicTest, AnAccidentalHoldsForTheRestOfTheBarAtItsStaffPosition)
{
    // In G major on the treble staff: F sharp by the key, natural by the sign and for the F after it, but not
    // for the F an octave up; a flat on the lowest head of a chord holds for the upper head of a later chord
    // at that position; a rest between changes nothing.
    const QVector<SampleMusicNote> notes = {Head({1}, kMusicNatural),
                                            Head({1}),
                                            Head({8}),
                                            SampleMusicNote(),
                                            Head({4}, kMusicFlat),
                                            Head({1, 4}),
                                            Head({4}, kMusicNatural),
                                            Head({-1, 1, 4})};
    const QVector<QVector<SampleMusicPitch>> pitches = SampleMusic::BarPitches(notes, kMusicTreble, 1);
    const QVector<QVector<SampleMusicPitch>> expected = {
        {{'F', 0, 4}},  {{'F', 0, 4}},
        {{'F', 1, 5}},  {},
        {{'B', -1, 4}}, {{'F', 0, 4}, {'B', -1, 4}},
        {{'B', 0, 4}},  {{'D', 0, 4}, {'F', 0, 4}, {'B', 0, 4}}};
    ASSERT_EQ(pitches.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(pitches[i].size(), expected[i].size()) << "note " << i;
        for (int j = 0; j < expected[i].size(); ++j)
            EXPECT_TRUE(pitches[i][j] == expected[i][j])
                << "note " << i << " head " << j << ": " << pitches[i][j].cStep << pitches[i][j].nAlter << "/"
                << pitches[i][j].nOctave;
    }
}

// What the truth of a page holds, read back from its MusicXML as the measuring script reads it.
struct ReadTruth
{
    int nDivisions = 0;
    int nBeats = 0;
    int nBeatType = 0;
    int nStaves = 1;         // over all parts
    QVector<int> partStaves; // the staves of each part
    int nMeasures = 0;       // of the first part
    int nHeads = 0;
    int nRests = 0;
    int nAccidentals = 0;
    int nTripletNotes = 0;
    QMap<int, int> tupletNotes; // by actual notes: the notes of each figure's groups
    int nMidBarClefs = 0;       // clefs of an attributes block after a bar's first note
    QStringList unfilled; // "measure:staff:ticks" of every staff of a bar that does not fill the metre
};

ReadTruth Read(const QByteArray& xml)
{
    ReadTruth truth;
    QXmlStreamReader reader(xml);
    QMap<int, int> ticks; // per staff of the part, in the current measure
    bool bNoteInMeasure = false;
    int nMeasure = 0; // of the current part
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("measure")) {
            const int nBar = truth.nBeats * 4 * truth.nDivisions / std::max(1, truth.nBeatType);
            const int nFirst = truth.nStaves - truth.partStaves.last();
            for (int k = 1; k <= truth.partStaves.last(); ++k)
                if (ticks.value(k) != nBar)
                    truth.unfilled
                        << QStringLiteral("%1:%2:%3").arg(nMeasure).arg(nFirst + k).arg(ticks.value(k));
            ticks.clear();
        }
        if (!reader.isStartElement())
            continue;
        const QStringRef name = reader.name();
        if (name == QLatin1String("part")) {
            truth.partStaves << 1;
            truth.nStaves = std::accumulate(truth.partStaves.begin(), truth.partStaves.end(), 0);
            nMeasure = 0;
        } else if (name == QLatin1String("measure")) {
            ++nMeasure;
            if (truth.partStaves.size() == 1)
                ++truth.nMeasures;
            bNoteInMeasure = false;
        } else if (name == QLatin1String("clef") && bNoteInMeasure) {
            ++truth.nMidBarClefs;
        } else if (name == QLatin1String("divisions")) {
            truth.nDivisions = reader.readElementText().toInt();
        } else if (name == QLatin1String("beats")) {
            truth.nBeats = reader.readElementText().toInt();
        } else if (name == QLatin1String("beat-type")) {
            truth.nBeatType = reader.readElementText().toInt();
        } else if (name == QLatin1String("staves")) {
            truth.partStaves.last() = reader.readElementText().toInt();
            truth.nStaves = std::accumulate(truth.partStaves.begin(), truth.partStaves.end(), 0);
        } else if (name == QLatin1String("note")) {
            bNoteInMeasure = true;
            bool bChord = false, bRest = false;
            int nDuration = 0, nStaff = 1;
            while (!(reader.isEndElement() && reader.name() == QLatin1String("note")) && !reader.atEnd()) {
                reader.readNext();
                if (!reader.isStartElement())
                    continue;
                if (reader.name() == QLatin1String("chord"))
                    bChord = true;
                else if (reader.name() == QLatin1String("rest"))
                    bRest = true;
                else if (reader.name() == QLatin1String("duration"))
                    nDuration = reader.readElementText().toInt();
                else if (reader.name() == QLatin1String("staff"))
                    nStaff = reader.readElementText().toInt();
                else if (reader.name() == QLatin1String("accidental"))
                    ++truth.nAccidentals;
                else if (reader.name() == QLatin1String("time-modification"))
                    ++truth.nTripletNotes;
                else if (reader.name() == QLatin1String("actual-notes"))
                    ++truth.tupletNotes[reader.readElementText().toInt()];
            }
            if (bRest)
                ++truth.nRests;
            else
                ++truth.nHeads;
            if (!bChord)
                ticks[nStaff] += nDuration;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return truth;
}

class SampleMusicPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_glyphs.Load(&error)) << error.toStdString();
    }

    SampleGlyphs m_glyphs;
};

TEST_F(SampleMusicPageTest, TruthHoldsWhatThePageDrawsAndEveryBarFillsItsMetre)
{
    SampleSetOptions options;
    options.nSeed = 31;
    options.nPages = 6;
    options.copies = {SampleCopy::Clean};
    options.bMusic = true;
    int nPianos = 0, nMelodies = 0;
    for (const SamplePagePlan& plan : SampleSet::Plan(options)) {
        SCOPED_TRACE(plan.name.toStdString());
        const RenderedPage page = SampleSet::Make(m_glyphs, plan, {});
        ASSERT_FALSE(page.musicXml.isEmpty());
        const ReadTruth truth = Read(page.musicXml);
        EXPECT_EQ(truth.nDivisions, kMusicTicksPerQuarter);
        EXPECT_GT(truth.nMeasures, 10);
        EXPECT_TRUE(truth.unfilled.isEmpty()) << truth.unfilled.join(QLatin1Char(' ')).toStdString();
        ++(truth.nStaves == 2 ? nPianos : nMelodies);
        // A melody or a piano: one part.
        EXPECT_EQ(truth.partStaves, QVector<int>({truth.nStaves}));

        int nHeads = 0, nRests = 0, nAccidentals = 0, nTriplets = 0, nBarLines = 0;
        for (const SampleSymbolTruth& symbol : page.truth.symbols) {
            nHeads += symbol.label.startsWith(QLatin1String("head."));
            nRests += symbol.label.startsWith(QLatin1String("rest."));
            nAccidentals += symbol.cls == QLatin1String("Accidental");
            nTriplets += symbol.label == QLatin1String("tuplet.3");
            nBarLines +=
                symbol.cls == QLatin1String("BarLine") && symbol.label != QLatin1String("bar.system");
            // Nothing is printed that the notes do not account for.
            EXPECT_FALSE(symbol.cls == QLatin1String("Dynamic") || symbol.cls == QLatin1String("Text") ||
                         symbol.cls.contains(QLatin1String("Segment")))
                << symbol.label.toStdString();
        }
        EXPECT_EQ(nHeads, truth.nHeads);
        EXPECT_EQ(nRests, truth.nRests);
        EXPECT_EQ(nAccidentals, truth.nAccidentals);
        EXPECT_EQ(3 * nTriplets, truth.nTripletNotes);
        // One bar line after each bar, drawn through both of a piano's staves as one.
        EXPECT_EQ(nBarLines, truth.nMeasures);
        // The staves of a piano's system come in pairs.
        EXPECT_EQ(page.truth.staves.size(), truth.nStaves * page.truth.nSystems);
    }
    EXPECT_GT(nPianos, 0);
    EXPECT_GT(nMelodies, 0);
}

TEST_F(SampleMusicPageTest, QuartetsPrintFourStavesAndLinesLeaveTheMusicAsItIs)
{
    SampleSetOptions options;
    options.nSeed = 41;
    options.nPages = 6;
    options.copies = {SampleCopy::Clean};
    options.bMusic = true;
    const QVector<SamplePagePlan> plain = SampleSet::Plan(options);
    options.bLines = true;
    const QVector<SamplePagePlan> lined = SampleSet::Plan(options);
    options.bLines = false;
    options.layout = SampleMusicLayout::Quartet;
    const QVector<SamplePagePlan> quartets = SampleSet::Plan(options);
    options.bLines = true;
    options.layout = SampleMusicLayout::Song;
    const QVector<SamplePagePlan> songs = SampleSet::Plan(options);
    ASSERT_EQ(plain.size(), lined.size());
    int nPianos = 0;
    for (int i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(plain[i].name.toStdString());
        const RenderedPage page = SampleSet::Make(m_glyphs, plain[i], {});
        const RenderedPage withLines = SampleSet::Make(m_glyphs, lined[i], {});
        // The same notes; a piano's systems gain one hairpin and one pedal line each, as wide as most of the
        // system.
        EXPECT_EQ(withLines.musicXml, page.musicXml);
        const ReadTruth truth = Read(page.musicXml);
        int nHairpins = 0, nPedals = 0;
        double widest = 0;
        for (const SampleSymbolTruth& symbol : withLines.truth.symbols) {
            const bool hairpin = symbol.cls == QLatin1String("HairpinSegment");
            nHairpins += hairpin;
            nPedals += symbol.cls == QLatin1String("PedalSegment");
            if (hairpin)
                widest = std::max(widest, symbol.box.width());
        }
        const int nExpected = truth.nStaves == 2 ? withLines.truth.nSystems : 0;
        EXPECT_EQ(nHairpins, nExpected);
        EXPECT_EQ(nPedals, nExpected);
        if (truth.nStaves == 2) {
            ++nPianos;
            EXPECT_GT(widest, 0.8 * withLines.truth.staves.first().lines.first().length());
        }

        const RenderedPage quartet = SampleSet::Make(m_glyphs, quartets[i], {});
        const ReadTruth four = Read(quartet.musicXml);
        EXPECT_EQ(four.nStaves, 4);
        // Each string its own part.
        EXPECT_EQ(four.partStaves, QVector<int>({1, 1, 1, 1}));
        EXPECT_TRUE(four.unfilled.isEmpty()) << four.unfilled.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(quartet.truth.staves.size(), 4 * quartet.truth.nSystems);
        EXPECT_TRUE(quartet.musicXml.contains("<sign>C</sign>"));
        // With lines, the same quartet's notes carry marks and each staff a hairpin beneath it.
        SamplePagePlan markedPlan = quartets[i];
        markedPlan.bLines = true;
        const RenderedPage marked = SampleSet::Make(m_glyphs, markedPlan, {});
        EXPECT_EQ(marked.musicXml, quartet.musicXml);
        int nMarks = 0, nQuartetHairpins = 0;
        for (const SampleSymbolTruth& symbol : marked.truth.symbols) {
            nMarks += symbol.cls == QLatin1String("Articulation");
            if (symbol.cls != QLatin1String("HairpinSegment"))
                continue;
            ++nQuartetHairpins;
            // Below one of the staves, above the next.
            const bool bBelowAStaff = std::any_of(marked.truth.staves.begin(), marked.truth.staves.end(),
                                                  [&](const SampleStaffTruth& staff) {
                                                      const double yBottom = staff.lines.last().y1();
                                                      return symbol.box.top() > yBottom + 2 * staff.dSpace &&
                                                             symbol.box.bottom() < yBottom + 6 * staff.dSpace;
                                                  });
            EXPECT_TRUE(bBelowAStaff);
        }
        EXPECT_GT(nMarks, 4 * marked.truth.nSystems);
        EXPECT_GE(nQuartetHairpins, marked.truth.nSystems);

        // A song: a voice over a piano, whose staves carry the lines.
        const RenderedPage song = SampleSet::Make(m_glyphs, songs[i], {});
        const ReadTruth three = Read(song.musicXml);
        EXPECT_EQ(three.nStaves, 3);
        // The voice a part, the piano's two staves one part.
        EXPECT_EQ(three.partStaves, QVector<int>({1, 2}));
        EXPECT_TRUE(three.unfilled.isEmpty()) << three.unfilled.join(QLatin1Char(' ')).toStdString();
        int nSongHairpins = 0;
        for (const SampleSymbolTruth& symbol : song.truth.symbols) {
            if (symbol.cls != QLatin1String("HairpinSegment"))
                continue;
            ++nSongHairpins;
            // Between the piano's staves, below the voice's.
            const SampleStaffTruth& voice = song.truth.staves.first();
            EXPECT_GT(symbol.box.top(), voice.lines.last().y1() + 4 * voice.dSpace);
        }
        EXPECT_EQ(nSongHairpins, song.truth.nSystems);
    }
    EXPECT_GT(nPianos, 0);
}

// Pages of 32nds in sevens and nines, and pages whose staves change clef: each figure over its group and
// each small clef before its note are in the truth, and every bar still fills its metre.
TEST_F(SampleMusicPageTest, TupletsOf32ndsAndClefChangesArePrintedAsTheTruthHoldsThem)
{
    struct Case
    {
        const char* name;
        bool bTuplets;
        bool bClefChanges;
    };
    const Case cases[] = {{"tuplets", true, false}, {"clef changes", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleSetOptions options;
        options.nSeed = 53;
        options.nPages = 4;
        options.copies = {SampleCopy::Clean};
        options.bMusic = true;
        options.extras.bTuplets = c.bTuplets;
        options.extras.bClefChanges = c.bClefChanges;
        int nFigures = 0, nClefChanges = 0;
        for (const SamplePagePlan& plan : SampleSet::Plan(options)) {
            SCOPED_TRACE(plan.name.toStdString());
            const RenderedPage page = SampleSet::Make(m_glyphs, plan, {});
            const ReadTruth truth = Read(page.musicXml);
            EXPECT_TRUE(truth.unfilled.isEmpty()) << truth.unfilled.join(QLatin1Char(' ')).toStdString();
            QMap<int, int> figures;
            int nClefs = 0;
            for (const SampleSymbolTruth& symbol : page.truth.symbols) {
                for (int n : {3, 7, 9})
                    figures[n] += symbol.label == QStringLiteral("tuplet.%1").arg(n);
                nClefs += symbol.cls == QLatin1String("Clef");
            }
            for (int n : {3, 7, 9})
                EXPECT_EQ(n * figures[n], truth.tupletNotes.value(n)) << "figure " << n;
            // Clefs beyond one at each system's start on each staff are the changes.
            EXPECT_EQ(nClefs - static_cast<int>(page.truth.staves.size()), truth.nMidBarClefs);
            nFigures += figures[7] + figures[9];
            nClefChanges += truth.nMidBarClefs;
        }
        EXPECT_EQ(nFigures > 10, c.bTuplets);
        EXPECT_EQ(nClefChanges > 10, c.bClefChanges);
    }
}

TEST(SampleMusicTest, AClefChangeSpellsTheNotesAfterItAndEndsTheAccidentalsBeforeIt)
{
    // In F major on the treble staff: B flat by the key; a natural on B, then the staff turns to the bass
    // clef, where the middle line is D and the key's flat falls on the second line.
    QVector<SampleMusicNote> notes = {Head({4}), Head({4}, kMusicNatural), Head({4}), Head({4}), Head({2})};
    notes[3].nClefBefore = kMusicBass;
    const QVector<QVector<SampleMusicPitch>> pitches = SampleMusic::BarPitches(notes, kMusicTreble, -1);
    const SampleMusicPitch expected[] = {{'B', -1, 4}, {'B', 0, 4}, {'B', 0, 4}, {'D', 0, 3}, {'B', -1, 2}};
    ASSERT_EQ(pitches.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pitches[i].value(0) == expected[i])
            << "note " << i << ": " << pitches[i].value(0).cStep << pitches[i].value(0).nAlter << "/"
            << pitches[i].value(0).nOctave;
    SampleMusicScore score;
    score.clefs = {kMusicTreble};
    score.bars.resize(3);
    score.bars[0].staves = {notes};
    score.bars[1].staves = {{Head({4})}};
    score.bars[2].staves = {{Head({4})}};
    score.bars[2].staves[0][0].nClefBefore = kMusicTreble;
    EXPECT_EQ(SampleMusic::ClefsAtBarStarts(score, 0), QVector<int>({kMusicTreble, kMusicBass, kMusicBass}));
}

TEST_F(SampleMusicPageTest, TheScoreIsWrittenOnceAndCopiesAreNamedByTheirCopy)
{
    SampleSetOptions options;
    options.nSeed = 2;
    options.nPages = 2;
    options.copies = {SampleCopy::Clean, SampleCopy::Noisy, SampleCopy::Rotated};
    options.bMusic = true;
    const QVector<SamplePagePlan> plans = SampleSet::Plan(options);
    QStringList names, scores;
    for (const SamplePagePlan& plan : plans) {
        names << plan.name;
        if (!plan.score.isEmpty())
            scores << plan.score;
        EXPECT_EQ(plan.nDpi, 300);
    }
    EXPECT_EQ(names, QStringList({"m0000-1", "m0000-1-noise", "m0000-1-rot", "m0001-1", "m0001-1-noise",
                                  "m0001-1-rot"}));
    EXPECT_EQ(scores, QStringList({"m0000", "m0001"}));
    // A copy prints the composition its clean page does.
    const RenderedPage clean = SampleSet::Make(m_glyphs, plans[0], {});
    const RenderedPage noisy = SampleSet::Make(m_glyphs, plans[1], {});
    auto heads = [](const RenderedPage& page) {
        int nHeads = 0;
        for (const SampleSymbolTruth& symbol : page.truth.symbols)
            nHeads += symbol.label.startsWith(QLatin1String("head."));
        return nHeads;
    };
    EXPECT_GT(heads(clean), 0);
    EXPECT_EQ(heads(clean), heads(noisy));
    EXPECT_TRUE(noisy.musicXml.isEmpty());
}

} // namespace

namespace {

const char* const kClefLabels[kMusicClefs] = {"clef.treble", "clef.bass", "clef.alto", "clef.tenor",
                                              "clef.treble.8vb"};

TEST_F(SampleMusicPageTest, EverySystemStartsWithItsClefAndKeyAndOnlyTheFirstWithTheTime)
{
    int nChecked = 0;
    for (uint64_t nSeed : {3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(nSeed);
        const ComposedMusic music = SamplePageComposer::ComposeMusic(m_glyphs, nSeed, 300, 2481, 3508, 18.0);
        const ComposedPage& page = music.page;
        const int nStaves = music.score.clefs.size();
        ASSERT_EQ(page.staves.size(), nStaves * page.nSystems);
        ASSERT_GT(page.nSystems, 1);
        for (int s = 0; s < page.staves.size(); ++s) {
            const ComposedStaff& staff = page.staves[s];
            const double dTop = staff.lines.first().y1() - 0.5 * staff.dSpace;
            const double dBottom = staff.lines.last().y1() + 0.5 * staff.dSpace;
            const double dLeft = staff.lines.first().x1();
            int nClefs = 0, nKeySigns = 0, nTimeDigits = 0;
            double dFirstHead = 1e9, dLastSign = 0;
            for (const SampleElement& element : page.elements) {
                const QRectF box = element.path.boundingRect();
                if (box.center().y() < dTop || box.center().y() > dBottom || box.right() < dLeft)
                    continue;
                if (element.cls == QLatin1String("Clef")) {
                    ++nClefs;
                    EXPECT_EQ(element.label, QLatin1String(kClefLabels[music.score.clefs[s % nStaves]]));
                }
                nKeySigns += element.cls == QLatin1String("KeySig");
                nTimeDigits += element.cls == QLatin1String("TimeSig");
                if (element.cls == QLatin1String("Clef") || element.cls == QLatin1String("KeySig") ||
                    element.cls == QLatin1String("TimeSig"))
                    dLastSign = std::max(dLastSign, box.right());
                if (element.label.startsWith(QLatin1String("head.")))
                    dFirstHead = std::min(dFirstHead, box.left());
            }
            EXPECT_EQ(nClefs, 1) << "staff " << s;
            EXPECT_EQ(nKeySigns, std::abs(music.score.nKey)) << "staff " << s;
            if (staff.nSystem == 0)
                EXPECT_GT(nTimeDigits, 0) << "staff " << s;
            else
                EXPECT_EQ(nTimeDigits, 0) << "staff " << s;
            // The signs stand before the music.
            EXPECT_LT(dLastSign, dFirstHead) << "staff " << s;
            ++nChecked;
        }
    }
    EXPECT_GT(nChecked, 20);
}

// The final bar line closes the music with room before it, as the thin line ending every other system does:
// the last note's head or stem set against its thin stroke reads as one column with it.
TEST_F(SampleMusicPageTest, TheLastNoteStandsClearOfTheFinalBarLine)
{
    SampleMusicExtras extras;
    extras.bTuplets = true;
    int nChecked = 0;
    for (uint64_t nSeed : {1126u, 1073u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(nSeed);
        const ComposedMusic music = SamplePageComposer::ComposeMusic(
            m_glyphs, nSeed, 300, 2481, 3508, 18.0, false, SampleMusicLayout::MelodyOrPiano, extras);
        const ComposedPage& page = music.page;
        for (const ComposedStaff& staff : page.staves) {
            if (staff.nSystem + 1 != page.nSystems)
                continue;
            const double dTop = staff.lines.first().y1() - 0.5 * staff.dSpace;
            const double dBottom = staff.lines.last().y1() + 0.5 * staff.dSpace;
            double dFinal = -1, dMusicEnd = 0;
            for (const SampleElement& element : page.elements) {
                const QRectF box = element.path.boundingRect();
                if (element.label == QLatin1String("bar.final") && box.bottom() > dTop && box.top() < dBottom)
                    dFinal = box.left();
                // A head on or beside the staff, or its stem crossing it.
                const bool bNote = element.label.startsWith(QLatin1String("head.")) ||
                                   element.label.startsWith(QLatin1String("stem"));
                if (bNote && box.bottom() > dTop && box.top() < dBottom)
                    dMusicEnd = std::max(dMusicEnd, box.right());
            }
            ASSERT_GT(dFinal, 0);
            EXPECT_GE(dFinal - dMusicEnd, 0.5 * staff.dSpace);
            ++nChecked;
        }
    }
    EXPECT_GT(nChecked, 7);
}

} // namespace

namespace {

// The systems of a page, each a list of the vertical ranges of its staves.
QVector<QVector<std::pair<double, double>>> SystemBands(const ComposedPage& page)
{
    QVector<QVector<std::pair<double, double>>> systems(page.nSystems);
    for (const ComposedStaff& staff : page.staves)
        systems[staff.nSystem] << std::make_pair(staff.lines.first().y1(), staff.lines.last().y1());
    return systems;
}

int Root(QVector<int>& parent, int n)
{
    while (parent[n] != n)
        n = parent[n] = parent[parent[n]];
    return n;
}

} // namespace

// Printed systems stand apart however far their notes reach: a group far below one system and a group far
// above the next, set in the same columns, must not touch, or their beams and stems read as one group over
// both systems. Ink that touches (its boxes meeting) is followed from element to element; nothing so joined
// reaches two systems' staves.
TEST_F(SampleMusicPageTest, NoInkJoinsTheNotesOfTwoSystems)
{
    struct Case
    {
        uint64_t nSeed;
        int nPages;
        bool bTuplets;
    };
    // Sets whose groups of 32nds reach five ledger lines and more beyond their staves, and plain music.
    const Case cases[] = {{1301, 6, true}, {1073, 6, true}, {31, 4, false}};
    int nSystems = 0;
    for (const Case& c : cases) {
        SampleSetOptions options;
        options.nSeed = c.nSeed;
        options.nPages = c.nPages;
        options.copies = {SampleCopy::Clean};
        options.bMusic = true;
        options.extras.bTuplets = c.bTuplets;
        for (const SamplePagePlan& plan : SampleSet::Plan(options)) {
            SCOPED_TRACE(plan.name.toStdString() + " of seed " + std::to_string(c.nSeed));
            const ComposedMusic music =
                SamplePageComposer::ComposeMusic(m_glyphs, plan.nSeed, plan.nDpi, plan.nWidth, plan.nHeight,
                                                 plan.dSpace, plan.bLines, plan.layout, plan.extras);
            const ComposedPage& page = music.page;
            const auto systems = SystemBands(page);
            nSystems += systems.size();
            QVector<QRectF> boxes;
            for (const SampleElement& element : page.elements)
                if (!element.label.isEmpty()) // staff lines run through everything
                    boxes << element.path.boundingRect();
            QVector<int> parent(boxes.size());
            std::iota(parent.begin(), parent.end(), 0);
            for (int i = 0; i < boxes.size(); ++i)
                for (int j = i + 1; j < boxes.size(); ++j)
                    if (boxes[i].intersects(boxes[j]))
                        parent[Root(parent, i)] = Root(parent, j);
            // The system whose staves each joined piece reaches first, and where one reaches another's.
            QMap<int, int> reached;
            QStringList joints;
            for (int i = 0; i < boxes.size(); ++i) {
                for (int s = 0; s < systems.size(); ++s) {
                    for (const auto& band : systems[s]) {
                        if (boxes[i].bottom() < band.first || boxes[i].top() > band.second)
                            continue;
                        const int nRoot = Root(parent, i);
                        const int nFirst = reached.value(nRoot, s);
                        reached[nRoot] = nFirst;
                        if (nFirst != s)
                            joints << QStringLiteral("systems %1 and %2 at x %3")
                                          .arg(nFirst)
                                          .arg(s)
                                          .arg(boxes[i].left(), 0, 'f', 0);
                    }
                }
            }
            EXPECT_TRUE(joints.isEmpty()) << joints.join(QStringLiteral(", ")).toStdString();
        }
    }
    EXPECT_GT(nSystems, 60);
}

// A full page whose next system, moved down clear of the notes above it, no longer fits ends with the system
// above it: that one closes the page with the final bar line, as the truth's last bar does.
TEST_F(SampleMusicPageTest, ASystemMovedOffThePageLeavesTheOneAboveItToEndThePage)
{
    struct Case
    {
        uint64_t nSeed;
        double dSpace;
    };
    // Compositions with groups of 32nds whose last system, moved down, would leave the page.
    const Case cases[] = {{552877222446039657ULL, 20.44},
                          {14316662117168456542ULL, 15.83},
                          {17740798076944826605ULL, 25.56},
                          {3178997221799523086ULL, 18.85}};
    SampleMusicExtras extras;
    extras.bTuplets = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSeed);
        const ComposedMusic music = SamplePageComposer::ComposeMusic(
            m_glyphs, c.nSeed, 300, 2481, 3507, c.dSpace, false, SampleMusicLayout::MelodyOrPiano, extras);
        const ComposedPage& page = music.page;
        ASSERT_FALSE(page.staves.isEmpty());
        const ComposedStaff& last = page.staves.last();
        EXPECT_EQ(last.nSystem + 1, page.nSystems);
        EXPECT_LT(last.lines.last().y1() + 5 * last.dSpace, page.nHeight);
        int nBarLines = 0, nFinals = 0;
        double yFinal = 0;
        for (const SampleElement& element : page.elements) {
            if (element.cls != QLatin1String("BarLine") || element.label == QLatin1String("bar.system"))
                continue;
            ++nBarLines;
            if (element.label == QLatin1String("bar.final")) {
                ++nFinals;
                yFinal = element.path.boundingRect().bottom();
            }
        }
        // One bar line after each bar the page keeps, the last of them the final one, on the last system.
        EXPECT_EQ(nBarLines, music.score.bars.size());
        EXPECT_EQ(nFinals, 1);
        EXPECT_GE(yFinal, last.lines.last().y1());
    }
}
