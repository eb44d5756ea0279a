#include "../notes/NotesFixture.h"

#include "kit/Bytes.h"
#include "score/connectors/CScBeam.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPart.h"
#include "score/selection/CPtrConvertor.h"
#include "score/selection/CScSelect.h"

namespace {

// Beam cases on small bars built through the API, in both application modes.
class CScBeamTest : public NotesTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ApplicationMode::Set(GetParam());
        ASSERT_EQ(LineSpace(), 24);
    }
    CScBeam* NewBeam()
    {
        return qobject_cast<CScBeam*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    }
    // Chords of the types at consecutive times (by their lengths) from the time, one head each.
    QVector<CScBaseNote*> Run(CScBar* bar, const QVector<int>& types, const QVector<int>& steps, int time = 0)
    {
        QVector<CScBaseNote*> notes;
        for (int i = 0; i < types.size(); ++i) {
            const int step = steps.value(i, steps.last());
            if (step < 0) {
                auto* rest = new CScRest(bar);
                rest->SetTimePosition(time);
                rest->SetNoteDuration(static_cast<unsigned char>(types[i]), 0);
                bar->AddSubObject(rest);
                notes.append(rest);
            } else {
                notes.append(AddChord(bar, time, static_cast<unsigned char>(types[i]), {step}));
            }
            // The scan layout answers stored x values: give the notes a plain spacing there too.
            notes.last()->SetBasePosX(time / 4);
            time += score.GetNoteTicks(static_cast<unsigned char>(types[i]), 0);
        }
        return notes;
    }
    static int StemLength(CScBaseNote* note)
    {
        auto* chord = qobject_cast<CScStem*>(note);
        return chord ? chord->GetStemLengthNow() : 0;
    }
};

INSTANTIATE_TEST_SUITE_P(BothLayouts, CScBeamTest,
                         ::testing::Values(ApplicationMode::kNotation, ApplicationMode::kScan));

TEST_P(CScBeamTest, ThicknessPitchAndRunOut)
{
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 4}, {41});
    CScBeam* beam = NewBeam();
    ASSERT_TRUE(beam->SetBeamNotes(notes[0], notes[1], true));
    EXPECT_EQ(beam->GetBeamThickness(), 12);
    EXPECT_EQ(beam->GetBeamLinePitch(), 18);
    EXPECT_EQ(beam->GetBreakExtensionLenX(), 96);
    beam->SetSizePercent(50);
    EXPECT_EQ(beam->GetBeamThickness(), 6);
    EXPECT_EQ(beam->GetBeamLinePitch(), 4 + 6) << "the gap is at least 4";
}

TEST_P(CScBeamTest, BeamsAreRefusedToASingleNoteAndOverAQuarter)
{
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 3, 4}, {41});
    CScBeam* beam = NewBeam();
    EXPECT_FALSE(beam->SetBeamNotes(notes[0], notes[0], true));
    EXPECT_FALSE(beam->SetBeamNotes(notes[0], notes[2], true));
    EXPECT_FALSE(beam->SetBeamNotes(notes[0], nullptr, true));
    for (CScBaseNote* note : notes)
        EXPECT_EQ(note->GetBeam(), nullptr);
    EXPECT_FALSE(beam->IsLinked());
}

