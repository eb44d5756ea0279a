#include "../classifier/ClassifierTestFiles.h"
#include "BenchSamples.h"
#include "kit/TempFolder.h"
#include "recognition/classifier/AxClassTables.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/classifier/ClassifierFolders.h"
#include "recognition/trainbench/ClassifyRce.h"

#include <QDirIterator>
#include <gtest/gtest.h>

using namespace bench_test;

namespace {

TEST(ClassifyRceTest, FolderNamesDecideWhatIsSortedAndAsWhichClass)
{
    const struct
    {
        const char* name;
        bool sorted;
        int classNumber;
    } cases[] = {
        {"11_Trill_3", true, 11},  {"3_Trill_1", true, 3},        {"26_Fermata_12", true, 26},
        {"Trill_3", false, 3},     {"11_trill_3", false, 11},     {"1_Dot_1", false, 1},
        {"7_Other_2", false, 7},   {"99999999999_Trill_1", true, 0}, {"abc", false, -1},
        {"x_Trill_9", false, 9},   {"11_Trill_3 ", false, 11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsRCESampleFolder(c.name, false), c.sorted) << c.name;
        EXPECT_TRUE(IsRCESampleFolder(c.name, true)) << c.name;
        EXPECT_EQ(GetFolderClassNumber(c.name), c.classNumber) << c.name;
    }
}

class ClassifyRceRunTest : public ::testing::Test
{
protected:
    ClassifyRceRunTest()
    {
        SetClassifierFolders(folder.file("env"), folder.file("share"));
        source = folder.file("source");
        target = folder.file("target");
        QDir().mkpath(target);
    }
    ~ClassifyRceRunTest() override { ResetClassifierFolders(); }

    void AddSample(const QString& subFolder, const QString& file, ushort glyph = kTrill)
    {
        const QString path = source + "/" + subFolder;
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_TRUE(SaveBmp(ToPiece(RenderGlyph(glyph, 40)), path + "/" + file));
    }

