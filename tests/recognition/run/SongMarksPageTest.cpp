// A song's system drawn as engravers print one, in either music face: a voice with its syllables, the piano's
// staff under it with trills over its chords and an "sfz" under them, and a style line ("Med. swing") over
// the first staff, flush with its start. Recognised as the converter recognises a page, the trills are the
// chords' marks, the "sfz" one mark, and the style line one text of the first bar.

#include "RealModelRun.h"

#include "kit/TempFolder.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/run/OcrModelSetup.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScStem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace {

constexpr ushort kGClef = 0xF026;
constexpr ushort kBlackHead = 0xF0D9;
constexpr ushort kTrill = 0xF073;
constexpr ushort kDynamicS = 0xF0F4;
constexpr ushort kDynamicF = 0xF0F5;
constexpr ushort kDynamicZ = 0xF0F1;

constexpr int kWidth = 2480;
constexpr int kHeight = 1000;
// A staff of 7 mm at 300 dpi.
constexpr double kSpace = 300 * 7 / 25.4 / 4;
constexpr double kLeft = 250;
constexpr double kRight = 2300;
// The voice's and the piano's top lines, ten spaces between the voice's bottom line and the piano's top.
const double kTops[] = {300, 300 + 14 * kSpace};
const double kBarLines[] = {760, 1270, 1780};

// Draws the page in the music face of the family and saves it at 300 dpi.
bool DrawSongMarksPage(const QString& family, const QString& path)
{
    QFont music(family);
    music.setPixelSize(static_cast<int>(4 * kSpace));
    auto glyph = [&music](ushort code, double x, double baseline) {
        QPainterPath shape;
        shape.addText(QPointF(x, baseline), music, QString(QChar(code)));
        return shape;
    };
    QPainterPath ink;
    for (double top : kTops) {
        for (int k = 0; k < 5; ++k)
            ink.addRect(QRectF(kLeft, top + k * kSpace - 1.2, kRight - kLeft, 2.4));
        ink.addPath(glyph(kGClef, kLeft + 0.6 * kSpace, top + 4 * kSpace));
    }
    const double systemHeight = kTops[1] - kTops[0] + 4 * kSpace + 2.4;
    ink.addRect(QRectF(kLeft, kTops[0] - 1.2, 3, systemHeight));
    for (double x : kBarLines)
        ink.addRect(QRectF(x, kTops[0] - 1.2, 3, systemHeight));
    ink.addRect(QRectF(kRight - 3, kTops[0] - 1.2, 3, systemHeight));
    QStringList syllables;
    QVector<QPointF> syllableAt;
    for (int bar = 0; bar < 4; ++bar) {
        for (int n = 0; n < 4; ++n) {
            const double x = (bar == 0 ? kLeft + 180 : kBarLines[bar - 1] + 70) + n * 100;
            // The voice: a quarter whose stem points up, its syllable under it.
            const double voiceY = kTops[0] + 4 * kSpace - (4 + (n + bar) % 3) * kSpace / 2;
            const QPainterPath note = glyph(kBlackHead, x, voiceY);
            ink.addPath(note);
            ink.addRect(QRectF(note.boundingRect().right() - 2.2, voiceY - 3.5 * kSpace, 2.2, 3.5 * kSpace));
            syllables << QStringLiteral("la");
            syllableAt << QPointF(x, kTops[0] + 7.5 * kSpace);
            // The piano: a chord on the middle line and the two over it, its stem down from the top head,
            // a trill a space and a half over that head.
            const double bottom = kTops[1] + 4 * kSpace;
            QRectF heads;
            for (int step : {4, 6, 8}) {
                const QPainterPath head = glyph(kBlackHead, x, bottom - step * kSpace / 2);
                ink.addPath(head);
                heads = heads.isNull() ? head.boundingRect() : heads.united(head.boundingRect());
            }
            ink.addRect(QRectF(heads.left(), bottom - 4 * kSpace, 2.2, 5.5 * kSpace));
            const QPainterPath trill = glyph(kTrill, 0, 0);
            const QRectF sign = trill.boundingRect();
            ink.addPath(trill.translated(heads.center().x() - sign.center().x(),
                                         heads.top() - 1.5 * kSpace - sign.center().y()));
        }
    }
    // The sfz under the piano's second bar, its letters set tight.
    double x = kBarLines[0] + 70;
    for (ushort code : {kDynamicS, kDynamicF, kDynamicZ}) {
        const QPainterPath letter = glyph(code, x, kTops[1] + 7 * kSpace);
        ink.addPath(letter);
        x = letter.boundingRect().right() + 0.1 * kSpace;
    }
    QImage image(kWidth, kHeight, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    ink.setFillRule(Qt::WindingFill);
    painter.fillPath(ink, Qt::black);
    QFont text(QStringLiteral("Liberation Serif"));
    text.setPixelSize(static_cast<int>(2 * kSpace));
    painter.setFont(text);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(kLeft, kTops[0] - 3 * kSpace), QStringLiteral("Med. swing"));
    text.setPixelSize(static_cast<int>(2.2 * kSpace));
    painter.setFont(text);
    for (int i = 0; i < syllables.size(); ++i)
        painter.drawText(syllableAt[i], syllables[i]);
    painter.end();
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    return image.save(path);
}

