#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScTextMsg.h"
#include "settings/strings/StringTables.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

class MusicXmlDrawing : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        ASSERT_TRUE(RegisterMusicFonts());
        CMDCUtils::CreateCMDCUtils();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
    void TearDown() override
    {
        ApplicationMode::Reset();
        CMDCUtils::DeleteCMDCUtils();
    }
};

// An imported song drawn as the view draws its pages: notes stand apart along their bars, the pages carry
// ink. The picture is written for a person to look at.
TEST_F(MusicXmlDrawing, AnImportedPageIsDrawn)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadFile(QDir(root).filePath(QStringLiteral("scores/Schumann__Robert_2_Freisinn.musicxml"))))
        << reader.GetErrorText().toStdString();
    CScPage* page = score.GetPage(0);
    ASSERT_TRUE(page);
    // The pages side by side on the drawing plane, as the view lays them out; the picture shows them all.
    int planeWidth = 0;
    for (int p = 0; p < score.GetPageCount(); ++p) {
        score.GetPage(p)->SetBasePosX(planeWidth);
        planeWidth += score.GetPage(p)->GetWidth() + 200;
    }
    constexpr int kZoom = 100;
    QImage image(planeWidth * kZoom / 400 + 20, page->GetHeight() * kZoom / 400 + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    CMDC dc;
    dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
    dc.SetZoom(kZoom);
    dc.SetPrintingState(true);
    score.SetClipRects(nullptr, nullptr);
    score.DrawScore(&dc);
    dc.EndPaint();
    QDir().mkpath(QStringLiteral(CANTIVO_TEST_OUTPUT_DIR "/images"));
    EXPECT_TRUE(image.save(QStringLiteral(CANTIVO_TEST_OUTPUT_DIR "/images/musicxml_import_page.png")));
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 1000);
}

// A page of a file whose credits stand where the file says: a title hanging from its point (valign top) at
// the head, a line standing on its point (valign bottom) at the foot, and its one bar well below them.
QByteArray CreditedPage()
{
    return "<?xml version=\"1.0\"?><score-partwise "
           "version=\"4.0\"><defaults><scaling><millimeters>7</millimeters>"
           "<tenths>40</tenths></scaling><page-layout><page-height>1600</page-height><page-width>1200</"
           "page-width>"
           "<page-margins type=\"both\"><left-margin>100</left-margin><right-margin>100</right-margin>"
           "<top-margin>100</top-margin><bottom-margin>100</bottom-margin></page-margins></page-layout>"
           "<system-layout><top-system-distance>500</top-system-distance></system-layout></defaults>"
           "<credit page=\"1\"><credit-words default-x=\"600\" default-y=\"1450\" justify=\"center\" "
           "valign=\"top\" font-size=\"24\">Title Words</credit-words></credit>"
           "<credit page=\"1\"><credit-words default-x=\"600\" default-y=\"300\" justify=\"center\" "
           "valign=\"bottom\" font-size=\"12\">Footer line</credit-words></credit>"
           "<part-list><score-part id=\"P1\"><part-name>A</part-name></score-part></part-list>"
           "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats>"
           "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes><note>"
           "<pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>"
           "</measure></part></score-partwise>";
}

