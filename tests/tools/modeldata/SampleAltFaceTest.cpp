#include "tools/modeldata/SampleGlyphs.h"

#include "kit/InkCanvas.h"
#include "kit/TempFolder.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

// The generator sets pages in the build's second music face, NeumalisAlt, to measure the recognition on music
// its model data was not made from: the face must give every glyph the generator draws, draw the symbols the
// recognition reads differently from NeumalisSc, and still keep the sizes and places the layout reckons with.

namespace {

// One line space in the glyphs' units (1000 to the em, one em a staff height).
constexpr double kSpace = 250.0;

class SampleAltFaceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_pNeumalis = new SampleGlyphs;
        s_pAlt = new SampleGlyphs;
        QString error;
        s_bLoaded = s_pNeumalis->Load(&error);
        EXPECT_TRUE(s_bLoaded) << error.toStdString();
        // Load fails when a code point the generator draws is missing, so this is the face's completeness.
        s_bLoaded = s_bLoaded && s_pAlt->Load(&error, QStringLiteral(CANTIVO_ALT_MUSIC_FONT));
        EXPECT_TRUE(s_bLoaded) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_pNeumalis;
        delete s_pAlt;
        s_pNeumalis = s_pAlt = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_bLoaded); }

    static SampleGlyphs* s_pNeumalis;
    static SampleGlyphs* s_pAlt;
    static bool s_bLoaded;
};
SampleGlyphs* SampleAltFaceTest::s_pNeumalis = nullptr;
SampleGlyphs* SampleAltFaceTest::s_pAlt = nullptr;
bool SampleAltFaceTest::s_bLoaded = false;

// Both outlines filled at a quarter of their units (62.5 pixels to a line space) in one frame, each at its
// own origin: the share of the pixels inked by either that only one of them inks, and the picture of both
// (gray: both, black: the first only, red: the second only) to save when a check on the share fails.
struct InkComparison
{
    double dShare = 0;
    QImage picture;
};

InkComparison CompareInk(const QPainterPath& a, const QPainterPath& b)
{
    constexpr double kScale = 0.25;
    const QRectF box = a.boundingRect().united(b.boundingRect());
    const QSize size(static_cast<int>(std::ceil(box.width() * kScale)) + 4,
                     static_cast<int>(std::ceil(box.height() * kScale)) + 4);
    auto fill = [&](const QPainterPath& path) {
        QImage image(size, QImage::Format_Grayscale8);
        image.fill(255);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(2, 2);
        painter.scale(kScale, kScale);
        painter.translate(-box.left(), -box.top());
        painter.fillPath(path, Qt::black);
        return image;
    };
    const QImage inkA = fill(a);
    const QImage inkB = fill(b);
    QImage both(size, QImage::Format_RGB32);
    int nEither = 0;
    int nOne = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool bA = inkA.constScanLine(y)[x] < 128;
            const bool bB = inkB.constScanLine(y)[x] < 128;
            nEither += bA || bB;
            nOne += bA != bB;
            both.setPixel(x, y,
                          bA && bB ? qRgb(160, 160, 160)
                          : bA     ? qRgb(0, 0, 0)
                          : bB     ? qRgb(220, 0, 0)
                                   : qRgb(255, 255, 255));
        }
    }
    return {nEither ? static_cast<double>(nOne) / nEither : 1.0, both};
}

struct Redrawn
{
    ushort nCode;
    const char* pszName;
};

// The symbols the recognition reads, drawn anew in NeumalisAlt.
const Redrawn kRedrawn[] = {{0xF026, "G clef"},
                            {0xF024, "F clef"},
                            {0xF025, "C clef"},
                            {0xF0F7, "octave 8 of clefs"},
                            {0xF0D9, "black head"},
                            {0xF0D8, "half head"},
                            {0xF0D7, "whole head"},
                            {0xF0A9, "sharp"},
                            {0xF0AA, "flat"},
                            {0xF0AB, "natural"},
                            {0xF0AC, "double sharp"},
                            {0xF0AD, "double flat"},
                            {0xF0B3, "breve rest"},
                            {0xF0B4, "half rest"},
                            {0xF0B5, "whole rest"},
                            {0xF0B6, "quarter rest"},
                            {0xF0B7, "eighth rest"},
                            {0xF0B8, "16th rest"},
                            {0xF0B9, "32nd rest"},
                            {0xF0BA, "64th rest"},
                            {0xF0BF, "8th flag up"},
                            {0xF0C0, "16th flag up"},
                            {0xF0C1, "32nd flag up"},
                            {0xF0C2, "64th flag up"},
                            {0xF0C5, "8th flag down"},
                            {0xF0C6, "16th flag down"},
                            {0xF0C7, "32nd flag down"},
                            {0xF0C8, "64th flag down"},
                            {0xF0A7, "augmentation dot"},
                            {0xF03B, "common time"},
                            {0xF03A, "cut time"},
                            {0xF030, "digit 0"},
                            {0xF031, "digit 1"},
                            {0xF032, "digit 2"},
                            {0xF033, "digit 3"},
                            {0xF034, "digit 4"},
                            {0xF035, "digit 5"},
                            {0xF036, "digit 6"},
                            {0xF037, "digit 7"},
                            {0xF038, "digit 8"},
                            {0xF039, "digit 9"}};

