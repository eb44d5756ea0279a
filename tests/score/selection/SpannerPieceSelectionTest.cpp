#include "SelectionFixture.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"

namespace {

class SpannerPieceSelectionTest : public SelectionTest
{
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        // A hairpin from bar 1 into bar 3 of the first staff: one piece in each of its three bars.
        hairpin = new CScCrescendoMsg(Bar(0, 1));
        Bar(0, 1)->AddSubObject(hairpin);
        hairpin->SetInterBarNum(2);
        hairpin->SetEndTimeSlice(960);
        hairpin->CreateAliases(false);
        for (int i = 0; i < hairpin->GetAliasCount(); ++i)
            pieces.append(hairpin->GetAliasAt(i));
    }

    CScCrescendoMsg* hairpin = nullptr;
    QVector<CScObject*> pieces;
};

TEST_F(SpannerPieceSelectionTest, PiecesFoldIntoTheirSymbolOnceItIsWhollyPicked)
{
    ASSERT_EQ(pieces.size(), 3);
    struct Case
    {
        const char* name;
        bool symbolFirst;    // the symbol is added before the pieces, as a band that holds it adds it
        QVector<int> picked; // the pieces added, by index
        bool symbolSelected;
    };
    const Case cases[] = {
        {"every piece picked", false, {0, 1, 2}, true},
        {"the symbol and its pieces", true, {0, 2}, true},
        {"two of three pieces", false, {1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select()->ClearSelection(false);
        if (c.symbolFirst)
            Select()->AddSelectObject(hairpin, false);
        for (int i : c.picked)
            Select()->AddSelectObject(pieces[i], false);
        Select()->NormalizeSelection();

        QVector<CScObject*> expected;
        if (c.symbolSelected) {
            expected = {hairpin};
        } else {
            for (int i : c.picked)
                expected.append(pieces[i]);
        }
        EXPECT_EQ(Objects(Select()), expected);
        EXPECT_EQ(hairpin->IsSelected(), c.symbolSelected);
        // Folded pieces keep their look: they are drawn selected with their symbol.
        for (int i : c.picked)
            EXPECT_TRUE(pieces[i]->IsSelected()) << "piece " << i;
    }
    // Clearing the folded selection leaves no piece drawn selected.
    Select()->ClearSelection(false);
    for (CScObject* piece : pieces)
        EXPECT_FALSE(piece->IsSelected());
}

TEST_F(SpannerPieceSelectionTest, CtrlClickingTheLastPieceSelectsTheSymbolAndUndoGivesThePiecesBack)
{
    Select()->SelectObject(pieces[0], 0, true);
    Select()->SelectObject(pieces[1], CShortKeyPress::kControl, true);
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{pieces[0], pieces[1]}));
    Select()->SelectObject(pieces[2], CShortKeyPress::kControl, true);
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{hairpin}));
    EXPECT_FALSE(Select()->IsMultiSelected());

    score.GetActionManager()->Undo();
    EXPECT_EQ(Objects(Select()), (QVector<CScObject*>{pieces[0], pieces[1]}));
    EXPECT_FALSE(hairpin->IsSelected());
}

} // namespace
