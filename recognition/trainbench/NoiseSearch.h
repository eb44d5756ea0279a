#pragma once

#include "recognition/trainbench/BenchEvaluation.h"

#include <QString>
#include <QStringList>

class AxMusicSymbolRecognizer;
struct PreClassifierTrainOptions;

// Trains the classifier's neural pre-classifier from its dataset and saves it (what "Train ML Model" runs).
// Needs no loaded networks: without a classifier, or with one whose networks did not all load, the training
// runs on a node of its own. False with the reason in error when the training failed.
bool TrainPreClassifier(AxMusicSymbolRecognizer* classifier, QString* error = nullptr);
bool TrainPreClassifier(AxMusicSymbolRecognizer* classifier, QString* error,
                        const PreClassifierTrainOptions& options);

// Trains, for every network of the cascade table, a fresh network from the samples below samplesRoot that its
// chains reach, and writes it as networkFolder/<network>.dat (with its metrics). A network without samples
// gets no file, and a file left there by an earlier training is removed. The number of networks trained.
int TrainCascadeNetworks(const QString& samplesRoot, const QString& networkFolder);

// Replaces the bench's classifier: the model networks as recognition loads them, with every network that the
// bench's network folder holds in place of the model's. Without any network to evaluate with, the bench has no
// classifier afterwards. True when the bench has a classifier.
bool ReloadBenchClassifier(TrainBench& bench);

// One augmentation pass: noisy copies (white and black) at the level of every clean sample of every class
// folder of the table that is not done, with the four mean distances appended to the class's record (a sample
// that does not load is left out of both). The names of the classes processed are appended to processed.
void AugmentSampleFolders(TrainBench& bench, QStringList& processed, double level);

// The white and black noisy copies of every clean sample of one class folder, without features.
void AugmentFolderAtLevel(TrainBench& bench, const QString& folder, double level);

enum class NoiseSearchOutcome
{
    Measured,        // at least one class was evaluated on networks trained from its noisy copies
    NothingMeasured, // no evaluation took place (no samples, no test folders, or nothing to train)
    Stopped,         // the calling worker thread was asked to stop before the first pass
    MissingFolder,   // the training samples folder does not exist
};

// The noise-level search over the bench's training samples: at the levels 0, 0.2, 0.4, 0.6 and 0.8, until the
// desired accuracy is reached, each pass writes noisy copies, trains the cascade's networks from the samples
// and copies, loads them, evaluates them on the test samples, and removes the copies of the classes that are
// not done. Afterwards each class's best level is logged and the classes not done get copies at their best
// level. When nothing could be measured it says so plainly, in the log and the debug output, and leaves no
// copies behind.
NoiseSearchOutcome FindBestAugmentationLevel(TrainBench& bench);
