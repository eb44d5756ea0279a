#pragma once

#include <QString>
#include <vector>

// The labels the sample generator gives to what it draws. A label names one drawn form ("head.filled",
// "rest.8th", "acc.sharp", "dyn.f"); the truth file also carries the element's role in the page under the
// class names of the rendered corpus ("Note", "Rest", "Accidental", ...), so the code that reads the corpus
// truth reads ours too. The same form can play several roles: a sharp is "acc.sharp" both as an accidental
// (class Accidental) and inside a key signature (class KeySig).
struct SampleLabel
{
    const char* pszLabel;
    const char* pszClass; // the role it usually plays; key signatures reuse the accidentals' labels
    const char* pszDescription;
};

// Every label the generator can write, in a fixed order.
const std::vector<SampleLabel>& SampleLabels();

// True when the generator knows the label.
bool IsSampleLabel(const QString& label);
