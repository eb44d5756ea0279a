/*
 * Covers the path of a sample picture from its file to a labelled training vector: recognising the
 * type, adding noise, naming and removing copies, extracting features and collecting the set for
 * one network. Pictures are drawn as small blocks or rendered glyphs and written to a temporary
 * folder where files are needed. The feature tests compare the bench's vectors with those
 * recognition computes, because networks trained on one are used on the other.
 */
#include "BenchSamples.h"
#include "kit/TempFolder.h"
#include "recognition/classifier/AxImage.h"
#include "recognition/trainbench/SampleImages.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <vector>

using namespace bench_test;

namespace {

std::vector<double> Values(const AxVector<double>& v)
{
    return std::vector<double>(v.GetPtr(), v.GetPtr() + v.GetSize());
}

// Each comparison adds 0 or 1, so the sum is the number of pixels whose grey value is exactly 0.
int BlackCount(const CxImage& image)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += image.GetPixelGray(x, y) == 0;
    return count;
}

TEST(SampleImagesTest, ImageTypeFollowsTheSuffixIgnoringCase)
{
    // Only the last suffix of the file name counts: a.b.PNG is a PNG, while the dot in
    // dir.png/file belongs to the folder. An unknown or absent suffix gives 0.
    const std::pair<const char*, int> cases[] = {
        {"x/Sample.JPEG", 3}, {"a.b.PNG", 4}, {"scan.tif", 6}, {"s.TIFF", 6}, {"a.bmp", 1},
        {"q.jpg", 3},         {"a.gif", 0},   {"noname", 0},   {"dir.png/file", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageTypeFromSuffix(c.first), c.second) << c.first;
}

TEST(SampleImagesTest, NoiseDrawsTheLevelsShareOfThePixels)
{
    const auto white = [](int, int) { return false; };
    // Levels outside 0 to 1 draw nothing, and neither does 0.005: on 100 pixels it comes to half a
    // draw, which is rounded down.
    for (double level : {0.0, -0.5, 1.5, 0.005}) {
        CxImage image = BlockPiece(10, 10, white);
        QRandomGenerator random(7);
        AddPixelNoise(&image, true, level, &random);
        EXPECT_EQ(BlackCount(image), 0) << level;
    }
    // Level 1 on 10 x 10 makes 100 draws: exactly the pixels a generator of the same seed names.
    CxImage image = BlockPiece(10, 10, white);
    QRandomGenerator random(11);
    AddPixelNoise(&image, true, 1.0, &random);
    // The replay must draw x before y, as the noise does, or the same seed would name other
    // pixels. Draws may hit a pixel twice, so the count is compared with the set of distinct
    // positions and not with 100.
    QRandomGenerator replay(11);
    QSet<int> drawn;
    for (int i = 0; i < 100; ++i) {
        const int x = replay.bounded(0, 10);
        const int y = replay.bounded(0, 10);
        drawn.insert(y * 10 + x);
    }
    EXPECT_EQ(BlackCount(image), drawn.size());

    // White noise on black; a picture without a palette takes noise too.
    CxImage black = BlockPiece(20, 5, [](int, int) { return true; });
    ASSERT_TRUE(black.IncreaseBpp(24));
    QRandomGenerator again(3);
    AddPixelNoise(&black, false, 0.5, &again);
    // Level 0.5 on 20 x 5 pixels makes 50 draws. At most 50 pixels turn white, and repeated hits
    // leave more of them black, so only a range can be checked.
    EXPECT_LT(BlackCount(black), 100);
    EXPECT_GE(BlackCount(black), 50);
    // A null or invalid image is passed over without a crash and stays as it was.
    AddPixelNoise(nullptr, true, 0.5);
    CxImage invalid;
    AddPixelNoise(&invalid, true, 0.5);
    EXPECT_FALSE(invalid.IsValid());
}

TEST(SampleImagesTest, NoisyCopyNamesCarryIdLevelMarkerAndSample)
{
    const QRegularExpression form("^/d/Trill/[0-9a-f]{8}_0.05_black_a.bmp$");
    EXPECT_TRUE(form.match(MakeNoisySampleName("/d/Trill", "a.bmp", true, 0.05)).hasMatch());
    // A folder given with a trailing slash must not yield a double slash, which the pattern would
    // refuse.
    EXPECT_TRUE(form.match(MakeNoisySampleName("/d/Trill/", "a.bmp", true, 0.05)).hasMatch());
    EXPECT_TRUE(MakeNoisySampleName("/d", "b.BMP", false, 0.1).contains("_0.1_white_b.BMP"));
    EXPECT_TRUE(MakeNoisySampleName("/d", "b.bmp", false, 0.00001).contains("_1e-05_white_b.bmp"));
    // The sum is slightly more than 0.6 in binary floating point; the name must carry the short
    // form, or levels reached by adding steps would give unwieldy names.
    EXPECT_TRUE(MakeNoisySampleName("/d", "b.bmp", false, 0.2 + 0.2 + 0.2).contains("_0.6_white_"));
    EXPECT_NE(MakeShortUuid(), MakeShortUuid());
    EXPECT_EQ(MakeShortUuid().size(), 8);
}

TEST(SampleImagesTest, CleanUpRemovesOnlyTheCopiesTheBenchWrote)
{
    kit::TempFolder folder;
    const QString copy1 = MakeNoisySampleName(folder.path(), "a.bmp", true, 0.05);
    // This level is written with an exponent, so the rule that recognises copies must accept 1e-05
    // as well as 0.05.
    const QString copy2 = MakeNoisySampleName(folder.path(), "a.bmp", false, 1e-05);
    // The last three names each break one part of the form: capital letters in the id, a suffix
    // other than bmp, and a level that is no number. The others have no id and level at all.
    const QStringList keep = {"a.bmp", "Black_x.bmp", "white_key.bmp", "my_black_cat.bmp", "white_x.png",
                              "3F2A9C1E_0.05_black_a.bmp", "3f2a9c1e_0.05_black_a.png", "3f2a9c1e_x_white_a.bmp"};
    for (const QString& name : keep)
        ASSERT_TRUE(WriteBytes(folder.file(name), "user"));
    ASSERT_TRUE(WriteBytes(copy1, "copy"));
    ASSERT_TRUE(WriteBytes(copy2, "copy"));
    // The name fits the form of a copy, but it is a folder, and only files may be removed.
    ASSERT_TRUE(QDir().mkpath(folder.file("12345678_0.2_black_sub.bmp")));

    EXPECT_EQ(RemoveNoisySamples(folder.path()), 2);
    QStringList expected = keep;
    expected.append("12345678_0.2_black_sub.bmp");
    expected.sort();
    QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, expected);
    EXPECT_FALSE(ListCleanSamples(folder.path()).contains(QFileInfo(copy1).fileName()));
    EXPECT_EQ(RemoveNoisySamples(folder.file("missing")), 0);
}

