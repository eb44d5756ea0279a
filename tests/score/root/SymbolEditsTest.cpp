// Symbol edits repeated after another object: attributes fanned out to line spanners, texts copied into
// columns, the fill of selected symbols, and symbols and line spanners moved, copied or deleted between bars.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/core/CMColorRef.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScObjectIDManager.h"
#include "score/root/ActionData.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScHalfPedal2Msg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "kit/score/ScoreBuilder.h"

#include <QVector>

namespace {

// Objects that note every attribute they are handed.
class RecordingHairpin : public CScCrescendoMsg
{
public:
    using CScCrescendoMsg::CScCrescendoMsg;
    // Notes the code first and then lets the real class handle it, so the object still behaves
    // like an ordinary hairpin while the test sees which attributes arrived and in which order.
    int SetAttribute(int code, int value, void* data) override
    {
        codes.append(code);
        return CScCrescendoMsg::SetAttribute(code, value, data);
    }
    QVector<int> codes;
};

class RecordingText : public CScTextMsg
{
public:
    using CScTextMsg::CScTextMsg;
    int SetAttribute(int code, int value, void* data) override
    {
        codes.append(code);
        // What the untyped pointer refers to depends on the code: a colour for FilC, an int for
        // PatN. Each is read under its own code and kept by value, so it can be compared after the
        // call has returned.
        if (code == MakeActionCode("FilC"))
            color = *static_cast<CMColorRef*>(data);
        if (code == MakeActionCode("PatN"))
            pattern = *static_cast<int*>(data);
        return CScTextMsg::SetAttribute(code, value, data);
    }
    QVector<int> codes;
    CMColorRef color;
    // A start value that no test sends, so a pattern that was never received cannot pass for one
    // that was.
    int pattern = -1;
};

class SymbolEditsTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        kit::BuildParts(&score, {1, 1}, 8);
        kit::AppendSystem(kit::AppendPage(&score), 8);
        // The bars 0 to 7 get a clef. The tests stay within that range, so a test that needs a
        // later bar has to prepare it first.
        for (CScStaff* staff : kit::AllStaves(&score)) {
            for (int b = 0; b < 8; ++b)
                staff->GetBarAt(b)->SetClefType(1);
        }
    }
    void TearDown() override
    {
        // The switch is static and outlives the score. A test may leave it off, as the one that
        // ends its loop with false does, and the tests after it would then run under that setting.
        CScObjectIDManager::SetExceptObjectIDSetting(true);
        ScoreWalksTest::TearDown();
    }

    CScBar* Bar(int number, int staff = 0) { return score.GetStaffAt(staff)->GetBarAt(number); }

    // Creates an object with the bar as its constructor argument and sets the time before adding
    // it, so that the bar receives an object that already has its place.
    template <class T> T* AddTo(CScBar* bar, int time)
    {
        auto* object = new T(bar);
        object->SetTimePosition(time);
        bar->AddSubObject(object);
        return object;
    }

    static CScMultiBarMsgAlias* AliasIn(CScBar* bar, CScMultiBarMsg* spanner)
    {
        return CScMultiBarMsgAlias::FindAliasIn(bar, spanner);
    }

    // Leaves out objects flagged as deleted, which may still be in the list, so a move or deletion
    // shows up as a lower count.
    template <class T> static int CountIn(CScBar* bar)
    {
        int count = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            count += qobject_cast<T*>(sub) && !sub->IsDeleted() ? 1 : 0;
        return count;
    }

    CScScore score;
};

