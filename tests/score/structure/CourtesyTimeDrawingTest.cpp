#include "StructureFixture.h"

#include "../barattributes/SignatureDrawing.h"
#include "foundation/core/CMFraction.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <memory>

namespace {

// Two systems of two bars on one staff, in 3/4; the second system opens with the time of the case. The
// ink at the first system's end, around its last bar line, is compared with the courtesy times shown and
// hidden.
class CourtesyTimeDrawingTest : public StructureTest
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        PrepareMusicDrawing();
        CMDCUtils::CreateCMDCUtils();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
    void TearDown() override
    {
        score.reset();
        ApplicationMode::Reset();
        CMDCUtils::DeleteCMDCUtils();
        StructureTest::TearDown();
    }

    // keySharps: the sharps of the second system's key (the first system's has none).
    void Build(int up, int down, int keySharps = 0)
    {
        page = nullptr;
        score = std::make_unique<CScScore>();
        BuildParts(score.get(), {1}, 4);
        page = AppendPage(score.get());
        first = AppendSystem(page, 2);
        second = AppendSystem(page, 2);
        if (second->GetFirstBarNo() != 2) {
            second->SetFirstBarNo(2, true, false);
            second->UpdateStaffBars(true, true);
        }
        ASSERT_EQ(first->GetSystemStaffAt(0)->GetBarCount(), 2);
        ASSERT_EQ(second->GetSystemStaffAt(0)->GetBarAt(0), AllStaves(score.get()).first()->GetBarAt(2));
        CScStaff* staff = AllStaves(score.get()).first();
        for (int i = 0; i < 4; ++i) {
            CScBar* bar = staff->GetBarAt(i);
            bar->SetClefType(1);
            auto* time = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
            ASSERT_NE(time, nullptr);
            const bool changed = i >= 2;
            time->SetTimeText(CMString(QString::number(changed ? up : 3)));
            time->SetTimeUp(changed ? up : 3);
            time->SetTimeDn(changed ? down : 4);
            bar->GetSuperGuideBar()->SetBarTime(changed ? CMFraction(up, down) : CMFraction(3, 4), false);
            if (changed && keySharps > 0)
                bar->SetKeySign(1, static_cast<unsigned char>(keySharps));
        }
        for (CScSystem* system : {first, second}) {
            system->SetWidth(1900);
            system->AutoLayout(false, true, system->GetFirstBarNo());
            system->UpdateBarPositions();
        }
    }

    // Ink of the first system's staff in the device columns [from, to) of its last bar line's x plus the
    // offsets, drawn with the given courtesy setting; the drawing is saved under *pPath's name (replaced by the
    // file's path) when one is given.
    int InkBesideFirstSystemsEnd(unsigned char showPreChange, int from, int to, QString* pPath = nullptr)
    {
        score->GetHeadView()->SetShowPreChange(showPreChange);
        CScBar* last = first->GetSystemStaffAt(0)->GetBarAt(1);
        const int s = first->GetSystemStaffAt(0)->GetStaffHeightPt();
        const CMPoint origin = CScPage::GetBarOriginOnPage(last);
        const int lineX = origin.x() + last->GetBarRealWidth();
        kit::Canvas canvas(page->GetWidth(), second->GetOffsetPoint().y() + second->GetHeight() + 200);
        canvas.DC()->SetZoom(400);
        page->Draw(canvas.DC(), score.get());
        const QImage image = canvas.Finish().copy();
        if (pPath)
            *pPath = kit::SaveTestImage(image, *pPath);
        return kit::InkCount(image, QRect(lineX + from, origin.y() - 4 * s, to - from, 4 * s));
    }

    // Ink of the second system's staff from three to six spaces into its first bar, where its opening time
    // stands after the clef.
    int InkAtSecondSystemsStart()
    {
        CScBar* opening = second->GetSystemStaffAt(0)->GetBarAt(0);
        const int s = second->GetSystemStaffAt(0)->GetStaffHeightPt();
        const CMPoint origin = CScPage::GetBarOriginOnPage(opening);
        kit::Canvas canvas(page->GetWidth(), second->GetOffsetPoint().y() + second->GetHeight() + 200);
        canvas.DC()->SetZoom(400);
        page->Draw(canvas.DC(), score.get());
        return kit::InkCount(canvas.Finish(), QRect(origin.x() + 3 * s, origin.y() - 4 * s, 3 * s, 4 * s));
    }

    std::unique_ptr<CScScore> score;
    CScPage* page = nullptr;
    CScSystem* first = nullptr;
    CScSystem* second = nullptr;
};

TEST_F(CourtesyTimeDrawingTest, AChangeOfTimeAtTheNextSystemsStartIsAnnouncedAtThisOnesEnd)
{
    // Laid out, the last bar keeps room for the sign before its line; a system whose staff runs on past
    // its last line (a scanned page's, which ends where its printed courtesy sign does) takes it after.
    struct Case
    {
        int runOnSpaces;
        int signSide; // -1 before the line, 1 after it
    };
    for (const Case& c : {Case{0, -1}, Case{4, 1}}) {
        SCOPED_TRACE(c.runOnSpaces);
        Build(2, 4);
        const int s = first->GetSystemStaffAt(0)->GetStaffHeightPt();
        first->SetWidth(first->GetWidth() + c.runOnSpaces * s);
        QString path = QStringLiteral("run-on-%1").arg(c.runOnSpaces);
        const int near = s / 4;
        const int far = 3 * s;
        const int before = InkBesideFirstSystemsEnd(3, -far, -near, &path) - InkBesideFirstSystemsEnd(1, -far, -near);
        const int after = InkBesideFirstSystemsEnd(3, near, far) - InkBesideFirstSystemsEnd(1, near, far);
        ASSERT_FALSE(path.isEmpty());
        // Two digits of two spaces' height hold far more ink than a space squared.
        EXPECT_GT(c.signSide < 0 ? before : after, s * s);
        EXPECT_EQ(c.signSide < 0 ? after : before, 0);
    }
}