TEST(SampleImagesTest, FeaturesOfABlankAndOfAGlyphSample)
{
    AxVector<double> blank;
    ASSERT_TRUE(ExtractSampleFeatures(BlockPiece(9, 9, [](int, int) { return false; }), blank));
    // A blank piece is no failure: it still gives all 21 elements, twenty zeros and a closing 1.
    std::vector<double> expected(20, 0.0);
    expected.push_back(1.0);
    EXPECT_EQ(Values(blank), expected);

    const QImage trill = RenderGlyph(kTrill);
    ASSERT_FALSE(trill.isNull());
    AxVector<double> features;
    ASSERT_TRUE(ExtractSampleFeatures(ToPiece(trill), features));
    ASSERT_EQ(features.GetSize(), 21u);
    unsigned int at = 0;
    EXPECT_EQ(features.GetMinValue(at), 0.0);
    EXPECT_EQ(features.GetMaxValue(at), 1.0);

    // Starts from a real vector, so a failed extraction that cleared or overwrote its output would
    // show.
    AxVector<double> untouched = features;
    EXPECT_FALSE(ExtractSampleFeatures(CxImage(), untouched));
    EXPECT_EQ(Values(untouched), Values(features));
}

// The fault this guards: recognition reads a piece's rows from the top, so a bench that read them as stored
// (bottom first) would teach the networks a fermata up as the picture of one down.
TEST(SampleImagesTest, BenchAndRecognitionDescribeAFermataAlike)
{
    kit::TempFolder folder;
    const QString classFolder = folder.file("OutsideStavesSymbol_fermata_up");
    ASSERT_TRUE(QDir().mkpath(classFolder));
    std::vector<std::vector<double>> recognised;
    // Each glyph is described twice: straight from the drawn piece by recognition, and by the
    // bench after saving and loading it as a bitmap. The vectors are compared exactly, so the trip
    // through the file must change nothing either.
    for (ushort glyph : {kFermataUp, kFermataDown}) {
        const QImage picture = RenderGlyph(glyph);
        ASSERT_FALSE(picture.isNull());
        const CxImage piece = ToPiece(picture);
        AxVector<double> byRecognition;
        ASSERT_TRUE(GetPieceFeatureVector(piece, byRecognition));

        const QString path = classFolder + QString("/%1.bmp").arg(glyph, 0, 16);
        ASSERT_TRUE(SaveBmp(piece, path));
        CxImage loaded;
        LoadSampleImage(path, loaded);
        ASSERT_TRUE(loaded.IsValid());
        AxVector<double> byBench;
        ASSERT_TRUE(ExtractSampleFeatures(loaded, byBench));
        EXPECT_EQ(Values(byBench), Values(byRecognition)) << std::hex << glyph;

        // Read bottom row first, the same sample gives another vector: the comparison above can fail.
        AxVector<double> asStored;
        ExtractFeatureVector(&loaded, 4, asStored, 21, 4, true, 0.0, 1.0, true);
        EXPECT_NE(Values(asStored), Values(byRecognition));
        recognised.push_back(Values(byRecognition));
    }
    // If both fermatas had the same vector, mixing up their directions could not be noticed.
    EXPECT_NE(recognised[0], recognised[1]);

    // The training set of the fermata network holds the same vectors.
    AxVectorArray<double> features;
    AxVector<int> classIds;
    AxTrainFeatureData set{&features, &classIds};
    ASSERT_EQ(LoadTrainingSamples(ClassifierCascadeTable(), folder.path(), 3, CascadeNetworkFile(58), set), 2);
    for (int i = 0; i < 2; ++i) {
        const std::vector<double> v = Values(*set.GetFeatureVectorAt(i));
        // The order in which the two files are loaded is left open, so either vector is accepted
        // at either place.
        EXPECT_TRUE(v == recognised[0] || v == recognised[1]);
        // The class comes from the folder and not from the picture: the fermata down was also
        // saved in the folder of the fermata up, so both samples carry 0.
        EXPECT_EQ(set.GetClassIDAt(i), 0);
    }
}

