// A song's page prints its bar numbers over the first staff where each system starts, right-aligned to the
// staff's start, so that their leading digits stand left of it. Recognised, the score draws its own numbers
// there (one per system) instead of texts of the digits the stave words caught; a page that prints none
// shows none.
#include "RealModelRun.h"

#include "kit/MusicXmlSchema.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/run/COCRMusic.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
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

} // namespace