TEST_F(SymbolEditsTest, AnAttributeForSpannersReachesOnlyTheLineSpannersOfTheList)
{
    auto* hairpin = AddTo<RecordingHairpin>(Bar(0), 0);
    auto* text = AddTo<RecordingText>(Bar(0), 0);
    CScStem* chord = AddChord(Bar(0), 480);
    CMPtrArray objects;
    objects.Add(hairpin);
    objects.Add(chord);
    objects.Add(text);
    const int code = MakeActionCode("BaPl");
    // The result is the length of the list, 3, and not the number of line spanners reached, which
    // is 1. A null list counts as empty and gives 0.
    EXPECT_EQ(score.SendAttributeToSpanners(static_cast<unsigned int>(code), &objects), 3);
    EXPECT_EQ(hairpin->codes, QVector<int>{code});
    EXPECT_TRUE(text->codes.isEmpty());
    EXPECT_EQ(score.SendAttributeToSpanners(static_cast<unsigned int>(code), nullptr), 0);
}

TEST_F(SymbolEditsTest, AColumnTextIsCopiedIntoTheColumnOfTheSameIndexOnly)
{
    CScScore other;
    kit::BuildParts(&other, {1}, 8);
    CScGuideBar* column = other.GetPartList()->GetGuideBarAt(5);
    auto* text = new CScTextMsg(column);
    text->SetText(CMString("rit."));
    text->SetTimePosition(240);
    column->AddSubObject(text);

    ScColumnTextRecord record{column, text};
    // The call returns null even when it has made a copy, so the result says nothing about success
    // and the copy has to be looked up in the column.
    EXPECT_EQ(score.CopyTextToColumn(&record), nullptr);
    CScGuideBar* own = score.GetPartList()->GetGuideBarAt(5);
    auto* copy = qobject_cast<CScTextMsg*>(own->FindSubObject(ScKind::kText));
    ASSERT_NE(copy, nullptr);
    // The text found must be a new object: the pattern still belongs to the column of the other
    // score.
    EXPECT_NE(copy, text);
    EXPECT_EQ(copy->GetText(), CMString("rit."));
    EXPECT_EQ(copy->GetTimePosition(), 240);

    // This score has the columns 0 to 3 and so no index 5. The text must be dropped, not put into
    // the last column, hence the look into each of them.
    CScScore shorter;
    kit::BuildParts(&shorter, {1}, 4);
    EXPECT_EQ(shorter.CopyTextToColumn(&record), nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shorter.GetPartList()->GetGuideBarAt(i)->FindSubObject(ScKind::kText), nullptr);
}

TEST_F(SymbolEditsTest, AFillGoesToTheSelectedSymbolsAndNowhereWithoutASelection)
{
    auto* text = AddTo<RecordingText>(Bar(1), 0);
    CMColorRef red(255, 0, 0);
    // Nothing is selected yet, so the text must not hear of the fill although it is in the score.
    score.SetSelectionFill(&red, 3);
    EXPECT_TRUE(text->codes.isEmpty());

    CMPtrArray array;
    array.Add(text);
    score.GetSelect()->SelectObjects(1, &array, false);
    score.SetSelectionFill(&red, 3);
    // The fill arrives as two attributes, the colour before the pattern. Comparing the whole list
    // also shows that the earlier call without a selection left nothing in it.
    EXPECT_EQ(text->codes, (QVector<int>{MakeActionCode("FilC"), MakeActionCode("PatN")}));
    EXPECT_EQ(text->color, red);
    EXPECT_EQ(text->pattern, 3);
}

