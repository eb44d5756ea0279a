#pragma once

#include "recognition/classifier/AxRCELayers.h"

#include <QString>
#include <functional>

// The developer's answer when a sample is inserted into a classifier network file: an out-layer id and a
// number of copies. The question itself is asked by the user interface, which registers a text asker at
// start-up (title "Select class and number of copies", label "Outlayer(ID), Num. Copies:", preset "0, 1");
// the asker returns false on cancel. Without an asker every question counts as cancelled.
using ClassAndCopiesAsker = std::function<bool(const QString& title, const QString& label, QString& text)>;
void SetClassAndCopiesAsker(ClassAndCopiesAsker asker);

// Asks on the GUI thread, blocking a calling worker until answered. Cancel or an empty text give -1 and -1.
AxRCEInsertRequest AskClassAndCopies(const AxRCEInsertRequest& request);

// The answer text read into the request: exactly two comma-separated pieces, each a decimal integer with
// blanks around it allowed (0 when it is none); any other number of pieces keeps both values.
void ParseClassAndCopies(const QString& text, AxRCEInsertRequest& request);
