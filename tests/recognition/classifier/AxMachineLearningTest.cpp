/*
 * Trains a node in two rounds through one file and checks that the second round keeps the class
 * learnt in the first. Each round passes a single sample, so class 0 can survive only if Train
 * brings back the stored prototype. A second node then loads the file to show that the result was
 * saved and not just held in memory.
 */
#include "ClassifierTestFiles.h"
#include "kit/TempFolder.h"
#include "recognition/classifier/AxMachineLearning.h"

#include <gtest/gtest.h>

using namespace classifier_test;

namespace {

AxVector<double> Ramp(double start, double step)
{
    AxVector<double> v(21);
    for (unsigned int i = 0; i < 21; ++i)
        v[i] = start + step * i;
    return v;
}

TEST(AxMachineLearningTest, RetrainingKeepsWhatTheNetworkHadLearnt)
{
    kit::TempFolder folder;
    const QByteArray path = folder.file("node.dat").toUtf8();
    AxMachineLearning node;
    node.GetNetwork().SetPassPauseMs(0);

    AxVectorArray<double> features;
    AxVector<int> ids;
    AxTrainFeatureData first{&features, &ids};
    AxVector<double> rising = Ramp(0.0, 1.0);
    int zero = 0;
    first.append(rising, zero);
    AxRCETrainProgress progress;
    ASSERT_TRUE(node.Train(first, 2, path.constData(), &progress));
    EXPECT_EQ(progress.bReady, 1);

    AxVectorArray<double> features2;
    AxVector<int> ids2;
    AxTrainFeatureData second{&features2, &ids2};
    AxVector<double> falling = Ramp(20.0, -1.0);
    int one = 1;
    second.append(falling, one);
    ASSERT_TRUE(node.Train(second, 2, path.constData(), nullptr));
    // The caller's set is changed by Train: it held one sample before the call and holds two after
    // it.
    EXPECT_EQ(second.GetSize(), 2); // the old prototype joined the set

    EXPECT_EQ(node.Classify(7, Ramp(0.0, 1.0), QString()).nClassID, 0);
    EXPECT_EQ(node.Classify(7, Ramp(20.0, -1.0), QString()).nClassID, 1);
    AxMachineLearning reloaded;
    ASSERT_TRUE(reloaded.Load(7, QString::fromUtf8(path)));
    EXPECT_EQ(reloaded.GetNetwork().GetMidLayerCount(), 2);

    AxVectorArray<double> none;
    AxVector<int> noIds;
    AxTrainFeatureData empty{&none, &noIds};
    // An empty set is refused even though this node already holds two prototypes.
    EXPECT_FALSE(node.Train(empty, 2, path.constData(), nullptr));
}

TEST(AxMachineLearningTest, ClassifierTypeNames)
{
    EXPECT_EQ(QString(GetClassifierTypeName(7)), "RCE_Classifier");
    EXPECT_EQ(QString(GetClassifierTypeName(0)), "MLP_BACKPROP_Classifier");
    EXPECT_TRUE(QString(GetClassifierTypeName(8)).isEmpty());
}

} // namespace