TEST_P(CScBeamTest, LineCountsBetweenNeighbours)
{
    struct Case
    {
        QVector<int> types;
        QVector<int> steps; // -1: a rest
        QVector<int> left;  // full << 4 | partial, per note
        QVector<int> right;
    };
    const Case cases[] = {
        {{4, 5, 4}, {41}, {0x00, 0x11, 0x10}, {0x10, 0x10, 0x00}},
        {{4, 4, 4}, {41, -1, 41}, {0x00, 0x10, 0x10}, {0x10, 0x10, 0x00}},
        {{5, 5}, {41}, {0x00, 0x20}, {0x20, 0x00}},
        {{4, 6}, {41}, {0x00, 0x12}, {0x10, 0x00}},
        {{6, 4}, {41}, {0x00, 0x10}, {0x12, 0x00}},
    };
    int bar = 0;
    for (const Case& c : cases) {
        QVector<CScBaseNote*> notes = Run(Bar(bar++ % 4), c.types, c.steps);
        CScBeam* beam = NewBeam();
        ASSERT_TRUE(beam->SetBeamNotes(notes.first(), notes.last(), true));
        for (int i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i]->GetBeam(), beam);
            EXPECT_EQ(notes[i]->GetLeftBeamCount() << 4 | notes[i]->GetLeftPartialBeamCount(), c.left[i])
                << "note " << i << " of case " << bar;
            EXPECT_EQ(notes[i]->GetRightBeamCount() << 4 | notes[i]->GetRightPartialBeamCount(), c.right[i])
                << "note " << i << " of case " << bar;
        }
        beam->UnlinkNotes();
        for (CScBaseNote* note : notes)
            note->Delete(false);
    }
}

TEST_P(CScBeamTest, FourEighthsOnTheMiddleLineGoDownWithStemsOfThreeAndAHalfSpacesLessHalfTheThickness)
{
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 4, 4, 4}, {41});
    CScBeam* beam = NewBeam();
    ASSERT_TRUE(beam->SetBeamNotes(notes.first(), notes.last(), true));
    for (CScBaseNote* note : notes) {
        EXPECT_EQ(qobject_cast<CScStem*>(note)->GetAutoStemType(), 2);
        EXPECT_EQ(StemLength(note), 84 - 6);
    }
}

TEST_P(CScBeamTest, TheShortestValueSetsEveryStem)
{
    QVector<CScBaseNote*> sixteenth = Run(Bar(0), {4, 5, 4, 4}, {41});
    CScBeam* a = NewBeam();
    ASSERT_TRUE(a->SetBeamNotes(sixteenth.first(), sixteenth.last(), true));
    EXPECT_EQ(StemLength(sixteenth.first()), 84 - 6);

    QVector<CScBaseNote*> thirtySecond = Run(Bar(1), {4, 6, 4, 4}, {41});
    CScBeam* b = NewBeam();
    ASSERT_TRUE(b->SetBeamNotes(thirtySecond.first(), thirtySecond.last(), true));
    for (CScBaseNote* note : thirtySecond)
        EXPECT_EQ(StemLength(note), 108 - 6);
}

TEST_P(CScBeamTest, ARisingScaleIsHeldToHalfASpaceOfSlope)
{
    // E4 to B4: the natural stem ends differ by two spaces; the stems go up.
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 4, 4, 4, 4}, {37, 38, 39, 40, 41});
    CScBeam* beam = NewBeam();
    ASSERT_TRUE(beam->SetBeamNotes(notes.first(), notes.last(), true));
    EXPECT_EQ(qobject_cast<CScStem*>(notes.first())->GetAutoStemType(), 1);
    const int first = static_cast<int>(beam->GetFirstEndPosY());
    const int last = static_cast<int>(beam->GetLastEndPosY());
    EXPECT_EQ(first - last, 12);
    // The last stem keeps its length; the first one is lengthened.
    EXPECT_EQ(StemLength(notes.last()), 78);
    EXPECT_EQ(StemLength(notes.first()), 78 + 48 - 12);
    // Inner stems end on the line between.
    for (int i = 1; i < 4; ++i) {
        const int expected = beam->GetBeamPosYAt(notes[i]);
        EXPECT_EQ(notes[i]->GetLinePosY(), expected) << i;
        EXPECT_LE(notes[i]->GetLinePosY() + notes[i]->GetPosY(), first);
        EXPECT_GE(notes[i]->GetLinePosY() + notes[i]->GetPosY(), last);
    }
}