    // Every file below the target folder, as "<class folder>/<file>".
    QStringList Sorted() const
    {
        QStringList files;
        QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(target).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    kit::TempFolder folder;
    QString source;
    QString target;
};

// The state of a fresh build: network files missing, so there is no classifier. Samples whose class folder is
// fixed are sorted; those a network must name are left where they are, and nothing fails.
TEST_F(ClassifyRceRunTest, WithoutAClassifierOnlyFixedClassesAreSorted)
{
    AddSample("11_Trill_3", "a.bmp");
    AddSample("3_Trill_1", "b.bmp");
    AddSample("1_Dot_1", "c.bmp");
    AddSample("6_8vavb_1", "d.bmp");
    AddSample("99999999999_Trill_1", "e.bmp");
    AddSample("5_15ma_2", "f.BMP");
    AddSample("12_Trill_Flat_1", "g.png");
    ASSERT_TRUE(WriteBytes(source + "/12_Trill_Flat_1/broken.bmp", "no picture"));

    const ClassifyRceSummary summary = StartClassifyRCE(source, target, false, nullptr);
    EXPECT_TRUE(summary.ran);
    EXPECT_EQ(Sorted(), (QStringList{"Numbers_3/b.bmp", "OutsideStavesSymbol_15ma/f.BMP", "Trill/a.bmp"}));
    EXPECT_EQ(summary.written, 3);
    EXPECT_EQ(summary.unsorted, 1); // d.bmp: its folder is the network's answer
    EXPECT_TRUE(QFile::exists(source + "/11_Trill_3/a.bmp"));

    // With the pre-classifier but no model for it every sample is of no class; nothing is written.
    const ClassifyRceSummary pre = StartClassifyRCE(source, folder.file("target2"), true, nullptr);
    EXPECT_FALSE(pre.ran);
    ASSERT_TRUE(QDir().mkpath(folder.file("target2")));
    const ClassifyRceSummary again = StartClassifyRCE(source, folder.file("target2"), true, nullptr);
    EXPECT_TRUE(again.ran);
    EXPECT_EQ(again.written, 0);
}

TEST_F(ClassifyRceRunTest, NetworksNameTheClassFolders)
{
    using namespace classifier_test;
    const QString models = folder.file("share/MLFiles");
    ASSERT_TRUE(QDir().mkpath(models));
    for (int n = 0; n < kNetworkCount; ++n)
        ASSERT_TRUE(WriteFile(models + "/" + GetNetworkName(n) + ".dat", ScriptedNetwork(n == 58 ? 1 : 0)));
    AxMusicSymbolRecognizer recognizer;
    ASSERT_TRUE(recognizer.Initialize(7, true));

    AddSample("26_Fermata_1", "down.bmp", kFermataDown);
    AddSample("6_8vavb_1", "d.bmp");
    AddSample("5_15ma_1", "f.bmp");
    AddSample("21_Volta_Bracket_1", "v.bmp");
    const ClassifyRceSummary summary = StartClassifyRCE(source, target, false, &recognizer);
    EXPECT_EQ(Sorted(), (QStringList{"OutsideStavesSymbol_15ma/f.bmp", "OutsideStavesSymbol_8va/d.bmp",
                                     "OutsideStavesSymbol_Fermata_down/down.bmp", "OutsideStavesSymbol_Volta/v.bmp"}));
    EXPECT_EQ(summary.written, 4);

    // A network without prototypes gives no class: the sample is not written into the target folder itself.
    ASSERT_TRUE(recognizer.GetNode(58)->GetNetwork().LoadFromBytes(
        "[RCE]\nInLayerCount = 21\nClassCount = 2\nMidLayerCount = 0\nOutLayerCount = 0\nSteps = 0\n"
        "Diff = 0.005000\nEta = 0.030000\n[OutLayers]\n[MidLayers]\n"));
    const QString second = folder.file("target2");
    ASSERT_TRUE(QDir().mkpath(second));
    EXPECT_EQ(StartClassifyRCE(source, second, false, &recognizer).unsorted, 1);
    EXPECT_FALSE(QFile::exists(second + "/down.bmp"));
}

TEST_F(ClassifyRceRunTest, MissingFoldersEndTheRunBeforeAnythingIsRead)
{
    AddSample("11_Trill_3", "a.bmp");
    EXPECT_FALSE(StartClassifyRCE(folder.file("nowhere"), target, false, nullptr).ran);
    EXPECT_FALSE(StartClassifyRCE(source, folder.file("nowhere"), false, nullptr).ran);
    EXPECT_FALSE(QDir(folder.file("nowhere")).exists());
    // The defaults lie below the classifier's environment folder, never in the working folder.
    EXPECT_FALSE(StartClassifyRCE(QString(), QString(), false, nullptr).ran);
    ASSERT_TRUE(QDir().mkpath(folder.file("env/data-files/music_dataset_v3_workfolder/11_Trill_3")));
    ASSERT_TRUE(QDir().mkpath(folder.file("env/data-files/Samples-5-12-25")));
    ASSERT_TRUE(SaveBmp(ToPiece(RenderGlyph(kTrill, 40)), folder.file("env/data-files/music_dataset_v3_workfolder/11_Trill_3/t.bmp")));
    EXPECT_EQ(StartClassifyRCE(QString(), QString(), false, nullptr).written, 1);
    EXPECT_TRUE(QFile::exists(folder.file("env/data-files/Samples-5-12-25/Trill/t.bmp")));
}

TEST_F(ClassifyRceRunTest, ADataFolderAmongTheResourcesTakesThePlaceOfTheEnvironmentsOne)
{
    for (const char* root : {"env", "share"}) {
        const QString data = folder.file(QString(root) + "/data-files");
        ASSERT_TRUE(QDir().mkpath(data + "/music_dataset_v3_workfolder/11_Trill_3"));
        ASSERT_TRUE(QDir().mkpath(data + "/Samples-5-12-25"));
        ASSERT_TRUE(SaveBmp(ToPiece(RenderGlyph(kTrill, 40)),
                            data + "/music_dataset_v3_workfolder/11_Trill_3/t.bmp"));
    }
    EXPECT_EQ(StartClassifyRCE(QString(), QString(), false, nullptr).written, 1);
    EXPECT_TRUE(QFile::exists(folder.file("share/data-files/Samples-5-12-25/Trill/t.bmp")));
    EXPECT_FALSE(QDir(folder.file("env/data-files/Samples-5-12-25/Trill")).exists());
}

} // namespace
