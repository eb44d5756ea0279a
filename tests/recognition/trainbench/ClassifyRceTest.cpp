#include "../classifier/ClassifierTestFiles.h"
#include "BenchSamples.h"
#include "kit/TempFolder.h"
#include "recognition/classifier/AxClassTables.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/classifier/ClassifierFolders.h"
#include "recognition/trainbench/ClassifyRce.h"
#include "recognition/trainbench/TrainBenchLog.h"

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

// The command's only report is the bench's debug and warning output; this keeps its lines while it lives.
class BenchLines
{
public:
    BenchLines()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("cantivo.trainbench.debug=true"));
        Lines().clear();
        m_previous = qInstallMessageHandler(&BenchLines::Keep);
    }
    ~BenchLines()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    BenchLines(const BenchLines&) = delete;
    BenchLines& operator=(const BenchLines&) = delete;
    // One line each, so that a failure shows them as they were written.
    std::string Taken() const { return Lines().join(QLatin1Char('\n')).toStdString(); }

private:
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    static void Keep(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        if (context.category &&
            QLatin1String(context.category) == QLatin1String(lcTrainBench().categoryName()))
            Lines().append(text);
    }
    QtMessageHandler m_previous = nullptr;
};

TEST_F(ClassifyRceRunTest, TheRunReportsEachSubFolderAndSampleInItsLines)
{
    const QString started = QStringLiteral("StartClassifyRCE started.");
    const QString finished = QStringLiteral("Processing finished");
    // Nothing to sort: the run only opens and closes.
    ASSERT_TRUE(QDir().mkpath(source));
    {
        BenchLines lines;
        StartClassifyRCE(source, target, false, nullptr);
        EXPECT_EQ(lines.Taken(), QStringList({started, finished}).join('\n').toStdString());
    }

    const struct
    {
        const char* folder;
        QStringList files; // written as pictures, or as bytes that are none where the name says "broken"
        QStringList lines; // after "Processing ... folder..."
    } cases[] = {
        // Unreadable samples take no position: nothing follows their lines.
        {"11_Trill_3",
         {"broken1.bmp", "broken2.bmp"},
         {"Failed to load image: \"broken1.bmp\"", "Failed to load image: \"broken2.bmp\""}},
        // A number beyond an int gives class 0, which no row of the case table takes.
        {"99999999999_Trill_1",
         {"a.bmp", "b.bmp"},
         {"DEFAULT CASE Model Error.", "DEFAULT CASE Model Error."}},
        {"7_Pedal_Sign_1", {"p.bmp"}, {"Pedal_7  - Definitive Case:  0  Class: 7  Score: 1"}},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.folder);
        const QString sub = source + QLatin1Char('/') + name;
        QDir(source).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(sub));
        for (const QString& file : c.files) {
            if (file.startsWith(QLatin1String("broken")))
                ASSERT_TRUE(WriteBytes(sub + QLatin1Char('/') + file, "BM but no picture"));
            else
                AddSample(name, file);
        }
        BenchLines lines;
        StartClassifyRCE(source, target, false, nullptr);
        const QStringList expected =
            QStringList{started, QStringLiteral("Processing  \"%1\"  folder...").arg(name)} + c.lines +
            QStringList{finished};
        EXPECT_EQ(lines.Taken(), expected.join('\n').toStdString()) << c.folder;
    }

    // A sample folder without samples is said to be empty and is still processed.
    QDir(source).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(source + "/11_Trill_3"));
    BenchLines lines;
    StartClassifyRCE(source, target, false, nullptr);
    EXPECT_EQ(lines.Taken(), QStringList({started, source + "/11_Trill_3 is EMPTY.",
                                          QStringLiteral("Processing  \"11_Trill_3\"  folder..."), finished})
                                 .join('\n')
                                 .toStdString());
}

TEST_F(ClassifyRceRunTest, ALaterSubFolderReplacesASampleOfTheSameNameInTheirClassFolder)
{
    // Classes 7 and 8 share their class folder; the sub-folders are taken in name order.
    AddSample("8_Pedal_Dot_1", "p.bmp", kFermataUp);
    AddSample("7_Pedal_Sign_1", "p.bmp", kTrill);
    EXPECT_EQ(StartClassifyRCE(source, target, false, nullptr).written, 2);
    EXPECT_EQ(Sorted(), QStringList{"Pedal_Pedal/p.bmp"});
    CxImage written, fermata;
    ASSERT_TRUE(
        written.Load(QFile::encodeName(target + "/Pedal_Pedal/p.bmp").constData(), CXIMAGE_FORMAT_BMP));
    ASSERT_TRUE(
        fermata.Load(QFile::encodeName(source + "/8_Pedal_Dot_1/p.bmp").constData(), CXIMAGE_FORMAT_BMP));
    EXPECT_EQ(written.GetWidth(), fermata.GetWidth());
    EXPECT_EQ(written.GetHeight(), fermata.GetHeight());
}

} // namespace
