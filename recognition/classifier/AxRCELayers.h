#pragma once

#include <cstdint>
#include <vector>

// A class node of an RCE network: prediction counts the spheres of its class that contain the input.
struct AxRCEOutLayer
{
    int nHitCount = 0;
    int nClassID = 0;
    double dScoreSum = 0.0;
};

// A prototype: a point in the normalised feature space, the radius of its sphere ("Ramda") and its class.
struct AxRCEMidLayer
{
    std::vector<double> weights;
    double dRadius = 0.0;
    int nClassID = 0;
    int nOutLayerIndex = 0;             // position of its out layer as read from a file
    AxRCEOutLayer* pOutLayer = nullptr; // never null for a prototype in a network
};

// The caller's view of a running training; each field is one store, read by polling without a lock.
struct AxRCETrainProgress
{
    uint32_t nTotal = 0;
    uint32_t nCurrent = 0;
    uint32_t nMidLayerCount = 0;
    uint32_t nPrototypeIndex = 0;
    uint8_t bReady = 0;
};

// What the developer answered when a sample is inserted into a network file.
struct AxRCEInsertRequest
{
    int nOutLayerID = 0;
    int nCopies = 1;
};