TEST_F(SymbolEditsTest, ASymbolIsMovedCopiedOrDeletedAfterItsPatternAndTheIdSwitchComesBack)
{
    auto* moved = AddTo<CScTextMsg>(Bar(0), 0);
    moved->SetText(CMString("old"));
    moved->SetFlag(CScObject::kFlagSelected, true, false);
    CScTextMsg pattern;
    pattern.SetText(CMString("dolce"));
    pattern.SetTimePosition(480);

    // Both settings are tried, because a move that simply switched the ids back on at its end
    // would pass with true alone.
    for (bool idsBefore : {true, false}) {
        CScObjectIDManager::SetExceptObjectIDSetting(idsBefore);
        CScBar* from = qobject_cast<CScBar*>(moved->GetSuperObject());
        // The first pass goes from bar 0 to bar 2 and the second from bar 2 to bar 3, so the
        // target differs from the source each time.
        CScBar* to = from == Bar(2) ? Bar(3) : Bar(2);
        score.MoveObjectToBar(to, from, moved, &pattern, 0);
        EXPECT_EQ(moved->GetSuperObject(), to);
        EXPECT_EQ(CountIn<CScTextMsg>(from), 0);
        EXPECT_EQ(moved->GetText(), CMString("dolce"));
        EXPECT_EQ(moved->GetTimePosition(), 480);
        EXPECT_TRUE(moved->IsSelected()) << "the moved object keeps its selected state";
        EXPECT_EQ(CScObjectIDManager::GetExceptObjectIDSetting(), idsBefore);
    }

    // The null arguments choose the operation: without a source bar and object the pattern is
    // copied into the target, without a target the object is deleted, and with all of them it is
    // moved.
    score.MoveObjectToBar(Bar(5), nullptr, nullptr, &pattern, 0);
    auto* copy = qobject_cast<CScTextMsg*>(Bar(5)->FindSubObject(ScKind::kText));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetText(), CMString("dolce"));

    score.MoveObjectToBar(nullptr, Bar(5), copy, &pattern, 0);
    EXPECT_EQ(CountIn<CScTextMsg>(Bar(5)), 0);
    score.MoveObjectToBar(Bar(6), nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(CountIn<CScTextMsg>(Bar(6)), 0) << "nothing without a pattern";
}

TEST_F(SymbolEditsTest, ADeletedLyricClearsTheSelectionOnlyWhenAsked)
{
    struct Case
    {
        unsigned char flag;
        bool cleared;
    };
    for (const Case& test : {Case{1, true}, Case{0, false}}) {
        auto* lyric = AddTo<CScLyricMsg>(Bar(1), 0);
        CScStem* chord = AddChord(Bar(1), 0);
        CMPtrArray array;
        // The chord is selected and not the lyric, so a selection that disappears was cleared by
        // the flag and not by the deletion of a selected object.
        array.Add(chord);
        score.GetSelect()->SelectObjects(1, &array, false);
        // The lyric serves as its own pattern here; with no target bar it is deleted in both
        // cases, whatever the flag says.
        score.MoveObjectToBar(nullptr, Bar(1), lyric, lyric, test.flag);
        EXPECT_EQ(CountIn<CScLyricMsg>(Bar(1)), 0);
        EXPECT_EQ(score.GetSelect()->IsAnySelected(), !test.cleared) << "flag " << int(test.flag);
    }
}

TEST_F(SymbolEditsTest, AChordSymbolPlacedWithTheAlignFlagLinesUpTheChordSymbolsOfItsStaffInTheSystem)
{
    auto* near = AddTo<CScChordSymbolMsg>(Bar(0), 0);
    near->SetStaffStep(12);
    auto* otherStaff = AddTo<CScChordSymbolMsg>(Bar(4, 1), 0);
    otherStaff->SetStaffStep(9);
    CScChordSymbolMsg pattern;
    pattern.SetStaffStep(16);
    pattern.SetStaffStepOffsetY(3);

    score.MoveObjectToBar(Bar(2), nullptr, nullptr, &pattern, 0);
    EXPECT_EQ(near->GetStaffStep(), 12) << "without the flag nothing else moves";
    // With the flag, the chord symbol in bar 0 takes over the pattern's line: its step goes from
    // 12 to 16 and its offset becomes 3. The one on the second staff stays at 9.
    score.MoveObjectToBar(Bar(3), nullptr, nullptr, &pattern, 1);
    EXPECT_EQ(near->GetStaffStep(), 16);
    EXPECT_EQ(near->GetStaffStepOffsetY(), 3);
    EXPECT_EQ(otherStaff->GetStaffStep(), 9) << "another staff's chord names keep their line";
}

