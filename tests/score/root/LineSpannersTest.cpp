// Line spanners from one note to another: where each kind starts beside its note, where a glissando ends,
// the kind sizes, and the palette's spanner on the note being entered across a score family.
#include "ScoreWalksFixture.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/spanners/CScHighlightMsg.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/spanners/CScTrillMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "kit/score/ScoreBuilder.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QVector>
#include <functional>
#include <memory>

namespace {

// Puts line spanners on notes and checks where they land, measured in line spaces of the bar. Most
// tests hand a template and a start and end note to CreateSpannerBetweenNotes, then look up the
// placed spanner in the start note's bar. The same command on the same note takes the spanner off
// again, so tests that go through several kinds in one bar rely on that second call. The palette
// tests go through AttachSpannerToEditNote instead, which needs note input to be active and an
// edit target set first.
class LineSpannersTest : public ScoreWalksTest
{
protected:
    // No page or system is made here. The test that measures heights against the staff lines
    // appends them itself.
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        kit::BuildParts(&score, {1}, 4);
        for (int b = 0; b < 4; ++b)
            Bar(b)->SetClefType(1);
    }

    CScBar* Bar(int number) { return score.GetStaffAt(0)->GetBarAt(number); }

    // Gives the first object of the class that is not marked deleted, or null. The check for
    // deletion matters because an object taken off or undone may still stand in the bar's list.
    template <class T> static T* FirstIn(CScBar* bar)
    {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* found = qobject_cast<T*>(sub); found && !found->IsDeleted())
                return found;
        }
        return nullptr;
    }

    CScScore score;
};

TEST_F(LineSpannersTest, EachKindStartsAtItsOwnDistanceFromTheStartNote)
{
    CScStem* start = AddChord(Bar(1), 480);
    // An offset other than zero shows that the spanner takes over the note's own shift: every
    // expected offset below contains this 6.
    start->SetTimeSliceOffsetX(6);
    CScStem* end = AddChord(Bar(2), 480);
    const int ls = Bar(1)->GetLineSpace();
    ASSERT_GT(ls, 2);

    struct Case
    {
        const char* name;
        std::function<CScMultiBarMsg*()> make;
        int offset;
    };
    // With a line space of 8 the offsets are 6 for the hairpin and the octave line, 6 + 16 = 22
    // for the glissando, 6 - 8 = -2 for the highlight and 6 - 4 = 2 for the trill. For an odd line
    // space the trill's half is cut towards zero: 9 gives -4.
    const QVector<Case> cases = {
        {"hairpin", [] { return new CScCrescendoMsg; }, 6},
        {"glissando", [] { return new CScGlissandoMsg; }, 6 + 2 * ls},
        {"highlight", [] { return new CScHighlightMsg; }, 6 - ls},
        {"trill", [] { return new CScTrillMsg; }, 6 + (-ls) / 2},
        {"octave line", [] { return new CSc8VABMsg; }, 6},
    };
    for (const Case& test : cases) {
        // The template stays with the test, which needs it a second time at the end of the round
        // to take the spanner off.
        std::unique_ptr<CScMultiBarMsg> templ(test.make());
        ASSERT_TRUE(score.CreateSpannerBetweenNotes(templ.get(), start, end)) << test.name;
        CScMultiBarMsg* placed = nullptr;
        // The class differs from case to case, so the search goes by the template's kind instead
        // of through FirstIn.
        for (CScObject* sub = Bar(1)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(templ->GetObjectKind()) && !sub->IsDeleted())
                placed = qobject_cast<CScMultiBarMsg*>(sub);
        }
        ASSERT_NE(placed, nullptr) << test.name;
        EXPECT_EQ(placed->GetTimeSliceOffsetX(), test.offset) << test.name;
        // The end is counted in bars from the start bar, so from bar 1 to bar 2 gives 1. The time
        // below is counted within the end bar: the end chord begins at 480 and, as a quarter of
        // 480, lasts until 960.
        EXPECT_EQ(placed->GetInterBarNum(), 1) << test.name;
        // A glissando ends at its note; the others a line space before the end note's next onset.
        EXPECT_EQ(placed->GetEndTimeSlice(), placed->IsKindOf(ScKind::kGlissando) ? 480 : 960) << test.name;
        // The same command again on that note takes it off.
        ASSERT_TRUE(score.CreateSpannerBetweenNotes(templ.get(), start, end)) << test.name;
    }
}