TEST_P(CScBeamTest, GivenEndStemsAreKeptByTheBarLayoutUntilTheUserFlipsTheBeam)
{
    // Four eighths on the middle line, their end stems given longer than the rules make them (a printed
    // page's beam): the inner stems follow the line between the given ends, and the chords' and the bar's
    // layouts keep them.
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 4, 4, 4}, {41});
    CScBeam* beam = NewBeam();
    ASSERT_TRUE(beam->SetBeamNotes(notes.first(), notes.last(), true));
    ASSERT_EQ(StemLength(notes.first()), 84 - 6);
    ASSERT_FALSE(beam->HasFixedEnds());
    const int firstEnd = notes.first()->GetLinePosY() + 30;
    const int lastEnd = notes.last()->GetLinePosY() + 18;
    notes.first()->SetStemEndY(firstEnd);
    notes.last()->SetStemEndY(lastEnd);
    beam->UpdateLayout(false);
    EXPECT_TRUE(beam->HasFixedEnds());
    auto check = [&](const char* after) {
        EXPECT_EQ(notes.first()->GetLinePosY(), firstEnd) << after;
        EXPECT_EQ(notes.last()->GetLinePosY(), lastEnd) << after;
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(notes[i]->GetLinePosY(), beam->GetBeamPosYAt(notes[i])) << after << " " << i;
            EXPECT_GT(StemLength(notes[i]), 84 - 6 + 18) << after << " " << i;
        }
    };
    check("the beam's own layout");
    qobject_cast<CScStem*>(notes[1])->UpdateAutoStem();
    check("a chord's automatic layout");
    Bar(0)->UpdateLayout(0, false);
    check("the bar's layout");

    // The user's flip and the layout by the rules lay the beam out anew.
    qobject_cast<CScStem*>(notes.first())->SetStemDirectionByUser(1);
    EXPECT_FALSE(beam->HasFixedEnds());
    EXPECT_EQ(StemLength(notes.first()), 84 - 6);
    beam->UpdateLayout(false);
    beam->UpdateLayout(true);
    EXPECT_FALSE(beam->HasFixedEnds());
    EXPECT_EQ(StemLength(notes.last()), 84 - 6);
}

TEST_P(CScBeamTest, AStemsDownBeamOverHighNotesReachesTheMiddleLine)
{
    // Two ledger lines above the staff: the stems go down, and the end nearer the staff is taken down to
    // the middle line.
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 4}, {52, 53});
    CScBeam* beam = NewBeam();
    ASSERT_TRUE(beam->SetBeamNotes(notes.first(), notes.last(), true));
    auto* chord = qobject_cast<CScStem*>(notes.first());
    EXPECT_EQ(chord->GetAutoStemType(), 2);
    const int middle = -2 * 24;
    // Natural ends -102 and -114 (half a space of slope); both move down by the same amount.
    EXPECT_EQ(notes.first()->GetLinePosY(), middle);
    EXPECT_EQ(notes.last()->GetLinePosY(), middle - 12);
}

TEST_P(CScBeamTest, DirectionIsReversedOnOneLineDrumAndRhythmStaves)
{
    upper->SetStaffType(CScStaff::kTypeDrum2, false);
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 4}, {41});
    CScBeam* beam = NewBeam();
    ASSERT_TRUE(beam->SetBeamNotes(notes.first(), notes.last(), false));
    beam->CalcBeamLayout(0, false);
    EXPECT_EQ(qobject_cast<CScStem*>(notes.first())->GetAutoStemType(), 1);
}

TEST_P(CScBeamTest, TremoloStrokesLengthenTheStemUnlessIgnored)
{
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 4}, {41});
    auto* mark = new CScNoteMarkMsg(notes.first());
    mark->SetKind(23);
    notes.first()->AddSubObject(mark);
    EXPECT_EQ(CScBeam::CalcStemLength(4, 24, false, notes.first()), 84 + 36);
    EXPECT_EQ(CScBeam::CalcStemLength(4, 24, true, notes.first()), 84);
    mark->SetKind(22);
    EXPECT_EQ(CScBeam::CalcStemLength(4, 24, false, notes.first()), 84 + 18);
    EXPECT_EQ(CScBeam::CalcStemLength(8, 24, false, notes.last()), 132);
}

