// Finding the chords of a bar by time: at a time, or the nearest after it.
#include "kit/score/ScoreBuilder.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class BarChordLookupTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Voice")}, 1);
        ASSERT_TRUE(m_score);
        m_bar = m_score->GetStaffAt(0)->GetBarAt(0);
        ASSERT_TRUE(m_bar);
    }
    CScStem* AddChord(int time, unsigned char voice, bool grace = false)
    {
        auto* chord = new CScStem(m_bar);
        chord->SetTimePosition(time);
        chord->SetVoice(voice);
        chord->SetGrace(grace);
        m_bar->AddSubObject(chord);
        return chord;
    }

    std::unique_ptr<CScScore> m_score;
    CScBar* m_bar = nullptr;
};

} // namespace

// A rest is never found; a grace chord only when asked for; a voice filter passes over the other voices; a
// time between chords finds the earliest one after it, and one past the last finds none.
TEST_F(BarChordLookupTest, ChordsAreFoundAtATimeOrTheEarliestAfterItByVoiceAndGrace)
{
    auto* rest = new CScRest(m_bar);
    rest->SetTimePosition(0);
    rest->SetVoice(1);
    m_bar->AddSubObject(rest);
    CScStem* first = AddChord(0, 1);
    CScStem* grace = AddChord(480, 1, true);
    CScStem* lower = AddChord(480, 2);
    CScStem* upper = AddChord(960, 1);
    const struct
    {
        int time;
        int voice;
        bool grace;
        CScStem* atOrAfter;
        CScStem* at;
    } cases[] = {
        {0, 0, true, first, first},          {480, 0, true, grace, grace}, {480, 0, false, lower, lower},
        {480, 1, false, upper, nullptr},     {480, 1, true, grace, grace}, {240, 0, false, lower, nullptr},
        {240, 1, false, upper, nullptr},     {961, 0, true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_bar->FindNoteAtTime(c.time, c.voice, c.grace), c.atOrAfter)
            << c.time << " voice " << c.voice << " grace " << c.grace;
        EXPECT_EQ(m_bar->FindStemAt(c.time, c.voice, c.grace), c.at)
            << c.time << " voice " << c.voice << " grace " << c.grace;
    }
}
