/*
 * The search walks through rising noise levels; at each it writes noisy copies beside the clean
 * training samples, trains the cascade networks on both, reloads the classifier from the new files
 * and evaluates the test samples. The bench object carries the state between these steps: the
 * folders, the random source, the classifier and one result record per class. Each pass clears its
 * copies before the next level, except those of classes already done. After the last pass, copies
 * are written again at the best level found for each remaining class.
 */
#include "recognition/trainbench/NoiseSearch.h"

#include "foundation/thread/CMThread.h"
#include "platform/imaging/CxImage.h"
#include "recognition/classifier/AxMachineLearning.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/classifier/MlpackModel.h"
#include "recognition/trainbench/CascadeTable.h"
#include "recognition/trainbench/FeatureDistance.h"
#include "recognition/trainbench/SampleImages.h"
#include "recognition/trainbench/TrainBenchLog.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace {

// The levels tried are 0.0, 0.2, 0.4, 0.6 and 0.8. The bound lies halfway between 0.8 and the next
// sum, 1.0, so the rounding error of repeated addition can neither drop a pass nor add one.
constexpr double kFirstLevel = 0.0;
constexpr double kLevelStep = 0.2;
constexpr double kLevelBound = 0.9;

// The class folders of the table below the training samples folder.
QStringList ClassFolders(const TrainBench& bench)
{
    // Sub-folders whose names are not in the table are left out here, so they neither receive
    // copies nor have any removed.
    QStringList names;
    const CascadeTable& table = ClassifierCascadeTable();
    for (const QString& name : QDir(bench.trainingSamplesFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (table.contains(name))
            names.append(name);
    return names;
}

bool TrainingFolderExists(const TrainBench& bench)
{
    // The empty text needs its own test: QDir takes it as the working folder, which would pass as
    // existing.
    if (!bench.trainingSamplesFolder.isEmpty() && QDir(bench.trainingSamplesFolder).exists())
        return true;
    qCWarning(lcTrainBench) << "Directory does not exist:" << bench.trainingSamplesFolder;
    return false;
}

// A sample that could not be loaded leaves no file behind.
void SaveCopy(const CxImage& image, const QString& path)
{
    if (image.IsValid())
        image.Save(QFile::encodeName(path).constData(), CXIMAGE_FORMAT_BMP);
}

// With keepDone the copies of finished classes stay, because AugmentSampleFolders skips those
// classes and later passes still train on what is there. Without it the copies of every table
// class go.
void RemoveCopies(const TrainBench& bench, bool keepDone)
{
    for (const QString& name : ClassFolders(bench)) {
        // constFind, unlike operator[], does not add an empty record for a class that has none.
        const auto it = bench.results.constFind(name);
        if (keepDone && it != bench.results.constEnd() && it->done)
            continue;
        RemoveNoisySamples(QDir(QDir(bench.trainingSamplesFolder).filePath(name)).absolutePath());
    }
}

} // namespace

bool TrainPreClassifier(AxMusicSymbolRecognizer* classifier, QString* error)
{
    return TrainPreClassifier(classifier, error, PreClassifierTrainOptions());
}

bool TrainPreClassifier(AxMusicSymbolRecognizer* classifier, QString* error,
                        const PreClassifierTrainOptions& options)
{
    // The caller's classifier does the training when there is one; otherwise a node that lives
    // only for this call does.
    if (classifier)
        return classifier->TrainPreClassifier(error, options);
    AxMachineLearning node;
    return node.TrainPreClassifier(error, options);
}

int TrainCascadeNetworks(const QString& samplesRoot, const QString& networkFolder)
{
    // An empty folder text is refused because the paths below would then be relative to the
    // working folder, and files there would be removed and written.
    if (networkFolder.isEmpty() || !QDir().mkpath(networkFolder))
        return 0;
    const CascadeTable& table = ClassifierCascadeTable();
    int trained = 0;
    for (const CascadeNetwork& network : CascadeNetworks()) {
        const QString file = CascadeNetworkFile(network.network);
        const QString path = QDir(networkFolder).filePath(file);
        // The old file goes first, for two reasons: the existence test after training then proves
        // that this run wrote it, and a network that gets no samples leaves no outdated file for
        // ReloadBenchClassifier to pick up.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("_metrics.json"));
        AxVectorArray<double> features;
        AxVector<int> classIds;
        // The set only points to the two lists above it, so they must outlive the training call.
        // They are new for each network, which keeps samples of one from reaching the next.
        AxTrainFeatureData set{&features, &classIds};
        // Steps count from 1 and chain positions from 0: a network of step 3 is looked up at
        // position 2 of each chain.
        if (LoadTrainingSamples(table, samplesRoot, CascadeNetworkStep(network.network) - 1, file, set) == 0)
            continue;
        AxMachineLearning node;
        node.GetNetwork().SetPassPauseMs(0);
        if (node.Train(set, network.outputs, QFile::encodeName(path).constData(), nullptr) && QFile::exists(path))
            ++trained;
    }
    return trained;
}

bool ReloadBenchClassifier(TrainBench& bench)
{
    // The old classifier is dropped before the new one is built, so after a failure
    // bench.classifier is null and not an outdated one.
    bench.classifier.reset();
    auto classifier = std::make_unique<AxMusicSymbolRecognizer>();
    const bool complete = classifier->Initialize(7, true);
    int overlaid = 0;
    // The bench's own networks are loaded after Initialize so that they replace the nodes' earlier
    // contents. A network without a file in the folder keeps what Initialize gave it.
    if (!bench.networkFolder.isEmpty()) {
        for (const CascadeNetwork& network : CascadeNetworks()) {
            const QString path = QDir(bench.networkFolder).filePath(CascadeNetworkFile(network.network));
            AxMachineLearning* node = classifier->GetNode(network.network);
            if (node && QFile::exists(path) && node->Load(7, path))
                ++overlaid;
        }
    }
    if (complete) {
        qCDebug(lcTrainBench) << "Data Loaded.";
    } else if (overlaid > 0) {
        // An incomplete model is accepted as long as at least one bench network was loaded; only
        // with none does the reload fail.
        qCDebug(lcTrainBench) << "Data Load Failed for the model networks; evaluating with the" << overlaid
                              << "networks the bench trained.";
    } else {
        qCDebug(lcTrainBench) << "Data Load Failed.";
        return false;
    }
    bench.classifier = std::move(classifier);
    return true;
}

// Adds to processed the classes that were handled in this pass; FindBestAugmentationLevel hands
// that list to the evaluation.
void AugmentSampleFolders(TrainBench& bench, QStringList& processed, double level)
{
    if (!TrainingFolderExists(bench))
        return;
    const QDir root(bench.trainingSamplesFolder);
    for (const QString& name : ClassFolders(bench)) {
        EvaluationResult& record = bench.results[name];
        if (record.done)
            continue;
        const QString folder = QDir(root.filePath(name)).absolutePath();
        AxVector<double> maeWhite, rmseWhite, maeBlack, rmseBlack;
        // Only the clean samples: copies an earlier pass or search left are no samples of their own.
        for (const QString& file : ListCleanSamples(folder)) {
            const QString path = QDir(folder).filePath(file);
            CxImage source, white, black;
            LoadSampleImage(path, source);
            if (!source.IsValid())
                continue; // no picture: no copies, and no distances to spoil the class's means
            // Each copy starts from the file again, as the noise is added in place: the white and
            // the black noise must not pile up, and source must stay clean for the comparison.
            LoadSampleImage(path, white);
            LoadSampleImage(path, black);
            AddPixelNoise(&white, false, level, bench.random);
            AddPixelNoise(&black, true, level, bench.random);
            AxVector<double> s, w, b;
            ExtractSampleFeatures(source, s);
            ExtractSampleFeatures(white, w);
            ExtractSampleFeatures(black, b);
            maeWhite.Append(MeanAbsoluteError(s, w));
            rmseWhite.Append(RootMeanSquareError(s, w));
            maeBlack.Append(MeanAbsoluteError(s, b));
            rmseBlack.Append(RootMeanSquareError(s, b));
            SaveCopy(white, MakeNoisySampleName(folder, file, false, level));
            SaveCopy(black, MakeNoisySampleName(folder, file, true, level));
        }
        // Each pass adds one value to all four lists, even if no sample had a picture, so the
        // lists of a class keep equal lengths.
        record.meanMaeWhite.append(maeWhite.GetMean(false));
        record.meanRmseWhite.append(rmseWhite.GetMean(false));
        record.meanMaeBlack.append(maeBlack.GetMean(false));
        record.meanRmseBlack.append(rmseBlack.GetMean(false));
        processed.append(name);
    }
}

// Same copies as in AugmentSampleFolders, but for one folder and without distances or a change to
// the class's record.
void AugmentFolderAtLevel(TrainBench& bench, const QString& folder, double level)
{
    const QString absolute = QDir(folder).absolutePath();
    for (const QString& file : ListCleanSamples(absolute)) {
        const QString path = QDir(absolute).filePath(file);
        CxImage white, black;
        LoadSampleImage(path, white);
        LoadSampleImage(path, black);
        AddPixelNoise(&white, false, level, bench.random);
        AddPixelNoise(&black, true, level, bench.random);
        SaveCopy(white, MakeNoisySampleName(absolute, file, false, level));
        SaveCopy(black, MakeNoisySampleName(absolute, file, true, level));
    }
}

NoiseSearchOutcome FindBestAugmentationLevel(TrainBench& bench)
{
    // On a thread that is no CMThread the cast gives null and the search simply starts.
    if (const auto* worker = dynamic_cast<CMThread*>(QThread::currentThread()))
        if (worker->IsStopRequested())
            return NoiseSearchOutcome::Stopped;

    double level = kFirstLevel;
    bool reached = false;
    int evaluations = 0;
    qCDebug(lcTrainBench) << "Looking for best Augmentation level. Please wait... ";
    while (level < kLevelBound && !reached) {
        qCDebug(lcTrainBench).noquote() << "------------------\n Current Noise level: " + BenchNumber(level);
        if (!TrainingFolderExists(bench))
            return NoiseSearchOutcome::MissingFolder;
        QStringList processed;
        AugmentSampleFolders(bench, processed, level);
        // The networks learn from the samples and this pass's copies, and are evaluated right away, so that
        // each level's success rate belongs to that level.
        const int trained = TrainCascadeNetworks(bench.trainingSamplesFolder, bench.networkFolder);
        if (trained == 0)
            WriteBenchLog(bench, QStringLiteral("No network could be trained at noise level ") + BenchNumber(level) +
                                     QStringLiteral(": no samples of the table's classes."));
        // Evaluation needs networks from this very pass; when none was trained the reload is
        // skipped too, and the pass adds nothing to the count of evaluations.
        if (trained > 0 && ReloadBenchClassifier(bench))
            evaluations += EvaluateTestSamples(bench, processed, level);
        if (CheckDesiredAccuracy(bench)) {
            qCDebug(lcTrainBench) << "Reached desired accuracy.";
            WriteBenchLog(bench, QStringLiteral("Reached desired accuracy."));
            reached = true;
        }
        // Must come after the evaluation and before the next level, or the next training would mix
        // copies of two noise levels. It also runs after the pass that reached the accuracy.
        RemoveCopies(bench, true);
        level += kLevelStep;
    }

    if (evaluations == 0) {
        // Without a single evaluation there is no best level; copies at a made-up level would only mislead the
        // next training.
        const QString text = QStringLiteral("Nothing was measured: no class of the cascade table had both training "
                                            "samples and test samples, so no noise level was evaluated.");
        qCWarning(lcTrainBench).noquote() << text;
        WriteBenchLog(bench, text);
        // Here the copies of done classes go as well, leaving the table's folders with their clean
        // samples.
        RemoveCopies(bench, false);
        return NoiseSearchOutcome::NothingMeasured;
    }
    LogBestNoiseLevels(bench);
    if (!TrainingFolderExists(bench))
        return NoiseSearchOutcome::MissingFolder;
    // The passes have removed their copies, so a class with best level 0.4 gets new ones at 0.4,
    // with freshly drawn noise. Done classes are passed over because theirs were kept.
    for (const QString& name : ClassFolders(bench)) {
        const EvaluationResult& record = bench.results[name];
        // At level 0 a copy equals its sample: nothing to add.
        if (!record.done && record.bestNoiseLevel > 0.0)
            AugmentFolderAtLevel(bench, QDir(bench.trainingSamplesFolder).filePath(name), record.bestNoiseLevel);
    }
    return NoiseSearchOutcome::Measured;
}
