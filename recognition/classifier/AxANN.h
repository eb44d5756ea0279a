#pragma once

#include "recognition/classifier/AxANNRecogResults.h"
#include "recognition/classifier/AxVector.h"
#include "recognition/classifier/AxVectorArray.h"

#include <QChar>

struct AxRCETrainProgress;

// The interface of a classifier network and the training set it was last given. The two reserved slots
// keep the order of the virtual operations; they do nothing.
class AxANN
{
public:
    AxANN() = default;
    AxANN(const AxANN&) = delete;
    AxANN& operator=(const AxANN&) = delete;
    virtual ~AxANN() = default;

    virtual void Reserved1(void*) {}
    // True when the file held a whole network.
    virtual bool Load(const QChar* path)
    {
        (void)path;
        return false;
    }
    virtual void Reserved2() {}
    virtual void Train(AxVectorArray<double>* features, AxVector<int>* classIds, const char* modelPath,
                       AxRCETrainProgress* progress)
    {
        (void)features;
        (void)classIds;
        (void)modelPath;
        (void)progress;
    }
    virtual _AxANNRecogResults Predict(AxVector<double>& vector)
    {
        (void)vector;
        return _AxANNRecogResults{};
    }

protected:
    AxVectorArray<double>* m_pTrainFeatures = nullptr;
    AxVector<int>* m_pTrainClassIds = nullptr;
    int m_nClassCount = 0;
};
