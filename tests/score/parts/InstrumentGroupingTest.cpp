#include "score/parts/InstrumentGrouping.h"

#include "kit/score/ScoreBuilder.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using InstrumentGroupingTest = kit::ScoreTest;

constexpr int kGrouping = 2;

// The grouping markers of every staff in score order, e.g. "1300".
std::string Markers(CScScore* score)
{
    std::string markers;
    for (CScStaff* staff : kit::AllStaves(score))
        markers += static_cast<char>('0' + staff->GetStaffConnection(kGrouping));
    return markers;
}

TEST_F(InstrumentGroupingTest, TheChangedPartJoinsANeighbourOfTheSameInstrumentOnly)
{
    const struct
    {
        const char* instruments; // one letter per part, '-' no name; the part at `changed` was just changed
        int changed;
        const char* before;
        const char* after;
    } cases[] = {
        {"AAB", 1, "000", "130"},  // joins the previous staff
        {"BAA", 1, "000", "013"},  // none above: the next one
        {"AAA", 1, "130", "130"},  // already grouped above: nothing new
        {"AAA", 2, "130", "130"},  // the previous staff is grouped: the changed one stays alone
        {"ABA", 1, "130", "000"},  // grouped with a part of another instrument: undone
        {"BAB", 1, "013", "000"},  // the same below
        {"A-A", 1, "000", "000"},  // no name joins nothing
        {"ABC", 1, "000", "000"},
    };
    for (const auto& c : cases) {
        const int count = static_cast<int>(std::strlen(c.instruments));
        auto score = kit::MakeNewScore(QVector<QString>(count, QStringLiteral("Part")).toList(), 1);
        const QVector<CScStaff*> staves = kit::AllStaves(score.get());
        for (int i = 0; i < count; ++i) {
            CScPart* part = score->GetPartList()->GetPartAt(i);
            part->SetInstrumentName(c.instruments[i] == '-' ? QString() : QString(QChar(c.instruments[i])));
            staves[i]->SetStaffConnection(kGrouping, c.before[i] - '0');
        }
        UpdateSameInstrumentGrouping(score.get(), score->GetPartList()->GetPartAt(c.changed));
        EXPECT_EQ(Markers(score.get()), c.after) << c.instruments << " part " << c.changed;
    }
}

TEST_F(InstrumentGroupingTest, TheOtherStaffOfTheSamePartIsNoNeighbourToJoin)
{
    auto score = kit::MakeNewScore({QStringLiteral("Piano"), QStringLiteral("Flute")}, 1);
    CScPart* piano = score->GetPartList()->GetPartAt(0);
    piano->AddStaff();
    piano->SetInstrumentName(QStringLiteral("Piano"));
    score->GetPartList()->GetPartAt(1)->SetInstrumentName(QStringLiteral("Flute"));
    UpdateSameInstrumentGrouping(score.get(), piano);
    EXPECT_EQ(Markers(score.get()), "000");
    UpdateSameInstrumentGrouping(nullptr, piano); // nothing, no crash
    UpdateSameInstrumentGrouping(score.get(), nullptr);
}

} // namespace
