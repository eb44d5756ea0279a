// A meter change from a bar inside a system of an imported score: the bars before the range keep their notes
// apart, the range's first notes stand behind the new signature, and Undo gives every bar its old spacing.
#include "kit/score/ScoreBuilder.h"

#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "musicxml/CMusicXML3.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QDir>
#include <QVector>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MeterChangeLayoutTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        ASSERT_TRUE(RegisterMusicFonts());
        CMDCUtils::CreateCMDCUtils();
        ApplicationMode::Set(ApplicationMode::kNotation);
        const QByteArray env = qgetenv("CANTIVO_CORPUS");
        const QString root =
            env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadFile(QDir(root).filePath(QStringLiteral("scores/Fugue_1.musicxml"))))
            << reader.GetErrorText().toStdString();
    }
    void TearDown() override
    {
        ApplicationMode::Reset();
        CMDCUtils::DeleteCMDCUtils();
    }

    CScBar* Bar(int staff, int index) { return score.GetStaffAt(staff)->GetBarAt(index); }
    int LineSpace() { return Bar(0, 0)->GetSuperSystemStaff()->GetStaffHeightPt(); }

    // Where each chord of the bar stands along its bar, in time order; the chords of every staff of the
    // column.
    QVector<int> ChordPlaces(int index)
    {
        QVector<int> times;
        for (int s = 0; s < score.GetStaffCount(); ++s) {
            for (CScObject* sub = Bar(s, index)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (auto* chord = qobject_cast<CScStem*>(sub))
                    times.append(chord->GetTimePosition());
            }
        }
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        QVector<int> places;
        CScGuideBar* column = Bar(0, index)->GetSuperGuideBar();
        for (int time : times)
            places.append(column->GetPosXAtTime(time, 0));
        return places;
    }

    static int NarrowestGap(const QVector<int>& places)
    {
        int narrowest = INT_MAX;
        for (int i = 1; i < places.size(); ++i)
            narrowest = std::min(narrowest, places[i] - places[i - 1]);
        return narrowest;
    }

    void ChangeMeterFrom(int index, int up, int down)
    {
        CScBar* bar = Bar(0, index);
        CScTimeSignMsg time(bar);
        time.CopyTimeSign(qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()));
        time.SetTimeText(CMString(QString::number(up)));
        time.SetTimeUp(up);
        time.SetTimeDn(down);
        ScTimeSignRecord record;
        record.pBar = bar;
        record.pTimeSign = &time;
        record.nStartBar = static_cast<short>(index);
        record.nBarCount = static_cast<short>(score.GetPartList()->GetBarCount() - index);
        record.bWholeScore = true;
        CMString name(QStringLiteral("Meter"));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("TimS"), &score, &name, true));
        score.ApplyTimeSignChange(&record);
        CScActionProcess::EndProcess(true, &score, &record, true);
    }

    CScScore score;
};

TEST_F(MeterChangeLayoutTest, TwoTwoFromTheFifthBarKeepsTheFourthApartAndUndoGivesTheSpacingBack)
{
    constexpr int kFourth = 3;
    constexpr int kFifth = 4;
    ASSERT_EQ(Bar(0, kFourth)->GetSuperSystemStaff(), Bar(0, kFifth)->GetSuperSystemStaff())
        << "the fixture's change must start inside a system";
    const int s = LineSpace();
    const QVector<int> fourthBefore = ChordPlaces(kFourth);
    const QVector<int> fifthBefore = ChordPlaces(kFifth);
    const int fourthGap = NarrowestGap(fourthBefore);
    const int fifthGap = NarrowestGap(fifthBefore);
    const int fourthWidth = Bar(0, kFourth)->GetBarRealWidth();
    ASSERT_GT(fourthBefore.size(), 8);
    ASSERT_GE(fourthGap, 2 * s);

    ChangeMeterFrom(kFifth, 2, 2);
    auto* shown = qobject_cast<CScTimeSignMsg*>(Bar(0, kFifth)->GetTimeSign());
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(Bar(0, kFifth)->GetSuperGuideBar()->HasOtherTimeThan(*Bar(0, kFourth)->GetSuperGuideBar()));
    // The system keeps its bars: the signature's room comes from all of them, a little from each, never
    // from the bar before it alone.
    // The bar spaces its notes anew, giving those with accidentals their room (the file's widths spaced them
    // evenly): its notes stay apart, and the bar keeps nearly all of its width.
    EXPECT_GE(NarrowestGap(ChordPlaces(kFourth)), fourthGap * 4 / 5) << "the bar before the change was crushed";
    EXPECT_GE(Bar(0, kFourth)->GetBarRealWidth(), fourthWidth * 9 / 10) << "the bar before gave all the room";
    const QVector<int> fifthAfter = ChordPlaces(kFifth);
    // The signature is drawn from a quarter space into the bar.
    EXPECT_GE(fifthAfter.value(0), s / 4 + shown->MeasureTimeSignWidth(s)) << "the signature meets the first note";
    EXPECT_GE(NarrowestGap(fifthAfter), fifthGap * 9 / 10);

    score.Undo();
    EXPECT_FALSE(Bar(0, kFifth)->GetSuperGuideBar()->HasOtherTimeThan(*Bar(0, kFourth)->GetSuperGuideBar()));
    const QVector<int> fourthUndone = ChordPlaces(kFourth);
    const QVector<int> fifthUndone = ChordPlaces(kFifth);
    // The first note goes back to where it stood before the change: the bar's own room after its bar line.
    EXPECT_EQ(fifthUndone.value(0), fifthBefore.value(0)) << "the signature's room stayed";
    for (const auto& [undone, before] : {std::make_pair(NarrowestGap(fourthUndone), fourthGap),
                                         std::make_pair(NarrowestGap(fifthUndone), fifthGap)}) {
        EXPECT_GE(undone, before * 9 / 10);
        EXPECT_LE(undone, before * 11 / 10);
    }
}

} // namespace