TEST_F(LineSpannersTest, ASpannerEndsALineSpaceBeforeItsEndNotesNextOnsetOrJustPastANoteWithoutRoom)
{
    CScStem* start = AddChord(Bar(1), 0);
    CScStem* end = AddChord(Bar(1), 480);
    CScGuideBar* column = Bar(1)->GetSuperGuideBar();
    const int ls = Bar(1)->GetLineSpace();
    CScCrescendoMsg templ;
    ASSERT_TRUE(score.CreateSpannerBetweenNotes(&templ, start, end));
    auto* hairpin = FirstIn<CScCrescendoMsg>(Bar(1));
    ASSERT_NE(hairpin, nullptr);
    // No chord stands at 960. The time comes from the end chord's onset plus its length, 480 +
    // 480, and the guide bar gives the place for it.
    EXPECT_EQ(hairpin->GetEndTimeSlice(), 960);
    EXPECT_EQ(hairpin->GetEndX(), column->GetPosXAtTime(960, 0) - ls);

    // A sixty-fourth whose next note follows at once leaves no line space: the end stands just past it.
    CScStem* shortNote = AddChord(Bar(2), 0);
    // Duration 7 is the sixty-fourth: a quarter of 480 divided by 16 is 30, the onset of the chord
    // added next.
    shortNote->SetNoteDuration(7, 0);
    AddChord(Bar(2), 30);
    // Secures the premise of this half of the test: a line space before the next onset would fall
    // on the short note or to its left.
    ASSERT_LE(Bar(2)->GetSuperGuideBar()->GetPosXAtTime(30, 0) - ls, shortNote->GetPosX());
    ASSERT_TRUE(score.CreateSpannerBetweenNotes(&templ, shortNote, shortNote));
    auto* tight = FirstIn<CScCrescendoMsg>(Bar(2));
    ASSERT_NE(tight, nullptr);
    // The end time falls back to the note's own onset, and the distance past the note is two staff
    // sizes instead of anything taken from the next column.
    EXPECT_EQ(tight->GetEndTimeSlice(), 0);
    EXPECT_EQ(tight->GetEndX(), shortNote->GetPosX() + 2 * shortNote->GetStaffSize());
}

TEST_F(LineSpannersTest, AHighlightOrTrillOnABarsFirstNoteStartsAtTheBarsLeftEdge)
{
    CScStem* first = AddChord(Bar(1), 0);
    // Each template is taken over by a unique_ptr at the start of its round and freed at the end
    // of it, after the placed object has been checked.
    for (CScMultiBarMsg* templ : std::initializer_list<CScMultiBarMsg*>{new CScHighlightMsg, new CScTrillMsg}) {
        std::unique_ptr<CScMultiBarMsg> owned(templ);
        ASSERT_TRUE(score.CreateSpannerBetweenNotes(templ, first, first));
        CScObject* placed = Bar(1)->FindSubObject(templ->GetObjectKind());
        ASSERT_NE(placed, nullptr);
        // Zero is the bar's own left edge. On a later note, as in the test of the start distances,
        // the same two kinds stand at an offset from the note.
        EXPECT_EQ(placed->GetPosX(), 0) << KindCodeText(templ->GetObjectKind()).toStdString();
    }
}

