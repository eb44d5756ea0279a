#pragma once

#include <utility>

// The classifier's question for a sample's class and number of copies, asked on the GUI thread.
// AskClassAndCopies shows it (GUI thread only); RunOnGuiThreadBlocking is for the classifier on another
// thread: it has the GUI thread ask and waits for the answer. Never call it on the GUI thread itself.
void AskClassAndCopies(std::pair<int, int>* pPair);
std::pair<int, int> RunOnGuiThreadBlocking(std::pair<int, int> pair);
