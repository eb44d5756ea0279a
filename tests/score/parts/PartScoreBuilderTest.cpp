// Part scores built from a full score: what they hold, their paper and fonts, how their bars are spread over
// systems and pages, how they are finished, and the whole-score working copy.
#include "../root/ScoreWalksFixture.h"
#include "../barattributes/SignatureDrawing.h"
#include "foundation/draw/CMDCUtils.h"
#include "kit/InkCanvas.h"
#include "kit/SourceTree.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/graphics/CScMultiLineMsg.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/PartScoreBuilder.h"
#include "score/placement/MarkPlacement.h"
#include "score/selection/CScSelectItem.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScAutoLayout.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScTextMsg.h"

#include <QSet>

#include <array>

namespace {

// Base of every fixture that follows. The helpers are static and take the score, so a test can
// fill or walk a full score, a part score or a hand-built one alike.
class PartScoreBuilderTest : public ScoreWalksTest
{
protected:
    // Four quarter chords in every bar of every staff, except the bars given for one staff, left empty.
    static void FillBars(CScScore* score, int emptyStaff = -1, int emptyFirst = 0, int emptyLast = -1)
    {
        // With the default emptyStaff of -1 no staff index matches, so the empty range is ignored
        // and every bar gets its chords.
        for (int s = 0; s < score->GetStaffCount(); ++s) {
            CScStaff* staff = score->GetStaffAt(s);
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                // The range is zero-based and includes both ends: (1, 4, 7) leaves out bars 4, 5,
                // 6 and 7 of the second staff and nothing of the others.
                if (s == emptyStaff && b >= emptyFirst && b <= emptyLast)
                    continue;
                // A quarter is 480 ticks, so the chords start at 0, 480, 960 and 1440. The step
                // cycles through 37 to 41 with bar and beat: bar 3 gets 40, 41, 37, 38, so
                // neighbouring bars differ.
                for (int q = 0; q < 4; ++q)
                    AddChord(staff->GetBarAt(b), q * 480, {37 + (b + q) % 5});
            }
        }
    }

    // The four-part, 16-bar score whose second part rests in bars 5 to 8.
    static std::unique_ptr<CScScore> MakeQuartet()
    {
        auto score = MakeNewScore({"Flute", "Oboe", "Violin", "Cello"}, 16);
        // Bars 4 to 7 by index are the user's bars 5 to 8. Many tests rely on this run: in the
        // Oboe's part score it is the one stretch that becomes a multi-bar rest.
        FillBars(score.get(), 1, 4, 7);
        return score;
    }

    // Every system of the score in page order.
    static QVector<CScSystem*> SystemsOf(CScScore* score)
    {
        QVector<CScSystem*> systems;
        for (int p = 0; p < score->GetPageCount(); ++p) {
            CScPage* page = score->GetPage(p);
            // The page pointer is tested in the loop condition, so a page that comes back null
            // adds nothing and the walk goes on with the next one.
            for (int s = 0; page && s < page->GetSystemCount(); ++s)
                systems.append(page->GetSystemAt(s));
        }
        return systems;
    }
};

TEST_F(PartScoreBuilderTest, APartScoreHoldsOnlyItsPartOnItsOwnPaperWithItsRestsJoined)
{
    auto score = MakeQuartet();
    // Parts are numbered from 0, so this is the Oboe, the part with the four empty bars.
    CScPartScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->IsGenerated());
    EXPECT_EQ(part->GetHeadInfo()->GetPartScoreName(), QStringLiteral("Oboe"));
    ASSERT_EQ(part->GetPartCount(), 1);
    EXPECT_EQ(part->GetStaffCount(), 1);
    EXPECT_EQ(part->GetBarCount(), 16);

    // No part score exists before this one, so the paper values checked here are the ones a first
    // part score starts with. A later part takes over the first one's values instead.
    CScScoreHeadSize* size = part->GetHeadSize();
    EXPECT_EQ(size->GetPaperKind(), CScScoreHeadSize::kPaperKindA4);
    EXPECT_EQ(size->GetPrintPaperWidth(), 210);
    EXPECT_EQ(size->GetPrintPaperHeight(), 297);
    EXPECT_FLOAT_EQ(size->GetPrintStaffSize(), 6.2f);
    EXPECT_EQ(size->GetPrintPaperMarginL(), 12);
    EXPECT_EQ(size->GetPrintPaperMarginT(), 12);
    EXPECT_EQ(size->GetPrintPaperMarginR(), 12);
    EXPECT_EQ(size->GetPrintPaperMarginB(), 5);
    EXPECT_EQ(size->GetSystemFirstTopGapMM(), 22);
    EXPECT_EQ(size->GetSystemSecondTopGapMM(), 22);
    EXPECT_EQ(size->GetSystemBottomGapMM(), 20);
    ASSERT_GT(part->GetPageCount(), 0);
    // The head size holds millimetres for print and converted values for layout. The pages have to
    // carry the converted ones, which shows that they were made after the paper was set.
    EXPECT_EQ(part->GetPage(0)->GetWidth(), size->GetPageWidth());
    EXPECT_EQ(part->GetPage(0)->GetLeftMargin(), size->GetPageMarginL());

    // Bars 5 to 8 are one four-bar rest, and no other bar is.
    CScGuideStaff* guide = part->GetPartList()->GetGuideStaff();
    // The first column of the rest carries its length and stays visible; the columns it covers are
    // hidden but still exist. Here column 4 reports 4 bars, columns 5, 6 and 7 are invisible with
    // a count of 0, and the bar count stays 16.
    for (int b = 0; b < 16; ++b) {
        CScGuideBar* column = guide->GetGuideBarAt(b);
        EXPECT_EQ(column->GetLongRestBarCount(), b == 4 ? 4 : 0) << "bar " << b;
        EXPECT_EQ(column->IsVisible(), b < 5 || b > 7) << "bar " << b;
    }

    // Every copy carries its original's id, so the main score finds its counterpart there.
    CScStaff* oboe = score->GetStaffAt(1);
    EXPECT_EQ(FindSameObjectInScore(part, oboe), part->GetStaffAt(0));
    // The first and last bar, and the bars on either side of the rest. Bars 4 to 7 cannot be used
    // here, because they have no chord to look up.
    for (int b : {0, 3, 8, 15}) {
        EXPECT_EQ(FindSameObjectInScore(part, oboe->GetBarAt(b)), part->GetStaffAt(0)->GetBarAt(b)) << b;
        CScObject* chord = oboe->GetBarAt(b)->GetFirstSubObject();
        ASSERT_NE(chord, nullptr);
        CScObject* copy = FindSameObjectInScore(part, chord);
        ASSERT_NE(copy, nullptr) << b;
        // The copied chord has to hang in the part's bar: a copy still attached to the full
        // score's bar would carry the right id in the wrong tree.
        EXPECT_EQ(copy->GetSuperObject(), part->GetStaffAt(0)->GetBarAt(b));
    }
    // The lookup also accepts an object that already belongs to the score searched, and then
    // returns that same object.
    EXPECT_EQ(FindSameObjectInScore(part, guide->GetGuideBarAt(9)), guide->GetGuideBarAt(9));
}

TEST_F(PartScoreBuilderTest, AnEditOfTheFullScoreIsRepeatedInItsPartScore)
{
    auto score = MakeQuartet();
    // The part has to exist before the edit. Built afterwards it would simply be copied from 18
    // bars, and nothing would have been repeated.
    CScPartScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    CMString name(QStringLiteral("append"));
    // The change is made between StartProcess and EndProcess on the full score. The test doesn't
    // touch the part score itself, so its two extra bars can come only from the process being
    // repeated there.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("AOBE"), score.get(), &name, true));
    score->AppendBars(2);
    // The record handed to EndProcess is the number of bars appended, so it has to agree with the
    // AppendBars call: 16 + 2 = 18 in both scores.
    qint32 count = 2;
    CScActionProcess::EndProcess(true, score.get(), &count, true);
    EXPECT_EQ(part->GetBarCount(), 18);
}

TEST_F(PartScoreBuilderTest, ALaterPartScoreTakesThePaperOfTheFirst)
{
    auto score = MakeQuartet();
    CScPartScore* first = score->CreatePartScore(0);
    ASSERT_NE(first, nullptr);
    CScScoreHeadSize* size = first->GetHeadSize();
    // Each value set here differs from what a first part score starts with (210 x 297, margins 12
    // and 5, staff 6.2, gap 22), so a second part that fell back to those would be noticed. The
    // top margin is left alone on purpose of the check below.
    size->SetPaperKind(CScScoreHeadSize::kPaperKindCustom);
    size->SetPrintPaperWidth(230);
    size->SetPrintPaperHeight(305);
    size->SetPrintPaperMarginL(20);
    size->SetPrintPaperMarginB(9);
    size->SetPrintStaffSize(5.5f);
    size->SetSystemSecondTopGapMM(30);

    // Another part of the same full score, built while the first still exists with its changed
    // paper.
    CScPartScore* second = score->CreatePartScore(2);
    ASSERT_NE(second, nullptr);
    CScScoreHeadSize* taken = second->GetHeadSize();
    EXPECT_EQ(taken->GetPaperKind(), CScScoreHeadSize::kPaperKindCustom);
    EXPECT_EQ(taken->GetPrintPaperWidth(), 230);
    EXPECT_EQ(taken->GetPrintPaperHeight(), 305);
    EXPECT_EQ(taken->GetPrintPaperMarginL(), 20);
    // Not changed above, so this is the first part's own 12 coming through with the rest.
    EXPECT_EQ(taken->GetPrintPaperMarginT(), 12);
    EXPECT_EQ(taken->GetPrintPaperMarginB(), 9);
    EXPECT_FLOAT_EQ(taken->GetPrintStaffSize(), 5.5f);
    EXPECT_EQ(taken->GetSystemSecondTopGapMM(), 30);
}

} // namespace

namespace {

// Adds the set-up that real drawing needs. Tests that only look at positions and counts use the
// base fixture and do without it.
class PartScorePictureTest : public PartScoreBuilderTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and, in TearDown, taken down last, so the drawing
        // helpers exist only inside its lifetime.
        PartScoreBuilderTest::SetUp();
        PrepareMusicDrawing();
        CMDCUtils::CreateCMDCUtils();
    }
    void TearDown() override
    {
        // Undoes the creation in SetUp, so each test of this fixture starts with helpers of its
        // own.
        CMDCUtils::DeleteCMDCUtils();
        PartScoreBuilderTest::TearDown();
    }
};