TEST(SampleImagesTest, TrainingSetOfANetworkComesFromTheClassesWhoseChainHoldsIt)
{
    kit::TempFolder folder;
    // Returns a value, so it can only use EXPECT_TRUE; the ASSERT macros need a function returning
    // void.
    const auto makeFolder = [&](const QString& name) {
        const QString path = folder.file(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    };
    const CxImage dot = BlockPiece(6, 6, [](int x, int y) { return x > 1 && x < 4 && y > 1 && y < 4; });
    const CxImage bar = BlockPiece(3, 12, [](int x, int) { return x == 1; });
    const QString trill = makeFolder("Trill");
    ASSERT_TRUE(SaveBmp(dot, trill + "/a.bmp"));
    ASSERT_TRUE(SaveBmp(bar, trill + "/b.BMP"));
    ASSERT_TRUE(dot.Save(QFile::encodeName(trill + "/c.png").constData(), CXIMAGE_FORMAT_PNG));
    // The suffix promises a bitmap but the content cannot be loaded, so the file must be skipped
    // without ending the loading of its folder. Trill therefore yields three samples: a.bmp, b.BMP
    // and c.png.
    ASSERT_TRUE(WriteBytes(trill + "/broken.bmp", "BM not really"));
    ASSERT_TRUE(WriteBytes(trill + "/notes.txt", "ignored"));
    const QString turn = makeFolder("Turn_Flat");
    ASSERT_TRUE(SaveBmp(bar, turn + "/t.bmp"));
    makeFolder("Mordent");
    ASSERT_TRUE(SaveBmp(bar, makeFolder("NotAClass") + "/x.bmp"));

    struct Case
    {
        int network;
        int size;
        QMap<int, int> labels; // class id -> number of samples
    };
    // A sample's label depends on the network asking, since it is the output its class takes
    // there: the trill samples are 3 at network 0, 11 at network 16 and 0 at network 63.
    const Case cases[] = {
        {63, 3, {{0, 3}}},            // the trill network: only the trill samples, all output 0
        {59, 1, {{2, 1}}},            // the turn network: the flat turn, output 2
        {16, 4, {{11, 3}, {4, 1}}},   // the outside-staves network sees both
        {0, 4, {{3, 4}}},             // the root: every class folder, all music symbols
        {53, 0, {}},                  // the rest network: no folder of its classes
    };
    for (const Case& c : cases) {
        AxVectorArray<double> features;
        AxVector<int> classIds;
        AxTrainFeatureData set{&features, &classIds};
        // Steps count from 1 and positions in a chain from 0, hence the subtraction; network 63 is
        // at step 4 and so at position 3.
        EXPECT_EQ(LoadTrainingSamples(ClassifierCascadeTable(), folder.path(), CascadeNetworkStep(c.network) - 1,
                                      CascadeNetworkFile(c.network), set),
                  c.size)
            << c.network;
        QMap<int, int> labels;
        for (int i = 0; i < set.GetSize(); ++i) {
            ++labels[set.GetClassIDAt(i)];
            EXPECT_EQ(set.GetFeatureVectorAt(i)->GetSize(), 21u);
        }
        EXPECT_EQ(labels, c.labels) << c.network;
    }
    // A network entry no chain holds at that position, and a position past every chain, add nothing.
    AxVectorArray<double> features;
    AxVector<int> classIds;
    AxTrainFeatureData set{&features, &classIds};
    EXPECT_EQ(LoadTrainingSamples(ClassifierCascadeTable(), folder.path(), 6, CascadeNetworkFile(63), set), 0);
    // Position 3 is right for this network, but entries are matched by their text, so the same
    // file written with a leading ./ belongs to no chain.
    EXPECT_EQ(LoadTrainingSamples(ClassifierCascadeTable(), folder.path(), 3, "./" + CascadeNetworkFile(63), set), 0);
    EXPECT_EQ(set.GetSize(), 0);
}

} // namespace
