/*
 * Trains a small network from generated data through the training dialog and checks which files
 * are left behind. The classifier folders are redirected to a temporary folder, then a data set
 * and often an earlier network file are written, and only then is the dialog built, because it
 * decides on construction whether training is possible. Training runs while the event loop turns,
 * and its end is reported by trainingEnded with true or false. A run that is cancelled or fails
 * must leave the earlier network byte for byte as it was and write no metrics.
 */
#include "dialogs/recognition/CDlgTrainPreClassifier.h"

#include "kit/TempFolder.h"
#include "recognition/classifier/AxDataLoader.h"
#include "recognition/classifier/ClassifierFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>
#include <random>

namespace {

class CDlgTrainPreClassifierTest : public ::testing::Test
{
protected:
    // The folders are global settings of the classifier code, so TearDown has to reset them;
    // otherwise later code would look into a temporary folder that is gone.
    void SetUp() override { SetClassifierFolders(m_Folder.file("env"), m_Folder.file("share")); }
    void TearDown() override { ResetClassifierFolders(); }

    static QString Network()
    {
        return AxDataLoader::TrainingOutputFolder() + QStringLiteral("/model_multi.xml");
    }
    // The suffix follows the complete file name, extension included, which gives
    // "model_multi.xml_metrics.json".
    static QString Metrics() { return Network() + QStringLiteral("_metrics.json"); }

    // Two classes that a network tells apart within a pass: ink in the top or in the bottom half, with noise.
    static bool WriteDataset(int samples, bool numbers = true)
    {
        const QString path = AxDataLoader::DatasetPath();
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("0\n");
        // The fixed seed repeats the same noise on each run, so a result does not vary with the
        // data.
        std::mt19937 random(3);
        std::uniform_real_distribution<double> noise(0.0, 0.2);
        for (int i = 0; i < samples; ++i) {
            const int label = i % 2;
            QByteArray line;
            for (int k = 0; k < 4096; ++k) {
                // Ink lies where both comparisons agree. For label 0 that is k below 2048; for
                // label 1 it is k from 2048 on, where both sides are false. Ink values lie between
                // 0.8 and 1.0 and the rest between 0 and 0.2, so the noise never makes them
                // overlap.
                const bool ink = (k < 2048) == (label == 0);
                line += QByteArray::number(ink ? 0.8 + noise(random) : noise(random), 'g', 3) + ',';
            }
            // With numbers set to false the label is the letter x. The file still exists, so the
            // Train button is enabled, but the run fails when it uses the data.
            line += numbers ? QByteArray::number(label) : QByteArray("x");
            file.write(line + '\n');
        }
        return true;
    }

    // A network file from an earlier run, which a cancelled or failed run must leave as it is.
    static QByteArray WriteEarlierNetwork()
    {
        EXPECT_TRUE(QDir().mkpath(AxDataLoader::TrainingOutputFolder()));
        const QByteArray bytes = "<earlier network/>";
        QFile file(Network());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return bytes;
    }