TEST_F(LineSpannersTest, KindSizesFollowTheLineSpaceAndTheHairpinOpening)
{
    CScStem* note = AddChord(Bar(0), 0);
    const int ls = Bar(0)->GetLineSpace();
    struct Case
    {
        unsigned char kind;
        int hook;
    };
    // The sign gives the side to which the hook points: kinds 1 and 5 get a negative height, 0 and
    // 3 a positive one. The cast cuts towards zero, so a line space of 9 gives -13 and 13.
    for (const Case& test : {Case{1, static_cast<int>(-1.5 * ls)}, Case{5, static_cast<int>(-1.5 * ls)},
                             Case{0, static_cast<int>(1.5 * ls)}, Case{3, static_cast<int>(1.5 * ls)}}) {
        CSc8VABMsg templ;
        templ.SetKind(test.kind);
        ASSERT_TRUE(score.CreateSpannerBetweenNotes(&templ, note, note));
        auto* placed = FirstIn<CSc8VABMsg>(Bar(0));
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->GetStickHeight(), test.hook) << "kind " << int(test.kind);
        // Takes the line off again, so that the next round does not find this one in the bar when
        // it looks for its own.
        score.CreateSpannerBetweenNotes(&templ, note, note);
    }

    CScOtherLineMsg line;
    ASSERT_TRUE(score.CreateSpannerBetweenNotes(&line, note, note));
    auto* placedLine = FirstIn<CScOtherLineMsg>(Bar(0));
    ASSERT_NE(placedLine, nullptr);
    EXPECT_EQ(placedLine->GetStickHeight(), static_cast<int>(1.25 * ls));

    // The setting is static and not part of the score, so it is given before the hairpin is made.
    CDlgPreference_General::SetState_Edit_CresSpace(6);
    CScCrescendoMsg hairpin;
    ASSERT_TRUE(score.CreateSpannerBetweenNotes(&hairpin, note, note));
    auto* placed = FirstIn<CScCrescendoMsg>(Bar(0));
    ASSERT_NE(placed, nullptr);
    // The setting counts quarters of a line space, and the gap is half the opening, rounded up.
    // With a line space of 8 this is 48 / 4 = 12, then 13 / 2 = 6; with 9 it is 54 / 4 = 13, then
    // 14 / 2 = 7.
    EXPECT_EQ(placed->GetGapWidth(), (6 * ls / 4 + 1) / 2);
}

TEST_F(LineSpannersTest, AHairpinGoesUnderTheNotesAndAnOctaveLineOverThem)
{
    // Without a system the bar has no system staff, and the height of the staff could not be read
    // below.
    kit::AppendSystem(kit::AppendPage(&score), 4);
    // A low and a high chord in two bars of one system.
    CScStem* start = AddChord(Bar(1), 0, {-2});
    CScStem* end = AddChord(Bar(2), 0, {12});
    for (CScStem* chord : {start, end})
        chord->SetSelected(true);
    ASSERT_NE(Bar(1)->GetSuperSystemStaff(), nullptr);
    // Eight of these halves make the four spaces between the top line, at y 0, and the bottom
    // line. As y grows downwards, a greater value lies under the staff and a negative one over it.
    const int half = Bar(1)->GetSuperSystemStaff()->GetStaffHeightPt() / 2;
    ASSERT_GT(half, 0);

    CScCrescendoMsg hairpin;
    ASSERT_TRUE(score.CreateSpannerBetweenNotes(&hairpin, start, end));
    auto* placed = FirstIn<CScCrescendoMsg>(Bar(1));
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed->GetStartAlias(), nullptr);
    // A spanner's y is counted from its alias at that end, so the two are added to compare it with
    // the staff lines. The end point below is treated in the same way.
    const int startY = placed->GetStartAlias()->GetPosY() + placed->GetPosY();
    EXPECT_GT(startY, 8 * half) << "under the bottom line";
    EXPECT_GT(placed->GetEndPoint().y() + placed->GetEndAlias()->GetPosY(), 8 * half);

    CSc8VABMsg octave;
    ASSERT_TRUE(score.CreateSpannerBetweenNotes(&octave, start, end));
    auto* line = FirstIn<CSc8VABMsg>(Bar(1));
    ASSERT_NE(line, nullptr);
    EXPECT_LT(line->GetStartAlias()->GetPosY() + line->GetPosY(), 0) << "over the top line";
}