TEST_F(PartScorePictureTest, TheFirstTwoPagesOfAPartAreWrittenForALook)
{
    // Long enough for at least two pages, with an eight-bar rest at bars 20 to 27 so that the
    // pictures can show a multi-bar rest among filled bars.
    auto score = MakeNewScore({"Violin", "Cello"}, 120);
    FillBars(score.get(), 0, 20, 27);
    CScPartScore* part = score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    ASSERT_GE(part->GetPageCount(), 2);
    constexpr int kZoom = 200;
    for (int p = 0; p < 2; ++p) {
        CScPage* page = part->GetPage(p);
        // The canvas is scaled by the same kZoom that is set on the drawing context below, so the
        // two must change together. At 200 the factor is 200 / 400: a page 3000 units wide gets a
        // canvas 1500 wide.
        kit::Canvas canvas(page->GetWidth() * kZoom / 400, page->GetHeight() * kZoom / 400);
        canvas.DC()->SetZoom(kZoom);
        page->Draw(canvas.DC(), part);
        const QImage& image = canvas.Finish();
        // Only a blank page fails here. Whether the page looks right is judged by eye from the
        // saved picture.
        EXPECT_GT(kit::InkCount(image), 0);
        kit::SaveTestImage(image, QStringLiteral("page%1").arg(p + 1));
    }
}

} // namespace

namespace {

// A score of parts with the given staff counts and bars, one page and one system showing every bar, and four
// quarter chords in every bar.
std::unique_ptr<CScScore> MakeStaffedScore(const QVector<int>& staffCounts, int bars)
{
    auto score = std::make_unique<CScScore>();
    // The staff counts give one part each: {1, 3, 1} makes three parts with staves 0, 1 to 3 and
    // 4. The page and its single system are appended afterwards and cover all bars.
    kit::BuildParts(score.get(), staffCounts, bars);
    kit::AppendSystem(kit::AppendPage(score.get()), bars);
    return score;
}

// Four font sizes of the full score and, in the same order, the sizes the part must end up with.
// The long-rest font grows (35 to 50) while the other three shrink (24 to 17, 14 to 13, 16 to 14).
struct FontCase
{
    int rehearsal, expression, longRest, tempo;
    int rehearsalAfter, expressionAfter, longRestAfter, tempoAfter;
};

class PartScoreFontTest : public PartScoreBuilderTest, public ::testing::WithParamInterface<FontCase>
{
};

TEST_P(PartScoreFontTest, MarksThatSteerTheReadingAreResizedInThePart)
{
    const FontCase& c = GetParam();
    auto score = MakeQuartet();
    CScScoreHeadFont* fonts = score->GetHeadFont();
    const CMString face(QStringLiteral("Serif"));
    // The last argument is the style. The fonts get different styles, so that a part font which
    // took over only the size, or the style of its neighbour, shows up below.
    fonts->SetFontRehearsalMark(CMFont(face, c.rehearsal, 1));
    fonts->SetFontExpression(CMFont(face, c.expression, 2));
    fonts->SetFontLongRest(CMFont(face, c.longRest, 1));
    fonts->SetFontTempo(CMFont(face, c.tempo, 0));
    fonts->SetColorTempo(CMColorRef(0, 0, 160));
    fonts->SetColorLongRest(CMColorRef(160, 0, 0));
    // The mark is placed in the column shared by all staves, not in a staff, so it also concerns
    // the part extracted later.
    CScTempoMsg* tempo = score->GetPartList()->GetGuideBarAt(0)->AddTempoMsg(nullptr, 100, true);
    ASSERT_NE(tempo, nullptr);
    tempo->SetFontSize(c.tempo);
    tempo->SetTempoValueFontSize(c.tempo);
    // The mark gets style 1 while the score's tempo font has style 0. The copy must come out with
    // 0: the part writes its marks from its own tempo font rather than keeping what the mark
    // carried.
    tempo->SetFontStyle(1);
    CScPartScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    // The part's tempo marks are written in its tempo font and colour.
    auto* copied = qobject_cast<CScTempoMsg*>(FindSameObjectInScore(part, tempo));
    ASSERT_NE(copied, nullptr);
    // The mark's text and its tempo value have separate sizes, and both must follow the resized
    // tempo font.
    EXPECT_EQ(copied->GetFontSize(), c.tempoAfter);
    EXPECT_EQ(QString(copied->GetFontName()), QString(face));
    EXPECT_EQ(copied->GetColor(), CMColorRef(0, 0, 160));
    EXPECT_EQ(copied->GetSymbolColor(), CMColorRef(0, 0, 160));
    EXPECT_EQ(copied->GetTempoValueFontSize(), c.tempoAfter);
    EXPECT_EQ(copied->GetFontStyle(), 0);
    CScScoreHeadFont* taken = part->GetHeadFont();
    EXPECT_EQ(taken->GetFontRehearsalMark()->GetSize(), c.rehearsalAfter);
    EXPECT_EQ(taken->GetFontExpression()->GetSize(), c.expressionAfter);
    EXPECT_EQ(taken->GetFontLongRest()->GetSize(), c.longRestAfter);
    EXPECT_EQ(taken->GetFontTempo()->GetSize(), c.tempoAfter);
    // The part's multi-bar rests count in its long-rest font.
    int rests = 0;
    for (int b = 0; b < part->GetBarCount(); ++b) {
        CScGuideBar* column = part->GetPartList()->GetGuideBarAt(b);
        // A column without a long rest gives a null pointer, which qobject_cast passes on as null,
        // so only real multi-bar rests are checked.
        if (auto* rest = column ? qobject_cast<CScLongRest*>(column->GetLongRest()) : nullptr) {
            ++rests;
            EXPECT_EQ(rest->GetFontSize(), c.longRestAfter) << b;
            EXPECT_EQ(QString(rest->GetFontName()), QString(face)) << b;
            EXPECT_EQ(rest->GetColor(), CMColorRef(160, 0, 0)) << b;
        }
    }
    // Without this the loop above would pass on a part that has no multi-bar rest. The Oboe's
    // empty bars 5 to 8 guarantee one.
    EXPECT_GT(rests, 0);
    // Face and style stay those of the full score.
    EXPECT_EQ(taken->GetFontExpression()->GetStyle(), 2);
    EXPECT_EQ(taken->GetFontRehearsalMark()->GetFaceName(), face);
    // The full score keeps its own.
    EXPECT_EQ(fonts->GetFontRehearsalMark()->GetSize(), c.rehearsal);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PartScoreFontTest,
                         ::testing::Values(FontCase{24, 14, 35, 16, 17, 13, 50, 14},
                                           FontCase{10, 10, 10, 10, 7, 9, 14, 8}));

// A part of three staves comes over whole, bars, notes and all, the other parts not at all; the breaks the full
// score's layout set are not the part's.
TEST_F(PartScoreBuilderTest, APartOfThreeStavesComesOverWithoutTheFullScoresBreaks)
{
    auto score = MakeStaffedScore({1, 3, 1}, 8);
    // The staffed score is built without notes; the four chords per bar counted below come from
    // here.
    FillBars(score.get());
    // Breaks are stored on the full score's columns. The part makes its own layout, so its columns
    // have to start with kind 0, and the two originals are read again at the end to see that the
    // build left them alone.
    score->GetPartList()->GetGuideBarAt(2)->SetLayoutMarkKind(1);
    score->GetPartList()->GetGuideBarAt(5)->SetLayoutMarkKind(2);
    CScPartScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetPartCount(), 1);
    ASSERT_EQ(part->GetStaffCount(), 3);
    for (int s = 0; s < 3; ++s) {
        // The part's staves are 1 to 3 of the full score and 0 to 2 of the part score.
        CScStaff* from = score->GetStaffAt(1 + s);
        CScStaff* to = part->GetStaffAt(s);
        EXPECT_EQ(FindSameObjectInScore(part, from), to) << s;
        ASSERT_EQ(to->GetBarCount(), 8) << s;
        for (int b = 0; b < 8; ++b) {
            int chords = 0;
            for (CScObject* sub = to->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
                chords += qobject_cast<CScStem*>(sub) != nullptr;
            // Exactly four: fewer means lost chords, more means that chords were copied twice, for
            // example once for each staff of the part.
            EXPECT_EQ(chords, 4) << s << "/" << b;
        }
    }
    for (CScStaff* other : {score->GetStaffAt(0), score->GetStaffAt(4)})
        EXPECT_EQ(FindSameObjectInScore(part, other), nullptr);
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(part->GetPartList()->GetGuideBarAt(b)->GetLayoutMarkKind(), 0) << b;
    EXPECT_EQ(score->GetPartList()->GetGuideBarAt(2)->GetLayoutMarkKind(), 1);
    EXPECT_EQ(score->GetPartList()->GetGuideBarAt(5)->GetLayoutMarkKind(), 2);
}

// Connection values of the staves from top to bottom, as the extraction leaves them and as they
// must be afterwards. In a group, 1 opens, 2 continues and 3 closes.
struct ConnectionCase
{
    std::vector<int> before;
    std::vector<int> after;
};

class StaffConnectionTest : public PartScoreBuilderTest, public ::testing::WithParamInterface<ConnectionCase>
{
};

TEST_P(StaffConnectionTest, GroupsCutByTheExtractionAreClosed)
{
    const ConnectionCase& c = GetParam();
    // The target is one part with as many staves as the case has values. The source is only there
    // because a builder needs one; the connections being closed are those of the target.
    auto target = MakeStaffedScore({static_cast<int>(c.before.size())}, 2);
    auto source = MakeStaffedScore({1}, 2);
    for (size_t i = 0; i < c.before.size(); ++i) {
        // The same values go to three group indices, which must be handled alike and independently
        // of each other. Index 5 gets them too, as the value that has to come back unchanged.
        for (int index : {0, 2, 4})
            target->GetStaffAt(static_cast<int>(i))->SetStaffConnection(index, c.before[i]);
        target->GetStaffAt(static_cast<int>(i))->SetStaffConnection(5, c.before[i]);
    }
    PartScoreBuilder builder(target.get(), source.get());
    builder.NormalizeStaffConnections();
    for (size_t i = 0; i < c.after.size(); ++i) {
        for (int index : {0, 2, 4})
            EXPECT_EQ(target->GetStaffAt(static_cast<int>(i))->GetStaffConnection(index), c.after[i])
                << "staff " << i << " index " << index;
        // The sixth value is not a group.
        EXPECT_EQ(target->GetStaffAt(static_cast<int>(i))->GetStaffConnection(5), c.before[i]);
    }
}

// A cut group is closed at the cut, and a group of one staff is dropped. In 4 2 3 the 2 has lost
// its opening staff and becomes 1; in 1 3 1 2 the last 2 has nothing below it and becomes 3; in 1
// 1 3 the first 1 is followed by a new opening and becomes 0. A 4 turns into 0 only when its staff
// is the only one.
INSTANTIATE_TEST_SUITE_P(Groups, StaffConnectionTest,
                         ::testing::Values(ConnectionCase{{1}, {0}},              // a brace, upper staff only
                                           ConnectionCase{{4}, {0}},              // one staff, no group
                                           ConnectionCase{{1, 2}, {1, 3}},        // 1 2 3, upper two
                                           ConnectionCase{{0, 3}, {0, 0}},        // a group's last staff alone
                                           ConnectionCase{{4, 2, 3}, {4, 1, 3}},  // lower two of 1 2 3
                                           ConnectionCase{{1, 1, 3}, {0, 1, 3}},  // first of a group alone
                                           ConnectionCase{{1, 3, 1, 2}, {1, 3, 1, 3}}));

TEST_F(PartScoreBuilderTest, ACrossStaffHeadKeepsItsStaffOnlyWhenThatStaffIsExtracted)
{
    // A piano part of two staves and a cello: a head of the upper piano staff drawn in the lower one, and a
    // cello head drawn in the lower piano staff.
    auto score = MakeStaffedScore({2, 1}, 4);
    CScStaff* upper = score->GetStaffAt(0);
    CScStaff* lower = score->GetStaffAt(1);
    CScStaff* cello = score->GetStaffAt(2);
    // Both chords stand in bar 1 of their own staff. Only where a head is drawn is changed below;
    // the chord it belongs to stays the same.
    CScStem* piano = AddChord(upper->GetBarAt(1), 0, {30, 37});
    CScStem* low = AddChord(cello->GetBarAt(1), 0, {28});
    // The lower head goes down: it stays the chord's bottom head.
    CScNoteHead* crossing = piano->GetLastNoteHead();
    auto* celloHead = qobject_cast<CScNoteHead*>(low->GetFirstSubObject());
    ASSERT_NE(crossing, nullptr);
    ASSERT_NE(celloHead, nullptr);
    // The crossing is a pointer to a bar of another staff. After the build it must point into the
    // part score or be null, because a pointer left on a full-score bar would tie the part to
    // another score.
    crossing->SetViewBarInStaffStep(lower->GetBarAt(1));
    celloHead->SetViewBarInStaffStep(lower->GetBarAt(1));
    ASSERT_EQ(crossing->GetViewBarInStaffStep(), lower->GetBarAt(1));

    // The piano part includes both staves, so the target of the crossing comes along.
    CScPartScore* pianoPart = score->CreatePartScore(0);
    ASSERT_NE(pianoPart, nullptr);
    // Heads are found through their chords, in order.
    auto* pianoCopy = qobject_cast<CScStem*>(FindSameObjectInScore(pianoPart, piano));
    ASSERT_NE(pianoCopy, nullptr);
    CScNoteHead* copied = pianoCopy->GetLastNoteHead();
    ASSERT_NE(copied, nullptr);
    // Compared with the part's own lower bar, the copy, and not with the bar in the full score.
    EXPECT_EQ(copied->GetViewBarInStaffStep(), pianoPart->GetStaffAt(1)->GetBarAt(1));
    CScNoteHead* other = pianoCopy->GetFirstNoteHead();
    ASSERT_NE(other, copied);
    ASSERT_NE(other, nullptr);
    // The head that did not cross must stay without a staff of its own choosing, so the copy may
    // not apply the crossing to the whole chord.
    EXPECT_EQ(other->GetViewBarInStaffStep(), nullptr);

    // The cello part leaves the lower piano staff behind, so the crossing has no target any more
    // and is dropped.
    CScPartScore* celloPart = score->CreatePartScore(1);
    ASSERT_NE(celloPart, nullptr);
    auto* lowCopy = qobject_cast<CScStem*>(FindSameObjectInScore(celloPart, low));
    ASSERT_NE(lowCopy, nullptr);
    auto* back = qobject_cast<CScNoteHead*>(lowCopy->GetFirstSubObject());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetViewBarInStaffStep(), nullptr);
    // From the head up to its chord and from there to the bar: with the crossing gone the head is
    // back in the cello staff, in the same bar as before.
    EXPECT_EQ(back->GetSuperObject()->GetSuperObject(), celloPart->GetStaffAt(0)->GetBarAt(1));
}

} // namespace

