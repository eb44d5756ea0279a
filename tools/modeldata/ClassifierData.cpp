/*
 * Turns folders of labelled bitmap pieces into the files a symbol classifier reads, then measures
 * the classifier on pieces it was not trained on. A folder's name is its label: one lookup gives
 * the pre-classifier's label, the cascade table gives the class. MakeClassifierData runs the
 * stages in a fixed order: cascade networks, empty networks for the gaps, the dataset, the
 * pre-classifier, the measurements. Each stage leaves its result on disk for a later one, so the
 * order cannot be changed freely. Files are taken in sorted order and shuffled from a seed, which
 * makes a run repeatable.
 */
#include "ClassifierData.h"
#include "RunOnThreads.h"
#include "SampleRandom.h"

#include "platform/imaging/CxImage.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/classifier/AxClassTables.h"
#include "recognition/classifier/AxDataLoader.h"
#include "recognition/classifier/AxMachineLearning.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/classifier/AxRCENetwork.h"
#include "recognition/classifier/ClassifierFolders.h"
#include "recognition/classifier/MlpackModel.h"
#include "recognition/trainbench/CascadeTable.h"
#include "recognition/trainbench/NoiseSearch.h"
#include "recognition/trainbench/SampleImages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <thread>

namespace {

// One row of the lookup table below; the first row whose folder name matches decides.
struct FolderLabel
{
    // Compared as a whole name, never as a prefix.
    const char* pszFolder;
    // Several folders may share a label; 0 is not usable here, as callers read it as "not taught".
    int nLabel;
};

// The routing classes of the pre-classifier that our pieces show: dots (staccato dots too), letters, numbers,
// octave lines, pedal marks, trills, turns, tuplet bracket halves ("wings"), mordents, voltas, the
// coda and segno signs, the rests, fermatas, lines (slurs and ties) and other symbols.
const FolderLabel kFolderLabels[] = {
    {"label.dot", 1},
    {"label.art.staccato", 1}, // the same dot as an augmentation dot; the builder tells them apart by place
    {"TypeLyric", 2},          // letters of words, lyrics or not: both go to the text reader
    {"label.dyn.p", 2},
    {"label.dyn.m", 2},
    {"label.dyn.f", 2},
    {"label.dyn.s", 2},
    {"label.dyn.z", 2},
    {"label.dyn.r", 2},
    {"2Duplet_Digit", 3},
    {"3triplet_Digit", 3},
    {"4Quadruplet_Digit", 3},
    {"5Quintuplet_Digit", 3},
    {"6Sixtuplet_Digit", 3},
    {"7Septuplet_Digit", 3},
    {"8Octuplet_Digit", 3},
    {"9Nontuplet_Digit", 3},
    {"OutsideStavesSymbol_15ma", 5},
    {"OutsideStavesSymbol_8va", 6},
    {"Pedal_Pedal", 7},
    {"Pedal_with_Star", 9},
    {"Pedal_Star", 10},
    {"Trill", 11},
    {"Trill_Flat", 12},
    {"Trill_Sharp", 13},
    {"Turn", 14},
    {"Turn_Flat", 15},
    {"Turn_Sharp", 16},
    {"Turn_Natural", 17},
    {"Plet_DownStart", 19},
    {"Plet_DownEnd", 19},
    {"Plet_UpStart", 19},
    {"Plet_UpEnd", 19},
    {"Mordent", 20},
    {"Mordent_double", 20},
    {"Mordent_inverted", 20},
    {"OutsideStavesSymbol_Volta", 21},
    {"MusicSymbol_coda", 22},
    {"OutsideStavesSymbol_ReprizeStart", 23},
    {"InsideStavesSymbol_Rest_a_eighth_rest", 24},
    {"InsideStavesSymbol_Rest_point_a_quater_rest", 25},
    {"InsideStavesSymbol_Rest_point_quater_rest", 25},
    {"OutsideStavesSymbol_fermata_up", 26},
    {"OutsideStavesSymbol_fermata_down", 26},
    {"e_Unknown_zUnknown", 28},
};
// Given by rule rather than by the table: it takes in the "label." folders that have no row there
// and are not ruled out.
constexpr int kOtherLabel = 29;
// With 40 rows per label, "other" may have up to 160.
constexpr int kOtherRowsFactor = 4;

// Sorting by name removes the file system's own order, on which the even sampling below would
// otherwise depend. A folder that does not exist gives an empty list.
QStringList SortedSamples(const QString& folder)
{
    QStringList files = QDir(folder).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    for (QString& file : files)
        file = QDir(folder).filePath(file);
    return files;
}

// n files spread evenly over the sorted list, so that every page and copy contributes.
QStringList EvenlyTaken(const QStringList& files, int n)
{
    // A list that is too short comes back whole, so callers may get fewer than n files but no file
    // twice.
    if (files.size() <= n)
        return files;
    QStringList taken;
    // Index i * size / n, rounded down: of 10 files with n = 4 it takes 0, 2, 5 and 7. As size is
    // above n here, two steps cannot land on the same file and the last index stays below size.
    // The product is 64 bits wide so that it does not overflow on long lists.
    for (int i = 0; i < n; ++i)
        taken << files[static_cast<int>(static_cast<long long>(i) * files.size() / n)];
    return taken;
}

// Points the classifier at resource (and at a private environment) for the life of the scope.
class ClassifierFolderScope
{
public:
    // The folders are set for the whole process, and nothing here keeps those set before. Scopes
    // should therefore follow one another and not nest: the inner one's end would reset the
    // folders while the outer one still needs them.
    explicit ClassifierFolderScope(const QString& resource)
    {
        SetClassifierFolders(m_environment.path(), resource);
    }
    ~ClassifierFolderScope() { ResetClassifierFolders(); }

private:
    // Members are destroyed after the destructor's body has run, so the folders are reset before
    // this directory is deleted.
    QTemporaryDir m_environment;
};

// A network that the cascade's list does not name gets one output, so that an empty network can
// still be made for it.
int NetworkOutputs(int network)
{
    for (const CascadeNetwork& entry : CascadeNetworks())
        if (entry.network == network)
            return entry.outputs;
    return 1;
}

// Counts by label, not by folder: the four "Plet_" folders add up to one entry named "19". A model
// that does not load gives an empty list.
QVector<ClassAccuracy> EvaluatePreClassifier(const QString& modelPath, const QString& folder)
{
    QVector<ClassAccuracy> accuracies;
    MlpackModel model;
    if (!model.LoadModel(QFile::encodeName(modelPath).toStdString(), "model_multi"))
        return accuracies;
    QMap<int, ClassAccuracy> byLabel;
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const int nLabel = PreClassifierLabelOfFolder(name);
        if (nLabel == 0)
            continue;
        // The entry is made before any piece is read, so a label whose pieces are all unreadable
        // is still listed, with no samples. The reference stays valid because nothing is inserted
        // into the map until the folder is done.
        ClassAccuracy& accuracy = byLabel[nLabel];
        accuracy.name = QString::number(nLabel);
        // The limit of 200 holds for a folder, so a label fed by four folders can count up to 800
        // pieces.
        for (const QString& path : EvenlyTaken(SortedSamples(QDir(folder).filePath(name)), 200)) {
            CxImage piece;
            LoadSampleImage(path, piece);
            arma::vec input;
            // A piece that cannot be measured is left out before it is counted and does not lower
            // the share; a failed prediction further down does count, as a wrong answer "none".
            if (!piece.IsValid() || !GetPreClassifierInput(piece, input))
                continue;
            int nClass = -1;
            double dConfidence = 0;
            ++accuracy.nSamples;
            if (!model.PredictWithConfidence(arma::mat(input), nClass, dConfidence))
                ++accuracy.wrongAnswers[QStringLiteral("none")];
            else if (nClass == nLabel)
                ++accuracy.nRight;
            else
                ++accuracy.wrongAnswers[QString::number(nClass)];
        }
    }
    // The map is keyed by number, so label 2 comes before 10, which the names as text would not
    // give.
    for (const ClassAccuracy& accuracy : byLabel)
        accuracies.append(accuracy);
    return accuracies;
}

