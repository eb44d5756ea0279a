// The verse lines of a system staff and the places the lyric editor steps through.
#include "foundation/containers/CMWordArray.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class VerseLinesTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Voice")}, 3);
        ASSERT_TRUE(m_score);
        m_staff = m_score->GetStaffAt(0);
        ASSERT_TRUE(Bar(0)->GetSuperSystemStaff());
    }

    CScBar* Bar(int index) { return m_staff->GetBarAt(index); }
    CScSystemStaff* Shown() { return Bar(0)->GetSuperSystemStaff(); }

    CScLyricMsg* AddSyllable(CScBar* bar, const QString& text, short verse, int time, int y)
    {
        auto* lyric = new CScLyricMsg(bar);
        lyric->SetTextRun(QStringLiteral("Liberation Sans"), 13, 0, CMColorRef(0, 0, 0), text);
        lyric->SetVerse(verse);
        lyric->SetTimePosition(time);
        lyric->SetPosY(y);
        bar->AddSubObject(lyric);
        return lyric;
    }
    CScStem* AddChord(CScBar* bar, int time)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        bar->AddSubObject(chord);
        return chord;
    }

    std::unique_ptr<CScScore> m_score;
    CScStaff* m_staff = nullptr;
};

} // namespace

// Each verse's line is its first syllable's y; a verse without one has none; the open editor's verse takes
// the backup line once; a system staff without any syllable offers verse 0 at 80.
TEST_F(VerseLinesTest, VersePositionsComeFromTheSyllablesThenTheBackupThenTheDefault)
{
    CMWordArray positions;
    Shown()->GetLyricVersePositions(&positions);
    ASSERT_EQ(positions.GetSize(), 16);
    EXPECT_EQ(positions.GetAt(0), CScSystemStaff::kFirstVerseLineY);
    EXPECT_EQ(positions.GetAt(1), CScSystemStaff::kNoVerseLine);

    AddSyllable(Bar(0), QStringLiteral("Hal"), 1, 0, 150);
    AddSyllable(Bar(1), QStringLiteral("lo"), 1, 0, 170);
    CScLyricMsg* gone = AddSyllable(Bar(0), QStringLiteral("x"), 3, 0, 400);
    gone->SetFlag(CScObject::kFlagDeleted, true, false);
    Shown()->SetBackupLyricVerPos(260);
    Shown()->GetLyricVersePositions(&positions, 2);
    EXPECT_EQ(positions.GetAt(0), CScSystemStaff::kNoVerseLine) << "verse 0 gets 80 only when no verse has a line";
    EXPECT_EQ(positions.GetAt(1), 150);
    EXPECT_EQ(positions.GetAt(2), 260);
    EXPECT_EQ(positions.GetAt(3), CScSystemStaff::kNoVerseLine) << "a deleted syllable holds no line";
    Shown()->GetLyricVersePositions(&positions, 2);
    EXPECT_EQ(positions.GetAt(2), CScSystemStaff::kNoVerseLine) << "the backup line is used once";

    EXPECT_EQ(Shown()->GetLyricAreaExtent(false), 0);
    EXPECT_EQ(Shown()->GetLyricAreaExtent(true), 15);
}

// Moving a verse line moves every syllable of that verse in the system staff, in one undo step; a new
// font reaches every syllable of the verse and no other.
TEST_F(VerseLinesTest, AVerseLineMovesAndTakesAFontAsOne)
{
    CScLyricMsg* a = AddSyllable(Bar(0), QStringLiteral("Hal"), 0, 0, 150);
    CScLyricMsg* b = AddSyllable(Bar(1), QStringLiteral("lo"), 0, 0, 170);
    CScLyricMsg* other = AddSyllable(Bar(1), QStringLiteral("Hey"), 1, 0, 250);
    CMString name(QStringLiteral("Verse"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Unde"), m_score.get(), &name, true));
    Shown()->SetLyricVersePos(0, 210);
    Shown()->SetVerseFont(0, QStringLiteral("Liberation Serif"), 10, 2, CMColorRef(200, 0, 0));
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    EXPECT_EQ(a->CScObject::GetPosY(), 210);
    EXPECT_EQ(b->CScObject::GetPosY(), 210);
    EXPECT_EQ(other->CScObject::GetPosY(), 250);
    EXPECT_EQ(Shown()->GetVerseLineY(0), 210);
    EXPECT_EQ(b->GetRuns().first().face, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(b->GetRuns().first().size, 10);
    EXPECT_EQ(b->GetText(), QStringLiteral("lo"));
    EXPECT_EQ(other->GetRuns().first().face, QStringLiteral("Liberation Sans"));

    m_score->GetActionManager()->Undo();
    EXPECT_EQ(a->CScObject::GetPosY(), 150);
    EXPECT_EQ(b->CScObject::GetPosY(), 170);
    EXPECT_EQ(b->GetRuns().first().face, QStringLiteral("Liberation Sans"));
}

// The editor steps chord by chord and over the syllables of its own verse, in time order within a bar and
// on into the following (preceding) bars; nothing is found past the staff's ends or from another staff's bar.
TEST_F(VerseLinesTest, LyricStopsAreChordsAndSyllablesOfTheVerse)
{
    CScStem* late = AddChord(Bar(0), 960);
    CScStem* early = AddChord(Bar(0), 480);
    AddSyllable(Bar(0), QStringLiteral("other"), 1, 720, 150);
    CScLyricMsg* own = AddSyllable(Bar(0), QStringLiteral("own"), 0, 720, 150);
    CScStem* next = AddChord(Bar(1), 240);
    CScStem* deleted = AddChord(Bar(1), 0);
    deleted->SetFlag(CScObject::kFlagDeleted, true, false);

    struct Step
    {
        CScBar* bar;
        int time;
        bool forward;
        CScObject* expected;
    };
    const Step steps[] = {
        {Bar(0), 0, true, early},    {Bar(0), 480, true, own},    {Bar(0), 720, true, late},
        {Bar(0), 960, true, next},   {Bar(1), 240, true, nullptr}, {Bar(1), 240, false, late},
        {Bar(0), 720, false, early}, {Bar(0), 480, false, nullptr},
    };
    for (const Step& step : steps) {
        CScObject* found = step.forward ? m_staff->FindNextLyricStop(step.bar, step.time, 0)
                                        : m_staff->FindPrevLyricStop(step.bar, step.time, 0);
        EXPECT_EQ(found, step.expected) << step.time << (step.forward ? " forward" : " back");
    }
    EXPECT_EQ(m_staff->FindNextLyricStop(nullptr, 0, 0), nullptr);
}