namespace {

TEST_F(PartScoreBuilderTest, BuildingAPartScoreLeavesEarlierEditsUndoable)
{
    auto score = MakeQuartet();
    CMString name(QStringLiteral("append"));
    // A complete edit first, so that the history holds exactly one step when the part is built.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("AOBE"), score.get(), &name, true));
    score->AppendBars(1);
    qint32 count = 1;
    CScActionProcess::EndProcess(true, score.get(), &count, true);
    ASSERT_EQ(score->GetBarCount(), 17);
    CScActionManager* history = score->GetActionManager();
    ASSERT_TRUE(history->CanUndo());

    ASSERT_NE(score->CreatePartScore(1), nullptr);
    // Recording has to be on again after the build, or the user's next edit could not be undone.
    EXPECT_TRUE(history->GetActionRecordable());
    ASSERT_TRUE(history->CanUndo());
    // The one step back is the user's edit, not anything of the build.
    score->Undo();
    // One undo takes 17 bars back to 16 and leaves the history empty. Had the build recorded steps
    // of its own, this undo would have hit one of them, or another step would remain.
    EXPECT_EQ(score->GetBarCount(), 16);
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(PartScoreBuilderTest, TheLayoutForceIsLoweredOnlyWhileABuilderLives)
{
    auto score = MakeQuartet();
    // The force is one value for the whole program, not a setting of a score, so a builder that
    // failed to restore it would change the layout of every other score.
    EXPECT_EQ(CScAutoLayout::GetLayoutForce(), 400);
    {
        // The target is declared before the builder, so at the end of the block the builder goes
        // first and its target is still alive.
        CScPartScore target;
        PartScoreBuilder builder(&target, score.get());
        EXPECT_EQ(CScAutoLayout::GetLayoutForce(), 300);
        // A failed build gives the force back as well.
        EXPECT_FALSE(builder.BuildPart(nullptr));
        EXPECT_EQ(CScAutoLayout::GetLayoutForce(), 300);
    }
    EXPECT_EQ(CScAutoLayout::GetLayoutForce(), 400);
    // The builder lives inside this call, so the usual value must already be back when the part
    // score is returned.
    ASSERT_NE(score->CreatePartScore(0), nullptr);
    EXPECT_EQ(CScAutoLayout::GetLayoutForce(), 400);
    // A score without bars cannot give a part score; the force is back all the same.
    CScScore empty;
    // One part with one staff and no bars at all. The call has to give up and return null, and
    // still leave the force at 400.
    kit::BuildParts(&empty, {1}, 0);
    EXPECT_EQ(empty.CreatePartScore(0), nullptr);
    EXPECT_EQ(CScAutoLayout::GetLayoutForce(), 400);
}

TEST_F(PartScoreBuilderTest, ARangeTooLongForItsPageIsLaidOutAtTheSmallestStretch)
{
    auto score = MakeNewScore({"Flute"}, 20);
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    const int systems = page->GetSystemCount();
    ASSERT_GE(systems, 1);
    // Target and source are the same score, so a single step of the builder can be run on a ready
    // layout without extracting a part first.
    PartScoreBuilder builder(score.get(), score.get());
    // Columns whose fixed parts alone need more than every system of the page holds.
    PartScoreColumnWidths wide;
    // The fixed part of a column is 5000 + 10 units, which no stretching can reduce, so the
    // ordinary search for a fitting distribution has no solution.
    wide.nLeadingAtStart = wide.nLeadingInside = 5000;
    wide.nTrailingInside = wide.nTrailingAtEnd = 10;
    wide.nIdealWidth = 400;
    // FitPage takes its widths from these records, one per bar. Filling them by hand replaces
    // measuring and makes the outcome depend on chosen numbers alone.
    builder.ColumnRecords().assign(20, wide);
    // Passed by pointer, because FitPage may move the end of the range. Here it must stay at 19:
    // the caller's range is kept even though it doesn't fit.
    int last = 19;
    builder.FitPage(page, 0, &last);
    EXPECT_EQ(last, 19);
    // Each system holds at least one bar, and the last takes every bar left.
    int next = 0;
    // Each system has to begin where the one before it ended, so no bar is left out or shown
    // twice, and reaching 20 at the end means that all bars were placed.
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        EXPECT_EQ(system->GetFirstBarNo(), next) << "system " << s;
        EXPECT_GE(system->GetBarCount(), 1) << "system " << s;
        next = system->GetFirstBarNo() + system->GetBarCount();
    }
    EXPECT_EQ(next, 20);
}

TEST_F(PartScoreBuilderTest, ARangeIsSpreadEvenlyOverThePageSystems)
{
    auto score = MakeNewScore({"Flute"}, 20);
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    // Systems are removed from the end, down to the four that sixteen bars can share equally.
    while (page->GetSystemCount() > 4)
        page->GetSystemAt(page->GetSystemCount() - 1)->Delete(false);
    ASSERT_EQ(page->GetSystemCount(), 4);
    PartScoreBuilder builder(score.get(), score.get());
    // All columns are alike, so the only even answer is 16 / 4 = 4 bars per system, and system s
    // starts at bar 4 * s.
    PartScoreColumnWidths column;
    column.nLeadingAtStart = 120;
    column.nLeadingInside = 20;
    column.nTrailingInside = 10;
    column.nTrailingAtEnd = 15;
    column.nIdealWidth = 200;
    builder.ColumnRecords().assign(20, column);
    // Sixteen bars, which the page's systems would take unevenly at the ideal widths.
    int last = 15;
    builder.FitPage(page, 0, &last);
    for (int s = 0; s < 4; ++s) {
        CScSystem* system = page->GetSystemAt(s);
        EXPECT_EQ(system->GetFirstBarNo(), s * 4) << "system " << s;
        EXPECT_EQ(system->GetBarCount(), 4) << "system " << s;
        // The columns fill the system exactly.
        int sum = 0;
        for (int b = 0; b < 4; ++b)
            sum += score->GetPartList()->GetGuideBarAt(s * 4 + b)->GetViewWidth();
        // An exact comparison: whatever is left over when the system width is divided among four
        // columns has to be given to some of them, or the last bar line would miss the right edge.
        EXPECT_EQ(sum, system->GetWidth()) << "system " << s;
    }
}

// Bars are counted from 0. The proposed and the expected bar are both the last bar before the
// break, so an expected 8 means that the next page opens with bar 9.
struct BreakCase
{
    const char* name;
    int proposed;
    std::vector<int> emptyBars;           // bars without notes
    std::vector<int> lateStarts;          // bars whose notes start on beat 2
    std::vector<int> earlyEnds;           // bars whose notes end on beat 3
    int nudgedStart;                      // a bar whose notes start this many ticks late (0: none)
    bool longRest;                        // the empty bars become a multi-bar rest
    int expected;
};

class BreakBarTest : public PartScoreBuilderTest, public ::testing::WithParamInterface<BreakCase>
{
};

TEST_P(BreakBarTest, APageBreakMovesToAQuietBar)
{
    const BreakCase& c = GetParam();
    auto score = MakeNewScore({"Flute"}, 30);
    CScStaff* staff = score->GetStaffAt(0);
    auto contains = [](const std::vector<int>& list, int b) {
        return std::find(list.begin(), list.end(), b) != list.end();
    };
    for (int b = 0; b < 30; ++b) {
        if (contains(c.emptyBars, b))
            continue;
        for (int q = 0; q < 4; ++q) {
            // Leaving out the first chord makes the notes of that bar begin at tick 480; leaving
            // out the last one makes them end at 1440. Both create one beat of silence beside a
            // bar line.
            if ((q == 0 && contains(c.lateStarts, b)) || (q == 3 && contains(c.earlyEnds, b)))
                continue;
            // The delay applies to bar 12 alone. With 5 ticks the bar starts late in a strict
            // sense, but far too little to count as a silence, so the proposed bar 10 stays.
            const int time = q * 480 + (q == 0 && b == 12 ? c.nudgedStart : 0);
            AddChord(staff->GetBarAt(b), time, {37});
        }
    }
    // This has to follow the chords, since the bars that are still empty are the ones joined. For
    // 12 to 15 one rest of four bars results.
    if (c.longRest)
        score->MakeLongRests();
    PartScoreBuilder builder(score.get(), score.get());
    // Equal default records for all 30 bars, so what differs between the cases is the silence in
    // the notes, the long rest and the distance from the last bar.
    builder.ColumnRecords().assign(30, PartScoreColumnWidths());
    EXPECT_EQ(builder.ChooseBreakBar(c.proposed), c.expected);
}

// A silence at the start of a bar puts the break before it: a late start in bar 9 gives 8, one in
// bar 13 gives 12. A silence at the end, or an empty bar, puts it after that bar: 11 and 9. Bar 16
// is too far from 10 to be considered, a proposal of 26 runs on to the last bar 29, and a
// multi-bar rest is not split, so the break waits for its end at 15.
INSTANTIATE_TEST_SUITE_P(
    Bars, BreakBarTest,
    ::testing::Values(BreakCase{"restBarTakenAtOnce", 10, {12, 9}, {8}, {}, 0, false, 9},
                      BreakCase{"longestLeadingRest", 10, {}, {9}, {}, 0, false, 8},
                      BreakCase{"trailingRest", 10, {}, {}, {11}, 0, false, 11},
                      BreakCase{"leadingBeatsShorterTrailing", 10, {}, {13}, {}, 0, false, 12},
                      BreakCase{"tooShortASilence", 10, {}, {}, {}, 5, false, 10},
                      BreakCase{"nothingQuietNearby", 10, {}, {}, {}, 0, false, 10},
                      BreakCase{"quietBarFarAway", 10, {16}, {}, {}, 0, false, 10},
                      BreakCase{"nearTheEnd", 26, {}, {}, {}, 0, false, 29},
                      BreakCase{"afterAWholeLongRest", 10, {12, 13, 14, 15}, {}, {}, 0, true, 15}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The masks hold one value per bar with a bit for each pass: 1 is the first, 2 the second, 4 the
// third, and 3 the first and second together.
struct EndingCase
{
    const char* name;
    std::vector<int> masks;
    // Start bar, passes and further bars of every bracket expected in the upper staff.
    std::vector<std::array<int, 3>> brackets;
    QStringList labels;
};

class PartScoreEndingTest : public PartScoreBuilderTest, public ::testing::WithParamInterface<EndingCase>
{
};

TEST_P(PartScoreEndingTest, BracketsAreMadeOnceForEachRunOfPasses)
{
    const EndingCase& c = GetParam();
    const int bars = static_cast<int>(c.masks.size());
    // Two staves, so each column is looked at for both.
    auto score = MakeStaffedScore({2}, bars);
    // The masks belong to the columns, which all staves share. The brackets are expected to be
    // made from them while the part is built.
    for (int b = 0; b < bars; ++b)
        score->GetPartList()->GetGuideBarAt(b)->SetPlayPassMask(c.masks[static_cast<size_t>(b)]);
    CScPartScore* part = score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetStaffCount(), 2);
    std::vector<std::array<int, 3>> found;
    QStringList labels;
    for (int s = 0; s < 2; ++s) {
        for (int b = 0; b < bars; ++b) {
            for (CScObject* sub = part->GetStaffAt(s)->GetBarAt(b)->GetFirstSubObject(); sub;
                 sub = sub->GetNextObject()) {
                auto* ending = qobject_cast<CScEndingMsg*>(sub);
                if (!ending)
                    continue;
                // A bracket stands for the whole system, so only the top staff may get one,
                // although the mask of a column applies to both staves.
                EXPECT_EQ(s, 0) << "a bracket in the lower staff at bar " << b;
                labels.append(ending->GetLabel());
                // In bar order, so that the comparison below also catches a bracket made twice or
                // in the wrong place, not only a missing one.
                found.push_back({b, ending->GetVerses(), ending->GetInterBarNum()});
            }
        }
    }
    EXPECT_EQ(found, c.brackets);
    EXPECT_EQ(labels, c.labels);
}

// A run of equal masks gives one bracket, and 0 gives none. For 1 1 2 2 2 0 the first starts at
// bar 0 and takes one further bar, the second starts at bar 2 and takes two further bars, and bar
// 5 has none. A bar alone counts 0 further bars. Labels name the passes in the mask, so 4 reads
// "3. " and 3 reads "1. 2. ".
INSTANTIATE_TEST_SUITE_P(
    Masks, PartScoreEndingTest,
    ::testing::Values(EndingCase{"twoRuns", {1, 1, 2, 2, 2, 0}, {{0, 1, 1}, {2, 2, 2}}, {"1. ", "2. "}},
                      EndingCase{"oneColumn", {0, 4, 0}, {{1, 4, 0}}, {"3. "}},
                      EndingCase{"twoPassesInOne", {3, 3}, {{0, 3, 1}}, {"1. 2. "}},
                      EndingCase{"longRunCountedOnce", {0, 1, 1, 1, 1, 1, 2}, {{1, 1, 4}, {6, 2, 0}}, {"1. ", "2. "}},
                      EndingCase{"noPasses", {0, 0, 0}, {}, {}}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The column-symbol aliases of one kind of symbol in a bar, in order.
template <typename Symbol>
QVector<CScGuideMsgAlias*> AliasesIn(CScBar* bar)
{
    QVector<CScGuideMsgAlias*> aliases;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
        // An alias is of the same class for all kinds of symbol; only the symbol it stands for
        // tells them apart. An alias whose symbol is null fails the cast and is left out.
        if (alias && qobject_cast<Symbol*>(alias->GetOriginalMsg()))
            aliases.append(alias);
    }
    return aliases;
}

TEST_F(PartScoreBuilderTest, OfEqualTempoMarksInABarOnlyTheFirstIsShown)
{
    auto score = MakeQuartet();
    CScPartList* partList = score->GetPartList();
    struct Mark
    {
        int tempo;
        bool label;
    };
    // Per bar: the marks, and which of their aliases the part shows.
    const QVector<QVector<Mark>> marks = {{{120, true}, {120, true}},
                                          {{120, true}, {90, true}},
                                          {{100, true}, {100, true}, {100, true}},
                                          {{100, true}, {100, false}}};
    const QVector<QVector<bool>> shown = {{true, false}, {true, true}, {true, false, false}, {true, true}};
    for (int b = 0; b < marks.size(); ++b) {
        for (const Mark& m : marks[b]) {
            CScTempoMsg* tempo = partList->GetGuideBarAt(b)->AddTempoMsg(nullptr, m.tempo, true);
            ASSERT_NE(tempo, nullptr);
            // Set before the aliases are made, so they are created from the mark in its final
            // state.
            tempo->SetLabelVisible(m.label);
            tempo->CreateAliases();
        }
    }
    CScPartScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    for (int b = 0; b < marks.size(); ++b) {
        const QVector<CScGuideMsgAlias*> aliases = AliasesIn<CScTempoMsg>(part->GetStaffAt(0)->GetBarAt(b));
        // The repeated marks are hidden, not removed: the part still has an alias for each of
        // them, and the difference is only in visibility.
        ASSERT_EQ(aliases.size(), shown[b].size()) << "bar " << b;
        for (int i = 0; i < aliases.size(); ++i)
            EXPECT_EQ(aliases[i]->IsVisible(), shown[b][i]) << "bar " << b << " mark " << i;
    }
    // The full score still shows all of them.
    for (CScGuideMsgAlias* alias : AliasesIn<CScTempoMsg>(score->GetStaffAt(0)->GetBarAt(0)))
        EXPECT_TRUE(alias->IsVisible());
}

TEST_F(PartScoreBuilderTest, ACodaIsKeptInsideItsColumn)
{
    auto score = MakeNewScore({"Flute"}, 4);
    FillBars(score.get());
    CScGuideBar* column = score->GetPartList()->GetGuideBarAt(1);
    // The column needs a width here, since the rest of the test moves the symbol past both of its
    // edges.
    ASSERT_GT(column->GetViewWidth(), 0);
    auto* coda = qobject_cast<CScCodaMsg*>(CreateScObject(&CScCodaMsg::staticMetaObject, column));
    ASSERT_NE(coda, nullptr);
    coda->SetTimePosition(960);
    column->AddSubObject(coda);
    // The part's bars show a column symbol through aliases, and it is the alias in the bar that
    // gets moved, not the coda itself.
    coda->CreateAliases();
    QVector<CScGuideMsgAlias*> aliases = AliasesIn<CScCodaMsg>(score->GetStaffAt(0)->GetBarAt(1));
    ASSERT_EQ(aliases.size(), 1);
    CScGuideMsgAlias* alias = aliases[0];
    // The x that the alias has from its time alone. Its place is this value plus its offset, so
    // all the expected offsets below are written in terms of it.
    const int e = column->GetPosXAtTime(alias->GetTimePosition(), 0);
    PartScoreBuilder builder(score.get(), score.get());

    // Left of the column: it starts at the column's x 0.
    alias->SetTimeSliceOffsetX(static_cast<short>(-e - 200));
    ASSERT_LT(alias->GetPosX(), 0);
    builder.KeepCodasInColumns();
    EXPECT_EQ(alias->GetTimeSliceOffsetX(), -e);
    EXPECT_EQ(alias->GetPosX(), 0);

    // Past its right edge: it ends at the edge.
    alias->SetTimeSliceOffsetX(static_cast<short>(column->GetViewWidth() + 100));
    // The right edge of the symbol relative to its own place, read again after the move. The
    // expected offset follows from offset + e + right = column width.
    const int right = alias->GetBoundRect().right();
    ASSERT_GT(alias->GetPosX() + right, column->GetViewWidth());
    builder.KeepCodasInColumns();
    EXPECT_EQ(alias->GetTimeSliceOffsetX(), column->GetViewWidth() - e - right);
    EXPECT_EQ(alias->GetPosX() + right, column->GetViewWidth());

    // Inside it, it stays.
    alias->SetTimeSliceOffsetX(10);
    // A symbol that already fits keeps the offset the user gave it; the step corrects and does not
    // align.
    builder.KeepCodasInColumns();
    EXPECT_EQ(alias->GetTimeSliceOffsetX(), 10);
}

} // namespace

namespace {

struct GapCase
{
    const char* name;
    // How far the music reaches past the lowest place allowed on the page. A negative number means
    // that there is room left.
    int overflow;
    // Changes expected of the gaps above the second staff of system 1, above system 2 and above its second
    // staff, whose remain spaces are 10, 30 and 0.
    std::array<int, 3> changes;
};

class PageGapTest : public PartScoreBuilderTest, public ::testing::WithParamInterface<GapCase>
{
};

TEST_P(PageGapTest, AnOverfullPageGivesBackItsGaps)
{
    const GapCase& c = GetParam();
    auto score = MakeNewScore({"Flute", "Oboe"}, 12);
    CScPage* page = score->GetPage(0);
    while (page->GetSystemCount() > 2)
        page->GetSystemAt(page->GetSystemCount() - 1)->Delete(false);
    ASSERT_EQ(page->GetSystemCount(), 2);
    // A bottom gap far below what the staves draw decides where the music ends.
    score->GetHeadSize()->SetSystemBottomGapMM(150);
    CScSystem* first = page->GetSystemAt(0);
    CScSystem* second = page->GetSystemAt(1);
    // The remain space is the part of a gap that can be given back first. The amounts 10, 30 and 0
    // make the three shares clearly different.
    first->GetSystemStaffAt(1)->SetRemainSpace(10);
    second->SetRemainSpace(30);
    second->GetSystemStaffAt(1)->SetRemainSpace(0);
    // The positions read below have to reflect the gaps just set, so the systems are arranged
    // before anything is measured.
    page->ArrangeSystemsVertically();
    const int h = score->GetHeadSize()->GetStaffHeightPt();
    CScSystemStaff* last = second->GetSystemStaffAt(1);
    // The end of the music in page coordinates: the place of the last staff plus the bottom gap,
    // less three staff spaces.
    const int bottom =
        score->ConvertMMToUnits(150) - 3 * h + last->GetAbsolutePos().y() - page->GetAbsolutePos().y();
    // Chosen backwards from the result: height less bottom margin less 3 * h has to equal bottom -
    // overflow, so the page is too short by exactly the case's amount.
    page->SetHeight(bottom - c.overflow + page->GetBottomMargin() + 3 * h);
    // Only differences are compared, since the starting gaps depend on the layout.
    const std::array<int, 3> before = {first->GetSystemStaffAt(1)->GetAboveSpace(), second->GetAboveSpace(),
                                       second->GetSystemStaffAt(1)->GetAboveSpace()};
    CompressPageGaps(page);
    const std::array<int, 3> after = {first->GetSystemStaffAt(1)->GetAboveSpace(), second->GetAboveSpace(),
                                      second->GetSystemStaffAt(1)->GetAboveSpace()};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after[i] - before[i], c.changes[i]) << "gap " << i;
    // The first system keeps its place on the page.
    EXPECT_EQ(first->GetAboveSpaceDeltaY(), -1);
}

// As long as the remain spaces suffice, each gap gives in proportion to its own: 22 * 10 / 40 is 5
// and 22 * 30 / 40 is 16, rounded down. The small surplus in 22 makes up for that rounding, as 5 +
// 16 = 21 still covers 20. Beyond 40 units the gaps share equally, and 3 * 17 = 51 covers 50.
INSTANTIATE_TEST_SUITE_P(Overflows, PageGapTest,
                         ::testing::Values(GapCase{"fits", -5, {0, 0, 0}},
                                           // (20 + 3 / 2 + 1) = 22 shared as 10 : 30 : 0
                                           GapCase{"withinTheRemainSpaces", 20, {-5, -16, 0}},
                                           // beyond the 40 units of remain spaces, (50 + 2) / 3 each
                                           GapCase{"beyondThem", 50, {-17, -17, -17}}),
                         [](const ::testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

TEST_F(PartScoreBuilderTest, EveryPageKeepsASystemHoweverTall)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 24);
    // Splitting starts from a single page holding every system, so the pages are merged first.
    MergePagesIntoFirst(score.get());
    ASSERT_EQ(score->GetPageCount(), 1);
    CScPage* page = score->GetPage(0);
    const int systems = page->GetSystemCount();
    ASSERT_GE(systems, 3);
    QVector<CScSystem*> order = SystemsOf(score.get());
    // Far less than a system needs. The rule that a page keeps at least one system wins over the
    // height, so there must be as many pages as systems.
    page->SetHeight(100);
    SplitPagesByHeight(score.get());
    EXPECT_EQ(score->GetPageCount(), systems);
    for (int p = 0; p < score->GetPageCount(); ++p)
        EXPECT_EQ(score->GetPage(p)->GetSystemCount(), 1) << "page " << p;
    // The same system objects in the same order: splitting moves them to other pages and neither
    // rebuilds nor reorders them.
    EXPECT_EQ(SystemsOf(score.get()), order);
}

TEST_F(PartScoreBuilderTest, PagesSplitWhereTheirHeightEnds)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 40);
    MergePagesIntoFirst(score.get());
    CScPage* page = score->GetPage(0);
    const QVector<CScSystem*> order = SystemsOf(score.get());
    ASSERT_GE(order.size(), 4);
    // The gaps determine how tall the systems are together, so they have to be settled before the
    // pages are cut.
    SetGapsFromCollisions(page);
    SplitPagesByHeight(score.get());
    EXPECT_EQ(SystemsOf(score.get()), order);
    ASSERT_GE(score->GetPageCount(), 2);
    // Each page but the last is full: its next system would not have fitted.
    for (int p = 0; p + 1 < score->GetPageCount(); ++p) {
        CScPage* full = score->GetPage(p);
        // On a finished page all systems fit, so the search for the last fitting one ends at the
        // page's last system.
        EXPECT_EQ(FindLastFittingSystem(full), full->GetSystemAt(full->GetSystemCount() - 1)) << "page " << p;
        // Later pages start below the top margin and gap.
        CScSystem* top = score->GetPage(p + 1)->GetSystemAt(0);
        EXPECT_EQ(top->GetPosY(), score->GetPage(p + 1)->GetTopMargin() + score->GetPage(p + 1)->GetSystemTopGap());
    }
}

} // namespace

