/*
 * Checks the table that maps each sample class name to a chain of networks, and that the chains
 * agree with the classifier. An entry holds parallel lists of texts: position j names a network,
 * its file, the output wanted from it and its number of outputs. The tests go from the names to
 * the form of the chains, then to the class each chain ends at, and last walk every chain through
 * a real recognizer whose networks are scripted to give the wanted outputs.
 */
#include "../classifier/ClassifierTestFiles.h"
#include "kit/TempFolder.h"
#include "recognition/classifier/AxClassTables.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/classifier/ClassifierFolders.h"
#include "recognition/trainbench/CascadeTable.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Text that is no number becomes 0, which is also a valid network and output.
QList<int> Ints(const QList<QString>& texts)
{
    QList<int> values;
    for (const QString& t : texts)
        values.append(t.toInt());
    return values;
}

TEST(CascadeTableTest, KeysAreTheSampleClassNamesExactly)
{
    const CascadeTable& table = ClassifierCascadeTable();
    EXPECT_EQ(table.size(), 65);
    for (const char* name : {"TypeLyric", "Trill", "Pedal_Star", "MusicText_coda", "MusicSymbol_coda",
                             "InsideStavesSymbol_Rest_point_a_quater_rest", "9Nontuplet_Digit", "e_Unknown_zUnknown"})
        EXPECT_TRUE(table.contains(name)) << name;
    // Names match only as a whole: case, a prefix or a trailing space makes another key.
    for (const char* name : {"trill", "OutsideStavesSymbol_Trill", "", "Trill "})
        EXPECT_FALSE(table.contains(name)) << name;
}

TEST(CascadeTableTest, ChainsAreWellFormed)
{
    const CascadeTable& table = ClassifierCascadeTable();
    // (network, output) -> the network that follows; must be the same in every entry.
    QMap<QPair<int, int>, int> next;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const CascadeEntry& e = it.value();
        ASSERT_EQ(e.keys(), (QList<QString>{"count_classes", "desired_classes", "files", "train_file_idx"})) << qPrintable(it.key());
        const QList<int> networks = Ints(e["train_file_idx"]);
        const QList<int> outputs = Ints(e["desired_classes"]);
        const QList<int> counts = Ints(e["count_classes"]);
        // These sizes are asserted, not just expected, because the loop below indexes outputs and
        // counts by the positions of networks.
        ASSERT_GE(networks.size(), 1);
        ASSERT_LE(networks.size(), 6);
        ASSERT_EQ(outputs.size(), networks.size());
        ASSERT_EQ(counts.size(), networks.size());
        EXPECT_EQ(networks.first(), 0) << qPrintable(it.key());
        for (int j = 0; j < networks.size(); ++j) {
            // Steps count from 1 and positions from 0, so a network can stand at one depth only,
            // whichever chains use it.
            EXPECT_EQ(CascadeNetworkStep(networks[j]), j + 1) << qPrintable(it.key());
            EXPECT_EQ(e["files"][j], GetNetworkName(networks[j]) + ".dat");
            EXPECT_LT(outputs[j], counts[j]) << qPrintable(it.key()) << " position " << j;
            if (j + 1 < networks.size()) {
                // The classifier can only go by the output it gets, so chains that share a network
                // and output must go on alike. If one chain went from output 2 of network 0 to
                // network 4, another could not go from there to network 5. The last position has
                // no follower and is not entered.
                const auto key = qMakePair(networks[j], outputs[j]);
                if (next.contains(key)) {
                    EXPECT_EQ(next[key], networks[j + 1]) << qPrintable(it.key());
                }
                next[key] = networks[j + 1];
            }
        }
        EXPECT_TRUE(e.value("class_num").isEmpty());
    }
    EXPECT_EQ(table["MusicText_Tempo"]["desired_classes"].at(1).toInt(), 35);
    EXPECT_EQ(table["Pedal_with_Star"]["train_file_idx"].size(), 6);
    EXPECT_EQ(table["Pedal_Star"]["train_file_idx"].size(), 3);
}

TEST(CascadeTableTest, ClassesThatUsedToCollideEndAtClassesOfTheirOwn)
{
    const CascadeTable& table = ClassifierCascadeTable();
    const struct
    {
        const char* name;
        int classId;
    } cases[] = {
        {"OutsideStavesSymbol_Volta", 414},  // the class the builder makes a volta bracket of
        {"OutsideStavesSymbol_15ma", 408},   // an octave line of the 15ma kind
        {"TypeLyric", 457},                  // a run of letters, not the digit 5
        {"MusicText_coda", 150},             // the word
        {"MusicSymbol_coda", 442},           // the sign
        {"Trill_Flat", 448},
        {"InsideStavesSymbol_Rest_point_a_quater_rest", 252},
        {"6Sixtuplet_LeftUp", 236},
        {"Pedal_Star", 445},
        {"e_Unknown_zUnknown", 478},
    };
    // A name missing from the constant table yields an empty entry, whose class is -1, so it fails
    // here too.
    for (const auto& c : cases)
        EXPECT_EQ(CascadeExpectedClassId(table[c.name]), c.classId) << c.name;

    // No two classes of the table are answered alike.
    QSet<int> seen;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const int id = CascadeExpectedClassId(it.value());
        // The id -1 stands for a chain without a class, as the empty entry below shows, so it must
        // not occur in the table.
        EXPECT_GE(id, 0) << qPrintable(it.key());
        EXPECT_FALSE(seen.contains(id)) << qPrintable(it.key()) << " shares class " << id;
        seen.insert(id);
    }
    EXPECT_EQ(CascadeExpectedClassId(CascadeEntry()), -1);
}

// Every chain, walked by the classifier's own tree: networks that answer exactly the desired outputs give the
// class that the table expects.
TEST(CascadeTableTest, TheClassifierTreeAnswersEachChainWithItsExpectedClass)
{
    using namespace classifier_test;
    kit::TempFolder folder;
    const QString models = folder.file("share/MLFiles");
    ASSERT_TRUE(QDir().mkpath(models));
    SetClassifierFolders(folder.file("env"), folder.file("share"));
    // Each network gets a file that answers 0 before the recognizer is initialized, so that the
    // tree is complete and the loop below need only replace single networks in memory.
    for (int n = 0; n < kNetworkCount; ++n)
        ASSERT_TRUE(WriteFile(models + "/" + GetNetworkName(n) + ".dat", ScriptedNetwork(0)));
    AxMusicSymbolRecognizer recognizer;
    ASSERT_TRUE(recognizer.Initialize(7, true));

    const CascadeTable& table = ClassifierCascadeTable();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const QList<int> networks = Ints(it.value()["train_file_idx"]);
        const QList<int> outputs = Ints(it.value()["desired_classes"]);
        // Only the networks of this chain are scripted. Classify picks its own way through the
        // tree, so a wrong turn ends at another class than the table expects.
        for (int j = 0; j < networks.size(); ++j)
            ASSERT_TRUE(recognizer.GetNode(networks[j])->GetNetwork().LoadFromBytes(ScriptedNetwork(outputs[j])));
        EXPECT_EQ(recognizer.Classify(7, Probe()).nClassID, CascadeExpectedClassId(it.value())) << qPrintable(it.key());
        // Back to 0, so that a later chain that strays from its own networks does not meet an
        // answer left by this one.
        for (int n : networks)
            ASSERT_TRUE(recognizer.GetNode(n)->GetNetwork().LoadFromBytes(ScriptedNetwork(0)));
    }
}

} // namespace