TEST_P(CScBeamTest, ARestInsideTheBeamGetsAVirtualStemEndOutsideItsGlyph)
{
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 4, 4}, {41, -1, 41});
    CScBeam* beam = NewBeam();
    ASSERT_TRUE(beam->SetBeamNotes(notes.first(), notes.last(), true));
    // Stems down: the line passes below the rest at the height of the outer stems.
    EXPECT_EQ(notes[1]->GetLinePosY() + notes[1]->GetPosY(), static_cast<int>(beam->GetFirstEndPosY()));
    EXPECT_EQ(beam->GetStemDistanceX(notes[0], notes[2]),
              notes[2]->GetPosX() + notes[2]->GetStemPosX() - notes[0]->GetPosX() - notes[0]->GetStemPosX());
}

TEST_P(CScBeamTest, StreamWritesOnlyWhatDiffersFromTheDefaults)
{
    CScBeam* beam = NewBeam();
    auto properties = [](CScObject* object) {
        return kit::Hex(
            kit::Written([&](QIODevice* device) { return object->WriteProperties(device, nullptr); }));
    };
    const QString plain = properties(beam);
    beam->SetSizePercent(80);
    beam->SetLeftExtensionLenX(-5);
    beam->SetReserved53(7);
    const QString written = properties(beam);
    EXPECT_TRUE(written.startsWith("32 FB FF 35 07 38 50 00")) << written.toStdString();

    CScBeam* back = NewBeam();
    kit::ReadDevice in(kit::Written([&](QIODevice* device) { return beam->WriteBody(device, nullptr); }));
    ASSERT_TRUE(back->ReadBody(in.get(), nullptr));
    EXPECT_EQ(back->GetSizePercent(), 80);
    EXPECT_EQ(back->GetLeftExtensionLenX(), -5);
    EXPECT_EQ(back->GetReserved53(), 7);
    EXPECT_FALSE(plain.contains("38 64"));
}

TEST_P(CScBeamTest, CopiesHaveNoNotesAndTheUndoableCopyIsUndone)
{
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 4}, {41});
    CScBeam* beam = NewBeam();
    ASSERT_TRUE(beam->SetBeamNotes(notes.first(), notes.last(), true));
    beam->SetSizePercent(80);
    beam->SetRightExtensionLenX(9);

    CScBeam* plain = NewBeam();
    plain->CopyData(beam);
    EXPECT_EQ(plain->GetSizePercent(), 80);
    EXPECT_EQ(plain->GetFirstNoteInBeam(), nullptr);

    QVector<CScBaseNote*> others = Run(Bar(1), {4, 4}, {41});
    CScBeam* target = NewBeam();
    ASSERT_TRUE(target->SetBeamNotes(others.first(), others.last(), true));
    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Copy"), true);
    target->CopyFrom(beam);
    manager->EndAction();
    EXPECT_EQ(target->GetSizePercent(), 80);
    EXPECT_EQ(target->GetRightExtensionLenX(), 9);
    EXPECT_EQ(target->GetFirstNoteInBeam(), nullptr);
    manager->Undo();
    EXPECT_EQ(target->GetSizePercent(), 100);
    EXPECT_EQ(target->GetRightExtensionLenX(), 0);
    EXPECT_EQ(target->GetFirstNoteInBeam(), others.first());
    EXPECT_EQ(target->GetLastNoteInBeam(), others.last());
}

