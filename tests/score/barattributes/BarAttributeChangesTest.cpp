#include "../notes/NotesFixture.h"

#include "score/barattributes/BarAttributeChanges.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/playback/CScPlayOrder.h"
#include "score/spacing/CScGuideBar.h"

#include <QPointer>

namespace {

struct Pitch
{
    int key;
    int step;
    bool operator==(const Pitch& o) const { return key == o.key && step == o.step; }
};

std::ostream& operator<<(std::ostream& out, const Pitch& p)
{
    return out << "(key " << p.key << ", step " << p.step << ")";
}

// Key changes and clef changes are tested in both layouts: the notation layout derives keys from the written
// notes, the scan layout keeps them.
class BarAttributeChangesTest : public NotesTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ApplicationMode::Set(GetParam());
    }

    QVector<Pitch> Pitches(CScBar* bar)
    {
        QVector<Pitch> pitches;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub)) {
                for (int i = 0; i < chord->GetNoteHeadCount(); ++i)
                    pitches.append({chord->GetNoteHead(i)->GetMIDIKey(), chord->GetNoteHead(i)->GetDiat()});
            }
        }
        return pitches;
    }
    CScChordSymbolMsg* AddSymbol(CScBar* bar, char root, char bass)
    {
        auto* symbol = new CScChordSymbolMsg(bar);
        symbol->SetRootKeyChar(root);
        symbol->SetBaseKeyChar(bass);
        bar->AddSubObject(symbol);
        return symbol;
    }
    // Runs the change as one edit transaction.
    template <typename F> void InTransaction(F change)
    {
        CScActionManager* manager = score.GetActionManager();
        manager->StartAction(CMString("Change"), true);
        change();
        manager->EndAction();
    }
    QVector<CScClefMsg*> Clefs(CScBar* bar)
    {
        QVector<CScClefMsg*> clefs;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* clef = qobject_cast<CScClefMsg*>(sub); clef && !clef->IsDeleted())
                clefs.append(clef);
        }
        return clefs;
    }
};

TEST_P(BarAttributeChangesTest, CMajorToDMajorMovesNotesAndChordSymbolsInOneUndoStep)
{
    AddChord(Bar(0), 0, 3, {35, 37}); // C4 and E4
    AddChord(Bar(0), 480, 3, {39});   // G4
    CScChordSymbolMsg* symbol = AddSymbol(Bar(0), 'C', 'G');
    const QVector<Pitch> before = Pitches(Bar(0));
    // A chord keeps its heads from the top down.
    ASSERT_EQ(before, (QVector<Pitch>{{64, 37}, {60, 35}, {67, 39}}));

    CScKeySignMsg dMajor(nullptr);
    dMajor.SetKey(1, 2);
    InTransaction([&] { ChangeKeySign(Bar(0), &dMajor, true, 0, true, false); });
    EXPECT_EQ(Bar(0)->GetKeyAcciKind(), 1);
    EXPECT_EQ(Bar(0)->GetKeyAcciCount(), 2);
    // Up a major second: D4, F sharp 4 (in the key), A4.
    EXPECT_EQ(Pitches(Bar(0)), (QVector<Pitch>{{66, 38}, {62, 36}, {69, 40}}));
    EXPECT_EQ(symbol->GetRootKeyChar(), 'D');
    EXPECT_EQ(symbol->GetRootAcci(), 0);
    EXPECT_EQ(symbol->GetBaseKeyChar(), 'A');

    score.GetActionManager()->Undo();
    EXPECT_EQ(Bar(0)->GetKeyAcciCount(), 0);
    EXPECT_EQ(Pitches(Bar(0)), before);
    EXPECT_EQ(symbol->GetRootKeyChar(), 'C');
    EXPECT_EQ(symbol->GetBaseKeyChar(), 'G');
}

