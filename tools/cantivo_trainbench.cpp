// cantivo-trainbench COMMAND ARGS: the classifier's training bench on folders named on the command line (the
// working folder is never used). Sample folders hold one sub-folder per class of the bench's cascade table.
//   train-networks SAMPLES OUT        train every network of the cascade that the samples reach; OUT/<name>.dat
//   evaluate TRAIN TEST NETWORKS      evaluate the networks of NETWORKS (over the model networks) on the test
//                                     samples of every class; the report goes to TRAIN/log.txt as well
//   search TRAIN TEST NETWORKS [SEED] the noise-level search; SEED makes the pixel noise repeatable
//   classify-rce SOURCE TARGET [--pre] sort sample folders into class folders with the model networks
//   features IMAGE                    the 21 feature values of one sample, as recognition computes them
// Debug lines of the bench are shown with -v. Exit status 0 on success, 1 when the command did nothing useful,
// 2 on a usage error.

#include "recognition/services/HeadlessServices.h"
#include "platform/imaging/CxImage.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/trainbench/BenchEvaluation.h"
#include "recognition/trainbench/CascadeTable.h"
#include "recognition/trainbench/ClassifyRce.h"
#include "recognition/trainbench/NoiseSearch.h"
#include "recognition/trainbench/SampleImages.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTextStream>

#include <memory>

namespace {

int Usage(QTextStream& err)
{
    err << "usage: cantivo-trainbench [-v] train-networks SAMPLES OUT\n"
           "       cantivo-trainbench [-v] evaluate TRAIN TEST NETWORKS\n"
           "       cantivo-trainbench [-v] search TRAIN TEST NETWORKS [SEED]\n"
           "       cantivo-trainbench [-v] classify-rce SOURCE TARGET [--pre]\n"
           "       cantivo-trainbench features IMAGE\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A tool has no window: every question takes its default answer.
    const HeadlessServices headless;
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    const bool verbose = args.removeAll(QStringLiteral("-v")) > 0;
    QLoggingCategory::setFilterRules(verbose ? QStringLiteral("cantivo.classifier.debug=false")
                                             : QStringLiteral("cantivo.*.debug=false"));
    if (args.isEmpty())
        return Usage(err);
    const QString command = args.takeFirst();

    if (command == QLatin1String("train-networks") && args.size() == 2) {
        const int trained = TrainCascadeNetworks(args.at(0), args.at(1));
        out << trained << " networks trained\n";
        return trained > 0 ? 0 : 1;
    }
    if ((command == QLatin1String("evaluate") && args.size() == 3) ||
        (command == QLatin1String("search") && (args.size() == 3 || args.size() == 4))) {
        TrainBench bench;
        bench.trainingSamplesFolder = args.at(0);
        bench.testSamplesFolder = args.at(1);
        bench.networkFolder = args.at(2);
        std::unique_ptr<QRandomGenerator> random;
        if (args.size() == 4) {
            bool ok = false;
            const quint32 seed = args.at(3).toUInt(&ok);
            if (!ok)
                return Usage(err);
            random = std::make_unique<QRandomGenerator>(seed);
            bench.random = random.get();
        }
        if (command == QLatin1String("evaluate")) {
            if (!ReloadBenchClassifier(bench)) {
                err << "no networks to evaluate with\n";
                return 1;
            }
            const int evaluated = EvaluateTestSamples(bench, ClassifierCascadeTable().keys(), 0.0);
            for (auto it = bench.results.constBegin(); it != bench.results.constEnd(); ++it)
                out << it.key() << "\t" << BenchNumber(it->successRates.value(0)) << "\n";
            return evaluated > 0 ? 0 : 1;
        }
        const NoiseSearchOutcome outcome = FindBestAugmentationLevel(bench);
        for (auto it = bench.results.constBegin(); it != bench.results.constEnd(); ++it)
            out << it.key() << "\tbest level " << BenchNumber(it->bestNoiseLevel) << "\tbest rate "
                << BenchNumber(it->bestSuccessRate) << "\n";
        if (outcome != NoiseSearchOutcome::Measured)
            err << "nothing was measured\n";
        return outcome == NoiseSearchOutcome::Measured ? 0 : 1;
    }
    if (command == QLatin1String("classify-rce") && (args.size() == 2 || args.size() == 3)) {
        const bool pre = args.size() == 3 && args.at(2) == QLatin1String("--pre");
        if (args.size() == 3 && !pre)
            return Usage(err);
        auto classifier = std::make_unique<AxMusicSymbolRecognizer>();
        if (!classifier->Initialize(7, true)) {
            err << "the model networks did not all load; only fixed classes are sorted\n";
            classifier.reset();
        }
        const ClassifyRceSummary summary = StartClassifyRCE(args.at(0), args.at(1), pre, classifier.get());
        out << summary.written << " samples sorted, " << summary.unsorted << " not sorted\n";
        return summary.ran ? 0 : 1;
    }
    if (command == QLatin1String("features") && args.size() == 1) {
        CxImage image;
        LoadSampleImage(args.at(0), image);
        AxVector<double> features;
        if (!ExtractSampleFeatures(image, features)) {
            err << "no picture in " << args.at(0) << "\n";
            return 1;
        }
        for (unsigned int i = 0; i < features.GetSize(); ++i)
            out << (i ? " " : "") << BenchNumber(features[i]);
        out << "\n";
        return 0;
    }
    return Usage(err);
}
