#pragma once

#include "recognition/classifier/AxVector.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace classifier_test {

// The probe every scripted network is asked about: 21 values 0, 1/20, ..., 1 (already normalised).
inline AxVector<double> Probe()
{
    AxVector<double> v(21);
    for (unsigned int i = 0; i < 21; ++i)
        v[i] = i / 20.0;
    return v;
}

// A network file of one prototype of class `answer` with radius 1, placed `distance` away from the probe
// along its first value: the probe gets that answer with score 1 - distance.
inline QByteArray ScriptedNetwork(int answer, double distance = 0.0)
{
    QByteArray weights;
    for (int i = 0; i < 21; ++i) {
        if (i)
            weights += ", ";
        weights += QByteArray::number(i == 0 ? distance : i / 20.0, 'f', 6);
    }
    return "[RCE]\nInLayerCount = 21\nClassCount = " + QByteArray::number(answer + 1) +
           "\nMidLayerCount = 1\nOutLayerCount = 1\nSteps = 0\nDiff = 0.005000\nEta = 0.030000\n[OutLayers]\nClassID = " +
           QByteArray::number(answer) + "\n[MidLayers]\nClassID = " + QByteArray::number(answer) +
           " : Ramda = 1.000000 : OutLayer = 0 : Weights = " + weights + "\n";
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace classifier_test
