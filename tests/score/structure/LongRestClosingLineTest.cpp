#include "StructureFixture.h"

#include "../barattributes/SignatureDrawing.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/services/ApplicationMode.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <memory>

namespace {

constexpr unsigned char kSingleLine = 1;
constexpr unsigned char kFinalLine = 4;

// One staff of four bars in one system; the last three bars become a multi-bar rest drawn in the column of
// bar 2. The ink round the rest's closing line tells which line it drew.
class LongRestClosingLineTest : public StructureTest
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

    // Ink in the staff from one space before the closing line of bar 2 to half a space after it, with the
    // score's last bar closing as given and the rest made over bars 2 to 4 or not.
    int InkAtClosingLineOfBar2(unsigned char lastBarsLine, bool longRest)
    {
        score = std::make_unique<CScScore>();
        BuildParts(score.get(), {1}, 4);
        CScPage* page = AppendPage(score.get());
        CScSystem* system = AppendSystem(page, 4);
        CScStaff* staff = AllStaves(score.get()).first();
        for (int i = 0; i < 4; ++i)
            staff->GetBarAt(i)->SetClefType(1);
        staff->GetBarAt(3)->SetEndBarLineKind(lastBarsLine);
        if (longRest)
            staff->GetBarAt(1)->GetSuperGuideBar()->MakeLongRest(3, true);
        system->SetWidth(1900);
        system->AutoLayout(false, true, system->GetFirstBarNo());
        system->UpdateBarPositions();
        CScBar* shown = staff->GetBarAt(1);
        const int s = system->GetSystemStaffAt(0)->GetStaffHeightPt();
        const CMPoint origin = CScPage::GetBarOriginOnPage(shown);
        const int lineX = origin.x() + shown->GetBarRealWidth();
        kit::Canvas canvas(page->GetWidth(), system->GetOffsetPoint().y() + system->GetHeight() + 200);
        canvas.DC()->SetZoom(400);
        page->Draw(canvas.DC(), score.get());
        const QImage& image = canvas.Finish();
        const int ink = kit::InkCount(image, QRect(lineX - s, origin.y() - 4 * s, s + s / 2, 4 * s));
        if (::testing::Test::HasFailure())
            kit::SaveTestImage(image, QStringLiteral("long-rest-closing"));
        return ink;
    }

    std::unique_ptr<CScScore> score;
};

TEST_F(LongRestClosingLineTest, AMultiBarRestClosesWithTheLineOfTheLastBarItStandsFor)
{
    // Without the rest bar 2 closes with a plain line whatever the score's end is.
    const int plainWithoutRest = InkAtClosingLineOfBar2(kSingleLine, false);
    const int finalWithoutRest = InkAtClosingLineOfBar2(kFinalLine, false);
    EXPECT_EQ(finalWithoutRest, plainWithoutRest);
    // A rest that runs to the score's end closes it with the final line, thick beside thin.
    const int plainRest = InkAtClosingLineOfBar2(kSingleLine, true);
    const int finalRest = InkAtClosingLineOfBar2(kFinalLine, true);
    EXPECT_GT(finalRest, plainRest * 2) << plainRest << " " << finalRest;
}

} // namespace