// Trains one network of the cascade from the training pieces that reach it, as the bench does, but with the
// samples in an order of its own: the prototype network grows in the order it meets the samples, and the
// bench's loader lists the class folders in the file system's order. Sorted, then shuffled with the seed,
// the same pieces give the same network on any machine. False when no piece reaches the network.
bool TrainShuffledCascadeNetwork(const CascadeNetwork& network, const QString& train, const QString& networks,
                                 unsigned int nSeed)
{
    const QString path = QDir(networks).filePath(CascadeNetworkFile(network.network));
    // An old file must go first: success is judged at the end by whether the file exists, and one
    // left from an earlier run would pass for a new network.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("_metrics.json"));
    AxVectorArray<double> features;
    AxVector<int> classIds;
    AxTrainFeatureData loaded{&features, &classIds};
    // With no samples the network's file stays missing, and WritePlaceholderNetworks fills the gap
    // later.
    if (LoadTrainingSamples(ClassifierCascadeTable(), train, CascadeNetworkStep(network.network) - 1,
                            CascadeNetworkFile(network.network), loaded) == 0)
        return false;
    // Indices are sorted and shuffled instead of the samples, which stay where the loader put
    // them.
    std::vector<unsigned int> order(features.GetSize());
    std::iota(order.begin(), order.end(), 0u);
    // Orders by the first feature that differs, then by length, then by class. Samples that still
    // tie are alike in all of these, so it makes no difference which comes first, and the sorted
    // order does not depend on the order of loading.
    auto less = [&](unsigned int a, unsigned int b) {
        const AxVector<double>& fa = features[a];
        const AxVector<double>& fb = features[b];
        for (unsigned int k = 0; k < fa.GetSize() && k < fb.GetSize(); ++k)
            if (fa[k] != fb[k])
                return fa[k] < fb[k];
        if (fa.GetSize() != fb.GetSize())
            return fa.GetSize() < fb.GetSize();
        return classIds[a] < classIds[b];
    };
    std::sort(order.begin(), order.end(), less);
    // Each network has its own random sequence: with seed 1, network 7 starts from 1007. A
    // sequence shared between networks would make the result depend on which thread came first.
    SampleRandom random(static_cast<uint64_t>(nSeed) * 1000 + static_cast<uint64_t>(network.network));
    // A Fisher-Yates shuffle from the end, written out because std::shuffle may give another order
    // with another standard library.
    for (int i = static_cast<int>(order.size()) - 1; i > 0; --i)
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(random.Int(0, i))]);
    AxVectorArray<double> shuffledFeatures;
    AxVector<int> shuffledIds;
    AxTrainFeatureData set{&shuffledFeatures, &shuffledIds};
    for (unsigned int i : order)
        set.append(features[i], classIds[i]);
    AxMachineLearning node;
    node.GetNetwork().SetPassPauseMs(0);
    // Train's own answer is not enough: the later stages read the network from disk, so the file
    // must be there too.
    return node.Train(set, network.outputs, QFile::encodeName(path).constData(), nullptr) &&
           QFile::exists(path);
}

