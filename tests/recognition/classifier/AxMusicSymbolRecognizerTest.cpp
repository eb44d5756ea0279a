/*
 * Runs the recognizer on a folder of small scripted networks, so that the path through the tree of
 * networks is set by the test and not by trained data. Each answer picks the next network or a
 * final class id, and the tests compare that id with the one the script leads to. They also cover
 * loading, single-step classification, answers outside the tree and unpacking a package. The model
 * folders are a process-wide setting, so the fixture object has to outlive the recognizer's
 * loading and only one can be in use at a time.
 */
#include "ClassifierTestFiles.h"
#include "kit/TempFolder.h"
#include "recognition/classifier/AxClassTables.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/classifier/ClassifierFolders.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>

using namespace classifier_test;

namespace {

// A model folder of 97 scripted networks: every network answers 0 with score 1 unless the script says
// otherwise (network -> answer, distance from the probe, so score = 1 - distance).
class ScriptedModels
{
public:
    // Both folders exist before they are made current, but they hold no networks until Write is
    // called; a test can therefore start from an empty model folder.
    ScriptedModels()
    {
        m_strResources = m_Folder.file("share");
        m_strEnvironment = m_Folder.file("env");
        QDir().mkpath(m_strResources + "/MLFiles");
        QDir().mkpath(m_strEnvironment);
        SetClassifierFolders(m_strEnvironment, m_strResources);
    }
    // Runs before the members are destroyed, so the global setting stops pointing at the temporary
    // folder before that folder goes.
    ~ScriptedModels() { ResetClassifierFolders(); }

    QString ModelFolder() const { return m_strResources + "/MLFiles"; }
    QString EnvironmentFolder() const { return m_strEnvironment; }

