// The words of a song's page foot (title, composer, poet, in the holder of the page's own texts) are drawn where
// they stand on the page at every zoom the view shows it at: the view scales their place with the page.

#include "WindowFixture.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

QString OldFile(const QString& name)
{
    const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
    const QString root =
        env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
    return root + QStringLiteral("/old-files/") + name;
}

bool Ink(QRgb pixel)
{
    return qRed(pixel) < 160 && qGreen(pixel) < 160 && qBlue(pixel) < 160;
}

class PageFootTextsZoomTest : public windowtest::WindowTest
{
};

TEST_F(PageFootTextsZoomTest, TheFootTextsAreDrawnWhereTheyStandOnThePageAtEveryZoom)
{
    Build();
    Window().resize(1400, 900);
    Window().show();
    ASSERT_TRUE(Window().OpenNotationProject(OldFile(QStringLiteral("notation-245c181e.ctnf")), false));
    QApplication::processEvents();
    CFrameView* frame = Window().GetFrameView();
    CScoreView* view = frame->GetScoreView();
    CScScore* score = frame->GetCurrentScore();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(score, nullptr);
    CScPage* page = score->GetPage(0);
    CScBar* holder = page->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(CScPage::GetBarOriginOnPage(holder), CMPoint(0, 0));

    // The song keeps its three words with their tops on the page's bottom edge, two of them beyond its sides, as
    // the file that made it placed them: off the page at every zoom. Set on the foot inside the margins (the
    // title centred, the composer at the right, the poet at the left), they show there.
    QVector<CScTextMsg*> texts;
    for (CScObject* sub = holder->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            texts << text;
    }
    ASSERT_EQ(texts.size(), 3);
    const int foot = page->GetHeight() - page->GetBottomMargin();
    for (CScTextMsg* text : texts) {
        EXPECT_GE(text->GetPosY(), page->GetHeight() - 1) << QString(text->GetText()).toStdString();
        const QString words = QString(text->GetText()).trimmed();
        const int width = text->GetWidth();
        int x = (page->GetWidth() - width) / 2;
        if (words == QLatin1String("Anna Lindqvist"))
            x = page->GetWidth() - page->GetRightMargin() - width;
        else if (words == QLatin1String("Tomas Berg"))
            x = page->GetLeftMargin();
        text->SetOffsetPoint(x, foot - text->GetHeight());
    }
    score->Invalidate();

    for (int zoom : {50, 75, 100}) {
        SCOPED_TRACE(zoom);
        view->OnCmd_ChangeZoom(zoom);
        QApplication::processEvents();
        // The view draws what its window shows: the page's foot is brought into it.
        QScrollBar* bar = frame->GetScrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        view->InvalidateScoreImage();
        view->RefreshScoreViews(true);
        QApplication::processEvents();
        ASSERT_EQ(view->GetZoomPercent(), zoom);
        const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const CMRect paper = view->GetPageDeviceRect(page);
        ASSERT_GT(paper.Width(), 0);
        const double scale = static_cast<double>(paper.Width()) / page->GetWidth();
        EXPECT_NEAR(scale * 100.0 / zoom, static_cast<double>(paper.Height()) / page->GetHeight() * 100.0 / zoom,
                    0.01);
        // Each text's place on the page, in view pixels, and the ink found in it; and no ink from the texts'
        // line down to the page's edge, between the margins, outside their places.
        QVector<QRect> places;
        for (CScTextMsg* text : texts) {
            const QRect place(paper.left() + static_cast<int>(text->GetPosX() * scale) - 3,
                              paper.top() + static_cast<int>(text->GetPosY() * scale) - 3,
                              static_cast<int>(text->GetWidth() * scale) + 7,
                              static_cast<int>(text->GetHeight() * scale) + 7);
            EXPECT_TRUE(QRect(paper.left(), paper.top(), paper.Width(), paper.Height()).contains(place));
            places << place;
        }
        QVector<int> inkIn(texts.size(), 0);
        int stray = 0;
        int footTop = paper.bottom();
        for (const QRect& place : places)
            footTop = std::min(footTop, place.top() - 4);
        for (int y = std::max(0, footTop); y <= std::min(paper.bottom(), image.height() - 1); ++y) {
            for (int x = paper.left() + static_cast<int>(page->GetLeftMargin() * scale / 2);
                 x <= paper.right() - static_cast<int>(page->GetRightMargin() * scale / 2); ++x) {
                if (!Ink(image.pixel(x, y)))
                    continue;
                bool inPlace = false;
                for (int i = 0; i < places.size(); ++i) {
                    if (places[i].contains(x, y)) {
                        ++inkIn[i];
                        inPlace = true;
                    }
                }
                stray += inPlace ? 0 : 1;
            }
        }
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_GT(inkIn[i], 5) << QString(texts[i]->GetText()).toStdString();
        EXPECT_EQ(stray, 0);
    }
}

} // namespace

