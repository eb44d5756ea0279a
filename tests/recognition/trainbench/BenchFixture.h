#pragma once

#include "BenchSamples.h"
#include "kit/TempFolder.h"
#include "recognition/classifier/ClassifierFolders.h"
#include "recognition/trainbench/BenchEvaluation.h"

#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace bench_test {

// A bench on private folders: training samples, test samples, the networks it trains, and classifier folders
// without model networks (as in a fresh build), so that only what the bench trains can classify.
class BenchFixture : public ::testing::Test
{
protected:
    BenchFixture() : random(5)
    {
        SetClassifierFolders(folder.file("env"), folder.file("share"));
        bench.trainingSamplesFolder = folder.file("train");
        bench.testSamplesFolder = folder.file("test");
        bench.networkFolder = folder.file("nets");
        bench.random = &random;
    }
    ~BenchFixture() override { ResetClassifierFolders(); }

    // Writes the glyph at each pixel size as "<prefix><size>.bmp" into root/className.
    void AddSamples(const QString& root, const QString& className, ushort glyph, std::initializer_list<int> sizes,
                    const QString& prefix = "s")
    {
        const QString classFolder = QDir(root).filePath(className);
        ASSERT_TRUE(QDir().mkpath(classFolder));
        for (int size : sizes) {
            const QImage picture = RenderGlyph(glyph, size);
            ASSERT_FALSE(picture.isNull());
            ASSERT_TRUE(SaveBmp(ToPiece(picture), classFolder + QString("/%1%2.bmp").arg(prefix).arg(size)));
        }
    }

    QString ReadLog() const
    {
        QFile file(QDir(bench.trainingSamplesFolder).filePath("log.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    kit::TempFolder folder;
    QRandomGenerator random;
    TrainBench bench;
};

} // namespace bench_test