// Ink in a rectangle of the page (model units) of a picture drawn at 4 units to a pixel.
int InkIn(const QImage& image, int left, int top, int right, int bottom)
{
    int ink = 0;
    for (int y = std::max(0, top / 4); y < std::min(image.height(), bottom / 4); ++y) {
        for (int x = std::max(0, left / 4); x < std::min(image.width(), right / 4); ++x)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return ink;
}

// The credits stand on the page itself: drawn by the view and by the page alone, as print and the PDF draw
// it, each where the file puts it, and a press on one takes it.
TEST_F(MusicXmlDrawing, CreditsAreDrawnWhereTheFilePutsThemAndAPressTakesThem)
{
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadBytes(CreditedPage(), QStringLiteral("credits.xml")))
        << reader.GetErrorText().toStdString();
    CScPage* page = score.GetPage(0);
    ASSERT_TRUE(page);
    // Tenths to units down from the page's top edge, as the file counts them up from its bottom edge.
    const double unitsPerTenth = page->GetHeight() / 1600.0;
    auto fromTop = [&](double tenths) { return static_cast<int>((1600.0 - tenths) * unitsPerTenth); };
    const int middle = static_cast<int>(600 * unitsPerTenth);
    const int titleTop = fromTop(1450);
    const int footerBottom = fromTop(300);
    for (bool view : {true, false}) {
        QImage image(page->GetWidth() / 4, page->GetHeight() / 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        dc.SetZoom(100);
        score.SetClipRects(nullptr, nullptr);
        if (view) {
            score.DrawScore(&dc);
        } else {
            dc.SetPrintingState(true);
            page->Draw(&dc, &score);
        }
        dc.EndPaint();
        SCOPED_TRACE(view ? "view" : "page alone");
        // The title's letters (about 120 units high) below its point, none above it; the footer's above its
        // point, none below it.
        EXPECT_GT(InkIn(image, middle - 500, titleTop, middle + 500, titleTop + 160), 200);
        // Centred on its point: its letters reach about as far to either side.
        const int left = InkIn(image, middle - 500, titleTop, middle, titleTop + 160);
        const int right = InkIn(image, middle, titleTop, middle + 500, titleTop + 160);
        EXPECT_NEAR(left, right, (left + right) / 5);
        EXPECT_EQ(InkIn(image, 8, titleTop - 300, page->GetWidth() - 8, titleTop - 8), 0);
        EXPECT_GT(InkIn(image, middle - 300, footerBottom - 80, middle + 300, footerBottom), 50);
        EXPECT_EQ(InkIn(image, 8, footerBottom + 8, page->GetWidth() - 8, footerBottom + 300), 0);
        if (!view) {
            QDir().mkpath(QStringLiteral(CANTIVO_TEST_OUTPUT_DIR "/images"));
            EXPECT_TRUE(
                image.save(QStringLiteral(CANTIVO_TEST_OUTPUT_DIR "/images/musicxml_credits_page.png")));
        }
    }
    // The file set its first staff's top line 500 tenths under the top margin, clear of the credits.
    CScBar* first = score.GetStaffAt(0)->GetBarAt(0);
    const int topLine =
        CScPage::GetBarOriginOnPage(first).y() - first->GetSuperSystemStaff()->GetStaffHeight();
    EXPECT_NEAR(topLine, page->GetTopMargin() + 500 * unitsPerTenth, 2 * unitsPerTenth);

    CScTextMsg* title = nullptr;
    CScBar* holder = page->GetAuxiSystemFirstBar();
    for (CScObject* sub = holder->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub);
            text && text->GetText().startsWith(QLatin1String("Title")))
            title = text;
    }
    ASSERT_TRUE(title);
    QPoint press = QPoint(page->GetBasePosX() + middle, page->GetBasePosY() + titleTop + 60);
    ASSERT_TRUE(score.GetSelect()->MouseDown(nullptr, &press, 0));
    score.GetSelect()->MouseUp(nullptr, &press, 0);
    EXPECT_TRUE(title->IsSelected());
}

// A page text a previous build put on the page kept its place in its stored position alone, with no time
// or staff step of the holder bar: it is drawn there, and only there.
TEST_F(MusicXmlDrawing, APageTextIsDrawnAtItsStoredPlace)
{
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadBytes(CreditedPage(), QStringLiteral("credits.xml")))
        << reader.GetErrorText().toStdString();
    CScPage* page = score.GetPage(0);
    CScBar* holder = page->GetAuxiSystemFirstBar();
    ASSERT_TRUE(holder);
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("DejaVu Sans"));
    font.nSize = 20;
    CScTextMsg* text = CScTextMsg::MakeTextMsg(holder, {QStringLiteral("Stored Place")}, font, 0);
    ASSERT_TRUE(text);
    const CMPoint place(page->GetWidth() / 2, page->GetHeight() * 3 / 4);
    text->SetBasePosX(place.x());
    text->SetBasePosY(place.y());
    QImage image(page->GetWidth() / 4, page->GetHeight() / 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    CMDC dc;
    dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
    dc.SetZoom(100);
    dc.SetPrintingState(true);
    page->Draw(&dc, &score);
    dc.EndPaint();
    EXPECT_GT(InkIn(image, place.x(), place.y(), place.x() + 600, place.y() + 120), 100);
    // Nothing at the holder bar's own origin, the page's top left corner.
    EXPECT_EQ(InkIn(image, 0, 0, 800, 200), 0);
    EXPECT_EQ(CScPage::GetBarOriginOnPage(holder) + text->GetOffsetPoint(), place);
}

} // namespace
