#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The bench's fixed knowledge of how each sample class travels through the classifier's tree of networks:
// for every class (the name of its sample sub-folder) the chain of networks from the root network to the one
// that decides it, and the output each of them must give. An entry holds four lists of the same length, one
// element per network of the chain, position j being a network of classifier step j + 1, all as decimal text:
//   "files"            the network's data file name ("<network name>.dat"); whoever opens it joins it to the
//                      network folder it works with, never to the working folder
//   "desired_classes"  the output (counted from 0) the network must give for the class
//   "count_classes"    the network's number of outputs
//   "train_file_idx"   the network's index in the classifier's list of networks
using CascadeEntry = QMap<QString, QList<QString>>;
using CascadeTable = QMap<QString, CascadeEntry>;

// Built on first use and never changed afterwards, so any thread may read it.
const CascadeTable& ClassifierCascadeTable();

// A network that the table's chains use, with its number of outputs.
struct CascadeNetwork
{
    int network;
    int outputs;
};
const QList<CascadeNetwork>& CascadeNetworks();

// The data file name of network n ("<network name>.dat"), as "files" holds it; empty outside 0 .. 96.
QString CascadeNetworkFile(int network);

// The classifier step of network n (1 .. 7), so its position in every chain that holds it is step - 1; 0 outside.
int CascadeNetworkStep(int network);

// The class id that the whole tree answers for a sample of the entry's class when every network of the
// chain gives its desired output; -1 when the chain does not end at a class (a damaged entry).
int CascadeExpectedClassId(const CascadeEntry& entry);