TEST_F(SymbolEditsTest, ACopiedSpannerGetsAliasesWhereItsPatternHasThemPointingToTheCopy)
{
    auto* pattern = AddTo<CScCrescendoMsg>(Bar(1), 0);
    pattern->SetInterBarNum(2);
    pattern->CreateAliases(false);
    // Makes sure the pattern has its aliases to begin with; without them the copy would have none
    // to follow.
    ASSERT_NE(AliasIn(Bar(3), pattern), nullptr);

    score.MoveSpannerToBar(Bar(1, 1), nullptr, nullptr, pattern);
    auto* copy = qobject_cast<CScCrescendoMsg*>(Bar(1, 1)->FindSubObject(ScKind::kCrescendo));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetInterBarNum(), 2);
    // An inter-bar number of 2 from bar 1 ends the line in bar 3. The starting bar has an alias as
    // well, which makes three, and each must lead back to the copy and not to the pattern.
    for (int b = 1; b <= 3; ++b) {
        CScMultiBarMsgAlias* alias = AliasIn(Bar(b, 1), copy);
        ASSERT_NE(alias, nullptr) << "bar " << b;
        EXPECT_EQ(alias->GetOriginalMsg(), copy);
        EXPECT_NE(AliasIn(Bar(b), pattern), nullptr) << "the pattern keeps its own";
    }
    EXPECT_EQ(AliasIn(Bar(4, 1), copy), nullptr);
}

TEST_F(SymbolEditsTest, AMovedSpannerTakesThePatternsPlaceEndAndAliasesAndLeavesItsOldBars)
{
    auto* moved = AddTo<CScCrescendoMsg>(Bar(0), 0);
    moved->SetInterBarNum(1);
    moved->CreateAliases(false);
    // The pattern lies on the second staff while the moved hairpin stays on the first. The target
    // bar comes from the argument, and the pattern supplies the time, step, end and direction.
    auto* pattern = AddTo<CScCrescendoMsg>(Bar(4, 1), 240);
    pattern->SetInterBarNum(2);
    pattern->SetEndTimeSlice(480);
    pattern->SetEndStaffStep(5);
    pattern->SetStaffStep(-4);
    pattern->SetInversed(true);
    pattern->CreateAliases(false);

    CScObjectIDManager::SetExceptObjectIDSetting(true);
    score.MoveSpannerToBar(Bar(4), Bar(0), moved, pattern);
    EXPECT_TRUE(CScObjectIDManager::GetExceptObjectIDSetting());
    EXPECT_EQ(moved->GetSuperObject(), Bar(4));
    EXPECT_EQ(moved->GetInterBarNum(), 2);
    EXPECT_EQ(moved->GetEndTimeSlice(), 480);
    EXPECT_EQ(moved->GetEndStep(), 5);
    EXPECT_EQ(moved->GetTimePosition(), 240);
    EXPECT_EQ(moved->GetStaffStep(), -4);
    EXPECT_TRUE(moved->IsInversed());
    // The old line covered bars 0 and 1. Aliases left behind there would go on referring to a
    // hairpin that now starts in bar 4.
    EXPECT_EQ(AliasIn(Bar(0), moved), nullptr);
    EXPECT_EQ(AliasIn(Bar(1), moved), nullptr);
    for (int b = 4; b <= 6; ++b)
        EXPECT_NE(AliasIn(Bar(b), moved), nullptr) << "bar " << b;

    score.MoveSpannerToBar(nullptr, Bar(4), moved, pattern);
    EXPECT_EQ(CountIn<CScCrescendoMsg>(Bar(4)), 0);
}

