#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

class AxMusicSymbolRecognizer;
class QRandomGenerator;

// The record of one sample class over the passes of a noise-level search.
struct EvaluationResult
{
    QList<double> noiseLevels;   // the level of each evaluation
    QList<double> successRates;  // the success rate of each evaluation, parallel to noiseLevels
    QList<double> meanMaeWhite;  // per augmentation pass: mean over the samples of MAE(sample, white-noise copy)
    QList<double> meanRmseWhite; // the same with RMSE
    QList<double> meanMaeBlack;  // the same for the black-noise copy
    QList<double> meanRmseBlack;
    double bestSuccessRate = 0.0;
    double bestNoiseLevel = 0.0;
    bool done = false; // bestSuccessRate has exceeded the target rate; never reset
};
using EvaluationResultMap = QMap<QString, EvaluationResult>;

// The state of one bench: its folders, given by the caller and never taken from the working folder, the
// records of its searches, and the classifier it evaluates with (which a search replaces after training).
struct TrainBench
{
    TrainBench();
    ~TrainBench();
    TrainBench(const TrainBench&) = delete;
    TrainBench& operator=(const TrainBench&) = delete;

    QString trainingSamplesFolder; // one folder per class; the noisy copies and the log "log.txt" go here
    QString testSamplesFolder;     // one folder per class, evaluated only
    QString networkFolder;         // the networks a search trains from the training samples
    EvaluationResultMap results;
    std::unique_ptr<AxMusicSymbolRecognizer> classifier;
    QRandomGenerator* random = nullptr; // pixel-noise draws; Qt's global generator when null
};

// A success rate counts toward the target only when it is above this.
constexpr double kDesiredSuccessRate = 0.7;

// Numbers in the bench's texts: general notation, at most 6 significant digits.
QString BenchNumber(double value);

// Classifies the test samples of the named classes (sub-folders of the test folder) with the bench's
// classifier and records level and success rate per class; one report per class goes to the debug output
// and the log. Each sample's expected class is the one the cascade table's chain ends at; a sample that
// cannot be opened counts as a failure, one that does not decode is skipped. The number of classes evaluated
// (0 without a classifier or test folder).
int EvaluateTestSamples(TrainBench& bench, QStringList classNames, double level);

// Updates every record's best values and done flag; true when the evaluations above the target rate, over all
// records and passes, are at least as many as the records. False, and said so, while nothing has been recorded.
bool CheckDesiredAccuracy(TrainBench& bench);

// One line per record with its best level and rate, to the log and the debug output.
void LogBestNoiseLevels(TrainBench& bench);

// Appends "yyyy-MM-dd hh:mm:ss: " + text to "log.txt" in the training samples folder (created when missing).
// Lost, with a warning, when the folder is not given or the file cannot be opened.
void WriteBenchLog(const TrainBench& bench, const QString& text);
