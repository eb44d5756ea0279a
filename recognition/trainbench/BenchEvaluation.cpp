/*
 * Measures how well the bench's classifier recognises the test folders at a given noise level and
 * keeps the history per class in bench.results. EvaluateTestSamples appends a level and a rate to
 * each class's record, CheckDesiredAccuracy derives the best values from that history and decides
 * whether the target is met, and LogBestNoiseLevels writes out what the check last stored. They
 * therefore belong in that order. Reports go through WriteBenchLog, which opens the log anew for
 * each entry.
 */
#include "recognition/trainbench/BenchEvaluation.h"

#include "platform/imaging/CxImage.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/trainbench/CascadeTable.h"
#include "recognition/trainbench/SampleImages.h"
#include "recognition/trainbench/TrainBenchLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <limits>

// Defined here, where AxMusicSymbolRecognizer is a complete type; the header only declares it, and
// the unique_ptr member needs the full type to delete it.
TrainBench::TrainBench() = default;
TrainBench::~TrainBench() = default;

QString BenchNumber(double value)
{
    // 5 of 6 prints as 0.833333, and a rate that does not exist as nan.
    return QString::number(value, 'g', 6);
}

int EvaluateTestSamples(TrainBench& bench, QStringList classNames, double level)
{
    if (!bench.classifier) {
        qCWarning(lcTrainBench) << "No classifier to evaluate with; nothing evaluated at noise level" << level;
        return 0;
    }
    if (bench.testSamplesFolder.isEmpty())
        return 0;
    const CascadeTable& table = ClassifierCascadeTable();
    const QDir testDir(bench.testSamplesFolder);
    int evaluated = 0;
    for (const QString& name : testDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (!classNames.contains(name))
            continue;
        // The folder name is the key into the cascade table, and the last step of its chain
        // decides the class: Trill ends at network 63, output 0, which FinalClassId maps to 447.
        const int expected = table.contains(name) ? CascadeExpectedClassId(table.value(name)) : -1;
        if (expected < 0) {
            qCWarning(lcTrainBench) << "No expected class for" << name << "; not evaluated";
            continue;
        }
        const QDir folder(testDir.filePath(name));
        int total = 0;
        int successes = 0;
        for (const QString& file : folder.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Unsorted)) {
            const QString path = folder.filePath(file);
            FILE* handle = std::fopen(QFile::encodeName(path).constData(), "rb");
            if (!handle) {
                ++total; // there is a sample, and it was not recognised
                continue;
            }
            CxImage image(handle, CXIMAGE_FORMAT_BMP);
            std::fclose(handle);
            AxVector<double> features;
            if (!image.IsValid() || !ExtractSampleFeatures(image, features)) {
                qCDebug(lcTrainBench) << "Sample skipped, it is no image:" << path;
                continue;
            }
            // Counted only once the image has decoded and given features, so a skipped file does
            // not lower the rate.
            ++total;
            if (bench.classifier->Classify(7, features).nClassID == expected)
                ++successes;
        }
        // Without a counted sample the rate is NaN. Comparisons with NaN are false, so
        // CheckDesiredAccuracy neither counts it nor takes it as a best value.
        const double rate = total > 0 ? static_cast<double>(successes) / total : std::numeric_limits<double>::quiet_NaN();
        // The first evaluation of a class creates its record here. Level and rate are appended
        // together, because CheckDesiredAccuracy pairs them by index.
        EvaluationResult& record = bench.results[name];
        record.noiseLevels.append(level);
        record.successRates.append(rate);
        ++evaluated;

        // The error lists are not filled here and may be empty, for which the report shows nan.
        // The best values in it date from the last CheckDesiredAccuracy and do not yet include
        // this rate.
        const auto last = [](const QList<double>& list) {
            return list.isEmpty() ? std::numeric_limits<double>::quiet_NaN() : list.last();
        };
        const QString report = QStringLiteral("For Dirname: ") + name + QStringLiteral("\nSuccess Rate: ") +
                               BenchNumber(rate) + QStringLiteral("\nMean MAE White: ") +
                               BenchNumber(last(record.meanMaeWhite)) + QStringLiteral("\nMean RMSE White: ") +
                               BenchNumber(last(record.meanRmseWhite)) + QStringLiteral("\nMean MAE Black: ") +
                               BenchNumber(last(record.meanMaeBlack)) + QStringLiteral("\nMean RMSE Black: ") +
                               BenchNumber(last(record.meanRmseBlack)) + QStringLiteral("\nNoise Level: ") +
                               BenchNumber(level) + QStringLiteral("\nBest Noise Level: ") +
                               BenchNumber(record.bestNoiseLevel) + QStringLiteral("\nBest Success Level: ") +
                               BenchNumber(record.bestSuccessRate) + QStringLiteral("\n--------------------");
        qCDebug(lcTrainBench).noquote() << report;
        WriteBenchLog(bench, report);
    }
    return evaluated;
}