// A view of the training pieces with at most nPerClass pieces of each cascade class, taken evenly from its
// sorted files, as links in view; the path to train from (train itself when nothing is capped or the view
// cannot be made).
QString CappedTrainingView(const QString& train, const QString& view, int nPerClass)
{
    if (nPerClass <= 0)
        return train;
    const CascadeTable& table = ClassifierCascadeTable();
    for (const QString& name : QDir(train).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Classes outside the cascade are not linked, since the networks are not trained on them.
        if (!table.contains(name))
            continue;
        const QString folder = QDir(view).filePath(name);
        // A view that breaks off halfway is given up and the full set used: training then takes
        // longer, but no class is short of pieces.
        if (!QDir().mkpath(folder))
            return train;
        // The link needs an absolute target, because a relative one would be looked up from the
        // link's own folder.
        for (const QString& path : EvenlyTaken(SortedSamples(QDir(train).filePath(name)), nPerClass))
            if (!QFile::link(QFileInfo(path).absoluteFilePath(),
                             QDir(folder).filePath(QFileInfo(path).fileName())))
                return train;
    }
    return view;
}

// Every network of the cascade that the training pieces reach, on all cores: the networks are independent and
// each one's result depends on its own pieces and the seed only.
int TrainShuffledCascadeNetworks(const QString& train, const QString& networks, unsigned int nSeed)
{
    const QList<CascadeNetwork>& list = CascadeNetworks();
    // One char per network, not vector<bool>: threads write neighbouring entries at the same time,
    // and packed bits would share a byte.
    std::vector<char> trained(static_cast<size_t>(list.size()), 0);
    // Hands out the networks one by one, so a thread that finishes early takes the next and a slow
    // network holds up no others.
    std::atomic<int> next{0};
    auto work = [&]() {
        // Each fetch gives an index to one thread only. Every thread ends by fetching one index
        // past the list, so the counter finishes above the list's size.
        for (int i = next++; i < list.size(); i = next++)
            trained[static_cast<size_t>(i)] =
                TrainShuffledCascadeNetwork(list[i], train, networks, nSeed) ? 1 : 0;
    };
    // hardware_concurrency may return 0 when it does not know, hence the lower bound of 1; more
    // threads than networks would find nothing to do. The count below needs all workers to have
    // ended.
    RunOnThreads(
        std::max(1, std::min<int>(list.size(), static_cast<int>(std::thread::hardware_concurrency()))), work);
    return static_cast<int>(std::count(trained.begin(), trained.end(), 1));
}

} // namespace