// D major to G major without moving the notes: every note sounds as before, and the accidentals are what G
// major now asks for (the C sharp shows its sharp, the C natural loses its natural, a C sharp later in the
// bar needs none after the first). A sharp the user forced on stays.
TEST_P(BarAttributeChangesTest, AKeyChangeWithoutTransposingKeepsPitchesAndShowsTheAccidentalsItNeeds)
{
    Bar(0)->SetKeySign(1, 2);
    CScStem* cSharp = AddChord(Bar(0), 0, 3, {35});
    cSharp->GetNoteHead(0)->SetMIDIKey(61);
    CScStem* cNatural = AddChord(Bar(0), 480, 3, {42}); // C5, its natural shown under D major
    cNatural->GetNoteHead(0)->SetVarietyShow(true);
    CScStem* fSharp = AddChord(Bar(0), 960, 3, {38});
    fSharp->GetNoteHead(0)->SetMIDIKey(66);
    CScStem* againSharp = AddChord(Bar(0), 1440, 3, {35});
    againSharp->GetNoteHead(0)->SetMIDIKey(61);
    CScStem* forced = AddChord(Bar(1), 0, 3, {38}); // F sharp 4 with a courtesy sharp
    forced->GetNoteHead(0)->SetMIDIKey(66);
    forced->GetNoteHead(0)->SetVarietyShow(true);
    forced->GetNoteHead(0)->SetVarietyForcedShow(true);
    Bar(1)->SetKeySign(1, 2);
    const QVector<Pitch> before = Pitches(Bar(0)) + Pitches(Bar(1));

    CScKeySignMsg gMajor(nullptr);
    gMajor.SetKey(1, 1);
    InTransaction([&] {
        ChangeKeySign(Bar(0), &gMajor, false, 0, false, false);
        ChangeKeySign(Bar(1), &gMajor, false, 0, false, false);
    });
    EXPECT_EQ(Pitches(Bar(0)) + Pitches(Bar(1)), before);
    EXPECT_TRUE(cSharp->GetNoteHead(0)->IsShowVariety()) << "C sharp in G major";
    EXPECT_FALSE(cNatural->GetNoteHead(0)->IsShowVariety()) << "C natural in G major";
    EXPECT_FALSE(fSharp->GetNoteHead(0)->IsShowVariety()) << "F sharp in G major";
    EXPECT_FALSE(againSharp->GetNoteHead(0)->IsShowVariety()) << "a C sharp after the first in the bar";
    EXPECT_TRUE(forced->GetNoteHead(0)->IsShowVariety() || forced->GetNoteHead(0)->IsForcedShowVariety());

    // The notes stay what they are through the bar's next pass over its written notes too.
    Bar(0)->RefreshInVrcMode();
    EXPECT_EQ(Pitches(Bar(0)) + Pitches(Bar(1)), before);

    score.GetActionManager()->Undo();
    EXPECT_EQ(Bar(0)->GetKeyAcciCount(), 2);
    EXPECT_EQ(Pitches(Bar(0)) + Pitches(Bar(1)), before);
    EXPECT_FALSE(cSharp->GetNoteHead(0)->IsShowVariety());
    EXPECT_TRUE(cNatural->GetNoteHead(0)->IsShowVariety());
}

TEST_P(BarAttributeChangesTest, IntervalDirectionAndSameAccidentals)
{
    struct Case
    {
        unsigned char fromKind, fromCount, toKind, toCount;
        bool toMajor;
        char direction;
        Pitch start;
        Pitch expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false, 0, {60, 35}, {60, 35}}, // A minor's signature: nothing moves
        {0, 0, 1, 2, true, 2, {60, 35}, {50, 29}},  // to D major downwards: a minor seventh down
        {1, 7, 2, 5, true, 0, {61, 35}, {61, 36}},  // C sharp major to D flat major: C sharp becomes D flat
        {0, 0, 2, 2, true, 0, {60, 35}, {58, 34}},  // to B flat major: down a major second
    };
    for (const Case& c : cases) {
        Bar(0)->DeleteAllSubObjects();
        Bar(0)->SetKeySign(c.fromKind, c.fromCount);
        CScStem* chord = AddChord(Bar(0), 0, 3, {c.start.step});
        chord->GetNoteHead(0)->SetMIDIKey(static_cast<unsigned char>(c.start.key));
        CScKeySignMsg target(nullptr);
        target.SetKey(c.toKind, c.toCount);
        target.SetMajor(c.toMajor);
        ChangeKeySign(Bar(0), &target, true, c.direction, false, false);
        auto* key = qobject_cast<CScKeySignMsg*>(Bar(0)->GetKeySign());
        EXPECT_EQ(key->IsMajor(), c.toMajor);
        EXPECT_EQ(Pitches(Bar(0)), QVector<Pitch>{c.expected})
            << int(c.fromKind) << "/" << int(c.fromCount) << " to " << int(c.toKind) << "/" << int(c.toCount);
    }
}