TEST_F(SampleAltFaceTest, RedrawnSymbolsDifferInShapeButKeepTheirPlace)
{
    for (const Redrawn& symbol : kRedrawn) {
        SCOPED_TRACE(symbol.pszName);
        const QPainterPath own = s_pNeumalis->Music(symbol.nCode);
        const QPainterPath alt = s_pAlt->Music(symbol.nCode);
        ASSERT_FALSE(own.isEmpty());
        ASSERT_FALSE(alt.isEmpty());
        // Another design, not the same outline nudged: a tenth of the ink or more is one face's alone.
        const InkComparison ink = CompareInk(own, alt);
        EXPECT_GE(ink.dShare, 0.1);
        if (ink.dShare < 0.1)
            kit::SaveTestImage(ink.picture, QString::fromLatin1(symbol.pszName));
        // Placed as NeumalisSc's, so that the generator and the layout set it at the same staff position: the
        // ink's top and bottom within half a line space of NeumalisSc's.
        const QRectF ownBox = s_pNeumalis->MusicBox(symbol.nCode);
        const QRectF altBox = s_pAlt->MusicBox(symbol.nCode);
        EXPECT_NEAR(altBox.top(), ownBox.top(), kSpace / 2);
        EXPECT_NEAR(altBox.bottom(), ownBox.bottom(), kSpace / 2);
    }
}

TEST_F(SampleAltFaceTest, TimeDigitsStandOnTheBaselineAtTheHeightOfNeumalisSc)
{
    // A digit off its baseline or of another height sits off the staff's lines that a time signature fills.
    for (ushort nCode = 0xF030; nCode <= 0xF039; ++nCode) {
        SCOPED_TRACE(nCode - 0xF030);
        const QRectF ownBox = s_pNeumalis->MusicBox(nCode);
        const QRectF altBox = s_pAlt->MusicBox(nCode);
        EXPECT_NEAR(altBox.bottom(), ownBox.bottom(), kSpace / 10);
        EXPECT_NEAR(altBox.height(), ownBox.height(), ownBox.height() * 0.06);
    }
}

// The outline of a code point in a registered font family, in the units of SampleGlyphs (the generator draws
// no breve, so its head is read from the fonts themselves).
QPainterPath FaceOutline(const QString& family, ushort nCode)
{
    QFont font(family);
    font.setPixelSize(1000);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    QPainterPath path;
    if (QFontInfo(font).family() == family)
        path.addText(0, 0, font, QString(QChar(nCode)));
    return path;
}

TEST_F(SampleAltFaceTest, NoteHeadsKeepTheWidthsTheLayoutReckonsWith)
{
    // The layout sets stems, dots and chord seconds by NeumalisSc's head widths; the heads are centred on the
    // pitch, and a head much taller than a line space would cover the lines about it.
    const ushort kHeads[] = {0xF0D6, 0xF0D7, 0xF0D8, 0xF0D9};
    for (ushort nCode : kHeads) {
        SCOPED_TRACE(QString::number(nCode, 16).toStdString());
        const QRectF ownBox = FaceOutline(QStringLiteral("NeumalisSc"), nCode).boundingRect();
        const QRectF altBox = FaceOutline(QStringLiteral("NeumalisAlt"), nCode).boundingRect();
        ASSERT_GT(ownBox.width(), kSpace);
        ASSERT_GT(altBox.width(), 0.0);
        EXPECT_NEAR(altBox.width(), ownBox.width(), ownBox.width() * 0.03);
        EXPECT_NEAR(altBox.left(), ownBox.left(), kSpace / 50);
        EXPECT_NEAR(altBox.center().y(), 0.0, kSpace / 25);
        if (nCode != 0xF0D6) { // the breve's bars reach beyond its head
            EXPECT_GE(altBox.height(), kSpace * 0.85);
            EXPECT_LE(altBox.height(), kSpace * 1.05);
        }
    }
    // The breve of the other face is drawn anew too (the generator has no breve, so the table above lacks
    // it).
    const InkComparison breve = CompareInk(FaceOutline(QStringLiteral("NeumalisSc"), 0xF0D6),
                                           FaceOutline(QStringLiteral("NeumalisAlt"), 0xF0D6));
    EXPECT_GE(breve.dShare, 0.1);
}

TEST_F(SampleAltFaceTest, SymbolsNotRedrawnStayNeumalisScs)
{
    // Bar lines and the marks the face leaves alone come from the same table rows as NeumalisSc's, so they
    // must be NeumalisSc's to the unit: a difference means the face was built from other rows or placements.
    const ushort kKept[] = {0xF03E, 0xF041, 0xF04E, 0xF055, 0xF063, 0xF077, 0xF0F5};
    for (ushort nCode : kKept) {
        SCOPED_TRACE(QString::number(nCode, 16).toStdString());
        ASSERT_FALSE(s_pAlt->Music(nCode).isEmpty());
        EXPECT_EQ(s_pAlt->MusicBox(nCode), s_pNeumalis->MusicBox(nCode));
        const InkComparison ink = CompareInk(s_pNeumalis->Music(nCode), s_pAlt->Music(nCode));
        EXPECT_EQ(ink.dShare, 0.0);
        if (ink.dShare != 0.0)
            kit::SaveTestImage(ink.picture, QString::number(nCode, 16));
    }
}

TEST(SampleAltFaceFileTest, AFileThatIsNoFontIsRefusedWithItsName)
{
    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("not-a-font.ttf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is text, not a font\n");
    file.close();
    SampleGlyphs glyphs;
    QString error;
    EXPECT_FALSE(glyphs.Load(&error, path));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_FALSE(glyphs.Load(&error, folder.file(QStringLiteral("missing.ttf"))));
}

} // namespace