namespace {

TEST_F(PartScoreBuilderTest, AWholeScoreCopyWithoutContentsKeepsTheLayout)
{
    auto source = MakeNewScore({"Flute", "Oboe", "Cello"}, 40);
    FillBars(source.get());
    CScStaff* cello = source->GetStaffAt(2);
    // Whatever clef the bar has, this picks a different one, so the comparison below cannot
    // succeed on an untouched default.
    cello->GetBarAt(10)->SetClefType(cello->GetBarAt(10)->GetClefType() == 1 ? 2 : 1);
    cello->GetBarAt(39)->SetEndBarLineKind(3);
    const QVector<CScSystem*> systems = SystemsOf(source.get());
    ASSERT_GE(systems.size(), 3);
    // The user's layout choices, a hidden staff and a column width set by hand, are things a fresh
    // layout would not reproduce, so they show whether the layout was copied or made anew.
    systems[1]->GetSystemStaffAt(1)->SetVisible(false);
    source->GetPartList()->GetGuideBarAt(5)->SetViewWidth(611);

    CScScore copy;
    PartScoreBuilder builder(&copy, source.get());
    // With the second argument true the bars come over without their contents; the third asks for
    // the notes.
    ASSERT_TRUE(builder.CopyWholeScore(false, true, false));

    ASSERT_EQ(copy.GetPartCount(), 3);
    ASSERT_EQ(copy.GetStaffCount(), 3);
    ASSERT_EQ(copy.GetPageCount(), source->GetPageCount());
    for (int p = 0; p < copy.GetPageCount(); ++p) {
        CScPage* from = source->GetPage(p);
        CScPage* to = copy.GetPage(p);
        EXPECT_EQ(to->GetWidth(), from->GetWidth());
        EXPECT_EQ(to->GetHeight(), from->GetHeight());
        ASSERT_EQ(to->GetSystemCount(), from->GetSystemCount()) << "page " << p;
        for (int s = 0; s < to->GetSystemCount(); ++s) {
            CScSystem* a = from->GetSystemAt(s);
            CScSystem* b = to->GetSystemAt(s);
            EXPECT_EQ(b->GetFirstBarNo(), a->GetFirstBarNo());
            EXPECT_EQ(b->GetBarCount(), a->GetBarCount());
            EXPECT_EQ(b->GetWidth(), a->GetWidth());
            ASSERT_EQ(b->GetSystemStaffCount(), a->GetSystemStaffCount());
            for (int i = 0; i < b->GetSystemStaffCount(); ++i)
                EXPECT_EQ(b->GetSystemStaffAt(i)->IsVisible(), a->GetSystemStaffAt(i)->IsVisible())
                    << "page " << p << " system " << s << " staff " << i;
        }
    }
    for (int b = 0; b < 40; ++b)
        EXPECT_EQ(copy.GetPartList()->GetGuideBarAt(b)->GetViewWidth(),
                  source->GetPartList()->GetGuideBarAt(b)->GetViewWidth())
            << "column " << b;
    for (int s = 0; s < 3; ++s) {
        CScStaff* from = source->GetStaffAt(s);
        CScStaff* to = copy.GetStaffAt(s);
        // Copies keep the ids of their originals, which is how an object of one score is found
        // again in the other.
        EXPECT_EQ(to->GetObjectID(), from->GetObjectID());
        EXPECT_EQ(copy.GetPartList()->GetPartAt(s)->GetObjectID(), source->GetPartList()->GetPartAt(s)->GetObjectID());
        for (int b = 0; b < 40; ++b) {
            CScBar* bar = to->GetBarAt(b);
            EXPECT_EQ(bar->GetObjectID(), from->GetBarAt(b)->GetObjectID());
            EXPECT_EQ(bar->GetClefType(), from->GetBarAt(b)->GetClefType());
            EXPECT_EQ(bar->GetEndBarLineKind(), from->GetBarAt(b)->GetEndBarLineKind());
            // The source bars are full of chords, but the copy has only the bars with their own
            // properties, such as clef and bar line kind.
            EXPECT_EQ(bar->GetFirstSubObject(), nullptr) << "staff " << s << " bar " << b;
        }
    }
    // The source keeps its notes.
    EXPECT_NE(source->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(), nullptr);
}

// With its contents, a whole-score copy takes the notes and rests only when asked: without them every other
// bar object still comes over.
class WholeScoreNotesTest : public PartScoreBuilderTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(WholeScoreNotesTest, NotesAndRestsComeOverOnlyWhenAsked)
{
    const bool cloneNotes = GetParam();
    auto source = MakeNewScore({"Flute", "Cello"}, 4);
    for (int s = 0; s < 2; ++s) {
        // The bar gets one of each: a chord, a rest, and a dynamic as an example of an object that
        // is neither.
        CScBar* bar = source->GetStaffAt(s)->GetBarAt(1);
        AddChord(bar, 0, {4, 6});
        AddRest(bar, 960);
        auto* dynamic = new CScDynamicMsg(bar);
        bar->AddSubObject(dynamic);
        dynamic->SetTimePosition(480);
    }