// The table goes first: "label.dot" must get 1, though the prefix rule below would make it 29. By
// that rule "label.clef.treble" gives 29 and "label.head.filled" gives 0, as does a cascade key
// without a row in the table.
int PreClassifierLabelOfFolder(const QString& folder)
{
    for (const FolderLabel& entry : kFolderLabels)
        if (folder == QLatin1String(entry.pszFolder))
            return entry.nLabel;
    // The other labelled symbols (articulations, clefs, accidentals, fingerings ...) are "other"; staff-bound
    // shapes that reach the classifier only as fragments are left out.
    if (folder.startsWith(QLatin1String("label.")) && !folder.startsWith(QLatin1String("label.head.")) &&
        !folder.startsWith(QLatin1String("label.stem.")) &&
        !folder.startsWith(QLatin1String("label.beam.")) && !folder.startsWith(QLatin1String("label.bar.")) &&
        folder != QLatin1String("label.ledger"))
        return kOtherLabel;
    return 0;
}

// Has to run after the training. Training removes a network's file before it looks for samples, so
// placeholders written earlier would vanish for just those networks that no piece reaches.
int WritePlaceholderNetworks(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return -1;
    int nWritten = 0;
    for (int n = 0; n < kNetworkCount; ++n) {
        const QString path = QDir(folder).filePath(GetNetworkName(n) + QStringLiteral(".dat"));
        // Keeps the trained networks: only gaps are filled, and a second run over the same folder
        // writes nothing.
        if (QFileInfo::exists(path))
            continue;
        AxRCENetwork network;
        network.Init(21, NetworkOutputs(n));
        if (!network.Save(QFile::encodeName(path).constData()))
            return -1;
        ++nWritten;
    }
    return nWritten;
}