    // An unreadable or missing file gives empty bytes. A network that had been deleted would thus
    // differ from the earlier one and fail the comparison.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Events are processed while waiting, in slices of up to 20 ms, since the dialog's signals and
    // status updates need them; a plain sleep would never see the end. The condition is asked once
    // more after the loop, so success right at the limit still counts.
    static bool WaitUntil(const std::function<bool()>& done, int limitMs = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    kit::TempFolder m_Folder;
};

TEST_F(CDlgTrainPreClassifierTest, WithoutADatasetNothingCanBeTrained)
{
    CDlgTrainPreClassifier dialog(nullptr);
    EXPECT_FALSE(dialog.TrainButton()->isEnabled());
    EXPECT_FALSE(dialog.StatusText().isEmpty());
}

TEST_F(CDlgTrainPreClassifierTest, CancelBeforeTrainingLeavesTheEarlierNetwork)
{
    ASSERT_TRUE(WriteDataset(10));
    const QByteArray earlier = WriteEarlierNetwork();
    CDlgTrainPreClassifier dialog(nullptr);
    ASSERT_TRUE(dialog.TrainButton()->isEnabled());
    // exec blocks, so the key press has to be queued before it. A timer of 0 ms fires as soon as
    // the dialog's event loop is running.
    QTimer::singleShot(0, &dialog, [&dialog]() {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &escape);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(Read(Network()), earlier);
    EXPECT_FALSE(QFile::exists(Metrics()));
}

TEST_F(CDlgTrainPreClassifierTest, TrainWritesTheNetworkAndTellsItsAccuracy)
{
    ASSERT_TRUE(WriteDataset(40));
    const QByteArray earlier = WriteEarlierNetwork();
    CDlgTrainPreClassifier dialog(nullptr);
    dialog.SetTrainOptions(PreClassifierTrainOptions{3, 10, 5});
    dialog.show();
    // Created before the click so that the signal cannot be missed, however soon the run ends.
    QSignalSpy ended(&dialog, &CDlgTrainPreClassifier::trainingEnded);
    dialog.TrainButton()->click();
    // The click returns while the run is still going on; its result arrives later, through the
    // events handled in WaitUntil.
    EXPECT_TRUE(dialog.IsTraining());
    ASSERT_TRUE(WaitUntil([&]() { return ended.count() == 1; }));
    EXPECT_TRUE(ended.at(0).at(0).toBool());
    EXPECT_NE(Read(Network()), earlier);
    const QJsonObject metrics = QJsonDocument::fromJson(Read(Metrics())).object();
    // Of the 40 samples 32 are used for training, four fifths of them.
    EXPECT_EQ(metrics.value("train_samples").toInt(), 32);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.StatusText().contains(QStringLiteral("32 training samples")))
        << dialog.StatusText().toStdString();
    EXPECT_TRUE(dialog.StatusText().contains(QStringLiteral("2 classes")))
        << dialog.StatusText().toStdString();
    // Success does not close the dialog, so the accuracy can be read. The Train button disappears
    // and Cancel, renamed to Close, is what ends the dialog.
    EXPECT_FALSE(dialog.TrainButton()->isVisible());
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Close"));
    dialog.CancelButton()->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(CDlgTrainPreClassifierTest, CancelDuringTrainingStopsItAndWritesNothing)
{
    ASSERT_TRUE(WriteDataset(60));
    const QByteArray earlier = WriteEarlierNetwork();
    CDlgTrainPreClassifier dialog(nullptr);
    // Long enough that only Cancel ends it within the test's time.
    dialog.SetTrainOptions(PreClassifierTrainOptions{100000, 100000, 5});
    QSignalSpy ended(&dialog, &CDlgTrainPreClassifier::trainingEnded);
    QTimer::singleShot(0, &dialog, [&]() {
        dialog.TrainButton()->click();
        // Cancel once the run is under way, past its first pass.
        auto* poll = new QTimer(&dialog);
        // Looks at the status text every 10 ms, because a cancel sent straight after the click
        // could arrive before any pass was made. The timer is stopped before the click so that
        // Cancel is pressed once.
        QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll]() {
            if (dialog.StatusText().startsWith(QStringLiteral("Pass "))) {
                poll->stop();
                dialog.CancelButton()->click();
            }
        });
        poll->start(10);
    });
    // exec returns only after the run has stopped: the end signal has arrived exactly once, with
    // false, and IsTraining is already false.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_FALSE(ended.at(0).at(0).toBool());
    EXPECT_FALSE(dialog.IsTraining());
    EXPECT_EQ(Read(Network()), earlier);
    EXPECT_FALSE(QFile::exists(Metrics()));
}

TEST_F(CDlgTrainPreClassifierTest, AFailedRunSaysWhyAndMayBeTriedAgain)
{
    ASSERT_TRUE(WriteDataset(10, false));
    const QByteArray earlier = WriteEarlierNetwork();
    CDlgTrainPreClassifier dialog(nullptr);
    dialog.show();
    QSignalSpy ended(&dialog, &CDlgTrainPreClassifier::trainingEnded);
    dialog.TrainButton()->click();
    ASSERT_TRUE(WaitUntil([&]() { return ended.count() == 1; }));
    EXPECT_FALSE(ended.at(0).at(0).toBool());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.StatusText().startsWith(QStringLiteral("The training failed")))
        << dialog.StatusText().toStdString();
    // Unlike after a success, the Train button stays usable so that the run can be repeated with
    // the dialog still open.
    EXPECT_TRUE(dialog.TrainButton()->isEnabled());
    EXPECT_EQ(Read(Network()), earlier);
    EXPECT_FALSE(QFile::exists(Metrics()));
}

} // namespace
