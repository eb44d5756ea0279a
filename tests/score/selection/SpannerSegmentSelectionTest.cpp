#include "SelectionFixture.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"

namespace {

class SpannerSegmentSelectionTest : public SelectionTest
{
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        // A hairpin from bar 1 into bar 3 of the first staff: one segment in each of its three bars.
        hairpin = new CScCrescendoMsg(Bar(0, 1));
        Bar(0, 1)->AddSubObject(hairpin);
        hairpin->SetInterBarNum(2);
        hairpin->SetEndTimeSlice(960);
        hairpin->CreateAliases(false);
        for (int i = 0; i < hairpin->GetAliasCount(); ++i)
            segments.append(hairpin->GetAliasAt(i));
    }

    CScCrescendoMsg* hairpin = nullptr;
    QVector<CScObject*> segments;
};

TEST_F(SpannerSegmentSelectionTest, SegmentsFoldIntoTheirSymbolOnceItIsWhollyPicked)
{
    ASSERT_EQ(segments.size(), 3);
    struct Case
    {
        const char* name;
        bool symbolFirst;    // the symbol is added before the segments, as a band that holds it adds it
        QVector<int> picked; // the segments added, by index
        bool symbolSelected;
    };
    const Case cases[] = {
        {"every segment picked", false, {0, 1, 2}, true},
        {"the symbol and its segments", true, {0, 2}, true},
        {"two of three segments", false, {1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select()->ClearSelection(false);
        if (c.symbolFirst)
            Select()->AddSelectObject(hairpin, false);
        for (int i : c.picked)
            Select()->AddSelectObject(segments[i], false);
        Select()->NormalizeSelection();

        QVector<CScObject*> expected;
        if (c.symbolSelected) {
            expected = {hairpin};
        } else {
            for (int i : c.picked)
                expected.append(segments[i]);
        }
        EXPECT_EQ(Objects(Select()), expected);
        EXPECT_EQ(hairpin->IsSelected(), c.symbolSelected);
        // Folded segments keep their look: they are drawn selected with their symbol.
        for (int i : c.picked)
            EXPECT_TRUE(segments[i]->IsSelected()) << "segment " << i;
    }
    // Clearing the folded selection leaves no segment drawn selected.
    Select()->ClearSelection(false);
    for (CScObject* segment : segments)
        EXPECT_FALSE(segment->IsSelected());
}

TEST_F(SpannerSegmentSelectionTest, CtrlClickingTheLastSegmentSelectsTheSymbolAndUndoGivesTheSegmentsBack)
{
    Select()->SelectObject(segments[0], 0, true);
    Select()->SelectObject(segments[1], CShortKeyPress::kControl, true);
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{segments[0], segments[1]}));
    Select()->SelectObject(segments[2], CShortKeyPress::kControl, true);
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{hairpin}));
    EXPECT_FALSE(Select()->IsMultiSelected());

    score.GetActionManager()->Undo();
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{segments[0], segments[1]}));
    EXPECT_FALSE(hairpin->IsSelected());
}

} // namespace
