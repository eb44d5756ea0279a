#include "StructureFixture.h"

#include "../barattributes/SignatureDrawing.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/services/ApplicationMode.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <memory>

namespace {

constexpr unsigned char kStartRepeat = 2;

// One staff of four bars in one system. A start repeat (a thick line, a thin one and two dots) is drawn at the
// start of its bar: joined to the bar line before it inside the system, after the clef at the system's start;
// and the bar's notes start clear of its dots.
class StartRepeatDrawingTest : public StructureTest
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

    struct Seen
    {
        int ink;       // in the staff, from the repeat's place to a space and a half past it
        int right;     // in the staff, in the space right of the thin line, where the dots stand
        int repeatX;   // the repeat's place from the bar's edge, -1 for none
        int noteStart; // the bar's note start from its edge
        int s;
    };
    // The ink is counted at the place given, or at the repeat's own place when none is given.
    Seen Draw(int barNo, bool repeat, int at = -1)
    {
        score = std::make_unique<CScScore>();
        BuildParts(score.get(), {1}, 4);
        CScPage* page = AppendPage(score.get());
        CScSystem* system = AppendSystem(page, 4);
        CScStaff* staff = AllStaves(score.get()).first();
        for (int i = 0; i < 4; ++i)
            staff->GetBarAt(i)->SetClefType(1);
        if (repeat)
            staff->GetBarAt(barNo)->SetStartBarLineKind(kStartRepeat);
        system->SetWidth(1900);
        system->AutoLayout(false, true, system->GetFirstBarNo());
        system->UpdateBarPositions();
        CScBar* bar = staff->GetBarAt(barNo);
        Seen seen;
        seen.s = system->GetSystemStaffAt(0)->GetStaffHeightPt();
        seen.repeatX = system->MeasureStartRepeatX(barNo, barNo == 0);
        seen.noteStart = bar->GetSuperGuideBar()->GetPosNoteStart();
        const CMPoint origin = CScPage::GetBarOriginOnPage(bar);
        const int place = at >= 0 ? at : std::max(seen.repeatX, 0);
        const int from = origin.x() + place - seen.s / 2;
        // Half size, as the window shows a page at 100 %: the dot glyph's measure then rounds otherwise.
        kit::Canvas canvas(page->GetWidth() / 2, (system->GetOffsetPoint().y() + system->GetHeight() + 200) / 2);
        canvas.DC()->SetZoom(200);
        auto device = [](QRect model) {
            return QRect(model.left() / 2, model.top() / 2, model.width() / 2, model.height() / 2);
        };
        page->Draw(canvas.DC(), score.get());
        const QImage& image = canvas.Finish();
        seen.ink = kit::InkCount(image, device(QRect(from + 2, origin.y() - 4 * seen.s + 2, seen.s + seen.s / 2, 4 * seen.s - 4)));
        const int thin = origin.x() + place + seen.s / 2;
        seen.right = kit::InkCount(image, device(QRect(thin + 4, origin.y() - 4 * seen.s + 2, seen.s, 4 * seen.s - 4)));
        if (::testing::Test::HasFailure())
            kit::SaveTestImage(image, QStringLiteral("start-repeat"));
        return seen;
    }

    std::unique_ptr<CScScore> score;
};

TEST_F(StartRepeatDrawingTest, AStartRepeatIsDrawnAtItsBarsStartAndItsNotesStandAfterIt)
{
    for (const int barNo : {2, 0}) {
        SCOPED_TRACE(barNo == 0 ? "at the system's start" : "inside the system");
        const Seen with = Draw(barNo, true);
        const Seen without = Draw(barNo, false, std::max(with.repeatX, 0));
        ASSERT_GE(with.repeatX, 0);
        EXPECT_EQ(without.repeatX, -1);
        if (barNo == 0) {
            EXPECT_GT(with.repeatX, with.s) << "after the clef";
        } else {
            EXPECT_EQ(with.repeatX, 0) << "joined to the bar line before it";
        }
        // Two lines and two dots where the plain bar shows its staff lines alone.
        EXPECT_GT(with.ink, without.ink + with.s / 2) << without.ink << " " << with.ink;
        // The dots stand right of the thin line, not between the lines.
        EXPECT_GT(with.right, without.right) << "no dots right of the thin line";
        // The lines end half a space past the place and the dots reach about a space and a half.
        EXPECT_GE(with.noteStart, with.repeatX + with.s + with.s / 2);
    }
}

} // namespace