    CScScore copy;
    PartScoreBuilder builder(&copy, source.get());
    // The contents are wanted here, so the second argument is false and the third alone decides
    // about notes and rests.
    ASSERT_TRUE(builder.CopyWholeScore(false, false, cloneNotes));

    ASSERT_EQ(copy.GetStaffCount(), 2);
    for (int s = 0; s < 2; ++s) {
        CScBar* bar = copy.GetStaffAt(s)->GetBarAt(1);
        int chords = 0, rests = 0, dynamics = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // A cast that succeeds adds 1, any other object adds 0, so the three counters sort the
            // contents of the bar in one walk.
            chords += qobject_cast<CScStem*>(sub) != nullptr;
            rests += qobject_cast<CScRest*>(sub) != nullptr;
            dynamics += qobject_cast<CScDynamicMsg*>(sub) != nullptr;
        }
        EXPECT_EQ(chords, cloneNotes ? 1 : 0) << "staff " << s;
        EXPECT_EQ(rests, cloneNotes ? 1 : 0) << "staff " << s;
        // Expected with and without notes: leaving the notes out must not take the other objects
        // with them.
        EXPECT_EQ(dynamics, 1) << "staff " << s;
    }
    // The source keeps everything.
    EXPECT_NE(source->GetStaffAt(0)->GetBarAt(1)->GetFirstSubObject(), nullptr);
    int sourceChords = 0;
    for (CScObject* sub = source->GetStaffAt(1)->GetBarAt(1)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        sourceChords += qobject_cast<CScStem*>(sub) != nullptr;
    EXPECT_EQ(sourceChords, 1);
}

INSTANTIATE_TEST_SUITE_P(CloneNotes, WholeScoreNotesTest, ::testing::Bool());

TEST_F(PartScoreBuilderTest, AWholeScoreCopyFailsWithoutBarsOrParts)
{
    CScScore copy;
    {
        // Nothing to copy from at all: the call reports failure for a null source instead of
        // reading it.
        PartScoreBuilder builder(&copy, nullptr);
        EXPECT_FALSE(builder.CopyWholeScore(false, true, false));
    }
    CScScore noBars;
    // The other two ways to have nothing to copy are a part without bars, here, and a score
    // without parts, below.
    kit::BuildParts(&noBars, {1}, 0);
    PartScoreBuilder builder(&copy, &noBars);
    EXPECT_FALSE(builder.CopyWholeScore(false, true, false));
    CScScore noParts;
    PartScoreBuilder second(&copy, &noParts);
    EXPECT_FALSE(second.CopyWholeScore(false, true, false));
}

TEST_F(PartScoreBuilderTest, OnlyTheFirstOfSeveralTempoMarksInABarStaysAfterContentsComeBack)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 3);
    CScGuideBar* column = score->GetPartList()->GetGuideBarAt(1);
    CScTempoMsg* kept = column->AddTempoMsg(nullptr, 100, true);
    // The tempos differ, so this is not about equal marks: in a bar with several, the first one
    // stays whatever the others say. The marks after it are deleted, not just hidden.
    CScTempoMsg* second = column->AddTempoMsg(nullptr, 80, true);
    CScTempoMsg* third = column->AddTempoMsg(nullptr, 60, true);
    for (CScTempoMsg* mark : {kept, second, third})
        mark->CreateAliases();
    CScTempoMsg* alone = score->GetPartList()->GetGuideBarAt(2)->AddTempoMsg(nullptr, 90, true);
    alone->CreateAliases();
    // A QPointer becomes null when its object is deleted, so the test can ask which marks are gone
    // without touching a dangling pointer.
    QPointer<CScTempoMsg> keptAlive(kept), secondAlive(second), thirdAlive(third), aloneAlive(alone);
    RemoveRepeatedTempoMarks(score.get());
    EXPECT_FALSE(keptAlive.isNull());
    EXPECT_TRUE(secondAlive.isNull());
    EXPECT_TRUE(thirdAlive.isNull());
    EXPECT_FALSE(aloneAlive.isNull());
}

} // namespace

