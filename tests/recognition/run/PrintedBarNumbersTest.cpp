// A song's page prints its bar numbers over the first staff where each system starts, right-aligned to the
// staff's start, so that their leading digits stand left of it. Recognised, the score draws its own numbers
// there (one per system) instead of texts of the digits the stave words caught; a page that prints none
// shows none.
#include "RealModelRun.h"

#include "kit/MusicXmlSchema.h"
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
    } cases[] = {
        {"Schubert__Franz_6_Wasserfluth-2.png", true},
        {"Brassed_Up-1.png", false},
    };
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
        // Every system's first bar carries its number, the score's count, and no other bar does.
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
            EXPECT_EQ(number->GetShownNumber(), system->GetFirstBarNo() + 1 - pickup) << "system " << s;
            for (int b = 1; b < system->GetBarCount(); ++b) {
                CScBar* inner = system->GetSystemStaffAt(0)->GetBarAt(b);
                CScGuideBar* innerColumn = inner ? inner->GetSuperGuideBar() : nullptr;
                EXPECT_TRUE(innerColumn && !innerColumn->FindSubObject(ScKind::kBarNumber))
                    << "system " << s << " bar " << b;
            }
        }
    }
}

} // namespace