int WritePreClassifierDataset(const QString& root, const QString& csvPath, int nPerLabel)
{
    QMap<int, QStringList> byLabel;
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const int nLabel = PreClassifierLabelOfFolder(name);
        // Folders of one label are joined in name order and sampled as one list, so each gives
        // rows in proportion to its size: 30 pieces of one fermata and 10 of the other give 15 and
        // 5 of 20 rows.
        if (nLabel > 0)
            byLabel[nLabel] += SortedSamples(QDir(root).filePath(name));
    }
    QDir().mkpath(QFileInfo(csvPath).absolutePath());
    // Writes to a temporary file that replaces the csv only on commit, so a run that fails leaves
    // an earlier csv as it was.
    QSaveFile file(csvPath);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    QByteArray header;
    // 4097 columns: the inputs 0 to 4095 and, as column 4096, the label.
    for (int i = 0; i <= 4096; ++i)
        header += (i ? "," : "") + QByteArray::number(i);
    file.write(header + '\n');
    int nRows = 0;
    for (auto it = byLabel.cbegin(); it != byLabel.cend(); ++it) {
        // "Other" gathers dozens of unlike symbols (clefs, accidentals, articulations, fingerings ...): it
        // gets more rows so that each of them is shown.
        const int nRowsOfLabel = it.key() == kOtherLabel ? kOtherRowsFactor * nPerLabel : nPerLabel;
        for (const QString& path : EvenlyTaken(it.value(), nRowsOfLabel)) {
            CxImage piece;
            LoadSampleImage(path, piece);
            arma::vec input;
            // Every row must have as many columns as the header. A piece dropped here is not
            // replaced, so a label can end with fewer rows than asked for.
            if (!piece.IsValid() || !GetPreClassifierInput(piece, input) || input.n_elem != 4096)
                continue;
            QByteArray row;
            row.reserve(4096 * 3);
            for (arma::uword i = 0; i < input.n_elem; ++i) {
                // Four significant digits, so 0.123456 becomes 0.1235. The decimal mark is a point
                // in any locale, which keeps the comma free as the separator.
                row += QByteArray::number(input[i], 'g', 4);
                row += ',';
            }
            row += QByteArray::number(it.key());
            file.write(row + '\n');
            ++nRows;
        }
    }
    // commit fails if any write before it failed, which is why the writes above are not checked
    // one by one.
    return file.commit() ? nRows : -1;
}

// Asks the classifier twice for a piece: from the top of the tree and, where the class has a start
// network, from there. Both counts share nSamples, so the two shares can be compared directly.
QVector<ClassAccuracy> EvaluateCascade(const QString& resource, const QString& folder, bool* pInitialized)
{
    QVector<ClassAccuracy> accuracies;
    // Declared before the classifier so that it is destroyed after it: the folders stay set for as
    // long as the classifier lives.
    ClassifierFolderScope scope(resource);
    auto classifier = std::make_unique<AxMusicSymbolRecognizer>();
    *pInitialized = classifier->Initialize(7, true);
    if (!*pInitialized)
        return accuracies;
    const CascadeTable& table = ClassifierCascadeTable();
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!table.contains(name))
            continue;
        const int nExpected = CascadeExpectedClassId(table[name]);
        ClassAccuracy accuracy;
        accuracy.name = name;
        accuracy.nStartNetwork = PreClassStartNetwork(PreClassifierLabelOfFolder(name));
        for (const QString& path : SortedSamples(QDir(folder).filePath(name))) {
            CxImage piece;
            LoadSampleImage(path, piece);
            AxVector<double> features;
            if (!piece.IsValid() || !ExtractSampleFeatures(piece, features))
                continue;
            ++accuracy.nSamples;
            const int nClass = classifier->Classify(7, features).nClassID;
            if (nClass == nExpected)
                ++accuracy.nRight;
            else
                ++accuracy.wrongAnswers[nClass >= 0 ? GetClassName(nClass) : QStringLiteral("none")];
            // The start network comes from the piece's true folder, not from the pre-classifier's
            // answer, so this share leaves the pre-classifier's own mistakes out.
            if (accuracy.nStartNetwork >= 0 &&
                classifier->ClassifyAtStep(7, features, accuracy.nStartNetwork).nClassID == nExpected)
                ++accuracy.nRoutedRight;
        }
        accuracies.append(accuracy);
    }
    return accuracies;
}

namespace {

// The most frequent wrong answer of a class, with its count; empty when all were right.
QString MostFrequentWrongAnswer(const ClassAccuracy& accuracy)
{
    QString name;
    int nCount = 0;
    // The comparison is strict and the map is sorted by name, so of two equally frequent answers
    // the alphabetically first is reported.
    for (auto it = accuracy.wrongAnswers.cbegin(); it != accuracy.wrongAnswers.cend(); ++it)
        if (it.value() > nCount) {
            name = it.key();
            nCount = it.value();
        }
    return nCount ? QStringLiteral("%1 (%2)").arg(name).arg(nCount) : QString();
}

} // namespace