namespace {

TEST_F(PartScoreBuilderTest, FortyBarsOnThreePagesAreSpreadEvenly)
{
    auto score = MakeNewScore({"Violin", "Viola"}, 40);
    FillBars(score.get());
    // The first part score's paper, with a large staff, is what the next one takes.
    CScPartScore* first = score->CreatePartScore(1);
    ASSERT_NE(first, nullptr);
    // Only the setting is changed; the first part is not laid out again. The next part reads it
    // when it is built, and the large staff spreads forty bars over three pages.
    first->GetHeadSize()->SetPrintStaffSize(13.0f);
    CScPartScore* part = score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetPageCount(), 3);
    // Every bar once, in order; bars of the same kind spread evenly, the rest of the bars too.
    int next = 0;
    for (int p = 0; p < part->GetPageCount(); ++p) {
        CScPage* page = part->GetPage(p);
        ASSERT_GT(page->GetSystemCount(), 0) << "page " << p;
        // Starts above any possible bar count, so the first system replaces it.
        int fewest = 1000;
        int most = 0;
        for (int s = 0; s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            EXPECT_EQ(system->GetFirstBarNo(), next) << "page " << p << " system " << s;
            // Set before the widths are added up, because the loop below uses it as the end of
            // this system's bars.
            next = system->GetFirstBarNo() + system->GetBarCount();
            fewest = std::min<int>(fewest, system->GetBarCount());
            most = std::max<int>(most, system->GetBarCount());
            int width = 0;
            for (int b = system->GetFirstBarNo(); b < next; ++b)
                width += part->GetPartList()->GetGuideBarAt(b)->GetViewWidth();
            EXPECT_EQ(width, system->GetWidth()) << "page " << p << " system " << s;
        }
        // Within a page two systems may differ by one bar at most. Pages are compared only with
        // themselves, so the last page may be looser than the others.
        EXPECT_LE(most - fewest, 1) << "page " << p;
        EXPECT_GE(fewest, 2) << "page " << p;
    }
    EXPECT_EQ(next, 40);
}

struct ShortPageCase
{
    std::vector<int> visibleStaves; // per system
    bool isShort;
};

class ShortPageTest : public PartScoreBuilderTest, public ::testing::WithParamInterface<ShortPageCase>
{
};

TEST_P(ShortPageTest, AFewStavesOnALastPageAreShort)
{
    const ShortPageCase& c = GetParam();
    auto score = std::make_unique<CScScore>();
    kit::BuildParts(score.get(), {4}, 4);
    CScPage* page = kit::AppendPage(score.get());
    for (int shown : c.visibleStaves) {
        CScSystem* system = kit::AppendSystem(page, 1);
        // Staves from this index on are hidden: a value of 1 leaves only the top one of the four.
        // The system still has all of them, so only counting the visible ones gives the right
        // answer.
        for (int i = shown; i < system->GetSystemStaffCount(); ++i)
            system->GetSystemStaffAt(i)->SetVisible(false);
    }
    PartScoreBuilder builder(score.get(), score.get());
    EXPECT_EQ(builder.IsShortPage(page), c.isShort);
}

// A single system is short with up to three visible staves, and two systems are short with up to
// four together: 2 + 2 and 1 + 3 are, 2 + 3 is not. Three systems are not short however few staves
// they show, and neither is a page without systems.
INSTANTIATE_TEST_SUITE_P(Pages, ShortPageTest,
                         ::testing::Values(ShortPageCase{{2}, true}, ShortPageCase{{3}, true},
                                           ShortPageCase{{4}, false}, ShortPageCase{{2, 2}, true},
                                           ShortPageCase{{1, 3}, true}, ShortPageCase{{2, 3}, false},
                                           ShortPageCase{{1, 1, 1}, false}, ShortPageCase{{}, false}));


} // namespace

namespace {

// The clef symbols of a bar.
QVector<CScClefMsg*> ClefsIn(CScBar* bar)
{
    // These are the clef symbols drawn inside a bar. The clef a bar is read in is a property of
    // the bar and doesn't appear here.
    QVector<CScClefMsg*> clefs;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* clef = qobject_cast<CScClefMsg*>(sub))
            clefs.append(clef);
    }
    return clefs;
}

TEST_F(PartScoreBuilderTest, AClefChangeIsAnnouncedAtTheEndOfTheBarBefore)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 8);
    // The oboe's bars 2 and 3 stay empty, so its part joins them into one rest, and its clef
    // changes at bar 3, inside that rest.
    FillBars(score.get(), 1, 2, 3);
    const unsigned char treble = score->GetStaffAt(0)->GetBarAt(0)->GetClefType();
    // Any clef type other than the one the score starts with will do; it has to differ so that
    // there is a change.
    const unsigned char bass = treble == 2 ? 1 : 2;
    // The flute changes at bar 5, the oboe in bar 4, which its part score covers with a rest from bar 3.
    for (int b = 4; b < 8; ++b)
        score->GetStaffAt(0)->GetBarAt(b)->SetClefType(bass);
    for (int b = 3; b < 8; ++b)
        score->GetStaffAt(1)->GetBarAt(b)->SetClefType(bass);

    CScPartScore* flute = score->CreatePartScore(0);
    ASSERT_NE(flute, nullptr);
    for (int b = 0; b < 8; ++b) {
        const QVector<CScClefMsg*> clefs = ClefsIn(flute->GetStaffAt(0)->GetBarAt(b));
        // Bar 4 is the first in the new clef, so the one symbol stands in bar 3 and not in the bar
        // that changes.
        ASSERT_EQ(clefs.size(), b == 3 ? 1 : 0) << "bar " << b;
        if (b == 3) {
            EXPECT_EQ(clefs[0]->GetClefType(), bass);
            EXPECT_EQ(clefs[0]->GetClefSize(), 75);
        }
    }
    CScPartScore* oboe = score->CreatePartScore(1);
    ASSERT_NE(oboe, nullptr);
    // The rest starts at bar 2 and hides bar 3, so bar 2 is the visible place for the
    // announcement: a symbol in bar 3 would not be seen.
    ASSERT_EQ(oboe->GetPartList()->GetGuideBarAt(2)->GetLongRestBarCount(), 2);
    // Announced at the end of the rest that hides the bar where it changes, before the bar that shows it.
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(ClefsIn(oboe->GetStaffAt(0)->GetBarAt(b)).size(), b == 2 ? 1 : 0) << "bar " << b;
    // The full score gained none.
    for (int b = 0; b < 8; ++b)
        EXPECT_TRUE(ClefsIn(score->GetStaffAt(0)->GetBarAt(b)).isEmpty());
}

} // namespace

