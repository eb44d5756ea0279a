#pragma once

#include <QString>
#include <QVector>

// The vocabulary of the decision tree: 97 networks and 479 classes. Class 478 is the unknown class.
constexpr int kNetworkCount = 97;
constexpr int kClassCount = 479;
constexpr int kUnknownClassID = 478;

// The name of network n (its file is the name followed by ".dat"); empty outside 0 .. 96.
const QString& GetNetworkName(int n);
// The name of class id i; empty outside 0 .. 478.
const QString& GetClassName(int id);