QStringList ClassifierDataResult::Report() const
{
    QStringList lines;
    lines << QStringLiteral("networks trained %1, written empty %2; pre-classifier rows %3, trained %4; "
                            "Initialize %5")
                 .arg(nTrained)
                 .arg(nPlaceholders)
                 .arg(nDatasetRows)
                 .arg(bPreClassifier ? QStringLiteral("yes") : QStringLiteral("no"))
                 .arg(bInitialized ? QStringLiteral("succeeds") : QStringLiteral("fails"));
    // The headings and the rows below must keep the same columns in the same order. Without
    // held-out pieces both tables consist of their heading alone.
    lines << QStringLiteral("held-out cascade class | samples | right | share | most often taken for | "
                            "from the builder's start network");
    for (const ClassAccuracy& a : cascade)
        lines << QStringLiteral("%1 | %2 | %3 | %4 % | %5 | %6")
                     .arg(a.name)
                     .arg(a.nSamples)
                     .arg(a.nRight)
                     .arg(100 * a.Share(), 0, 'f', 2)
                     .arg(MostFrequentWrongAnswer(a))
                     .arg(a.nStartNetwork < 0 || a.nSamples == 0
                              ? QStringLiteral("-")
                              : QStringLiteral("%1 % at %2")
                                    .arg(100.0 * a.nRoutedRight / a.nSamples, 0, 'f', 2)
                                    .arg(a.nStartNetwork));
    // One column fewer than above, as a start network has a meaning only for the cascade.
    lines << QStringLiteral("held-out pre-classifier label | samples | right | share | most often taken for");
    for (const ClassAccuracy& a : preClassifier)
        lines << QStringLiteral("%1 | %2 | %3 | %4 % | %5")
                     .arg(a.name)
                     .arg(a.nSamples)
                     .arg(a.nRight)
                     .arg(100 * a.Share(), 0, 'f', 2)
                     .arg(MostFrequentWrongAnswer(a));
    return lines;
}

// A stage that fails ends the run with bOk false and a message; what the earlier stages wrote
// stays on disk, and their counts stay in the result.
ClassifierDataResult MakeClassifierData(const QString& pieces, const QString& resource,
                                        const ClassifierDataOptions& options)
{
    ClassifierDataResult result;
    const QString train = QDir(pieces).filePath(QStringLiteral("train"));
    const QString test = QDir(pieces).filePath(QStringLiteral("test"));
    const QString networks = QDir(resource).filePath(QStringLiteral("MLFiles"));
    // Checked before anything is removed, so that a mistyped path does not cost the networks of an
    // earlier run.
    if (!QDir(train).exists()) {
        result.message = QStringLiteral("no training pieces in %1").arg(train);
        return result;
    }
    // Every network file is made anew: what a cascade network does not learn here stays empty.
    QDir(networks).removeRecursively();
    if (!QDir().mkpath(networks)) {
        result.message = QStringLiteral("cannot make %1").arg(networks);
        return result;
    }
    {
        // The links live in this directory and are deleted with it, so the training has to finish
        // inside the block.
        QTemporaryDir view;
        const QString from =
            view.isValid() ? CappedTrainingView(train, view.path(), options.nTrainPerClass) : train;
        result.nTrained = TrainShuffledCascadeNetworks(from, networks, options.nSeed);
    }
    result.nPlaceholders = WritePlaceholderNetworks(networks);
    if (result.nPlaceholders < 0) {
        result.message = QStringLiteral("cannot write the networks into %1").arg(networks);
        return result;
    }

    const QString dataset = QDir(resource).filePath(QStringLiteral("cantivo-ml/data/csv/dataset.csv"));
    // Samples the full training folder, not the capped view: nTrainPerClass limits the cascade
    // networks only, nPerLabel the rows here.
    result.nDatasetRows = WritePreClassifierDataset(train, dataset, options.nPerLabel);
    if (result.nDatasetRows < 0) {
        result.message = QStringLiteral("cannot write %1").arg(dataset);
        return result;
    }
    const QString preClassifier = QDir(networks).filePath(QStringLiteral("model_multi.xml"));
    {
        // The block ends this scope before EvaluateCascade opens its own.
        ClassifierFolderScope scope(resource);
        MlpackModel model;
        // Hides the path of the same name inside this block only; further down train is the folder
        // again.
        PreClassifierTrainOptions train;
        train.maxPasses = options.nPreClassifierPasses;
        train.seed = options.nSeed;
        QString error;
        model.SetTrainPath(QFile::encodeName(preClassifier).toStdString(), "model_multi");
        result.bPreClassifier = model.PreClassificator(train, &error);
        if (!result.bPreClassifier) {
            result.message = QStringLiteral("the pre-classifier was not trained: %1").arg(error);
            return result;
        }
    }
    if (QDir(test).exists()) {
        result.cascade = EvaluateCascade(resource, test, &result.bInitialized);
        result.preClassifier = EvaluatePreClassifier(preClassifier, test);
    } else {
        // Run only to learn whether the classifier starts from the new files. The figures are
        // dropped, since shares on pieces the networks learned from say little about new ones.
        QVector<ClassAccuracy> none = EvaluateCascade(resource, train, &result.bInitialized);
        Q_UNUSED(none);
    }
    // Says that the files were made; whether the classifier starts from them is told by
    // bInitialized alone.
    result.bOk = true;
    return result;
}

