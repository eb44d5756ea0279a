/*
 * Sorting runs folder by folder: the samples are loaded into parallel lists, each gets a class
 * number and score, and the number picks a row of a constant case table. The row decides whether a
 * cascade network runs and whether its answer or a fixed name becomes the class folder into which
 * the sample is written. Names, images and results are matched by position alone, so the three
 * lists must stay in step. Folder filter and number parser serve the mode without the
 * pre-classifier, where the folder name stands in for the neural answer.
 */
#include "recognition/trainbench/ClassifyRce.h"

#include "platform/imaging/CxImage.h"
#include "recognition/classifier/AxClassTables.h"
#include "recognition/classifier/AxMachineLearning.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"
#include "recognition/classifier/ClassifierFolders.h"
#include "recognition/trainbench/SampleImages.h"
#include "recognition/trainbench/TrainBenchLog.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QRegularExpression>

namespace {

// When a row's network is run. It does not say whether the network's answer is used: that also
// depends on the row's fixed folder.
enum class Runs
{
    Never,
    Always,
    WithPreClassifier,
};

// One line of the case table. Two rules hold for its rows: a row without a fixed folder runs its
// network in both modes, since nothing else could name the folder, and a row without a network has
// a fixed folder that is valid in both modes.
struct CaseRow
{
    const char* label;       // the log line's label, one or two items
    const char* labelSecond; // null for one item
    // Index of the network in the classifier's list, handed on to ClassifyAtStep; the rows with -1
    // are those that never run one.
    int network;             // -1: none
    Runs runs;
    const char* fixedFolder; // without the pre-classifier; null: the network's class name
    // Must stay false where fixedFolder is null: a null name would give an empty folder text and
    // the sample would be left unsorted.
    bool fixedWithPre;       // the fixed folder also with the pre-classifier
};

// Rows 1 .. 30 by class number.
const CaseRow kCases[30] = {
    {"Dot_1: ", nullptr, -1, Runs::Never, "Dot_1", true},
    {"Letters_2: ", nullptr, -1, Runs::Never, "Letters_2", true},
    {"Numbers_3 - Definitive Case: ", nullptr, -1, Runs::Never, "Numbers_3", true},
    {"Lyrics_4: ", nullptr, -1, Runs::Never, "Lyrics_4", true},
    {"15ma_5", " - RCE Case: ", 57, Runs::Always, "OutsideStavesSymbol_15ma", false},
    {"8va_6", " - RCE Case: ", 57, Runs::Always, nullptr, false},
    {"Pedal_7", " - Definitive Case: ", -1, Runs::Never, "Pedal_Pedal", true},
    {"PedalDot_8", " - Definitive Case: ", -1, Runs::Never, "Pedal_Pedal", true},
    {"PedalWithStar_9 - Definitive Case: ", nullptr, -1, Runs::Never, "Pedal_with_Star", true},
    {"PedalStar_10 - Definitive Case: ", nullptr, -1, Runs::Never, "Pedal_Star", true},
    {"Trill", " - RCE Case: ", 63, Runs::WithPreClassifier, "Trill", false},
    {"Trill_Flat", " - RCE Case: ", 63, Runs::WithPreClassifier, "Trill_Flat", false},
    {"Trill_Sharp", " - RCE Case: ", 63, Runs::WithPreClassifier, "Trill_Sharp", false},
    {"Turn", " - RCE Case: ", 59, Runs::WithPreClassifier, "Turn", false},
    {"Turn_Natural", " - RCE Case: ", 59, Runs::WithPreClassifier, "Turn_Natural", false},
    {"Turn_Flat", " - RCE Case: ", 59, Runs::WithPreClassifier, "Turn_Flat", false},
    {"Turn_Sharp", " - RCE Case: ", 59, Runs::WithPreClassifier, "Turn_Sharp", false},
    {"Tuplet_18 - RCE Case: ", nullptr, 52, Runs::Always, nullptr, false},
    {"TupletWings_19 - RCE Case: ", nullptr, 52, Runs::Always, nullptr, false},
    {"Mordent_20 - RCE Case: ", nullptr, 60, Runs::Always, nullptr, false},
    {"VoltaBracket_21 - RCE Case: ", nullptr, 57, Runs::WithPreClassifier, "OutsideStavesSymbol_Volta", false},
    {"MusicSymbol_coda", " - RCE Case: ", 62, Runs::WithPreClassifier, "MusicSymbol_coda", false},
    {"OutsideStavesSymbol_ReprizeStart", " - RCE Case: ", 62, Runs::WithPreClassifier,
     "OutsideStavesSymbol_ReprizeStart", false},
    {"Rest_24", " - RCE Case: ", 53, Runs::Always, nullptr, false},
    {"Rest_25", " - RCE Case: ", 53, Runs::Always, nullptr, false},
    {"Fermata_26 - RCE Case: ", nullptr, 58, Runs::Always, nullptr, false},
    {"SnapPizzicato_27: ", nullptr, -1, Runs::Never, "SnapPizzicato_27", true},
    {"Line_28: ", nullptr, -1, Runs::Never, "Line_28", true},
    {"Other_29: ", nullptr, -1, Runs::Never, "e_Unknown_zUnknown", true},
    // The pre-classifier's chord texts: no network refines them, and dropping them would lose the samples.
    {"ChordText_30: ", nullptr, -1, Runs::Never, "ChordText_30", true},
};

// Only puts the path together; StartClassifyRCE tests whether the folder is there.
QString DefaultFolder(const char* name)
{
    // A "data-files" folder installed with the application's resources is the one sorted; else the user's
    // own below the environment folder.
    QString data = ClassifierResourceFolder() + QStringLiteral("/data-files");
    // The choice depends on "data-files" itself, not on the folder asked for. If the resources
    // hold "data-files" without that folder, the environment folder is not tried as well.
    if (!QDir(data).exists())
        data = ClassifierEnvironmentRoot() + QStringLiteral("/data-files");
    return data + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

bool IsRCESampleFolder(const QString& folderName, bool usePreClassifier)
{
    // The class number then comes from the image, so the folder's name has no say.
    if (usePreClassifier)
        return true;
    // Anchored at both ends, so the whole word must match: in "12_Trill_Flat_3" the shorter
    // "Trill" fails because no digits follow it, and the match goes on to "Trill_Flat". "1_Dot_4"
    // is refused. Static, so the pattern is set up once and not for each folder.
    static const QRegularExpression refined(QStringLiteral(
        "^\\d+_(Pedal_Star|Trill|Trill_Flat|Trill_Sharp|Turn|Turn_Natural|Turn_Flat|Turn_Sharp|Tuplet|Tuplet_Wings|"
        "Mordent|Volta_Bracket|Coda_Sign|Segno_Sign|Eighth_Rest|Quarter_Rest|Fermata|15ma|8vavb|Pedal_Sign|Pedal_Dot|"
        "Pedal_With_Star)_\\d+$"));
    // Names of classes that no network refines ("<n>_Dot_<m>", ...) are not sorted without the pre-classifier;
    // neither is any other name.
    return refined.match(folderName).hasMatch();
}

// The leading number wins when both are there: "12_Trill_3" gives 12, "Trill_3" gives 3. Both 0
// and -1 lie outside the case table, and the caller's range test catches them.
int GetFolderClassNumber(const QString& folderName)
{
    const QRegularExpressionMatch head = QRegularExpression(QStringLiteral("^(\\d+)_")).match(folderName);
    if (head.hasMatch())
        return head.captured(1).toInt(nullptr, 10);
    const QRegularExpressionMatch tail = QRegularExpression(QStringLiteral("_(\\d+)$")).match(folderName);
    if (tail.hasMatch())
        return tail.captured(1).toInt(nullptr, 10);
    return -1;
}

ClassifyRceSummary StartClassifyRCE(const QString& sourceFolder, const QString& targetFolder, bool usePreClassifier,
                                    AxMusicSymbolRecognizer* classifier)
{
    ClassifyRceSummary summary;
    qCDebug(lcTrainBench) << "StartClassifyRCE started.";
    const QString source = sourceFolder.isEmpty() ? DefaultFolder("music_dataset_v3_workfolder") : sourceFolder;
    const QString target = targetFolder.isEmpty() ? DefaultFolder("Samples-5-12-25") : targetFolder;
    // The class folders are made one level inside the target, so without it nothing could be written.
    for (const QString& folder : {source, target}) {
        // Both folders are tested before anything is read or written, and a missing one returns
        // with ran still false. From here on ran is true, even if no sub-folder qualifies.
        if (!QDir(folder).exists()) {
            qCWarning(lcTrainBench) << "Directory does not exist:" << folder;
            return summary;
        }
    }
    summary.ran = true;
    const QDir sourceDir(source);
    const QDir targetDir(target);
    const QStringList folders =
        sourceDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : folders) {
        if (!IsRCESampleFolder(name, usePreClassifier))
            continue;
        const QDir sampleDir(sourceDir.filePath(name));
        const QStringList files =
            sampleDir.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        if (files.isEmpty())
            qCDebug(lcTrainBench).noquote() << sampleDir.path() + QStringLiteral(" is EMPTY.");
        qCDebug(lcTrainBench) << "Processing " << name << " folder...";

        // Position i means the same sample in all three lists. A file that fails to load is
        // therefore left out of each of them rather than leaving a gap.
        QStringList fileNames;
        QList<CxImage> images;
        QList<QPair<int, double>> results;
        for (const QString& file : files) {
            CxImage image;
            if (!image.Load(QFile::encodeName(sampleDir.absoluteFilePath(file)).constData(), CXIMAGE_FORMAT_BMP)) {
                qCDebug(lcTrainBench) << "Failed to load image:" << file;
                continue;
            }
            fileNames.append(file);
            images.append(image);
            // Without the pre-classifier the folder's label is taken as certain, hence the score
            // 1.0 for every sample in it.
            if (!usePreClassifier)
                results.append(qMakePair(GetFolderClassNumber(name), 1.0));
        }
        // The pre-classifier gets all images of the folder in one call, and its answers are read
        // back by position. With no classifier given, a node that lives only for this call does
        // the work.
        if (usePreClassifier && !images.isEmpty()) {
            QList<QPair<int, double>> answers;
            if (classifier) {
                classifier->PreClassify(answers, images);
            } else {
                AxMachineLearning node;
                node.PreClassify(answers, images);
            }
            results = answers;
        }

        // Bounded by the shorter list, so fewer answers than images leave the last images out
        // instead of reading past the end.
        for (int i = 0; i < images.size() && i < results.size(); ++i) {
            const int c = results.at(i).first;
            const float score = static_cast<float>(results.at(i).second);
            // This test must come before the table lookup: class c is row c - 1, so only 1 .. 30
            // give a valid index.
            if (c < 1 || c > 30) {
                qCDebug(lcTrainBench) << "DEFAULT CASE Model Error.";
                continue;
            }
            const CaseRow& row = kCases[c - 1];
            if (row.labelSecond)
                qCDebug(lcTrainBench) << row.label << row.labelSecond << i << " Class:" << c << " Score:" << score;
            else
                qCDebug(lcTrainBench) << row.label << i << " Class:" << c << " Score:" << score;

            // Running a network and using its answer are separate decisions. Row 5 without the
            // pre-classifier runs network 57 but keeps "OutsideStavesSymbol_15ma", so the answer
            // is only logged; with the pre-classifier the answer names the folder. Row 11 (Trill)
            // runs network 63 only with the pre-classifier and goes straight to "Trill" without
            // it.
            const bool runs = row.runs == Runs::Always || (row.runs == Runs::WithPreClassifier && usePreClassifier);
            const bool fixed = usePreClassifier ? row.fixedWithPre : row.fixedFolder != nullptr;
            QString folderName = fixed ? QString::fromLatin1(row.fixedFolder) : QString();
            if (runs) {
                // The features are those recognition gives a piece, as the networks learnt them.
                AxVector<double> features;
                // The features are taken from a temporary copy; the list's own image is the one
                // saved below.
                const bool described = ExtractSampleFeatures(CxImage(images.at(i)), features);
                QString className;
                if (classifier && described) {
                    const int id = classifier->ClassifyAtStep(7, features, row.network).nClassID;
                    // The id must be checked before it is turned into a name. An id out of range
                    // leaves className empty, which leads to the unsorted branch below unless the
                    // folder is fixed.
                    if (id >= 0 && id < kClassCount) {
                        className = QString(classifier->GetCategoryName(id));
                        qCDebug(lcTrainBench).noquote() << "Used preclassifier: " + className;
                    }
                }
                if (!fixed)
                    folderName = className;
            }
            // Reached when the folder had to come from the network and it gave no name, be it for
            // want of a classifier, of features or of a valid class.
            if (folderName.isEmpty()) {
                qCWarning(lcTrainBench) << "No class from network" << row.network << "for" << fileNames.at(i)
                                        << (classifier ? "" : "(no classifier loaded)") << "; not sorted";
                ++summary.unsorted;
                continue;
            }
            // Class folders are made only when a sample needs them. If one cannot be made, the
            // write below fails and the sample counts as unsorted.
            if (!targetDir.exists(folderName))
                targetDir.mkdir(folderName);
            // The sample keeps its file name; names are not made unique across source folders.
            const QString out = QDir(targetDir.filePath(folderName)).filePath(fileNames.at(i));
            if (images.at(i).Save(QFile::encodeName(out).constData(), CXIMAGE_FORMAT_BMP)) {
                ++summary.written;
            } else {
                qCWarning(lcTrainBench) << "Could not write" << out;
                ++summary.unsorted;
            }
        }
    }
    qCDebug(lcTrainBench) << "Processing finished";
    return summary;
}
