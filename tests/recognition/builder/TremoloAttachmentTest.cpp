// Tremolo records of the engine's systems become stroke marks on one chord or a tremolo between two.

#include "BuilderFixture.h"

#include "recognition/builder/TremoloAttachment.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTremolo.h"

#include <vector>

namespace {

class TremoloAttachmentTest : public BuilderTest
{
protected:
    // A record anchored at engine point (x, y) relative to the system, and for two-note tremolos at (x2, y2).
    static SEMTremol Record(int kind, int extra, int x, int y, int x2 = 0, int y2 = 0)
    {
        SEMTremol r{};
        r.nKind = kind;
        r.nFamilyCount = extra;
        r.ptLeftPos = {y, x};
        r.ptRightPos = {y2, x2};
        r.nDirect = 0;
        return r;
    }

    // Builds one staff (top 100) with the bar's messages and the system's tremolo records, through the
    // whole page build.
    void BuildWithTremolos(std::vector<SEMMsg> bar, std::vector<SEMTremol> records)
    {
        tree = std::make_unique<semkit::SemTree>(DefaultTree());
        bar.push_back(semkit::Barline(400));
        OneSystem(*tree, {100}, {bar});
        tree->Finish();
        tremolos = std::move(records);
        SEMSystem& system = tree->Page()->pSystems[0];
        system.pTremols = tremolos.empty() ? nullptr : tremolos.data();
        system.nTremolCount = static_cast<int32_t>(tremolos.size());
        system.nTremolArraySize = system.nTremolCount;
        MakeBuilder();
        builder->Load(tree->Data(), &widths, &heights);
    }

    std::unique_ptr<semkit::SemTree> tree;
    std::vector<SEMTremol> tremolos;
};

TEST_F(TremoloAttachmentTest, StrokesAcrossAHalfNoteStemBecomeOneMarkCountingEveryStroke)
{
    struct Case
    {
        int extra;
        short markKind;
    };
    // One stroke is kind 20; stacked strokes add one each, four strokes being the most.
    const Case cases[] = {{0, 20}, {1, 21}, {3, 23}, {5, 23}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        // Half note on the middle line at staff column 40; the anchor lies a space above its head.
        BuildWithTremolos({semkit::Chord(40, true, 2, {0})}, {Record(1, c.extra, 48, 16)});
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 1) << c.extra;
        EXPECT_EQ(notes[0]->GetNoteType(), 2) << c.extra;
        EXPECT_EQ(MarkKinds(notes[0]), QList<short>{c.markKind}) << c.extra;
    }
}

TEST_F(TremoloAttachmentTest, AStrokeOnAShortNoteTakesItsFlagsOrItsBeam)
{
    struct Case
    {
        const char* name;
        int flags, beams; // beams: lines between the two chords, 0 for flagged chords
        bool beamAfter;
    };
    // The stroke crosses the first chord's stem. A sixteenth keeps one flag's value, and a beam read
    // across its stem was the strokes: it goes, for both chords. An eighth keeps its value and its beam.
    const Case cases[] = {{"flagged sixteenth", 2, 0, false},
                          {"beamed sixteenths", 0, 2, false},
                          {"beamed eighths", 0, 1, true}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        SEMMsg a = semkit::Chord(40, true, 3, {0}, c.flags);
        SEMMsg b = semkit::Chord(120, true, 3, {0}, c.flags);
        if (c.beams > 0) {
            a = semkit::Beamed(a, 1, 2, 0, c.beams);
            b = semkit::Beamed(b, 1, 2, c.beams, 0);
        }
        BuildWithTremolos({a, b}, {Record(1, 0, 48, 16)});
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 2) << c.name;
        CScBaseNote* first = notes[0]->GetPosX() < notes[1]->GetPosX() ? notes[0] : notes[1];
        CScBaseNote* second = first == notes[0] ? notes[1] : notes[0];
        EXPECT_EQ(first->GetNoteType(), 4) << c.name;
        EXPECT_EQ(first->GetBeam() != nullptr, c.beamAfter) << c.name;
        EXPECT_EQ(second->GetBeam() != nullptr, c.beamAfter) << c.name;
        EXPECT_EQ(MarkKinds(first), QList<short>{20}) << c.name;
        EXPECT_TRUE(MarkKinds(second).isEmpty()) << c.name;
    }
}