TEST_F(LineSpannersTest, AGlissandoStopsALineSpaceShortOfARestOrAWholeNoteButReachesAnUpStemmedChord)
{
    const int ls = Bar(0)->GetLineSpace();
    struct Case
    {
        const char* name;
        // The declared return type lets the cases give back a rest or a chord alike, both being
        // base notes.
        std::function<CScBaseNote*(CScBar*)> makeEnd;
        // How far to the left of the end note's x the line stops: a line space or nothing.
        int shortBy;
    };
    const QVector<Case> cases = {
        {"a rest", [](CScBar* bar) { return AddRest(bar, 960); }, ls},
        {"a whole note",
         [](CScBar* bar) {
             CScStem* chord = AddChord(bar, 960, {0});
             chord->SetNoteDuration(1, 0);
             return chord;
         },
         ls},
        {"a quarter of the first voice (stem up)", [](CScBar* bar) { return AddChord(bar, 960, {0}); }, 0},
        {"a quarter of the second voice (stem down)", [](CScBar* bar) { return AddChord(bar, 960, {4}, 2); },
         ls},
    };
    for (const Case& test : cases) {
        // A fresh score for each case keeps the end notes apart, as all of them stand at time 960
        // of the first bar.
        CScScore fresh;
        kit::BuildParts(&fresh, {1}, 2);
        fresh.GetHeadVoice()->SetAutoStemDirection(true); // as a new score has it: voice 2 stems down
        CScBar* bar = fresh.GetStaffAt(0)->GetBarAt(0);
        bar->SetClefType(1);
        CScStem* start = AddChord(bar, 0);
        CScBaseNote* end = test.makeEnd(bar);
        CScGlissandoMsg templ;
        ASSERT_TRUE(fresh.CreateSpannerBetweenNotes(&templ, start, end)) << test.name;
        auto* placed = FirstIn<CScGlissandoMsg>(bar);
        ASSERT_NE(placed, nullptr) << test.name;
        EXPECT_EQ(placed->GetEndX(), end->GetPosX() - test.shortBy) << test.name;
    }
}

TEST_F(LineSpannersTest, ThePalettesSpannerGoesOnTheEditedChordAndARestOnlyWhenAllowed)
{
    CScStem* chord = AddChord(Bar(1), 0);
    CScRest* rest = AddRest(Bar(1), 480);
    CScCrescendoMsg templ;
    // The template is valid and rests are allowed, so the refusal can only come from note input
    // not being active yet.
    EXPECT_FALSE(score.AttachSpannerToEditNote(&templ, true)) << "not in note input";

    score.GetEdit()->ResumeEdit();
    score.SetEditTarget(rest, true);
    ASSERT_TRUE(score.IsInputCursorActive());
    // With false as second argument a rest is refused, and the bar must stay without a hairpin.
    // The null template after it is refused although rests are allowed there.
    EXPECT_FALSE(score.AttachSpannerToEditNote(&templ, false));
    EXPECT_EQ(FirstIn<CScCrescendoMsg>(Bar(1)), nullptr);
    EXPECT_FALSE(score.AttachSpannerToEditNote(nullptr, true));

    score.SetEditTarget(chord->GetNoteHead(0), true);
    // The same false does not matter for a chord: it only keeps spanners off rests.
    ASSERT_TRUE(score.AttachSpannerToEditNote(&templ, false));
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
    CScCrescendoMsg* placed = FirstIn<CScCrescendoMsg>(Bar(1));
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, &templ);
    // Only one note is given, so the spanner starts at that chord's time and ends in the same bar.
    EXPECT_EQ(placed->GetTimePosition(), 0);
    EXPECT_EQ(placed->GetInterBarNum(), 0);
    score.Undo();
    EXPECT_EQ(FirstIn<CScCrescendoMsg>(Bar(1)), nullptr);
}