    // Writes one file for each network, since Initialize fails if one is absent. A failed ASSERT
    // here leaves only this function; the calling test goes on with the failure recorded.
    void Write(const QString& folder, const std::map<int, std::pair<int, double>>& script = {})
    {
        for (int n = 0; n < kNetworkCount; ++n) {
            const auto it = script.find(n);
            const QByteArray bytes = it == script.end() ? ScriptedNetwork(0) : ScriptedNetwork(it->second.first, it->second.second);
            ASSERT_TRUE(WriteFile(folder + "/" + GetNetworkName(n) + ".dat", bytes));
        }
    }

private:
    kit::TempFolder m_Folder;
    QString m_strResources;
    QString m_strEnvironment;
};

// Pins both ends of the two tables: 97 networks (0 to 96) and 479 classes (0 to 478), with an
// empty name just past each end. The class ids expected in the tests below are positions in this
// table, so a row inserted or moved would shift them.
TEST(ClassTablesTest, NamesAndCountsAreThoseOfTheStoredModels)
{
    EXPECT_EQ(GetNetworkName(0), "_rce_Step1_OMRTrainData");
    EXPECT_EQ(GetNetworkName(36), "_rce_Step4_Char_Char_Q");
    EXPECT_EQ(GetNetworkName(96), "_rce_Step7_MusicSymbol_OutsideStavesSymbol_PedalComplex_PedalMSymbol_P");
    EXPECT_TRUE(GetNetworkName(97).isEmpty());
    EXPECT_EQ(GetClassName(0), "Digit_DigitSingle_0");
    EXPECT_EQ(GetClassName(425), "OutsideStavesSymbol_Mordent_double_inverted");
    EXPECT_EQ(GetClassName(426), "OutsideStavesSymbol_Pedal");
    EXPECT_EQ(GetClassName(477), "Unknown_OutsideStaves_vnvnComplex");
    EXPECT_EQ(GetClassName(478), "Unknown_zUnknown");
    EXPECT_TRUE(GetClassName(479).isEmpty());
    AxMusicSymbolRecognizer recognizer;
    // Names come from the fixed table, so no networks need to be loaded first.
    EXPECT_EQ(QString(recognizer.GetCategoryName(426)), "OutsideStavesSymbol_Pedal");
}

TEST(AxMusicSymbolRecognizerTest, InitializeNeedsEveryNetworkWhole)
{
    ScriptedModels models;
    models.Write(models.ModelFolder());
    {
        AxMusicSymbolRecognizer recognizer;
        EXPECT_TRUE(recognizer.Initialize(7, true));
        EXPECT_TRUE(recognizer.IsClassifierCreated());
    }
    // This is network 36, which is why the last checks look at its neighbours 35 and 37.
    const QString q = models.ModelFolder() + "/_rce_Step4_Char_Char_Q.dat";
    // The file is present but unreadable as a network, which fails loading just as its absence
    // does further down.
    ASSERT_TRUE(WriteFile(q, "not a network\n"));
    {
        AxMusicSymbolRecognizer recognizer;
        EXPECT_FALSE(recognizer.Initialize(7, true));
        EXPECT_FALSE(recognizer.IsClassifierCreated());
    }
    ASSERT_TRUE(QFile::remove(q));
    AxMusicSymbolRecognizer recognizer;
    EXPECT_FALSE(recognizer.Initialize(7, true));
    // Networks before the missing one were loaded, later ones were not looked at.
    EXPECT_EQ(recognizer.GetNode(35)->GetNetwork().GetMidLayerCount(), 1);
    // A count of 0 is that of a node that was never loaded; each scripted network has one
    // prototype.
    EXPECT_EQ(recognizer.GetNode(37)->GetNetwork().GetMidLayerCount(), 0);
}

TEST(AxMusicSymbolRecognizerTest, WithTheFlagClearNetworksComeFromTheEnvironmentFolder)
{
    ScriptedModels models;
    AxMusicSymbolRecognizer recognizer;
    // Nothing has been written yet, so the same call fails here and succeeds below once the files
    // stand directly in the environment folder, without an MLFiles subfolder.
    EXPECT_FALSE(recognizer.Initialize(7, false));
    models.Write(models.EnvironmentFolder());
    AxMusicSymbolRecognizer second;
    EXPECT_TRUE(second.Initialize(7, false));
    EXPECT_EQ(QString(second.GetWorkingFolder()), models.EnvironmentFolder());
}

TEST(AxMusicSymbolRecognizerTest, TreeRoutesScriptedAnswersToClassIds)
{
    // A script lists only the answers that differ from 0. For "triplet digit", network 0 answers
    // 3, network 4 is unlisted and answers 0, which leads to 15, then 9 leads to 52, 2 to 69, and
    // 6 there gives class 223. The two tenuto rows fix the score limit: distance 0.51 scores 0.49
    // and becomes the unknown class 478, while 0.5 scores exactly 0.5 and is accepted as 446.
    const struct
    {
        const char* name;
        std::map<int, std::pair<int, double>> script;
        int expected;
    } cases[] = {
        {"digit 0", {}, 0},
        {"digit with dot", {{6, {10, 0.0}}, {47, {1, 0.0}}}, 11},
        {"rect digit", {{1, {1, 0.0}}, {7, {4, 0.0}}}, 16},
        {"letter C lower", {{0, {1, 0.0}}, {8, {2, 0.0}}, {22, {1, 0.0}}}, 31},
        {"music text 26", {{0, {2, 0.0}}, {3, {26, 0.0}}}, 174},
        {"forte ff", {{0, {2, 0.0}}, {3, {16, 0.0}}, {13, {1, 0.0}}}, 160},
        {"note with weak score", {{0, {3, 0.0}}, {15, {8, 0.0}}, {51, {1, 0.995}}}, 478},
        {"note", {{0, {3, 0.0}}, {15, {8, 0.0}}, {51, {1, 0.0}}}, 206},
        {"triplet digit", {{0, {3, 0.0}}, {15, {9, 0.0}}, {52, {2, 0.0}}, {69, {6, 0.0}}}, 223},
        {"tenuto 0.49", {{0, {3, 0.0}}, {4, {1, 0.0}}, {16, {10, 0.51}}}, 478},
        {"tenuto 0.5", {{0, {3, 0.0}}, {4, {1, 0.0}}, {16, {10, 0.5}}}, 446},
        {"octave group 2", {{0, {3, 0.0}}, {4, {1, 0.0}}, {16, {2, 0.0}}, {57, {3, 0.0}}}, 409},
        {"octave group 6", {{0, {3, 0.0}}, {4, {1, 0.0}}, {16, {6, 0.0}}, {57, {3, 0.0}}}, 409},
        {"chord root G", {{0, {3, 0.0}}, {4, {1, 0.0}}, {16, {1, 0.0}}, {56, {6, 0.0}}, {85, {2, 0.0}}}, 346},
        {"pedal star", {{0, {3, 0.0}}, {4, {1, 0.0}}, {16, {7, 0.0}}, {61, {1, 0.0}}, {91, {1, 0.0}}, {93, {1, 0.0}}}, 430},
        {"pedal symbol", {{0, {3, 0.0}}, {4, {1, 0.0}}, {16, {7, 0.0}}, {61, {1, 0.0}}, {91, {3, 0.0}}, {95, {4, 0.0}}}, 439},
        {"unknown shape 7", {{0, {4, 0.0}}, {5, {3, 0.0}}, {19, {7, 0.0}}}, 475},
        {"unknown", {{0, {4, 0.0}}, {5, {4, 0.0}}}, 478},
    };
    for (const auto& c : cases) {
        ScriptedModels models;
        models.Write(models.ModelFolder(), c.script);
        AxMusicSymbolRecognizer recognizer;
        ASSERT_TRUE(recognizer.Initialize(7, true)) << c.name;
        const AxVector<double> probe = Probe();
        const _AxANNRecogResults r = recognizer.Classify(7, probe);
        EXPECT_EQ(r.nClassID, c.expected) << c.name;
        // The result is final whatever the depth of the route, so it names no further network.
        EXPECT_EQ(r.nNextNetwork, 0) << c.name;
        EXPECT_DOUBLE_EQ(probe[20], 1.0) << "the caller's vector stays as it was";
    }
}

TEST(AxMusicSymbolRecognizerTest, ClassifyAtStepRunsOneNetworkAndItsRefinement)
{
    ScriptedModels models;
    // Network 52 answers 1, which hands over to 68 for the final id 216. Network 57 needs no
    // second step: its answer 3 is class 409, as in the full tree.
    models.Write(models.ModelFolder(), {{0, {3, 0.0}}, {57, {3, 0.0}}, {52, {1, 0.0}}, {68, {2, 0.0}}, {61, {0, 0.0}}});
    AxMusicSymbolRecognizer recognizer;
    ASSERT_TRUE(recognizer.Initialize(7, true));
    const AxVector<double> probe = Probe();
    const struct
    {
        int network;
        int expected;
        double score;
    } cases[] = {{57, 409, 1.0}, {52, 216, 1.0}, {61, 426, 1.0}, {0, 3, 1.0}, {97, 478, 0.0}, {-1, 478, 0.0}};
    // Starting at network 0 returns its bare answer 3, a branch number and not a class id, as the
    // tree is not followed from there. Numbers outside 0 to 96 give the unknown class with score
    // 0.
    for (const auto& c : cases) {
        const _AxANNRecogResults r = recognizer.ClassifyAtStep(7, probe, c.network);
        EXPECT_EQ(r.nClassID, c.expected) << c.network;
        EXPECT_NEAR(r.dScore, c.score, 1e-6) << c.network;
    }
}

TEST(AxMusicSymbolRecognizerTest, ANetworkWithoutPrototypesGivesNoClassNotANeighbour)
{
    ScriptedModels models;
    models.Write(models.ModelFolder(), {{0, {3, 0.0}}, {4, {1, 0.0}}, {16, {2, 0.0}}});
    // The file is well formed with zero prototypes, so Initialize accepts it and the gap shows
    // only when the network is asked.
    ASSERT_TRUE(WriteFile(models.ModelFolder() + "/" + GetNetworkName(57) + ".dat",
                          "[RCE]\nInLayerCount = 21\nClassCount = 9\nMidLayerCount = 0\nOutLayerCount = 0\nSteps = 0\n"
                          "Diff = 0.005\nEta = 0.03\n[OutLayers]\n[MidLayers]\n"));
    AxMusicSymbolRecognizer recognizer;
    ASSERT_TRUE(recognizer.Initialize(7, true));
    const AxVector<double> probe = Probe();
    // The -1 has to pass through unmapped. Counting back from answer 3 at class 409, it would land
    // on 405, a class of another group.
    EXPECT_EQ(recognizer.ClassifyAtStep(7, probe, 57).nClassID, -1);
    EXPECT_EQ(recognizer.Classify(7, probe).nClassID, -1);
}

// A model trained with more classes than the tree maps for a network: the extra answer is no class id of
// the tree, and read as one it would name an unrelated class.
TEST(AxMusicSymbolRecognizerTest, AnAnswerTheTreeDoesNotMapIsTheUnknownClass)
{
    // Each script gives an answer one past the last that the tree maps. Rect digits show the
    // danger: answer 4 is class 16, so answer 12 would count on to 24, which belongs to the
    // letters.
    const struct
    {
        const char* name;
        std::map<int, std::pair<int, double>> script;
        int network; // -1: the whole tree
    } cases[] = {
        {"a sixth category (not the digit 5)", {{0, {5, 0.0}}}, -1},
        {"a thirteenth rect digit (not the letter A)", {{1, {1, 0.0}}, {7, {12, 0.0}}}, -1},
        {"a fourteenth outside-staves group", {{0, {3, 0.0}}, {4, {1, 0.0}}, {16, {13, 0.0}}}, -1},
        {"a twelfth A chord (not B7)",
         {{0, {3, 0.0}}, {4, {1, 0.0}}, {16, {1, 0.0}}, {56, {0, 0.0}}, {79, {11, 0.0}}},
         -1},
        {"a third music-symbol branch", {{0, {3, 0.0}}, {4, {2, 0.0}}}, -1},
        {"a tenth octave sign (not a fermata)", {{57, {9, 0.0}}}, 57},
        {"a tenth tuplet family", {{52, {9, 0.0}}}, 52},
    };
    for (const auto& c : cases) {
        ScriptedModels models;
        models.Write(models.ModelFolder(), c.script);
        AxMusicSymbolRecognizer recognizer;
        ASSERT_TRUE(recognizer.Initialize(7, true)) << c.name;
        const AxVector<double> probe = Probe();
        const _AxANNRecogResults r =
            c.network < 0 ? recognizer.Classify(7, probe) : recognizer.ClassifyAtStep(7, probe, c.network);
        EXPECT_EQ(r.nClassID, kUnknownClassID) << c.name;
    }
}

TEST(AxMusicSymbolRecognizerTest, RootPackagePathLiesUnderTheEnvironmentFolder)
{
    ScriptedModels models;
    const QString pack = models.EnvironmentFolder() + "/Pack";
    ASSERT_TRUE(QDir().mkpath(pack));
    ASSERT_TRUE(WriteFile(pack + "/a.txt", "abc"));
    AxZipFile zip;
    ASSERT_TRUE(zip.CreateFromFiles({pack + "/a.txt"}, pack + "/plain.zip"));
    // With the source file gone, its return after OpenPackage can only come from the package.
    ASSERT_TRUE(QFile::remove(pack + "/a.txt"));
    ASSERT_TRUE(AxCrypto().CryptFile(pack + "/plain.zip", pack + "/Pack.bin"));
    AxMusicSymbolRecognizer recognizer;
    recognizer.OpenPackage(false, CMString(), CMString());
    EXPECT_EQ(ReadFile(pack + "/a.txt"), "abc");
    // The intermediate archive is removed once its contents are unpacked.
    EXPECT_FALSE(QFile::exists(pack + "/_temp_.zip"));
}

} // namespace