TEST_P(BarAttributeChangesTest, TransposedStepsAndKeysStayInRange)
{
    CScStem* low = AddChord(Bar(0), 0, 3, {1});
    low->GetNoteHead(0)->SetMIDIKey(2);
    CScStem* high = AddChord(Bar(0), 480, 3, {73});
    high->GetNoteHead(0)->SetMIDIKey(126);
    TransposeBarNotes(Bar(0), false, 2, 3);
    EXPECT_EQ(low->GetNoteHead(0)->GetDiat(), 0);
    EXPECT_EQ(low->GetNoteHead(0)->GetMIDIKey(), 0);
    TransposeBarNotes(Bar(0), true, 4, 7);
    EXPECT_EQ(high->GetNoteHead(0)->GetDiat(), 74);
    EXPECT_EQ(high->GetNoteHead(0)->GetMIDIKey(), 127);
}

TEST_P(BarAttributeChangesTest, NoKeyChangeWithoutTemplateOrOnStavesWithoutKeys)
{
    AddChord(Bar(0), 0, 3, {35});
    ChangeKeySign(Bar(0), nullptr, true, 0, true, false);
    EXPECT_EQ(Bar(0)->GetKeyAcciCount(), 0);
    upper->ChangeStaffType(CScStaff::kTypeDrum1, false);
    CScKeySignMsg dMajor(nullptr);
    dMajor.SetKey(1, 2);
    EXPECT_FALSE(CanChangeKeySign(Bar(0)));
    ChangeKeySign(Bar(0), &dMajor, true, 0, true, false);
    EXPECT_EQ(Bar(0)->GetKeyAcciCount(), 0);
}

TEST_P(BarAttributeChangesTest, ClefFromALaterBarPutsACourtesyClefInTheBarBefore)
{
    CScStem* chord = AddChord(Bar(2), 0, 3, {37}); // E4 on the bottom line of the treble staff
    const int y = chord->GetNoteHead(0)->GetPosY();
    CScGuideBar* column = Bar(1)->GetSuperGuideBar();
    InTransaction([&] { Bar(2)->ChangeClef(2, 0); });
    EXPECT_EQ(Bar(0)->GetClefType(), 1);
    EXPECT_EQ(Bar(1)->GetClefType(), 1);
    EXPECT_EQ(Bar(2)->GetClefType(), 2);
    EXPECT_EQ(Bar(3)->GetClefType(), 2);
    // Mode 0: the note keeps its pitch and moves up on the bass staff.
    EXPECT_EQ(chord->GetNoteHead(0)->GetMIDIKey(), 64);
    EXPECT_LT(chord->GetNoteHead(0)->GetPosY(), y);

    const QVector<CScClefMsg*> courtesy = Clefs(Bar(1));
    ASSERT_EQ(courtesy.size(), 1);
    EXPECT_EQ(courtesy[0]->GetClefType(), 2);
    EXPECT_EQ(courtesy[0]->GetClefSize(), 75);
    EXPECT_EQ(courtesy[0]->GetStoredTimePosition(), column->GetMaxVisibleBarDuration());
    // It stands its own width left of the time slice at the bar's end; the scan layout keeps the x given.
    EXPECT_EQ(courtesy[0]->GetTimeSliceOffsetX(), -courtesy[0]->GetBoundRect().width());
    if (GetParam() == ApplicationMode::kScan) {
        EXPECT_EQ(courtesy[0]->GetPosX(),
                  column->GetViewWidth() - column->GetWidthPreview() - 3 * LineSpace());
    }
    EXPECT_EQ(Bar(1)->GetEndClefType(), 2);
    EXPECT_TRUE(Clefs(Bar(0)).isEmpty());

    score.GetActionManager()->Undo();
    EXPECT_EQ(Bar(2)->GetClefType(), 1);
    EXPECT_EQ(Bar(3)->GetClefType(), 1);
    EXPECT_TRUE(Clefs(Bar(1)).isEmpty());
    EXPECT_EQ(chord->GetNoteHead(0)->GetPosY(), y);
}