TEST_P(CScBeamTest, APastedBeamAcrossABarLineIsCutThereAndAnUnlinkedOneIsDeleted)
{
    QVector<CScBaseNote*> a = Run(Bar(0), {4, 4}, {41}, 960);
    QVector<CScBaseNote*> b = Run(Bar(1), {4, 4}, {41});
    CScBeam* beam = NewBeam();
    ASSERT_TRUE(beam->SetBeamNotes(a.first(), b.last(), true));
    // Asking whether it is linked changes nothing.
    EXPECT_TRUE(beam->IsLinked());
    EXPECT_EQ(b.first()->GetBeam(), beam);

    CScBeam* empty = NewBeam();
    CPtrConvertor map;
    map.AddPair(nullptr, nullptr);
    map.AddPair(a.first(), beam);
    map.AddPair(b.first(), empty);
    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Paste"), true);
    EXPECT_EQ(map.DeleteUnlinkedObjects(), 1);
    manager->EndAction();
    EXPECT_TRUE(empty->IsDeleted() || !empty->GetSuperObject());
    EXPECT_EQ(a.first()->GetBeam(), beam);
    EXPECT_EQ(beam->GetLastNoteInBeam(), a.last());
    ASSERT_NE(b.first()->GetBeam(), nullptr);
    EXPECT_NE(b.first()->GetBeam(), beam);
    EXPECT_EQ(b.first()->GetBeam(), b.last()->GetBeam());

    manager->Undo();
    EXPECT_EQ(beam->GetLastNoteInBeam(), b.last());
    EXPECT_EQ(b.first()->GetBeam(), beam);
}

// A paste runs staff by staff through one copy map. A beam from the upper staff to the lower one is copied
// in the first staff's pass without its other end and deleted at that pass's end; the next staff's chord
// must not be linked to that deleted copy (it would stand in the score beamed to nothing).
TEST_P(CScBeamTest, AStaffPassDoesNotHandTheNextStaffABeamItDeleted)
{
    QVector<CScBaseNote*> high = Run(Bar(0), {4}, {41});
    QVector<CScBaseNote*> low = Run(Bar(0, lower), {4}, {20}, 240);
    CScBeam* beam = NewBeam();
    high.first()->SetBeam(beam);
    low.first()->SetBeam(beam);
    beam->SetFirstNote(high.first());
    beam->SetLastNote(low.first());

    CScScore target;
    BuildParts(&target, {2}, 4);
    AppendSystem(AppendPage(&target), 4);
    QVector<CScStaff*> into = AllStaves(&target);
    CMString name(QStringLiteral("Paste"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Past"), &target, &name, true));
    CPtrConvertor map;
    // The lower staff first, as the paste walks the staves from the last.
    into[1]->PasteNotesAt(lower, &map, 0, 0, false, false, false, nullptr, true, false);
    into[0]->PasteNotesAt(upper, &map, 0, 0, false, false, false, nullptr, true, false);
    CScActionProcess::EndProcess(true, &target, nullptr, true);
    for (CScStaff* staff : into) {
        auto* chord = qobject_cast<CScStem*>(staff->GetBarAt(0)->FindSubObject(ScKind::kStem));
        ASSERT_NE(chord, nullptr);
        CScBeam* pasted = chord->GetBeam();
        EXPECT_TRUE(!pasted || !pasted->IsDeleted()) << "staff " << staff->GetStaffNo();
    }
}

// A drag of the first stem end moves that end by the pointer's way alone. As under the view, the selection
// holds the pointer before it hands the press or a move on; a move that changes nothing is still the beam's.
TEST_P(CScBeamTest, DraggingAStemEndMovesItByThePointersWay)
{
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 4, 4, 4}, {41});
    CScBeam* beam = NewBeam();
    ASSERT_TRUE(beam->SetBeamNotes(notes.first(), notes.last(), true));
    CScBaseNote* first = notes.first();
    CScBaseNote* last = notes.last();
    const int firstEnd = first->GetLinePosY();
    const int lastEnd = last->GetLinePosY();
    const CMPoint end = first->GetAbsolutePos() + CMPoint(first->GetStemPosX(), firstEnd);
    QPoint press(end.x(), end.y());
    ASSERT_EQ(beam->HitPart(nullptr, &press), 1);
    score.GetSelect()->SetCurMousePos(CMPoint(press));
    ASSERT_TRUE(beam->MouseDown(nullptr, &press, 0));
    QPoint moved = press + QPoint(0, 12);
    score.GetSelect()->SetCurMousePos(CMPoint(moved));
    EXPECT_TRUE(beam->MouseMove(nullptr, &moved, 0));
    score.GetSelect()->SetCurMousePos(CMPoint(moved));
    EXPECT_TRUE(beam->MouseMove(nullptr, &moved, 0));
    beam->MouseUp(nullptr, &moved, 0);
    EXPECT_EQ(first->GetLinePosY(), firstEnd + 12);
    EXPECT_EQ(last->GetLinePosY(), lastEnd);
}