TEST_F(LineSpannersTest, EveryScoreOfTheFamilyMakesItsOwnCopyOfThePalettesSpanner)
{
    std::unique_ptr<CScScore> main = kit::MakeNewScore({"Flute"}, 4);
    CScBar* bar = main->GetStaffAt(0)->GetBarAt(1);
    CScStem* chord = AddChord(bar, 0);
    // The part score is made after the chord was added, so that it has a note of its own for its
    // copy. The assertion on the first note below makes sure of that.
    CScPartScore* part = main->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    CScBar* partBar = part->GetStaffAt(0)->GetBarAt(1);
    ASSERT_NE(partBar->GetFirstNote(), nullptr);

    main->GetEdit()->ResumeEdit();
    main->SetEditTarget(chord->GetNoteHead(0), true);
    ASSERT_TRUE(main->IsInputCursorActive());
    CScCrescendoMsg templ;
    ASSERT_TRUE(main->AttachSpannerToEditNote(&templ, true));
    EXPECT_EQ(templ.GetSuperObject(), nullptr) << "the template stays the palette's";
    CScCrescendoMsg* own = FirstIn<CScCrescendoMsg>(bar);
    CScCrescendoMsg* inPart = FirstIn<CScCrescendoMsg>(partBar);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(inPart, nullptr) << "the part score gets one too";
    // Two separate objects, one in each bar: neither score shows the other's hairpin.
    EXPECT_NE(own, inPart);
}

} // namespace