TEST_P(BarAttributeChangesTest, ClefFromTheFirstBarHasNoCourtesyClefAndKeepsPlacesInMode1)
{
    CScStem* chord = AddChord(Bar(1), 0, 3, {37});
    const int y = chord->GetNoteHead(0)->GetPosY();
    SetClefFromBar(Bar(0), 2, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Bar(i)->GetClefType(), 2);
    // Mode 1: the head keeps its place (the bottom line), which under the bass clef is G2.
    EXPECT_EQ(chord->GetNoteHead(0)->GetPosY(), y);
    EXPECT_EQ(chord->GetNoteHead(0)->GetDiat(), 25);
    EXPECT_EQ(chord->GetNoteHead(0)->GetMIDIKey(), 43);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Clefs(Bar(i)).isEmpty());
}

TEST_P(BarAttributeChangesTest, ASecondChangeReplacesTheCourtesyClefAndTheWalkStopsAtAClefChange)
{
    auto* inner = new CScClefMsg(Bar(3));
    inner->SetClefType(3);
    inner->SetPosX(100);
    inner->SetTimePosition(480);
    Bar(3)->AddSubObject(inner);
    SetClefFromBar(Bar(2), 2, 0);
    EXPECT_EQ(Bar(3)->GetClefType(), 2);
    SetClefFromBar(Bar(2), 5, 0);
    const QVector<CScClefMsg*> courtesy = Clefs(Bar(1));
    ASSERT_EQ(courtesy.size(), 1);
    EXPECT_EQ(courtesy[0]->GetClefType(), 5);

    // A bar showing a start clef other than the one replaced ends the walk.
    Bar(3)->SetClefType(1);
    SetClefFromBar(Bar(2), 6, 0);
    EXPECT_EQ(Bar(2)->GetClefType(), 6);
    EXPECT_EQ(Bar(3)->GetClefType(), 1);
}

TEST_P(BarAttributeChangesTest, AnUndoneCourtesyClefIsDestroyedWithItsHistory)
{
    InTransaction([&] { Bar(2)->ChangeClef(2, 0); });
    const QVector<CScClefMsg*> courtesy = Clefs(Bar(1));
    ASSERT_EQ(courtesy.size(), 1);
    QPointer<CScClefMsg> watched(courtesy[0]);
    score.GetActionManager()->Undo();
    EXPECT_TRUE(Clefs(Bar(1)).isEmpty());
    // A new action discards the undone one; the clef it created goes with it.
    InTransaction([&] { Bar(0)->SetEndBarLineKind(5); });
    EXPECT_TRUE(watched.isNull());
}

TEST_P(BarAttributeChangesTest, DeletingAClefChangePutsTheNotesBehindItBack)
{
    CScStem* before = AddChord(Bar(1), 0, 3, {37});
    CScStem* behind = AddChord(Bar(1), 960, 3, {37});
    CScStem* next = AddChord(Bar(2), 0, 3, {39});
    // The scan layout leaves the chords where they were put.
    if (GetParam() == ApplicationMode::kScan) {
        before->SetPosX(4 * LineSpace());
        behind->SetPosX(20 * LineSpace());
    }
    const int yBehind = behind->GetNoteHead(0)->GetPosY();
    const int yNext = next->GetNoteHead(0)->GetPosY();
    const int x = (before->GetPosX() + behind->GetPosX()) / 2;
    ASSERT_LT(before->GetPosX(), x);
    ASSERT_LT(x, behind->GetPosX());

    // A bass clef change between the two chords, carried on into the next bar.
    auto* change = new CScClefMsg(Bar(1));
    change->SetClefType(2);
    change->SetClefSize(75);
    change->SetPosX(x);
    Bar(1)->AddSubObject(change);
    ASSERT_TRUE(ApplyClefChangeToBar(Bar(1), 2, 1, x, 0));
    ASSERT_TRUE(ApplyClefChangeToBar(Bar(2), 2, 1, -1, 0));
    ASSERT_EQ(Bar(2)->GetClefType(), 2);
    ASSERT_NE(behind->GetNoteHead(0)->GetPosY(), yBehind);

    InTransaction([&] { change->SetAttribute(MakeActionCode("DelO"), 0, nullptr); });
    EXPECT_TRUE(change->IsDeleted());
    EXPECT_EQ(Bar(2)->GetClefType(), 1);
    EXPECT_EQ(behind->GetNoteHead(0)->GetPosY(), yBehind);
    EXPECT_EQ(next->GetNoteHead(0)->GetPosY(), yNext);
    EXPECT_EQ(behind->GetNoteHead(0)->GetMIDIKey(), 64);
    EXPECT_EQ(next->GetNoteHead(0)->GetMIDIKey(), 67);
}

