#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// The symbol classifier's model data from labelled pieces (PieceLabeller's folders): the networks of the
// cascade trained from the training pieces, a valid empty network for every other network of the tree, the
// pre-classifier's dataset (labels 1 .. 30 of the builder's routing) and its trained network, laid out as the
// classifier reads them from its resource folder:
//   RESOURCE/MLFiles/<network name>.dat (+ _metrics.json), RESOURCE/MLFiles/model_multi.xml,
//   RESOURCE/cantivo-ml/data/csv/dataset.csv

// The pre-classifier label (1 .. 30) of a piece folder (a cascade key or "label.<sample label>"); 0 for a
// folder whose pieces the pre-classifier is not taught.
int PreClassifierLabelOfFolder(const QString& folder);

// Writes a valid network without prototypes for every network of the tree whose file is missing in folder.
// The number written; -1 when one cannot be written.
int WritePlaceholderNetworks(const QString& folder);

// Writes the pre-classifier's dataset from the piece folders below root: at most nPerLabel pieces per label
// (four times as many for "other", label 29), taken evenly from each folder's sorted files. The number of
// rows; -1 when the file cannot be written.
int WritePreClassifierDataset(const QString& root, const QString& csvPath, int nPerLabel);

struct ClassAccuracy
{
    QString name;
    int nSamples = 0;
    int nRight = 0;
    QMap<QString, int> wrongAnswers; // what the wrong ones were taken for, by name
    // The cascade from the network where the builder starts a piece its pre-classifier routes to this class
    // (-1: the builder starts none for it); nRoutedRight of the nSamples right from there.
    int nStartNetwork = -1;
    int nRoutedRight = 0;
    double Share() const { return nSamples ? double(nRight) / nSamples : 0.0; }
};

struct ClassifierDataOptions
{
    int nPerLabel = 40;            // pre-classifier rows per label
    int nTrainPerClass = 0;        // pieces per cascade class that train the networks at most; 0: all
    int nPreClassifierPasses = 40; // training passes of the pre-classifier at most
    unsigned int nSeed = 1;
};

struct ClassifierDataResult
{
    bool bOk = false;
    QString message;
    int nTrained = 0;      // cascade networks trained from pieces
    int nPlaceholders = 0; // networks written empty
    int nDatasetRows = 0;
    bool bPreClassifier = false;
    bool bInitialized = false;            // the classifier's Initialize over the written files
    QVector<ClassAccuracy> cascade;       // per cascade class on the held-out pieces
    QVector<ClassAccuracy> preClassifier; // per pre-classifier label on the held-out pieces
    QStringList Report() const;
};

// pieces holds train/ and test/ (PieceLabeller); resource is the folder the files go to (created).
ClassifierDataResult MakeClassifierData(const QString& pieces, const QString& resource,
                                        const ClassifierDataOptions& options);

// Measures the classifier whose files lie in resource on the pieces of a folder of class folders.
QVector<ClassAccuracy> EvaluateCascade(const QString& resource, const QString& folder, bool* pInitialized);

// A table per piece folder of folder (pieces of pages labelled by class, e.g. the rendered corpus): the
// number of pieces, the pre-classifier's three most frequent answers and the whole tree's three most frequent
// class names, with the classifier whose files lie in resource.
QStringList PieceAnswerTable(const QString& resource, const QString& folder);