namespace {

// A dynamic as drawn: its extent (relative to its place) is what the finishing reads of it.
class DrawnDynamic : public CScDynamicMsg
{
public:
    // A fixed extent replaces the size of the drawn text, so the distances in the test don't
    // depend on a font.
    DrawnDynamic(CScObject* bar, const CMRect& extent) : CScDynamicMsg(bar), m_extent(extent) {}
    CMRect GetBoundRect() override { return m_extent; }

private:
    CMRect m_extent;
};

TEST_F(PartScoreBuilderTest, ADynamicOverTheStaffMovesOutTheShorterWayOneSpaceClear)
{
    auto score = MakeNewScore({"Flute"}, 4);
    CScSystem* system = score->GetPage(0)->GetSystemAt(0);
    CScSystemStaff* systemStaff = system->GetSystemStaffAt(0);
    const int h = systemStaff->GetStaffHeightPt();
    // Heights grow downwards and the bottom line is 0, so the top line is negative and places
    // above the staff lie below this value.
    const int top = -systemStaff->GetStaffHeight();
    CScBar* bar = systemStaff->GetFirstBar();
    ASSERT_NE(bar, nullptr);
    // Each is one staff space high; y is its top, relative to the bottom line of the staff.
    auto place = [&](int x, int y) {
        auto* dynamic = new DrawnDynamic(bar, CMRect(0, 0, 4 * h, h));
        bar->AddSubObject(dynamic);
        dynamic->SetPosX(x);
        dynamic->SetPosY(y);
        return dynamic;
    };
    // Two just inside the top line: the first placed goes out above, the other off the staff and the first.
    DrawnDynamic* high = place(10 * h, top + h);
    DrawnDynamic* second = place(10 * h, top + h);
    DrawnDynamic* low = place(20 * h, -2 * h);     // in the lower half: out below
    DrawnDynamic* clear = place(30 * h, 3 * h);    // already clear of everything
    // The four differ in x by ten spaces and are four wide, so apart from the pair at 10 * h none
    // is in another's way.
    ArrangeSystemStaffSymbols(systemStaff);
    // The staff's rows, and one space between them and each dynamic moved.
    const CMRect staff(0, top, system->GetWidth(), 0);
    // The y at which the lower edge of the dynamic is one space above the top line.
    const int above = staff.top() - h - high->GetBoundRect().bottom();
    const int below = staff.bottom() + h;
    // Compared as a set, since either of the two may be handled first. If both landed at the same
    // height the set would have a single element and the check would fail.
    EXPECT_EQ(QSet<int>({high->GetPosY(), second->GetPosY()}), QSet<int>({above, below}));
    EXPECT_EQ(low->GetPosY(), below);
    EXPECT_EQ(clear->GetPosY(), 3 * h);
}

} // namespace

namespace {

TEST_F(PartScoreBuilderTest, TitlesStackFromTheTopMarginAndTheMusicStartsFourSpacesBelow)
{
    auto score = MakeNewScore({"Flute"}, 8);
    CScGuideBar* column = score->GetPartList()->GetGuideBarAt(0);
    CMTE_FontInfo font;
    auto text = [&](const QString& line, unsigned char kind, int height) {
        CScTextMsg* made = CScTextMsg::MakeTextMsg(column, {line}, font, kind);
        // Fixed heights replace the measured ones, so the expected stack can be worked out from
        // round numbers.
        made->SetHeight(height);
        return made;
    };
    CScTextMsg* title = text(QStringLiteral("Sonata"), 3, 100);
    CScTextMsg* subtitle = text(QStringLiteral("for flute"), 4, 60);
    CScTextMsg* composer = text(QStringLiteral("J. Doe"), 7, 40);
    PartScoreBuilder builder(score.get(), score.get());
    builder.PlaceTitleTexts();

    const int h = score->GetHeadSize()->GetStaffHeightPt();
    const int top = score->GetPage(0)->GetTopMargin();
    // From a top margin T the title starts at T + 32, the subtitle at T + 32 + 100 + 24 = T + 156,
    // the composer at T + 156 + 60 + 24 = T + 240, and the music at T + 280 plus four spaces.
    const int titleY = top + 32;
    const int subtitleY = titleY + 100 + 24;
    const int composerY = subtitleY + 60 + 24;
    const int music = composerY + 40 + 4 * h;
    CScSystem* first = score->GetPage(0)->GetSystemAt(0);
    EXPECT_EQ(first->GetPosY(), music);
    // The texts stand in the first system's columns: their places are relative to it, four spaces above.
    EXPECT_EQ(title->GetPosY(), titleY - music - 4 * h);
    EXPECT_EQ(subtitle->GetPosY(), subtitleY - music - 4 * h);
    EXPECT_EQ(composer->GetPosY(), composerY - music - 4 * h);
}

// A part without a heading keeps the header it takes from the full score clear of its music: the marks over
// the first system (its tempo) stand below the header's text.
TEST_F(PartScoreBuilderTest, TheMarksOverAPartsFirstSystemStandBelowItsHeader)
{
    auto score = MakeNewScore({"Violin", "Viola"}, 8);
    CScHeaderFooter* header = score->GetHeaderFooter(CScHeaderFooter::kHeader1);
    header->SetText(CMString("QUARTET HEADER"));
    CScPartScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    CScPage* page = part->GetPage(0);
    ASSERT_NE(page, nullptr);
    CScSystem* first = page->GetSystemAt(0);
    ASSERT_NE(first, nullptr);
    // The header has to reach below the top margin, or the margin alone would keep the marks clear
    // of it.
    ASSERT_GT(page->GetHeaderBottom(), page->GetTopMargin());
    // Places the marks over the system so that the reach read below is up to date.
    MarkPlacement::PlaceSystem(first, true);
    ASSERT_GT(first->GetMarksReachAbove(), 0);
    // The system's place less the reach of its marks is the top of the highest mark, and that is
    // what must not run into the header.
    EXPECT_GE(first->GetPosY() - first->GetMarksReachAbove(), page->GetHeaderBottom());
}

// A header the part keeps from the full score stands in the top of the page: the heading starts below it.
TEST_F(PartScoreBuilderTest, TheHeadingOfAPartStartsBelowItsHeader)
{
    auto score = MakeNewScore({"Flute"}, 8);
    CScGuideBar* column = score->GetPartList()->GetGuideBarAt(0);
    CMTE_FontInfo font;
    CScTextMsg* title = CScTextMsg::MakeTextMsg(column, {QStringLiteral("Sonata")}, font, 3);
    title->SetHeight(100);
    CScHeaderFooter* header = score->GetHeaderFooter(CScHeaderFooter::kHeader1);
    header->SetText(CMString("Flute"));
    // With no title pages to skip, the header also stands on the first page, where the heading is.
    header->SetTitlePageCount(0);
    CScPage* page = score->GetPage(0);
    const int headerBottom = page->GetHeaderBottom();
    ASSERT_GT(headerBottom, page->GetTopMargin());
    PartScoreBuilder builder(score.get(), score.get());
    builder.PlaceTitleTexts();

    const int h = score->GetHeadSize()->GetStaffHeightPt();
    // The stack begins at the bottom of the header instead of the top margin and is otherwise
    // unchanged: 32 above the title, its height of 100, then four spaces to the music.
    const int titleY = headerBottom + 32;
    const int music = titleY + 100 + 4 * h;
    EXPECT_EQ(page->GetSystemAt(0)->GetPosY(), music);
    EXPECT_EQ(title->GetPosY(), titleY - music - 4 * h);
}

} // namespace

namespace {

// A recognised page holds its title and credits itself, in page coordinates, above a first system the
// scan put well below the top margin; the part's paper has a wider top margin than the scan's page.
TEST_F(PartScoreBuilderTest, APartScoreOfAPageHoldingItsTitleStartsItsMusicBelowTheTitle)
{
    auto score = MakeNewScore({"Trumpet", "Horn"}, 8);
    FillBars(score.get());
    CScPage* fullPage = score->GetPage(0);
    fullPage->SetTopMargin(66);
    CScSystem* fullFirst = fullPage->GetSystemAt(0);
    fullFirst->SetPosY(552);
    CMTE_FontInfo font;
    auto text = [&](const QString& line, unsigned char kind, int y, int height) {
        // The parent is the page and not a column, so the texts are placed in page coordinates and
        // don't follow the first system when it moves.
        CScTextMsg* made = CScTextMsg::MakeTextMsg(fullPage, {line}, font, kind);
        made->SetPosX(fullPage->GetLeftMargin() + 400);
        made->SetPosY(y);
        made->SetHeight(height);
        return made;
    };
    // The title covers 132 to 386 and the credit 324 to 466, so both end above the first system at
    // 552.
    text(QStringLiteral("Brass Band March"), 3, 132, 254);
    text(QStringLiteral("A. Composer"), 7, 324, 142);
    ASSERT_GT(fullFirst->GetPosY(), 324 + 142) << "the fixture wants the credits above the music";

    CScPartScore* part = score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    CScPage* page = part->GetPage(0);
    // With equal margins, texts copied without any adjustment would pass as well.
    ASSERT_NE(page->GetTopMargin(), fullPage->GetTopMargin()) << "the fixture wants the part on other paper";
    QVector<CScTextMsg*> credits;
    for (CScObject* sub = page->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* credit = qobject_cast<CScTextMsg*>(sub))
            credits.append(credit);
    }
    ASSERT_EQ(credits.size(), 2);
    CScBar* first = part->GetStaffAt(0)->GetBarAt(0);
    // A bar's origin lies on the bottom line of its staff; one staff height less gives the top
    // line.
    const int topLine = CScPage::GetBarOriginOnPage(first).y() - first->GetSuperSystemStaff()->GetStaffHeight();
    for (CScTextMsg* credit : credits) {
        // The position on the pages less that of the page itself gives page coordinates, the same
        // ones the margin and the top line are in.
        const CMRect frame(CMPoint(GetPositionOnPages(credit) - page->GetAbsolutePos()),
                           credit->GetFrameRect().Size());
        SCOPED_TRACE(QString(credit->GetText()).toStdString());
        EXPECT_GE(frame.top(), page->GetTopMargin());
        // Strictly below: the top line of the music may not even touch the lower edge of a credit.
        EXPECT_GT(topLine, frame.bottom());
    }
}

