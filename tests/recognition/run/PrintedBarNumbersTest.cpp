// A song's page prints its bar numbers over the first staff where each system starts, right-aligned to the
// staff's start, so that their leading digits stand left of it. Recognised, the score draws its own numbers
// there (one per system) instead of texts of the digits the stave words caught; a page that prints none
// shows none.
#include "RealModelRun.h"

#include "kit/MusicXmlSchema.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/run/COCRMusic.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScTextMsg.h"

#include <QDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

class PrintedBarNumbersTest : public RealModelRunTest
{
};

TEST_F(PrintedBarNumbersTest, TheScoreShowsItsOwnNumbersWhereThePagePrintsThem)
{
    const QString corpus = kit::CorpusFolder();
    if (!QDir(corpus).exists(QStringLiteral("pages")))
        GTEST_SKIP() << "no corpus";
    const struct
    {
        const char* page;
        bool printsNumbers;
        int firstNumber; // printed over the page's first bar: a page of a song recognised alone counts on
                         // from it
    } cases[] = {
        {"Schubert__Franz_6_Wasserfluth-2.png", true, 13},
        {"Brassed_Up-1.png", false, 1},
    };
    // The window's reading languages (the test's default is English alone), for this test only.
    CLoadSem::SetDefaultRecognitionLanguage(QString::fromLatin1(CLoadSem::kWindowRecognitionLanguages));
    const std::shared_ptr<void> reset(nullptr, [](void*) { CLoadSem::ResetDefaultRecognitionLanguage(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        CScScore* score = Recognise(corpus + QStringLiteral("/pages/") + QLatin1String(c.page));
        ASSERT_NE(score, nullptr);
        CScScoreHeadView* view = score->GetHeadView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->IsViewFlag0(), c.printsNumbers);
        CScPage* page = score->GetPage(0);
        ASSERT_NE(page, nullptr);
        ASSERT_GE(page->GetSystemCount(), 2);
        if (!c.printsNumbers)
            continue;
        EXPECT_TRUE(view->IsViewFlag4());
        // No text of the numbers' ends ("1" of an "11") or of a tuplet's "3" is left to be drawn as one.
        QStringList digitTexts;
        for (CScObject* sub = page->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* text = qobject_cast<CScTextMsg*>(sub);
            if (text && text->GetKind() == CScTextMsg::kKindBarNumber)
                digitTexts << text->GetText();
        }
        EXPECT_TRUE(digitTexts.isEmpty()) << digitTexts.join(' ').toStdString();
        // Every system's first bar carries its number, the score's count from the page's first number, and no
        // other bar does.
        for (int s = 0; s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            CScBar* bar = system->GetSystemStaffAt(0)->GetBarAt(0);
            ASSERT_NE(bar, nullptr);
            CScGuideBar* column = bar->GetSuperGuideBar();
            ASSERT_NE(column, nullptr);
            auto* number = qobject_cast<CScBarNumberMsg*>(column->FindSubObject(ScKind::kBarNumber));
            // The score's first bar shows its number only when the page prints one there.
            if (s == 0 && view->IsViewFlag2()) {
                EXPECT_EQ(number, nullptr);
                continue;
            }
            ASSERT_NE(number, nullptr) << "system " << s;
            const int pickup = score->GetPartList()->GetGuideBarAt(0)->IsUpbeatBar() ? 1 : 0;
            EXPECT_EQ(number->GetShownNumber(), system->GetFirstBarNo() + c.firstNumber - pickup)
                << "system " << s;
            for (int b = 1; b < system->GetBarCount(); ++b) {
                CScBar* inner = system->GetSystemStaffAt(0)->GetBarAt(b);
                CScGuideBar* innerColumn = inner ? inner->GetSuperGuideBar() : nullptr;
                EXPECT_TRUE(innerColumn && !innerColumn->FindSubObject(ScKind::kBarNumber))
                    << "system " << s << " bar " << b;
            }
        }
    }
}

TEST(PrintedBarNumberProof, APrintedStartIsTakenWhereTheReadingsProveIt)
{
    using Number = CLoadSem::PrintedBarNumber;
    const struct
    {
        const char* name;
        QVector<Number> numbers; // the first is the first system's
        int start;
    } cases[] = {
        {"later systems count on from it", {{0, 13, 85.0f}, {4, 17, 95.0f}, {8, 21, 88.0f}}, 13},
        {"an unsure later misreading aside", {{0, 13, 85.0f}, {4, 71, 40.0f}, {8, 21, 90.0f}}, 13},
        {"a sure later system disagrees", {{0, 18, 96.0f}, {4, 17, 95.0f}}, 0},
        {"one misread alike on every system, unsure", {{0, 43, 53.0f}, {4, 47, 68.0f}}, 0},
        {"alone and sure", {{0, 25, 94.0f}}, 25},
        {"alone, not sure enough", {{0, 25, 85.0f}}, 0},
        {"nothing read", {}, 0},
        {"a zero", {{0, 0, 99.0f}}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLoadSem::ProvenPrintedBarNumber(c.numbers), c.start) << c.name;
}

// A second movement's print counts from 1 again where the score's count goes on: the score follows from the
// column the print's bar 1 stands at, when the next system's number proves the reading.
TEST(PrintedBarNumberProof, APageThatCountsAgainFromOneRestartsTheScoresCount)
{
    using Number = CLoadSem::PrintedBarNumber;
    const struct
    {
        const char* name;
        QVector<Number> numbers; // each system's reading: its first column, the number, the confidence
        QVector<int> counted;    // the score's number at each of those columns
        int firstColumn;         // the page's first column
        QVector<int> restarts;
    } cases[] = {
        {"a movement starts on the system before", {{24, 5, 90.0f}, {28, 9, 92.0f}, {32, 13, 85.0f}},
         {25, 29, 33}, 20, {20}},
        {"after a system that counts on", {{20, 21, 90.0f}, {24, 25, 88.0f}, {28, 3, 90.0f}, {32, 7, 91.0f}},
         {21, 25, 29, 33}, 16, {26}},
        {"the count goes on in the print", {{4, 35, 90.0f}, {8, 39, 90.0f}}, {35, 39}, 0, {}},
        {"read once, the page's last system", {{20, 21, 90.0f}, {24, 3, 95.0f}}, {21, 25}, 16, {}},
        {"the next system does not count on from it", {{24, 5, 90.0f}, {28, 17, 90.0f}}, {25, 29}, 20, {}},
        {"the next sure system proves it past an unsure one",
         {{24, 5, 90.0f}, {28, 71, 40.0f}, {32, 13, 90.0f}}, {25, 29, 33}, 20, {20}},
        {"unsure, and the next read once", {{24, 5, 60.0f}, {28, 9, 90.0f}}, {25, 29}, 20, {}},
        // One bar line too many in the count: the print's bar 1 would lie before the last reading that
        // agreed with the count.
        {"a count one ahead", {{20, 21, 90.0f}, {24, 25, 90.0f}, {28, 29, 90.0f}}, {21, 26, 30}, 16, {}},
        {"bar 1 on an earlier page", {{20, 12, 90.0f}, {24, 16, 90.0f}}, {41, 45}, 16, {}},
        {"two movements on one page",
         {{24, 5, 90.0f}, {28, 9, 90.0f}, {32, 2, 90.0f}, {36, 6, 90.0f}}, {25, 29, 33, 37}, 20, {20, 31}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLoadSem::PrintedRestartColumns(c.numbers, c.counted, c.firstColumn), c.restarts) << c.name;
}

// A page of five systems of four bars whose third system starts a second movement: its print gives no number
// there (bar 1), "5" and "9" on the two systems after it. The score counts 1 to 8, then 1 on.
TEST(PrintedBarNumberProof, TheScoreCountsTheSecondMovementFromOne)
{
    auto score = std::make_unique<CScScore>();
    kit::BuildParts(score.get(), {1}, 20);
    CScPage* page = kit::AppendPage(score.get());
    for (int s = 0; s < 5; ++s)
        kit::AppendSystem(page, 4);
    score->GetHeadView()->SetViewFlag0(true);
    score->GetHeadView()->SetViewFlag4(true);
    score->UpdateBarNumberMsgs();
    CScGuideStaff* guide = score->GetPartList()->GetGuideStaff();
    auto shown = [&] {
        QVector<int> numbers;
        for (int c = 0; c < 20; c += 2)
            numbers << CScBarNumberMsg::NumberOfColumn(guide->GetGuideBarAt(c));
        return numbers;
    };
    // Read once, the restart is no proof.
    CLoadSem::ApplyPrintedRestarts(score.get(), page, {{4, 5, 90.0f}, {12, 5, 92.0f}});
    EXPECT_EQ(shown(), (QVector<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19}));

    CLoadSem::ApplyPrintedRestarts(score.get(), page, {{4, 5, 90.0f}, {12, 5, 92.0f}, {16, 9, 88.0f}});
    EXPECT_EQ(shown(), (QVector<int>{1, 3, 5, 7, 1, 3, 5, 7, 9, 11}));
    auto* third = qobject_cast<CScBarNumberMsg*>(guide->GetGuideBarAt(8)->FindSubObject(ScKind::kBarNumber));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetShownNumber(), 1);
    // The page read again agrees with the count now: nothing changes.
    CLoadSem::ApplyPrintedRestarts(score.get(), page, {{4, 5, 90.0f}, {12, 5, 92.0f}, {16, 9, 88.0f}});
    EXPECT_EQ(shown(), (QVector<int>{1, 3, 5, 7, 1, 3, 5, 7, 9, 11}));
}

} // namespace
