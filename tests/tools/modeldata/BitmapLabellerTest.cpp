#include "tools/modeldata/BitmapLabeller.h"
#include "tools/modeldata/ClassifierData.h"
#include "tools/modeldata/SampleLabels.h"
#include "tools/modeldata/SampleSet.h"

#include "kit/TempFolder.h"
#include "platform/imaging/CxImage.h"
#include "recognition/classifier/AxImage.h"
#include "recognition/trainbench/CascadeTable.h"
#include "recognition/trainbench/SampleImages.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A one-bit piece as the engine makes it: rows given top row first, packed with a set bit for white, and the
// first given row stored first.
CxImage EnginePiece(const std::vector<const char*>& rows)
{
    const int nHeight = static_cast<int>(rows.size());
    const int nWidth = static_cast<int>(std::strlen(rows[0]));
    const int nRowBytes = (nWidth + 15) / 16 * 2;
    std::vector<uint8_t> packed(static_cast<size_t>(nRowBytes * nHeight), 0);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            if (rows[static_cast<size_t>(y)][x] != '#')
                packed[static_cast<size_t>(y * nRowBytes + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    CxImage image;
    EXPECT_TRUE(image.CreateFromArray(packed.data(), nWidth, nHeight, 1, nRowBytes, false));
    return image;
}

// A fermata opening downwards (arch above its dot) and the same glyph turned upside down.
const std::vector<const char*> kFermataUp = {
    "....######....", "..##......##..", ".#..........#.", "#............#",
    "#............#", "..............", "......##......", "......##......",
};
const std::vector<const char*> kFermataDown = {
    "......##......", "......##......", "..............", "#............#",
    "#............#", ".#..........#.", "..##......##..", "....######....",
};

std::vector<double> RecognitionFeatures(const CxImage& piece)
{
    AxVector<double> values;
    EXPECT_TRUE(GetPieceFeatureVector(piece, values));
    return std::vector<double>(values.GetPtr(), values.GetPtr() + values.GetSize());
}

std::vector<double> BenchFeatures(const QString& path)
{
    CxImage image;
    LoadSampleImage(path, image);
    AxVector<double> values;
    EXPECT_TRUE(ExtractSampleFeatures(image, values));
    return std::vector<double>(values.GetPtr(), values.GetPtr() + values.GetSize());
}

} // namespace

// A sample written from an engine piece gives the bench exactly the features recognition computes for that
// piece, so neither side flips the rows once too often: the turned glyph would give other features.
TEST(PieceLabellerTest, WrittenPieceHasRecognitionFeaturesOfAnAsymmetricGlyph)
{
    kit::TempFolder folder;
    const CxImage up = EnginePiece(kFermataUp);
    const CxImage down = EnginePiece(kFermataDown);
    const QString upPath = folder.file(QStringLiteral("up/piece.bmp"));
    const QString downPath = folder.file(QStringLiteral("down/piece.bmp"));
    ASSERT_TRUE(WritePieceSample(up, upPath));
    ASSERT_TRUE(WritePieceSample(down, downPath));

    const std::vector<double> upRecognised = RecognitionFeatures(up);
    const std::vector<double> downRecognised = RecognitionFeatures(down);
    ASSERT_EQ(upRecognised.size(), 21u);
    ASSERT_NE(upRecognised, downRecognised);
    EXPECT_EQ(BenchFeatures(upPath), upRecognised);
    EXPECT_EQ(BenchFeatures(downPath), downRecognised);
}

TEST(PieceLabellerTest, PiecesMatchTheBoxTheyFill)
{
    const QVector<LabelledBox> boxes = {
        {QStringLiteral("fermata.up"), QRectF(100, 50, 20, 10)},
        {QStringLiteral("pedal.ped"), QRectF(200, 300, 40, 20)},
        {QStringLiteral("dot"), QRectF(118, 52, 4, 4)},
        {QStringLiteral("text"), QRectF(300, 100, 60, 20)},
        {QStringLiteral("orn.trill.sharp"), QRectF(400, 100, 30, 30)},
        {QStringLiteral("rest.quarter.dotted"), QRectF(500, 100, 30, 40)},
    };
    struct Case
    {
        QRectF piece;
        int nExpected;
    };
    const Case cases[] = {
        {QRectF(100, 50, 20, 10), 0},  // the box itself
        {QRectF(101, 51, 18, 9), 0},   // a little inside: the piece covers most of it
        {QRectF(100, 50, 8, 10), -1},  // a fragment of the fermata
        {QRectF(95, 45, 40, 30), -1},  // far more than the fermata
        {QRectF(199, 299, 42, 21), 1}, // one pixel around the pedal mark
        {QRectF(118, 52, 4, 4), 2},    // the dot is inside the fermata's box but fills its own
        {QRectF(500, 500, 10, 10), -1}, {QRectF(100, 50, 0, 10), -1},
        {QRectF(305, 104, 10, 14), 3},  // a letter of a word: it lies in the word
        {QRectF(295, 104, 20, 14), -1}, // half out of the word
        {QRectF(400, 110, 22, 20), -1}, // the trill without its sharp is not a trill with a sharp
        {QRectF(400, 100, 29, 30), 4},  // the whole of it
        {QRectF(500, 100, 20, 40), -1}, // the rest without its dot is not a dotted rest
        {QRectF(500, 100, 30, 40), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4")
                         .arg(c.piece.x())
                         .arg(c.piece.y())
                         .arg(c.piece.width())
                         .arg(c.piece.height())
                         .toStdString());
        EXPECT_EQ(MatchPieceToBox(c.piece, boxes), c.nExpected);
    }
}

TEST(PieceLabellerTest, LabelsOfTheCascadeAndTheRest)
{
    EXPECT_EQ(CascadeKeyForLabel(QStringLiteral("fermata.down")),
              QStringLiteral("OutsideStavesSymbol_fermata_down"));
    EXPECT_EQ(CascadeKeyForLabel(QStringLiteral("tuplet.3")), QStringLiteral("3triplet_Digit"));
    EXPECT_EQ(CascadeKeyForLabel(QStringLiteral("rest.8th")),
              QStringLiteral("InsideStavesSymbol_Rest_a_eighth_rest"));
    EXPECT_EQ(CascadeKeyForLabel(QStringLiteral("sign.segno")),
              QStringLiteral("OutsideStavesSymbol_ReprizeStart"));
    EXPECT_EQ(CascadeKeyForLabel(QStringLiteral("text")), QStringLiteral("TypeLyric"));
    EXPECT_EQ(CascadeKeyForLabel(QStringLiteral("tuplet.bracket.start.down")),
              QStringLiteral("Plet_DownStart"));
    EXPECT_EQ(CascadeKeyForLabel(QStringLiteral("rest.quarter.dotted")),
              QStringLiteral("InsideStavesSymbol_Rest_point_quater_rest"));
    EXPECT_TRUE(CascadeKeyForLabel(QStringLiteral("dyn.f")).isEmpty());
    EXPECT_TRUE(CascadeKeyForLabel(QStringLiteral("fermata")).isEmpty());
}

// Every label that trains a class names a class of the cascade table, and the pre-classifier has a route for
// it; a misspelt key would leave its pieces in a folder nothing reads.
TEST(PieceLabellerTest, EveryCascadeKeyIsAClassWithARoute)
{
    int nKeys = 0;
    for (const SampleLabel& entry : SampleLabels()) {
        const QString key = CascadeKeyForLabel(QString::fromLatin1(entry.pszLabel));
        if (key.isEmpty())
            continue;
        ++nKeys;
        EXPECT_TRUE(ClassifierCascadeTable().contains(key)) << entry.pszLabel << " -> " << key.toStdString();
        EXPECT_GT(PreClassifierLabelOfFolder(key), 0) << key.toStdString();
    }
    EXPECT_GT(nKeys, 30);
}

namespace {

bool IsBlack(const CxImage& image, int x, int nStoredRow)
{
    return image.GetPixelIndex(x, nStoredRow) == 0;
}

} // namespace

// The whole way on a tiny set: a generated page with fermatas only goes through the page loading and the
// engine, and its pieces land in the two fermata classes, upright as recognition sees them (the arch's crown
// in the first stored row of a fermata above the note, in the last of one below).
TEST(PieceLabellerTest, FermataPagesEndToEnd)
{
    kit::TempFolder folder;
    SampleGlyphs glyphs;
    QString error;
    ASSERT_TRUE(glyphs.Load(&error)) << error.toStdString();
    SampleSetOptions options;
    options.nPages = 1;
    options.copies = {SampleCopy::Clean};
    options.labelPrefixes = QStringList{QStringLiteral("fermata.")};
    const SampleSetResult made = SampleSet::Write(glyphs, options, folder.file(QStringLiteral("samples")));
    ASSERT_TRUE(made.bOk) << made.message.toStdString();

    PieceLabelOptions labelling;
    labelling.nTestEvery = 0;
    const QString output = folder.file(QStringLiteral("pieces"));
    const PieceLabelResult result = LabelPieces(folder.file(QStringLiteral("samples")), output, labelling);
    ASSERT_TRUE(result.bOk) << result.message.toStdString();
    EXPECT_EQ(result.nPages, 1);
    EXPECT_GT(result.nLabelled, 0);
    EXPECT_EQ(result.rows.size(), result.nPieces);
    EXPECT_TRUE(QFile::exists(output + QStringLiteral("/pieces-0.csv")));
    EXPECT_FALSE(QDir(output + QStringLiteral("/test")).exists());

    for (const bool bUp : {true, false}) {
        const QString key = bUp ? QStringLiteral("OutsideStavesSymbol_fermata_up")
                                : QStringLiteral("OutsideStavesSymbol_fermata_down");
        SCOPED_TRACE(key.toStdString());
        const QDir classFolder(output + QStringLiteral("/train/") + key);
        const QStringList files = classFolder.entryList({QStringLiteral("*.bmp")}, QDir::Files);
        ASSERT_FALSE(files.isEmpty());
        for (const QString& file : files) {
            SCOPED_TRACE(file.toStdString());
            CxImage sample;
            LoadSampleImage(classFolder.filePath(file), sample);
            ASSERT_TRUE(sample.IsValid());
            const int nMiddle = sample.GetWidth() / 2;
            const int nLast = sample.GetHeight() - 1;
            EXPECT_EQ(IsBlack(sample, nMiddle, 0), bUp);
            EXPECT_EQ(IsBlack(sample, nMiddle, nLast), !bUp);
        }
    }
}

TEST(PieceLabellerTest, ReadsLabelsOrClassesOfTruthFiles)
{
    kit::TempFolder folder;
    struct Case
    {
        const char* pszJson;
        bool bOk;
        const char* pszFirstLabel;
    };
    const Case cases[] = {
        {R"({"symbols":[{"class":"Fermata","label":"fermata.up","box":[1,2,11,8]}]})", true, "fermata.up"},
        {R"({"symbols":[{"class":"Rest","box":[1,2,11,8]}]})", true, "class.Rest"},
        {R"({"symbols":[]})", true, nullptr},
        {R"({"symbols":[{"class":"Rest","box":[1,2,11]}]})", false, nullptr},
        {R"({"symbols":[{"class":"Rest","box":[11,2,1,8]}]})", true, nullptr}, // no area: labels nothing
        {R"({"symbols":[{"box":[1,2,11,8]}]})", false, nullptr},
        // A mark boxed whole labels by its parts: the pieces are its letters.
        {R"({"symbols":[{"class":"Dynamic","label":"dyn.mf","box":[0,0,30,9],"parts":[{"label":"dyn.m","box":[1,2,11,8]}]}]})",
         true, "dyn.m"},
        {R"({"symbols":[{"class":"Dynamic","label":"dyn.mf","box":[0,0,30,9],"parts":[{"label":"dyn.m"}]}]})",
         false, nullptr},
        {R"({"staves":[]})", false, nullptr},
        {R"(not json)", false, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszJson);
        const QString path = folder.file(QStringLiteral("t%1.json").arg(n++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.pszJson);
        file.close();
        QVector<LabelledBox> boxes;
        QString error;
        EXPECT_EQ(ReadLabelledBoxes(path, &boxes, &error), c.bOk) << error.toStdString();
        if (c.bOk && !c.pszFirstLabel) {
            EXPECT_TRUE(boxes.isEmpty());
        }
        if (c.bOk && c.pszFirstLabel) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].label, QString::fromLatin1(c.pszFirstLabel));
            EXPECT_EQ(boxes[0].box, QRectF(1, 2, 10, 6));
        }
        if (!c.bOk) {
            EXPECT_FALSE(error.isEmpty());
        }
    }
    QVector<LabelledBox> boxes;
    QString error;
    EXPECT_FALSE(ReadLabelledBoxes(folder.file(QStringLiteral("missing.json")), &boxes, &error));
}
