#pragma once

#include "recognition/classifier/AxVector.h"
#include "recognition/classifier/AxVectorArray.h"

// A training set: feature vector i belongs to class number i. The record neither creates nor frees the two
// containers; whoever builds the set does. Indexes are not checked; callers stay below GetSize().
struct AxTrainFeatureData
{
    AxVectorArray<double>* m_pFeatures = nullptr;
    AxVector<int>* m_pClassIDs = nullptr;

    void append(AxVector<double>& features, int& classId)
    {
        m_pFeatures->Append(features);
        m_pClassIDs->Append(classId);
    }
    int GetSize() const { return m_pFeatures ? static_cast<int>(m_pFeatures->GetSize()) : 0; }
    AxVector<double>* GetFeatureVectorAt(int i) { return m_pFeatures->GetElement(static_cast<unsigned int>(i)); }
    int GetClassIDAt(int i) const { return (*m_pClassIDs)[static_cast<unsigned int>(i)]; }
};
