// The voice passes of a page's build mend that page: the pages built before keep the voices their own builds
// left them, and the new page is mended as the first one was.

#include "BuilderFixture.h"

#include <QSettings>

#include <vector>

namespace {

using LaterPageVoicesTest = BuilderTest;

// The voices of a bar's notes and rests, in child order.
QList<int> VoicesOf(const QList<CScBaseNote*>& notes)
{
    QList<int> voices;
    for (CScBaseNote* note : notes)
        voices.append(note->GetVoice());
    return voices;
}

TEST_F(LaterPageVoicesTest, ThePassesOfTheSecondPageLeaveTheFirstPageAsItsBuildLeftIt)
{
    kit::PrivateSettingsStore store;
    // Up and down chords in one column: two voices when voices are split, one when they are not.
    auto twoVoices = [] {
        return std::vector<SEMMsg>{semkit::Chord(50, false, 2, {2}), semkit::Chord(62, true, 2, {-2}),
                                   semkit::Barline(400)};
    };
    semkit::SemTree first = DefaultTree();
    OneSystem(first, {100}, {twoVoices()});
    Build(first);
    ASSERT_EQ(score->GetPageCount(), 1);
    const QList<int> firstVoices = VoicesOf(Notes(Bar(0, 0)));
    ASSERT_TRUE(firstVoices.contains(2)) << "the first page's chords should stand in two voices";

    // The second page is built without voice splitting, which merges every voice the pass goes over.
    QSettings().setValue(QStringLiteral("AutomaticallySplitVoices"), false);
    semkit::SemTree second = DefaultTree();
    OneSystem(second, {100}, {twoVoices()});
    Build(second);
    ASSERT_EQ(score->GetPageCount(), 2);
    ASSERT_FALSE(builder->IsSplitVoices());
    CScBar* secondBar = Bar(0, 1);
    ASSERT_TRUE(secondBar);
    ASSERT_TRUE(CLoadSem::StandsOnPage(secondBar, score->GetPage(1)));
    ASSERT_EQ(Notes(secondBar).size(), 2);
    EXPECT_EQ(VoicesOf(Notes(secondBar)), QList<int>({1, 1})) << "the new page's voices should be merged";
    EXPECT_EQ(VoicesOf(Notes(Bar(0, 0))), firstVoices) << "the first page's voices should stay";
}

} // namespace
