#include "kit/score/ScoreBuilder.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/services/ApplicationMode.h"
#include "musicxml/CMusicXML3.h"
#include "foundation/draw/MusicFonts.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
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

} // namespace