namespace {

// The three most frequent answers with their shares: counts of 6, 3 and 1 for "11", "29" and "2"
// out of 10 give "11 60.0 %, 29 30.0 %, 2 10.0 %". nTotal must be above zero when there are
// counts.
QString TopAnswers(const QMap<QString, int>& counts, int nTotal)
{
    QList<QPair<int, QString>> sorted;
    // The count is negated so that an ascending sort puts the greatest first and orders equal
    // counts by name.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        sorted.append(qMakePair(-it.value(), it.key()));
    std::sort(sorted.begin(), sorted.end());
    QStringList parts;
    for (int i = 0; i < sorted.size() && i < 3; ++i)
        parts << QStringLiteral("%1 %2 %")
                     .arg(sorted[i].second)
                     .arg(100.0 * -sorted[i].first / nTotal, 0, 'f', 1);
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Takes every folder, in the cascade table or not, because it only lists the answers and judges
// none of them right or wrong.
QStringList PieceAnswerTable(const QString& resource, const QString& folder)
{
    QStringList lines;
    ClassifierFolderScope scope(resource);
    auto classifier = std::make_unique<AxMusicSymbolRecognizer>();
    if (!classifier->Initialize(7, true)) {
        lines << QStringLiteral("the classifier does not initialise from %1").arg(resource);
        return lines;
    }
    MlpackModel model;
    // A pre-classifier that does not load does not end the table; its column then shows -1 for
    // every piece.
    const bool bPre = model.LoadModel(
        QFile::encodeName(QDir(resource).filePath(QStringLiteral("MLFiles/model_multi.xml"))).toStdString(),
        "model_multi");
    lines << QStringLiteral(
        "piece folder | pieces | pre-classifier label (share) | whole tree class (share)");
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QMap<QString, int> preAnswers, treeAnswers;
        int nPieces = 0;
        for (const QString& path : SortedSamples(QDir(folder).filePath(name))) {
            CxImage piece;
            LoadSampleImage(path, piece);
            AxVector<double> features;
            if (!piece.IsValid() || !ExtractSampleFeatures(piece, features))
                continue;
            ++nPieces;
            const int nClass = classifier->Classify(7, features).nClassID;
            ++treeAnswers[nClass >= 0 ? GetClassName(nClass) : QStringLiteral("none")];
            arma::vec input;
            // Stays -1 when no prediction is made, and is counted as such, so that both columns
            // are shares of the same nPieces.
            int nLabel = -1;
            double dConfidence = 0;
            if (bPre && GetPreClassifierInput(piece, input))
                model.PredictWithConfidence(arma::mat(input), nLabel, dConfidence);
            ++preAnswers[QString::number(nLabel)];
        }
        // Leaves out folders without a readable piece, which also keeps TopAnswers from dividing
        // by zero.
        if (nPieces > 0)
            lines << QStringLiteral("%1 | %2 | %3 | %4")
                         .arg(name)
                         .arg(nPieces)
                         .arg(TopAnswers(preAnswers, nPieces))
                         .arg(TopAnswers(treeAnswers, nPieces));
    }
    return lines;
}