TEST_F(TremoloAttachmentTest, StrokesBetweenBeamedChordsAreTheirBeamsLines)
{
    // Four beamed eighths and a two-note record joining the first two: the beam stays whole, no
    // tremolo is made and no value changes.
    std::vector<SEMMsg> bar;
    const int xs[] = {40, 120, 200, 280};
    for (int k = 0; k < 4; ++k)
        bar.push_back(semkit::Beamed(semkit::Chord(xs[k], true, 3, {0}), 1, 4, k == 0 ? 0 : 1, k == 3 ? 0 : 1));
    BuildWithTremolos(bar, {Record(2, 1, 52, 16, 132, 16)});
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 4);
    CScBeam* beam = notes[0]->GetBeam();
    ASSERT_NE(beam, nullptr);
    for (CScBaseNote* note : notes) {
        EXPECT_EQ(note->GetBeam(), beam);
        EXPECT_EQ(note->GetNoteType(), 4);
        EXPECT_EQ(qobject_cast<CScStem*>(note)->GetTremolo(), nullptr);
    }
}

TEST_F(TremoloAttachmentTest, AChordWithStrokesAlreadyGetsNoSecondMark)
{
    BuildWithTremolos({semkit::Chord(40, true, 2, {0})}, {Record(1, 1, 48, 16), Record(1, 0, 50, 16)});
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(MarkKinds(notes[0]), QList<short>{21});
}

TEST_F(TremoloAttachmentTest, ATwoNoteTremoloLinksBothChordsWithEveryStroke)
{
    // Two half notes; three strokes between them (two stacked on the first).
    BuildWithTremolos({semkit::Chord(40, true, 2, {0}), semkit::Chord(160, true, 2, {0})},
                      {Record(2, 2, 52, 16, 172, 16), Record(1, -1, 300, 16)});
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 2);
    auto* a = qobject_cast<CScStem*>(notes[0]);
    auto* b = qobject_cast<CScStem*>(notes[1]);
    ASSERT_TRUE(a && b);
    CScTremolo* tremolo = a->GetTremolo();
    ASSERT_NE(tremolo, nullptr);
    EXPECT_EQ(b->GetTremolo(), tremolo);
    EXPECT_EQ(tremolo->GetTremoloKind() + 1, 3); // strokes drawn: the kind + 1
    EXPECT_TRUE((tremolo->GetStartStem() == a && tremolo->GetLastStem() == b) ||
                (tremolo->GetStartStem() == b && tremolo->GetLastStem() == a));
    // Each half note of an alternating pair is written as a quarter; the removed record marked nothing.
    EXPECT_EQ(a->GetNoteType(), 3);
    EXPECT_EQ(b->GetNoteType(), 3);
    EXPECT_TRUE(MarkKinds(a).isEmpty());
    EXPECT_TRUE(MarkKinds(b).isEmpty());
}

TEST_F(TremoloAttachmentTest, OnlyTheBuildersOwnScoreIsEdited)
{
    // The page is built without records; its system is then offered with one, first by a builder of
    // another score (the page's score is shown elsewhere by then), then by its own builder.
    BuildWithTremolos({semkit::Chord(40, true, 2, {0})}, {});
    CScSystem* system = builder->GetPage()->GetSystemAt(0);
    ASSERT_NE(system, nullptr);
    SEMSystem engineSystem = tree->Page()->pSystems[0];
    tremolos = {Record(1, 1, 48, 16)};
    engineSystem.pTremols = tremolos.data();
    engineSystem.nTremolCount = engineSystem.nTremolArraySize = 1;

    CScScore other;
    CLoadSem otherBuilder(&other, kResolution, kResolution);
    otherBuilder.ApplySettings(0, true, true);
    AttachTremolosToSystem(otherBuilder, &other, system, &engineSystem);
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(MarkKinds(notes[0]).isEmpty());

    AttachTremolosToSystem(*builder, score.get(), system, &engineSystem);
    EXPECT_EQ(MarkKinds(notes[0]), QList<short>{21});
}

TEST_F(TremoloAttachmentTest, AnchorsOutsideTheSystemsStavesAttachNothing)
{
    SEMTremol wrongStaff = Record(1, 0, 48, 16);
    wrongStaff.nStaffNo = 3;
    BuildWithTremolos({semkit::Chord(40, true, 2, {0})}, {wrongStaff, Record(2, 1, 48, 16, 60, 16)});
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 1);
    // No such staff; and a two-note tremolo whose ends find the same chord links nothing.
    EXPECT_TRUE(MarkKinds(notes[0]).isEmpty());
    EXPECT_EQ(qobject_cast<CScStem*>(notes[0])->GetTremolo(), nullptr);
    EXPECT_EQ(notes[0]->GetNoteType(), 2);
}

} // namespace