namespace {

// A hairpin put on notes lines up the dynamics at its ends with their chords, and its wedge stops before the
// dynamic at its end note.
TEST_F(LineSpannersTest, AHairpinLinesUpTheDynamicsAtItsEndsAndStopsBeforeTheLastOne)
{
    CScStem* first = AddChord(Bar(1), 0);
    AddChord(Bar(1), 480);
    CScStem* last = AddChord(Bar(1), 960);
    AddChord(Bar(1), 1440);
    // The offsets passed in shift each dynamic away from its chord on purpose, 30 to the right and
    // 20 to the left, so the checks on their places hold only if the hairpin moves them.
    auto dynamicAt = [&](int time, short kind, short offset) {
        auto* dynamic = new CScDynamicMsg(Bar(1));
        Bar(1)->AddSubObject(dynamic);
        dynamic->SetDynamicKind(kind);
        dynamic->SetTimePosition(time);
        dynamic->SetTimeSliceOffsetX(offset);
        dynamic->SetPosY(96);
        return dynamic;
    };
    CScDynamicMsg* soft = dynamicAt(0, 3, 30);
    CScDynamicMsg* loud = dynamicAt(960, 6, -20);
    const int width = loud->GetBoundRect().Width();
    ASSERT_GT(width, 0);

    CScCrescendoMsg pattern;
    ASSERT_TRUE(score.CreateSpannerBetweenNotes(&pattern, first, last));
    auto* hairpin = FirstIn<CScCrescendoMsg>(Bar(1));
    ASSERT_NE(hairpin, nullptr);
    // Each is placed again as a click at its chord's stem anchor would place it, to a pixel of the
    // placement's rounding.
    EXPECT_NEAR(soft->GetPosX(), first->GetPosX() + first->GetTopPoint().x(), 1);
    EXPECT_NEAR(loud->GetPosX(), last->GetPosX() + last->GetTopPoint().x(), 1);
    CScGuideBar* column = Bar(1)->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    // The end is measured from the onset of the last chord, 960, and half the dynamic's width is
    // taken off. Without a dynamic there it would be measured from the next onset, 1440, less a
    // line space.
    EXPECT_EQ(hairpin->GetEndX(), column->GetPosXAtTime(960, 0) - width / 2);
    EXPECT_LT(hairpin->GetEndX(), loud->GetPosX() - width / 2 + 1);
}

TEST_F(LineSpannersTest, AHairpinOpeningOnADynamicStartsBehindItUnlessWordsAreSungUnderTheStaffThere)
{
    const int ls = Bar(1)->GetLineSpace();
    ASSERT_GT(ls, 2);
    struct Case
    {
        const char* name;
        int lyricTime; // -1: no lyric
        int lyricY;
        bool behind;
    };
    // Only words that are both under the staff and at the start note keep the hairpin at the note.
    // The third case changes the side and the fourth the time, each leaving the other condition
    // met.
    const QVector<Case> cases = {
        {"no words", -1, 0, true},
        {"words under the staff at the note", 0, 120, false},
        {"words over the staff at the note", 0, -60, true},
        {"words under the staff at another note", 480, 120, true},
    };
    // Each case has a bar to itself, numbered like the case, so the four cases use up the four
    // bars of the fixture.
    for (int c = 0; c < cases.size(); ++c) {
        const Case& test = cases[c];
        CScBar* bar = Bar(c);
        CScStem* first = AddChord(bar, 0);
        first->SetTimeSliceOffsetX(4);
        CScStem* last = AddChord(bar, 480);
        auto* dynamic = new CScDynamicMsg(bar);
        bar->AddSubObject(dynamic);
        dynamic->SetDynamicKind(6);
        dynamic->SetTimePosition(0);
        dynamic->SetPosY(96);
        const int width = dynamic->GetTextWidth();
        ASSERT_GT(width, 0) << test.name;
        if (test.lyricTime >= 0) {
            auto* lyric = new CScLyricMsg(bar);
            bar->AddSubObject(lyric);
            lyric->SetTimePosition(test.lyricTime);
            lyric->SetPosY(test.lyricY);
        }
        CScCrescendoMsg pattern;
        ASSERT_TRUE(score.CreateSpannerBetweenNotes(&pattern, first, last)) << test.name;
        auto* hairpin = FirstIn<CScCrescendoMsg>(bar);
        ASSERT_NE(hairpin, nullptr) << test.name;
        // Behind the dynamic means 0.4 line spaces, the note's own offset of 4 and half the text
        // width. With a line space of 8 and a width of 20 that is 3 + 4 + 10 = 17. Otherwise only
        // the note's 4 remains.
        EXPECT_EQ(hairpin->GetTimeSliceOffsetX(), test.behind ? static_cast<int>(0.4 * ls) + 4 + width / 2 : 4)
            << test.name;
    }
}

TEST_F(LineSpannersTest, AHairpinOnOneNoteWithADynamicRunsFromBehindTheDynamicToBeforeTheNextNote)
{
    CScBar* bar = Bar(1);
    CScStem* note = AddChord(bar, 0);
    AddChord(bar, 480);
    auto* dynamic = new CScDynamicMsg(bar);
    bar->AddSubObject(dynamic);
    dynamic->SetDynamicKind(6);
    dynamic->SetTimePosition(0);
    dynamic->SetPosY(96);
    const int ls = bar->GetLineSpace();
    CScCrescendoMsg pattern;
    // The note is both start and end, so its dynamic stands at both ends. It counts as the opening
    // one: the wedge starts behind it and ends as if no dynamic stood at the end.
    ASSERT_TRUE(score.CreateSpannerBetweenNotes(&pattern, note, note));
    auto* hairpin = FirstIn<CScCrescendoMsg>(bar);
    ASSERT_NE(hairpin, nullptr);
    EXPECT_EQ(hairpin->GetPosX(), static_cast<int>(0.4 * ls) + dynamic->GetTextWidth() / 2);
    EXPECT_EQ(hairpin->GetEndTimeSlice(), 480);
    EXPECT_EQ(hairpin->GetEndX(), bar->GetSuperGuideBar()->GetPosXAtTime(480, 0) - ls);
    // Guards against a wedge of no or negative length, as the start has moved right by half a
    // dynamic and the end left by a line space.
    EXPECT_GT(hairpin->GetEndX(), hairpin->GetPosX());
}

} // namespace