// The end of a moved spanner is the pattern's: its time in its end bar and its offset from there, however
// differently that bar and the bar the spanner ended in before are spaced.
TEST_F(SymbolEditsTest, AMovedSpannerTakesThePatternsEndOffsetAsItIs)
{
    for (int t : {0, 480, 960, 1440}) {
        for (int b : {5, 6})
            AddChord(Bar(b), t);
    }
    // Started in bar 4, the line would end in bar 5 with its old span of 1 and ends in bar 6 with
    // the pattern's span of 2. The different widths make an offset that was converted between the
    // two come out other than -12.
    score.GetPartList()->GetGuideBarAt(5)->SetViewWidth(500);
    score.GetPartList()->GetGuideBarAt(6)->SetViewWidth(1100);
    auto* moved = AddTo<CScCrescendoMsg>(Bar(0), 0);
    moved->SetInterBarNum(1);
    auto* pattern = AddTo<CScCrescendoMsg>(Bar(4, 1), 0);
    pattern->SetInterBarNum(2);
    pattern->SetEndTimeSlice(1920);
    pattern->SetEndTimeSliceOffsetX(-12);
    // Checks the setup itself: if time 1920 had the same position in both columns, a converted
    // offset could equal the plain one and the test would prove nothing.
    ASSERT_NE(score.GetPartList()->GetGuideBarAt(5)->GetPosXAtTime(1920, 0),
              score.GetPartList()->GetGuideBarAt(6)->GetPosXAtTime(1920, 0));

    score.MoveSpannerToBar(Bar(4), Bar(0), moved, pattern);
    ASSERT_EQ(moved->GetEndBar(), Bar(6));
    EXPECT_EQ(moved->GetEndTimeSlice(), 1920);
    EXPECT_EQ(moved->GetEndTimeSliceOffsetX(), -12);
}

// A half-pedal line moved after its pattern takes the pattern's peak as well as its ends.
TEST_F(SymbolEditsTest, AMovedHalfPedalLineTakesThePatternsPeak)
{
    auto* moved = AddTo<CScHalfPedal2Msg>(Bar(0), 0);
    auto* pattern = AddTo<CScHalfPedal2Msg>(Bar(4, 1), 0);
    pattern->SetInterBarNum(2);
    // The peak has a bar, a time and an offset of its own, apart from the line's end. The moved
    // line is given none of them, so the values found afterwards come from the pattern.
    pattern->SetAcuteInterBarNum(1);
    pattern->SetAcuteTimeSlice(360);
    pattern->SetAcuteTimeSliceOffsetX(12);

    score.MoveSpannerToBar(Bar(4), Bar(0), moved, pattern);
    ASSERT_EQ(moved->GetSuperObject(), Bar(4));
    EXPECT_EQ(moved->GetAcuteInterBarNum(), 1);
    EXPECT_EQ(moved->GetAcuteTimeSlice(), 360);
    EXPECT_EQ(moved->GetAcuteTimeSliceOffsetX(), 12);
}

// A text's size between scales: the ratio, but three quarters of the old size at the least, never more than
// the old size above 60 percent, never more than 1.5 times the plain ratio below it, and the ratio taken as 20
// percent at the least.
TEST(TextRescaleTest, TheSizeFollowsTheScaleWithinItsBounds)
{
    struct Case
    {
        int newPercent;
        int oldPercent;
        short expected;
    };
    // From size 20, 65 percent gives 13 and is raised to 15, three quarters of the old size. At 40
    // percent the ratio gives 8, and 1.5 times that caps the size at 12. At 10 percent the ratio
    // counts as 20, which gives 4 and then 6. Going from 50 to 40 is a ratio of 80 percent, so 16.
    // A zero on either side leaves the size at 20.
    const Case cases[] = {{100, 100, 20}, {80, 100, 16}, {65, 100, 15}, {50, 100, 15}, {40, 100, 12},
                          {10, 100, 6},   {200, 100, 20}, {40, 50, 16},  {0, 100, 20},  {50, 0, 20}};
    for (const Case& c : cases) {
        // Rescaling overwrites the size in the text, so each case starts from a new text of size
        // 20.
        CScTextMsg text;
        CMTE_FontInfo font;
        font.nSize = 20;
        text.SetFontInfo(font);
        text.RescaleFontSize(c.newPercent, c.oldPercent);
        EXPECT_EQ(text.GetFontInfo().nSize, c.expected) << c.newPercent << "/" << c.oldPercent;
    }
}

} // namespace