TEST_P(BarAttributeChangesTest, NoClefChangeOnDrumTablatureAndNumberStaves)
{
    for (unsigned char type : {CScStaff::kTypeDrum1, CScStaff::kTypeTablature, CScStaff::kTypeNumber}) {
        upper->ChangeStaffType(type, false);
        const unsigned char clef = Bar(1)->GetClefType();
        SetClefFromBar(Bar(1), 2, 0);
        EXPECT_EQ(Bar(1)->GetClefType(), clef) << int(type);
        EXPECT_TRUE(Clefs(Bar(0)).isEmpty());
    }
}

TEST_P(BarAttributeChangesTest, BarLineKindsAndTheColumnsRepeatBits)
{
    CScGuideBar* column = Bar(1)->GetSuperGuideBar();
    // This bar only in a score of two staves: the column keeps its bits.
    SetBarLineKind(Bar(1), 2, true);
    EXPECT_EQ(Bar(1)->GetStartBarLineKind(), 2);
    EXPECT_EQ(Bar(1, lower)->GetStartBarLineKind(), 0);
    EXPECT_EQ(column->GetRepeatBarLine(), 0);

    struct Step
    {
        unsigned char kind;
        int bits;
        int start;
        int end;
    };
    const Step steps[] = {{2, 1, 2, 1}, {3, 3, 2, 3}, {4, 1, 2, 4}, {1, 0, 0, 1}};
    for (const Step& step : steps) {
        Bar(1)->SetBarLineKind(step.kind, false);
        EXPECT_EQ(column->GetRepeatBarLine(), step.bits) << int(step.kind);
        for (CScStaff* staff : {upper, lower}) {
            EXPECT_EQ(Bar(1, staff)->GetStartBarLineKind(), step.start) << int(step.kind);
            EXPECT_EQ(Bar(1, staff)->GetEndBarLineKind(), step.end) << int(step.kind);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, BarAttributeChangesTest,
                         ::testing::Values(int(ApplicationMode::kNotation), int(ApplicationMode::kScan)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == ApplicationMode::kNotation ? "Notation" : "Scan";
                         });

TEST_F(NotesTest, SingleStaffBarLineKindSetsTheColumnEvenForOneBar)
{
    std::unique_ptr<CScScore> one = kit::MakeNewScore({"Flute"}, 2);
    CScBar* bar = kit::AllStaves(one.get())[0]->GetBarAt(0);
    SetBarLineKind(bar, 2, true);
    EXPECT_EQ(one->GetPartList()->GetGuideBarAt(0)->GetRepeatBarLine(), 1);
    SetBarLineKind(bar, 1, true);
    EXPECT_EQ(one->GetPartList()->GetGuideBarAt(0)->GetRepeatBarLine(), 0);
}

TEST_F(NotesTest, ARepeatBarLineReachesThePlayOrder)
{
    std::unique_ptr<CScScore> one = kit::MakeNewScore({"Flute"}, 3);
    one->RecalcPlaybackTimes();
    ASSERT_EQ(one->GetPlayOrderArray()->GetCount(), 3);
    // An end repeat after the second bar plays the first two bars twice.
    SetBarLineKind(kit::AllStaves(one.get())[0]->GetBarAt(1), 3, false);
    EXPECT_EQ(one->GetPlayOrderArray()->GetCount(), 5);
    SetBarLineKind(kit::AllStaves(one.get())[0]->GetBarAt(1), 1, false);
    EXPECT_EQ(one->GetPlayOrderArray()->GetCount(), 3);
}

} // namespace