TEST_F(CourtesyTimeDrawingTest, NoCourtesyTimeIsDrawnWhereTheTimeGoesOn)
{
    Build(3, 4);
    const int s = first->GetSystemStaffAt(0)->GetStaffHeightPt();
    EXPECT_EQ(InkBesideFirstSystemsEnd(3, -3 * s, 3 * s), InkBesideFirstSystemsEnd(1, -3 * s, 3 * s));
}

TEST_F(CourtesyTimeDrawingTest, SixEightAfterThreeFourIsPrintedAsAChange)
{
    // The two times last as long; the change is still announced and printed.
    Build(3, 4);
    const int s = first->GetSystemStaffAt(0)->GetStaffHeightPt();
    const int staffLinesOnly = InkAtSecondSystemsStart();
    Build(6, 8);
    EXPECT_GT(InkAtSecondSystemsStart() - staffLinesOnly, s * s);
    EXPECT_GT(InkBesideFirstSystemsEnd(3, -3 * s, -s / 4) - InkBesideFirstSystemsEnd(1, -3 * s, -s / 4), s * s);
}

TEST_F(CourtesyTimeDrawingTest, AChangeOfKeyAtTheNextSystemsStartIsAnnouncedAsTheScoreAsks)
{
    // The bit of each sign, the other left on: the key's bit shows the key, the time's bit does not touch
    // it; the bar's own key-change warning, cleared, hides it.
    struct Case
    {
        unsigned char showPreChange;
        bool warningOff;
        bool keyShown;
    };
    for (const Case& c : {Case{3, false, true}, Case{1, false, true}, Case{2, false, false},
                          Case{3, true, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.showPreChange) << " warning off " << c.warningOff);
        Build(3, 4, 3);
        CScBar* opening = second->GetSystemStaffAt(0)->GetBarAt(0);
        if (c.warningOff)
            opening->SetViewAttrFlag7(false);
        const int s = first->GetSystemStaffAt(0)->GetStaffHeightPt();
        const int keyInk = InkBesideFirstSystemsEnd(c.showPreChange, -5 * s, -s / 4) -
                           InkBesideFirstSystemsEnd(0, -5 * s, -s / 4);
        // Three sharps hold far more ink than a space squared.
        if (c.keyShown)
            EXPECT_GT(keyInk, s * s);
        else
            EXPECT_EQ(keyInk, 0);
    }
}

TEST_F(CourtesyTimeDrawingTest, ASingleStaffTakesTheSystemsStartLineOnlyWhereTheScoreAsksForIt)
{
    Build(3, 4);
    CScBar* opening = first->GetSystemStaffAt(0)->GetBarAt(0);
    const int s = first->GetSystemStaffAt(0)->GetStaffHeightPt();
    const CMPoint origin = CScPage::GetBarOriginOnPage(opening);
    auto inkAtTheStart = [&](unsigned char showSystemBar) {
        score->GetHeadView()->SetShowSystemBar(showSystemBar);
        kit::Canvas canvas(page->GetWidth(), second->GetOffsetPoint().y() + second->GetHeight() + 200);
        canvas.DC()->SetZoom(400);
        page->Draw(canvas.DC(), score.get());
        // Between the staff lines only, a space wide about the system's left edge.
        const int x = origin.x() - opening->GetPosX();
        return kit::InkCount(canvas.Finish(), QRect(x - s / 2, origin.y() - 4 * s + s / 4, s / 2 + s / 8, s / 2));
    };
    EXPECT_EQ(inkAtTheStart(0), 0);
    EXPECT_GT(inkAtTheStart(1), 0);
}

// A pick-up bar opening the staff holds the short time it fills ("1" over 4 for one quarter), marked as
// implicit; the staff opens with the time of the first full bar after it, as if the bar were a full one.
TEST_F(CourtesyTimeDrawingTest, APickUpBarOpensTheStaffWithTheTimeOfTheFullBarsAfterIt)
{
    auto openingTime = [&]() {
        CScBar* opening = first->GetSystemStaffAt(0)->GetBarAt(0);
        const int s = first->GetSystemStaffAt(0)->GetStaffHeightPt();
        const CMPoint origin = CScPage::GetBarOriginOnPage(opening);
        kit::Canvas canvas(page->GetWidth(), second->GetOffsetPoint().y() + second->GetHeight() + 200);
        canvas.DC()->SetZoom(400);
        page->Draw(canvas.DC(), score.get());
        return canvas.Finish().copy(QRect(origin.x() + 2 * s, origin.y() - 5 * s, 4 * s, 6 * s));
    };
    Build(3, 4);
    const QImage full = openingTime();
    ASSERT_GT(kit::InkCount(full), 0);
    CScBar* pickUp = AllStaves(score.get()).first()->GetBarAt(0);
    auto* time = qobject_cast<CScTimeSignMsg*>(pickUp->GetTimeSign());
    time->SetTimeText(CMString(QStringLiteral("1")));
    time->SetTimeUp(1);
    const QImage shortTime = openingTime();
    EXPECT_GT(kit::PixelsApart(shortTime, full, 8), 0) << "a regular bar shows its own time";
    pickUp->SetImplicitBarType(1);
    EXPECT_EQ(kit::PixelsApart(openingTime(), full, 8), 0);
    EXPECT_EQ(time->GetDummyTimeSignMsg(), nullptr) << "the link lasts one drawing";
}

} // namespace
