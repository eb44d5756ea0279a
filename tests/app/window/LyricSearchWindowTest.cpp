// Edit > Find in Lyrics... in the window: the word asked in an input dialog, the places found shaded on the
// view's page, a press in the view taking the shading away again.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScLyricMsg.h"

#include <QApplication>
#include <QInputDialog>
#include <QTest>

#include <memory>

namespace {

class LyricSearchWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().showNormal();
        Window().resize(1400, 900);
        m_score = kit::MakeNewScore({QStringLiteral("Voice")}, 3);
        CScBar* bar = m_score->GetStaffAt(0)->GetBarAt(0);
        int x = 100;
        for (const char* syllable : {"Hal", "le-", "lu", "jah!"}) {
            auto* lyric = new CScLyricMsg(bar);
            lyric->SetTextRun(QStringLiteral("Liberation Sans"), 14, 0, CMColorRef(0, 0, 0),
                              QString::fromLatin1(syllable));
            lyric->SetPosX(x);
            lyric->SetPosY(250);
            bar->AddSubObject(lyric);
            x += 200;
        }
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_score.get(), false));
        VorlisWindow::SetSaved(true);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        windowtest::WindowTest::TearDown();
    }

    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }

    int HitPixels()
    {
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
        const QImage image = View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The strip at the right and bottom edge holds the view's own page and scroll controls, one of which
        // may show a blue of the same value.
        int count = 0;
        for (int y = 0; y < image.height() - 24; ++y)
            for (int x = 0; x < image.width() - 24; ++x)
                count += image.pixel(x, y) == qRgb(181, 213, 255);
        return count;
    }

    std::unique_ptr<CScScore> m_score;
};

TEST_F(LyricSearchWindowTest, FindInLyricsShadesTheWordUntilAPressInTheView)
{
    QAction* find = Action("actionFind_in_Lyrics");
    ASSERT_NE(find, nullptr);
    Window().RefreshUiState();
    EXPECT_TRUE(find->isEnabled());
    const int before = HitPixels();
    QString label;
    {
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            if (!input) {
                modal->close();
                return;
            }
            label = input->labelText();
            input->setTextValue(QStringLiteral("hallelujah"));
            input->accept();
        });
        find->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(driver.TimedOut());
    }
    EXPECT_EQ(label, QStringLiteral("Word to find in the lyrics:"));
    EXPECT_EQ(QString(m_score->GetSearchLyricString()), QStringLiteral("hallelujah"));
    ASSERT_EQ(m_score->GetPage(0)->GetSearchLyricRectArray()->size(), 1);
    EXPECT_GT(HitPixels(), before + 200);
    EXPECT_TRUE(Window().grab().save(kit::OutputImagePath(QStringLiteral("find-in-lyrics.png"))));

    // A press anywhere in the view ends the search, whatever the view is editing.
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QApplication::processEvents();
    EXPECT_TRUE(m_score->GetSearchLyricString().IsEmpty());
    EXPECT_TRUE(m_score->GetPage(0)->GetSearchLyricRectArray()->isEmpty());
    EXPECT_EQ(HitPixels(), before);
}

} // namespace
