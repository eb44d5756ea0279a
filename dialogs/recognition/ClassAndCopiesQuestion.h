#pragma once

// The developer's question when the classifier inserts a sample into a network file, asked with an input
// dialog. The application registers it at start-up; the classifier asks through AskClassAndCopies, which
// brings the question to the GUI thread and blocks a calling worker until it is answered.
void RegisterClassAndCopiesQuestion();
