// A copy whose bars were filled from another score's bars gets the aliases of its column symbols and
// spanners back, and a tempo mark copied in twice at one time is kept once.

#include "GuideSymbolsFixture.h"

#include "score/barsymbols/CScTempoMsg.h"
#include "score/barsymbols/CopiedGuideSymbols.h"
#include "score/spanners/CScCrescendoMsg.h"

namespace {

using CopiedGuideSymbolsTest = GuideSymbolsTest;

TEST_F(CopiedGuideSymbolsTest, ATempoMarkTwiceAtOneTimeIsKeptOnceAndATempoChangeStays)
{
    const struct
    {
        int secondTime;
        int secondTempo;
        int kept;
    } cases[] = {
        {0, 90, 1},   // the same mark twice
        {960, 90, 2}, // later in the bar: a tempo change
        {0, 120, 2},  // another tempo at the same time is not the same mark
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondTime * 1000 + c.secondTempo);
        CScTempoMsg* first = Column(3)->AddTempoMsg(nullptr, 90, true);
        CScTempoMsg* second = Column(3)->AddTempoMsg(nullptr, c.secondTempo, true);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        second->SetTimePosition(c.secondTime);
        RemoveDuplicateTempoMarks(&score);
        int tempos = 0;
        for (CScObject* sub = Column(3)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            tempos += qobject_cast<CScTempoMsg*>(sub) && !sub->IsDeleted() ? 1 : 0;
        EXPECT_EQ(tempos, c.kept);
        EXPECT_FALSE(first->IsDeleted()) << "the first stays";
        for (CScTempoMsg* tempo : {first, second}) {
            if (!tempo->IsDeleted()) {
                tempo->DeleteAliases();
                tempo->Delete(false);
            }
        }
    }
}

TEST_F(CopiedGuideSymbolsTest, SymbolsAndSpannersWithoutAliasesGetThemAsInTheSource)
{
    CScTempoMsg* tempo = Column(2)->AddTempoMsg(nullptr, 90, true);
    ASSERT_NE(tempo, nullptr);
    ASSERT_EQ(AliasStaves(tempo, 2), QVector<int>({0, 2}));
    auto* hairpin = new CScCrescendoMsg(Bar(1, 4));
    Bar(1, 4)->AddSubObject(hairpin);
    hairpin->SetInterBarNum(3);
    hairpin->SetEndTimeSlice(960);
    // As the copy holds them: no aliases.
    tempo->DeleteAliases();
    ASSERT_EQ(tempo->GetAliasCount(), 0);
    ASSERT_EQ(hairpin->GetAliasCount(), 0);
    FixCopiedGuideSymbols(&score, &score);
    EXPECT_EQ(AliasStaves(tempo, 2), QVector<int>({0, 2}));
    EXPECT_EQ(hairpin->GetAliasCount(), 4) << "bars 4 to 7";
    EXPECT_TRUE(hairpin->HasAliasInBar(Bar(1, 4)));
    EXPECT_TRUE(hairpin->HasAliasInBar(Bar(1, 7)));
}

} // namespace
