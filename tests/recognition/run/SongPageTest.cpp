// A song's page drawn as an engraver prints one: the voice's staff named "Gesang", the piano's two staves
// under a brace named "Klavier", bar lines through the piano's staves only. Recognised as every page is, it
// becomes a voice part and one piano part of two staves, named from the page, whose brace the score draws
// and whose MusicXML part holds both staves.

#include "RealModelRun.h"

#include "kit/InkCanvas.h"
#include "kit/MusicXmlSchema.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

constexpr ushort kGClef = 0xF026;
constexpr ushort kFClef = 0xF024;
constexpr ushort kBlackHead = 0xF0D9;

constexpr int kWidth = 2000;
constexpr int kHeight = 1100;
// A staff of 7 mm at 300 dpi.
constexpr double kSpace = 300 * 7 / 25.4 / 4;
constexpr double kLeft = 330;
constexpr double kRight = 1850;
// Top lines of the voice's staff and the piano's upper and lower staves.
const double kTops[] = {250, 520, 700};
const double kBarLines[] = {840, 1345, kRight - 3};

void DrawSongPage(const QString& path)
{
    QFont music(QStringLiteral("NeumalisSc"));
    music.setPixelSize(static_cast<int>(4 * kSpace));
    auto glyph = [&music](ushort code, double x, double baseline) {
        QPainterPath path;
        path.addText(QPointF(x, baseline), music, QString(QChar(code)));
        return path;
    };
    QPainterPath ink;
    for (int s = 0; s < 3; ++s) {
        const double top = kTops[s];
        const double bottom = top + 4 * kSpace;
        for (int k = 0; k < 5; ++k)
            ink.addRect(QRectF(kLeft, top + k * kSpace - 1.2, kRight - kLeft, 2.4));
        // The clef's origin on the bottom line.
        ink.addPath(glyph(s == 2 ? kFClef : kGClef, kLeft + 0.6 * kSpace, bottom));
        for (int n = 0; n < 12; ++n) {
            const double x = 520 + n * 110 + (n / 4) * 40;
            const double y = bottom - ((n * 3 + s) % 7) * kSpace / 2;
            QPainterPath head = glyph(kBlackHead, x, y);
            ink.addPath(head);
            ink.addRect(QRectF(head.boundingRect().right() - 2.2, y - 3.5 * kSpace, 2.2, 3.5 * kSpace));
        }
        // The voice's bar lines stand on its own staff; the piano's run through both of its staves.
        for (double x : kBarLines) {
            if (s == 0)
                ink.addRect(QRectF(x, top - 1.2, 3, 4 * kSpace + 2.4));
            else if (s == 1)
                ink.addRect(QRectF(x, top - 1.2, 3, kTops[2] + 4 * kSpace - top + 2.4));
        }
    }
    // The system's opening line through all three staves, and the brace left of the piano's.
    ink.addRect(QRectF(kLeft, kTops[0] - 1.2, 3, kTops[2] + 4 * kSpace - kTops[0] + 2.4));
    const double y0 = kTops[1];
    const double y1 = kTops[2] + 4 * kSpace;
    const double ym = (y0 + y1) / 2;
    const double h = y1 - y0;
    const double x = kLeft - 1.5 * kSpace; // the brace's point
    const double w = kSpace;
    QPainterPath brace;
    brace.moveTo(x + w, y0);
    brace.cubicTo(x - 0.2 * w, y0 + 0.15 * h, x + 0.9 * w, ym - 0.15 * h, x, ym);
    brace.cubicTo(x + 0.9 * w, ym + 0.15 * h, x - 0.2 * w, y1 - 0.15 * h, x + w, y1);
    brace.cubicTo(x + 0.35 * w, y1 - 0.15 * h, x + 1.4 * w, ym + 0.15 * h, x, ym);
    brace.cubicTo(x + 1.4 * w, ym - 0.15 * h, x + 0.35 * w, y0 + 0.15 * h, x + w, y0);
    ink.addPath(brace);

    QImage image(kWidth, kHeight, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    ink.setFillRule(Qt::WindingFill);
    painter.fillPath(ink, Qt::black);
    // The names right-aligned before the brace, each beside its staves' middle.
    QFont text(QStringLiteral("Liberation Serif"));
    text.setPixelSize(static_cast<int>(2.2 * kSpace));
    painter.setFont(text);
    painter.setPen(Qt::black);
    const double nameRight = kLeft - 2.5 * kSpace;
    painter.drawText(QRectF(20, kTops[0], nameRight - 20, 4 * kSpace), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Gesang"));
    painter.drawText(QRectF(20, y0, nameRight - 20, h), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Klavier"));
    painter.end();
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    ASSERT_TRUE(image.save(path));
}

class SongPageTest : public RealModelRunTest
{
protected:
    void SetUp() override
    {
        RealModelRunTest::SetUp();
        const QString page = folder.file(QStringLiteral("song.png"));
        DrawSongPage(page);
        score = Recognise(page);
        ASSERT_NE(score, nullptr);
    }

    kit::TempFolder folder;
    CScScore* score = nullptr;
};

TEST_F(SongPageTest, TheBracedStavesAreOnePianoPartAndEveryPartIsNamedAsPrinted)
{
    CScPartList* parts = score->GetPartList();
    ASSERT_EQ(parts->GetPartCount(), 2);
    CScPart* voice = parts->GetPartAt(0);
    CScPart* piano = parts->GetPartAt(1);
    EXPECT_EQ(voice->GetStaffCount(), 1);
    ASSERT_EQ(piano->GetStaffCount(), 2);
    EXPECT_EQ(voice->GetPartName(), QStringLiteral("Gesang"));
    EXPECT_EQ(piano->GetPartName(), QStringLiteral("Klavier"));
    // The singer sings: the voice's record chooses its sound, and it is not the piano's.
    const ScInstrumentDef* sung = ScSoundCatalogue::Get()->GetPresetInstrument(52);
    ASSERT_NE(sung, nullptr);
    EXPECT_EQ(voice->GetProgramNo(), sung->nPatchId);
    EXPECT_NE(voice->GetProgramNo(), piano->GetProgramNo());
    EXPECT_EQ(piano->GetStaffAt(0)->GetConnection(2), CScStaff::kConnectStart);
    EXPECT_EQ(piano->GetStaffAt(1)->GetConnection(2), CScStaff::kConnectStop);
    EXPECT_EQ(voice->GetStaffAt(0)->GetConnection(2), CScStaff::kConnectNone);
    // One part plays on one channel.
    EXPECT_EQ(piano->GetStaffAt(0)->GetStaffChannelNo(), piano->GetStaffAt(1)->GetStaffChannelNo());
    EXPECT_NE(voice->GetStaffAt(0)->GetStaffChannelNo(), piano->GetStaffAt(0)->GetStaffChannelNo());
}

TEST_F(SongPageTest, TheScoreDrawsTheBraceBesideThePianoAlone)
{
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->GetSystemCount(), 1);
    CScSystem* system = page->GetSystemAt(0);
    ASSERT_EQ(system->GetSystemStaffCount(), 3);
    constexpr int kZoom = 400; // a model unit to a pixel
    kit::Canvas canvas(page->GetWidth(), page->GetHeight());
    canvas.DC()->SetZoom(kZoom);
    page->Draw(canvas.DC(), score);
    const QImage& image = canvas.Finish();
    const CMPoint origin = system->GetOffsetPoint();
    const int s = system->GetSystemStaffAt(0)->GetStaffHeightPt();
    // From two spaces to a quarter space left of the staves: the brace's ink, and nothing else stands there.
    auto besideStaff = [&](int k) {
        CScSystemStaff* staff = system->GetSystemStaffAt(k);
        const int bottom = origin.y() + staff->GetOffsetPoint().y();
        return QRect(QPoint(origin.x() - 2 * s, bottom - 3 * s), QPoint(origin.x() - s / 4, bottom - s));
    };
    EXPECT_GT(kit::InkCount(image, besideStaff(1)), 0) << kit::SaveTestImage(image).toStdString();
    EXPECT_GT(kit::InkCount(image, besideStaff(2)), 0);
    EXPECT_EQ(kit::InkCount(image, besideStaff(0)), 0);
}

TEST_F(SongPageTest, ThePianoLeavesAsOneMusicXmlPartOfTwoStaves)
{
    const QString path = folder.file(QStringLiteral("song.musicxml"));
    CMusicXML3 writer(score);
    ASSERT_TRUE(writer.WriteFile(path, 7)) << writer.GetErrorText().toStdString();
    EXPECT_EQ(kit::MusicXmlSchemaProblems(path), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    EXPECT_EQ(xml.count(QStringLiteral("<score-part ")), 2);
    EXPECT_EQ(xml.count(QStringLiteral("<part-group")), 0) << "a brace within one part joins no parts";
    EXPECT_TRUE(xml.contains(QStringLiteral("<part-name>Gesang</part-name>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<part-name>Klavier</part-name>")));
    const int second = xml.indexOf(QStringLiteral("<part id=\"P2\""));
    ASSERT_GT(second, 0);
    const QString voice = xml.mid(0, second);
    const QString piano = xml.mid(second);
    EXPECT_TRUE(voice.contains(QStringLiteral("<staves>1</staves>")));
    EXPECT_TRUE(piano.contains(QStringLiteral("<staves>2</staves>")));
    EXPECT_TRUE(piano.contains(QRegularExpression(QStringLiteral("<clef number=\"1\">\\s*<sign>G</sign>"))));
    EXPECT_TRUE(piano.contains(QRegularExpression(QStringLiteral("<clef number=\"2\">\\s*<sign>F</sign>"))));
    EXPECT_GT(piano.count(QStringLiteral("<staff>1</staff>")), 0);
    EXPECT_GT(piano.count(QStringLiteral("<staff>2</staff>")), 0);
}

} // namespace