bool CheckDesiredAccuracy(TrainBench& bench)
{
    if (bench.results.isEmpty()) {
        qCDebug(lcTrainBench) << "No class has been evaluated; the desired accuracy is not reached.";
        return false;
    }
    // Counted afresh over the whole history on each call, so repeated checks do not add up.
    int count = 0;
    for (EvaluationResult& record : bench.results) {
        for (int i = 0; i < record.noiseLevels.size() && i < record.successRates.size(); ++i) {
            const double rate = record.successRates.at(i);
            // Strictly above: 7 of 10 samples does not count, 8 of 10 does.
            if (rate > kDesiredSuccessRate)
                ++count;
            // On a tie the earlier level stays. A class that never got above 0 keeps 0 for both
            // best values.
            if (rate > record.bestSuccessRate) {
                record.bestSuccessRate = rate;
                record.bestNoiseLevel = record.noiseLevels.at(i);
            }
        }
        if (record.bestSuccessRate > kDesiredSuccessRate)
            record.done = true;
    }
    // Whole records: the target is reached when there are at least as many good evaluations as records.
    const double quotient = static_cast<double>(count / bench.results.size());
    // The division drops the remainder: with 3 records, 2 good evaluations give 0 and miss the
    // target, while 3 to 5 give 1 and reach it. The good evaluations may all come from one record.
    return quotient > kDesiredSuccessRate;
}

void LogBestNoiseLevels(TrainBench& bench)
{
    for (auto it = bench.results.constBegin(); it != bench.results.constEnd(); ++it) {
        // The rate is stored as a fraction and written as a percentage, 0.85 as 85%.
        const QString line = QStringLiteral("!!!!!Best Noise for DIRECTORY: ") + it.key() + QStringLiteral(" is ") +
                             BenchNumber(it->bestNoiseLevel) + QStringLiteral(" with Success Rate: ") +
                             BenchNumber(it->bestSuccessRate * 100.0) + QStringLiteral("%");
        WriteBenchLog(bench, line);
        qCDebug(lcTrainBench).noquote() << line;
    }
}

void WriteBenchLog(const TrainBench& bench, const QString& text)
{
    if (bench.trainingSamplesFolder.isEmpty()) {
        qCWarning(lcTrainBench) << "No training samples folder; the bench log entry is lost";
        return;
    }
    if (!QDir(bench.trainingSamplesFolder).exists())
        QDir().mkpath(bench.trainingSamplesFolder);
    QFile file(QDir(bench.trainingSamplesFolder).filePath(QStringLiteral("log.txt")));
    if (!file.open(QIODevice::Append | QIODevice::Text)) {
        qCWarning(lcTrainBench) << "Cannot write the bench log" << file.fileName();
        return;
    }
    // Declared after file and so destroyed before it, which flushes the text while the file is
    // still open.
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) << ": " << text << "\n";
}