TEST_F(PartScoreBuilderTest, AColumnSymbolShowsInThePartAsInTheNearestStaffAboveThatShowsIt)
{
    auto score = MakeQuartet();
    CScPartList* partList = score->GetPartList();
    CScTempoMsg* hidden = partList->GetGuideBarAt(2)->AddTempoMsg(nullptr, 72, true);
    CScTempoMsg* shown = partList->GetGuideBarAt(3)->AddTempoMsg(nullptr, 96, true);
    hidden->CreateAliases();
    shown->CreateAliases();
    // Only the flute's staff shows them; there the first is hidden by the user.
    QVector<CScGuideMsgAlias*> flute = AliasesIn<CScTempoMsg>(score->GetStaffAt(0)->GetBarAt(2));
    ASSERT_EQ(flute.size(), 1);
    // Hides the symbol in this staff only; the mark in the column is not changed.
    flute[0]->SetVisible(false);
    // The violin staff has no alias that could be copied, so what its part shows has to be taken
    // from a staff above it.
    ASSERT_TRUE(AliasesIn<CScTempoMsg>(score->GetStaffAt(2)->GetBarAt(2)).isEmpty());

    // The oboe directly above the violin shows nothing either, so the search goes on to the flute.
    CScPartScore* violin = score->CreatePartScore(2);
    ASSERT_NE(violin, nullptr);
    const QVector<CScGuideMsgAlias*> atTwo = AliasesIn<CScTempoMsg>(violin->GetStaffAt(0)->GetBarAt(2));
    const QVector<CScGuideMsgAlias*> atThree = AliasesIn<CScTempoMsg>(violin->GetStaffAt(0)->GetBarAt(3));
    // The hidden mark comes over as an alias that is not visible. It is not left out, so the size
    // must be 1 in both bars.
    ASSERT_EQ(atTwo.size(), 1);
    ASSERT_EQ(atThree.size(), 1);
    EXPECT_FALSE(atTwo[0]->IsVisible());
    EXPECT_TRUE(atThree[0]->IsVisible());
}

} // namespace

namespace {

// The part starts on its music: a cover page the user left empty goes, the headers keep their texts and count
// from the part's first page without title pages, and a part of one instrument names no staff.
TEST_F(PartScoreBuilderTest, APartScoreDropsTheCoverPageAndCountsItsPagesFromOne)
{
    // Serves only to hand a list of two parts to the score that is really used.
    CScScore prepared;
    prepared.GetPartList()->AddPart()->SetPartName(QStringLiteral("Flute"));
    prepared.GetPartList()->AddPart()->SetPartName(QStringLiteral("Oboe"));
    CScScoreHeadSize size(nullptr);
    size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    // The page size is worked out from the paper kind, so this has to follow SetPaperKind.
    size.UpdatePageSize();
    CScScore score;
    score.InitializeScore(prepared.GetPartList(), nullptr, &size, true, 8);
    ASSERT_GT(score.GetPageCount(), 1);
    ASSERT_TRUE(score.GetPage(0)->IsUserEmptyPage());
    // Switched on here so that the 0 expected in the part is a change made by the build and not a
    // default.
    score.GetHeadView()->SetShowStaffName(1);
    for (int identity = 1; identity <= 4; ++identity) {
        CScHeaderFooter* headerFooter = score.GetHeaderFooter(identity);
        ASSERT_NE(headerFooter, nullptr);
        // One title page and a start at 3 fit a score with a cover. The part has none, so it must
        // come back to 0 and 1, while each text, numbered to tell the four apart, is kept.
        headerFooter->SetTitlePageCount(1);
        headerFooter->SetStartPageNo(3);
        headerFooter->SetText(CMString(QStringLiteral("Night Music %1").arg(identity)));
    }

    CScPartScore* part = score.CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    ASSERT_GT(part->GetPageCount(), 0);
    for (int p = 0; p < part->GetPageCount(); ++p)
        EXPECT_FALSE(part->GetPage(p)->IsUserEmptyPage()) << "page " << p;
    for (int identity = 1; identity <= 4; ++identity) {
        EXPECT_EQ(part->GetHeaderFooter(identity)->GetTitlePageCount(), 0) << identity;
        EXPECT_EQ(part->GetHeaderFooter(identity)->GetStartPageNo(), 1) << identity;
        EXPECT_EQ(QString(part->GetHeaderFooter(identity)->GetText()), QStringLiteral("Night Music %1").arg(identity));
    }
    EXPECT_EQ(part->GetHeadView()->GetShowStaffName(), 0);
}

// Note marks are placed again for the part's own staff size, a rest's as a chord's: re-applying them after
// the build moves none of them.
TEST_F(PartScoreBuilderTest, NoteMarksOfChordsAndRestsStandWhereThePartPlacesThem)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 4);
    CScBar* bar = score->GetStaffAt(1)->GetBarAt(0);
    CScStem* chord = AddChord(bar, 0, {6});
    CScRest* rest = AddRest(bar, 480, 3);
    ASSERT_NE(chord->ToggleNoteMark(CScNoteMarkMsg::kFermata, false, 0), nullptr);
    ASSERT_NE(rest->ToggleNoteMark(CScNoteMarkMsg::kFermata, false, 0), nullptr);
    // A whole-bar rest stands in the middle of its bar, which the part makes as wide as it needs.
    CScRest* whole = AddRest(score->GetStaffAt(1)->GetBarAt(1), 0, 1);
    // The last two bars get a chord so that they are not empty bars for the part to join into a
    // rest.
    for (int b : {2, 3})
        AddChord(score->GetStaffAt(1)->GetBarAt(b), 0, {6});
    ASSERT_NE(whole->ToggleNoteMark(CScNoteMarkMsg::kFermata, false, 0), nullptr);
    CScPartScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    int marks = 0;
    for (int b = 0; b < 2; ++b) {
        CScBar* copied = part->GetStaffAt(0)->GetBarAt(b);
        for (CScObject* sub = copied->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (!note || note->GetNoteMarks().isEmpty())
                continue;
            ++marks;
            CScNoteMarkMsg* mark = note->GetNoteMarks().first();
            const CMPoint built = mark->GetOffsetPoint();
            // All bits set, so every kind of mark on the note is placed again. If the build has
            // already placed them by the same rules for the part's staff, nothing moves.
            note->ReinsertNoteMarks(~0ul);
            EXPECT_EQ(mark->GetOffsetPoint(), built) << "bar " << b << (qobject_cast<CScRest*>(sub) ? " rest" : " chord");
        }
    }
    // The chord and the short rest in bar 0 and the whole-bar rest in bar 1. Without this count,
    // marks lost in the build would go unnoticed.
    EXPECT_EQ(marks, 3);
}

TEST_F(PartScoreBuilderTest, APartScoreWithoutTitleTakesTheLargestTextOfTheCoverPage)
{
    CScScore prepared;
    prepared.GetPartList()->AddPart()->SetPartName(QStringLiteral("Flute"));
    prepared.GetPartList()->AddPart()->SetPartName(QStringLiteral("Oboe"));
    CScScoreHeadSize size(nullptr);
    size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    size.UpdatePageSize();
    CScScore score;
    score.InitializeScore(prepared.GetPartList(), nullptr, &size, true, 8);
    CScPage* cover = score.GetPage(0);
    ASSERT_TRUE(cover->IsUserEmptyPage());
    // Texts on a page without music hang in the first bar of its auxiliary system, and the part's
    // title is looked for in the same place on its own first page.
    CScBar* holder = cover->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    auto add = [&](const QString& line, unsigned char kind, short points) {
        CMTE_FontInfo font;
        font.faceName = CMString(QStringLiteral("Serif"));
        font.nStyle = 1;
        font.nSize = points;
        CScTextMsg::MakeTextMsg(holder, {line}, font, kind);
    };
    // The largest text wins: 28 beats 14, and the 40 is out because of its kind. Of the two with
    // 28 points the first added is taken.
    add(QStringLiteral("Edition"), 0, 14);
    add(QStringLiteral("Night Music"), 0, 28);
    add(QStringLiteral("proof copy"), 2, 40); // a comment is never a title
    add(QStringLiteral("Night Music II"), 0, 28);

    CScPartScore* part = score.CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    CScBar* into = part->GetPage(0)->GetAuxiSystemFirstBar();
    ASSERT_NE(into, nullptr);
    QVector<CScTextMsg*> titles;
    for (CScObject* sub = into->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        // Texts of this kind only, so a cover text that was copied over as it stood would not be
        // counted.
        if (text && text->GetKind() == 5)
            titles.append(text);
    }
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(QString(titles[0]->GetText()), QStringLiteral("Night Music"));
    EXPECT_EQ(QString(titles[0]->GetFontInfo().faceName), QStringLiteral("Serif"));
    EXPECT_EQ(titles[0]->GetFontInfo().nStyle, 1);
    // Face and style come from the text on the cover, but the size is that of the part's own title
    // font, not the 28 points found there.
    EXPECT_EQ(titles[0]->GetFontInfo().nSize, part->GetHeadFont()->GetFontTitle()->GetSize());
}

} // namespace

namespace {

TEST_F(PartScoreBuilderTest, ALineCutAtItsStartByTheExtractionIsRemoved)
{
    auto score = MakeNewScore({"Flute"}, 2);
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(1);
    auto line = [&](int x, bool tripped) {
        auto* made = new CScMultiLineMsg(bar);
        bar->AddSubObject(made);
        made->SetPosX(x);
        made->SetTriped(tripped);
        // Returned as a QPointer, so that the deletion of the line by the builder can be seen
        // afterwards.
        return QPointer<CScMultiLineMsg>(made);
    };
    // A line that starts left of its bar, here at -40, has lost its beginning and is removed,
    // unless it is marked as tripped. A start at 0 is exactly at the bar's edge and counts as
    // inside.
    QPointer<CScMultiLineMsg> cut = line(-40, false);
    QPointer<CScMultiLineMsg> tripped = line(-40, true);
    QPointer<CScMultiLineMsg> inside = line(0, false);
    PartScoreBuilder builder(score.get(), score.get());
    builder.RemoveCutMultiLines();
    EXPECT_TRUE(cut.isNull());
    EXPECT_FALSE(tripped.isNull());
    EXPECT_FALSE(inside.isNull());
    // The class registry makes the class for its kind.
    std::unique_ptr<CScObject> made(CreateScObject(&CScMultiLineMsg::staticMetaObject, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(KindCodeText(made->GetObjectKind()), QStringLiteral("MULT"));
}

} // namespace
