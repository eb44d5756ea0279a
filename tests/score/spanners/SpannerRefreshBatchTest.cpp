// The refresh of an edit that changes line spanners many times over: a spanner adds its area on screen once
// and its final area when the batch closes; one made inside the batch adds only its final area.
#include "score/spanners/SpannerRefreshBatch.h"
#include "EightBarLineTest.h"
#include "score/selection/CScSelectItem.h"
#include "score/spanners/CScCrescendoMsg.h"

namespace {

class SpannerRefreshBatchTest : public kit::EightBarLineTest
{
protected:
    // Where the spanner's pieces stand on the pages, measured afresh.
    CMRect Area(CScMultiBarMsg* spanner)
    {
        CMRect area;
        for (int i = 0; i < spanner->GetAliasCount(); ++i) {
            CScMultiBarMsgAlias* alias = spanner->GetAliasAt(i);
            if (!alias || alias->IsDeleted())
                continue;
            alias->ResetCachedRect();
            CMRect rect = alias->GetBoundRect();
            if (rect.IsRectEmpty())
                continue;
            rect.OffsetRect(GetPositionOnPages(alias));
            area = area.IsRectEmpty() ? rect : CMRect(area.united(rect));
        }
        return area;
    }
    // Into the next system, its pieces made again, invalidated as an edit does.
    void Lengthen(CScMultiBarMsg* spanner)
    {
        spanner->SetEndPoint(Bar(5), CMPoint(150, 0));
        spanner->DeleteAliases();
        spanner->CreateAliases(false);
        spanner->Invalidate();
    }
    static bool PiecesUnmeasured(CScMultiBarMsg* spanner)
    {
        for (int i = 0; i < spanner->GetAliasCount(); ++i) {
            if (spanner->GetAliasAt(i) && !spanner->GetAliasAt(i)->GetCachedRect().IsRectNull())
                return false;
        }
        return true;
    }
};

TEST_F(SpannerRefreshBatchTest, AChangedSpannerAddsItsAreaOnScreenAndItsFinalAreaOnce)
{
    auto* hairpin = Line<CScCrescendoMsg>(1, 2, 0, 100);
    const CMRect before = Area(hairpin);
    ASSERT_FALSE(before.IsRectEmpty());
    score.SetRefreshRect(nullptr);
    {
        SpannerRefreshBatch batch(&score);
        hairpin->Invalidate();
        EXPECT_EQ(score.GetRefreshRect(), before);
        // Nothing more is added until the close, and nothing is measured.
        Lengthen(hairpin);
        hairpin->GetAliasAt(0)->Invalidate();
        EXPECT_EQ(score.GetRefreshRect(), before);
        EXPECT_TRUE(PiecesUnmeasured(hairpin));
        batch.Close();
    }
    const CMRect after = Area(hairpin);
    ASSERT_FALSE(after.IsRectEmpty());
    EXPECT_NE(after, before);
    EXPECT_EQ(score.GetRefreshRect(), CMRect(before.united(after)));
}

TEST_F(SpannerRefreshBatchTest, ASpannerMadeInsideAddsOnlyWhereItEndsAndADeletedOneNothingMore)
{
    auto* gone = Line<CScCrescendoMsg>(6, 6, 0, 100);
    const CMRect goneArea = Area(gone);
    score.SetRefreshRect(nullptr);
    CScCrescendoMsg* made = nullptr;
    {
        SpannerRefreshBatch batch(&score);
        made = new CScCrescendoMsg(Bar(1));
        SpannerRefreshBatch::AddMade(made);
        Bar(1)->AddSubObject(made);
        made->SetTimePosition(-1);
        made->AttachToBar(0, 0);
        made->SetInterBarNum(0);
        made->SetEndPoint(Bar(1), CMPoint(100, 0));
        made->CreateAliases(false);
        made->Invalidate();
        EXPECT_TRUE(score.GetRefreshRect().IsRectEmpty());
        made->SetEndPoint(Bar(1), CMPoint(200, 0));
        made->Invalidate();
        // Deleted inside: its area on screen is added once, its pieces add nothing more.
        gone->Delete(true);
        gone->DeleteAliases();
        EXPECT_EQ(score.GetRefreshRect(), goneArea);
    }
    EXPECT_EQ(score.GetRefreshRect(), CMRect(goneArea.united(Area(made))));
}

TEST_F(SpannerRefreshBatchTest, WithoutABatchEveryInvalidationMeasuresAndAdds)
{
    auto* hairpin = Line<CScCrescendoMsg>(1, 2, 0, 100);
    const CMRect before = Area(hairpin);
    score.SetRefreshRect(nullptr);
    hairpin->Invalidate();
    EXPECT_EQ(score.GetRefreshRect(), before);
    Lengthen(hairpin);
    EXPECT_EQ(score.GetRefreshRect(), CMRect(before.united(Area(hairpin))));
}

} // namespace