TEST_P(CScBeamTest, AFlippedBeamTakesItsChordsMarksToTheirNewSide)
{
    // High eighths: stems down, a staccato above the heads. Turned up, it belongs below them.
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 4}, {44});
    CScBeam* beam = NewBeam();
    ASSERT_TRUE(beam->SetBeamNotes(notes[0], notes[1], true));
    auto* chord = qobject_cast<CScStem*>(notes[0]);
    ASSERT_EQ(chord->GetAutoStemType(), 2);
    CScNoteMarkMsg* staccato = chord->ToggleNoteMark(CScNoteMarkMsg::kStaccato, false, 0);
    ASSERT_NE(staccato, nullptr);
    ASSERT_EQ(staccato->GetPlacement(), CScNoteMarkMsg::kAbove);
    const int above = staccato->GetPosY();

    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Flip"), true);
    beam->SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
    manager->EndAction();
    ASSERT_EQ(chord->GetAutoStemType(), 1);
    EXPECT_EQ(staccato->GetPlacement(), CScNoteMarkMsg::kBelow);
    EXPECT_GT(staccato->GetPosY(), chord->GetBottomPoint().y()) << "under the head";

    manager->Undo();
    EXPECT_EQ(chord->GetAutoStemType(), 2);
    EXPECT_EQ(staccato->GetPlacement(), CScNoteMarkMsg::kAbove);
    EXPECT_EQ(staccato->GetPosY(), above);
}

TEST_P(CScBeamTest, AnInnerStemWhoseBeamRunsThroughItsHeadStopsAtTheHead)
{
    // A steep beam given by its end stems over a high middle note, crossing that chord's head at the head's
    // centre, falling and rising: the stem there would otherwise end inside the head.
    const int rises[] = {60, -60};
    for (int bar = 0; bar < 2; ++bar) {
        const int rise = rises[bar];
        QVector<CScBaseNote*> notes = Run(Bar(bar), {4, 4, 4}, {30, 39, 30});
        CScBeam* beam = NewBeam();
        ASSERT_TRUE(beam->SetBeamNotes(notes.first(), notes.last(), true));
        CScBaseNote* first = notes[0];
        CScBaseNote* inner = notes[1];
        CScBaseNote* last = notes[2];
        CScNoteHead* head = qobject_cast<CScStem*>(inner)->GetFirstNoteHead();
        ASSERT_NE(head, nullptr);
        const int h = head->GetHeadPosY() + inner->GetPosY();
        const int width = CScBeam::GetStemDistanceX(first, last);
        const int centre =
            CScBeam::GetStemDistanceX(first, inner) - inner->GetStemPosX() + head->CalcHeadSize() / 2;
        ASSERT_GT(centre, 0);
        first->SetStemEndY(h - rise - first->GetPosY());
        const double y1 = beam->GetFirstEndPosY();
        last->SetStemEndY(static_cast<int>(y1 + (h - y1) * width / centre) - last->GetPosY());
        const double y2 = beam->GetLastEndPosY();
        const int stem = CScBeam::GetStemDistanceX(first, inner);
        const int headLeft = stem - inner->GetStemPosX();
        const int atLeft = static_cast<int>(CScBeam::InterpolateY(0, width, headLeft, y1, y2));
        const int atRight =
            static_cast<int>(CScBeam::InterpolateY(0, width, headLeft + head->CalcHeadSize(), y1, y2));
        const int onLine = static_cast<int>(CScBeam::InterpolateY(0, width, stem, y1, y2));
        // The fixture must put the line through the head, and the stem must tell the two rules apart.
        ASSERT_LT((atLeft - h) * (atRight - h), 0) << rise;
        ASSERT_NE(onLine, h) << rise;
        beam->UpdateInnerStems(false);
        EXPECT_EQ(inner->GetLinePosY(), head->GetHeadPosY()) << rise;
    }
}

} // namespace