// The run as the converter makes it: the trained classifier, the window's reading languages.
class SongMarksPageTest : public RealModelRunTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        RealModelRunTest::SetUp();
        ASSERT_TRUE(CreateSymbolRecognizer());
        CLoadSem::SetDefaultRecognitionLanguage(QString::fromLatin1(CLoadSem::kWindowRecognitionLanguages));
        family = QStringLiteral("NeumalisSc");
        if (GetParam()) {
            const int font = QFontDatabase::addApplicationFont(QStringLiteral(CANTIVO_ALT_MUSIC_FONT));
            ASSERT_GE(font, 0) << CANTIVO_ALT_MUSIC_FONT;
            family = QFontDatabase::applicationFontFamilies(font).value(0);
        }
    }
    void TearDown() override
    {
        CLoadSem::ResetDefaultRecognitionLanguage();
        ReleaseSymbolRecognizer();
        RealModelRunTest::TearDown();
    }

    QString family;
};

TEST_P(SongMarksPageTest, TrillsAnSfzAndAStyleLineAreReadAsPrinted)
{
    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("song-marks.png"));
    ASSERT_TRUE(DrawSongMarksPage(family, path));
    CScScore* score = Recognise(path);
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(score->GetStaffCount(), 2);
    CScStaff* voice = score->GetStaffAt(0);
    CScStaff* piano = score->GetStaffAt(1);
    ASSERT_EQ(piano->GetBarCount(), 4);
    int chords = 0;
    int trills = 0;
    QStringList dynamics;
    for (int b = 0; b < piano->GetBarCount(); ++b) {
        for (CScObject* sub = piano->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub)) {
                ++chords;
                for (CScNoteMarkMsg* mark : chord->GetNoteMarks())
                    trills += mark->GetKind() == CScNoteMarkMsg::kTrill;
            } else if (auto* mark = qobject_cast<CScDynamicMsg*>(sub)) {
                dynamics << QString(mark->GetDynamicText());
            }
        }
    }
    // The engine may miss a chord by the clef; every chord it reads has its trill, and no other.
    EXPECT_GE(chords, 15);
    EXPECT_EQ(trills, chords);
    EXPECT_EQ(dynamics.join(QLatin1Char(' ')).toStdString(), "sfz");
    QStringList texts;
    QStringList syllables;
    for (int b = 0; b < voice->GetBarCount(); ++b) {
        for (CScObject* sub = voice->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub))
                texts << text->GetLines().join(QLatin1Char(' '));
            else if (auto* syllable = qobject_cast<CScLyricMsg*>(sub))
                syllables << syllable->GetText();
        }
    }
    EXPECT_EQ(texts.join(QLatin1Char('|')).toStdString(), "Med. swing");
    EXPECT_FALSE(syllables.contains(QStringLiteral("Med.")) || syllables.contains(QStringLiteral("swing")))
        << syllables.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothMusicFaces, SongMarksPageTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("SecondFace") : std::string("FirstFace");
                         });

} // namespace
