#pragma once

#include <QString>

class AxMusicSymbolRecognizer;

// Sorting folders of labelled samples into class folders (what "Classify RCE" runs). Each sub-folder of the
// source folder holds BMP samples; each sample gets a class number 1 .. 30, from the neural pre-classifier or
// from the number at the head of its folder's name, and a fixed case table says whether it goes straight into
// a class folder of the target folder or is first classified by one network of the cascade, whose answer names
// the class folder.

// Whether a sub-folder is sorted: with the pre-classifier every one; without it only "<digits>_<word>_<digits>"
// with a word of a class that a network refines (Trill, Turn_Flat, Fermata, 15ma, ...).
bool IsRCESampleFolder(const QString& folderName, bool usePreClassifier);

// The leading number of "<digits>_...", else the trailing one of "..._<digits>", else -1; 0 when the digits do
// not fit an int.
int GetFolderClassNumber(const QString& folderName);

struct ClassifyRceSummary
{
    bool ran = false; // false when the source or the target folder does not exist
    int written = 0;  // samples written into a class folder
    int unsorted = 0; // samples that loaded but went nowhere: no class, no classifier, or the write failed
};

// Sorts every sample folder of sourceFolder into class folders of targetFolder (created one level deep). An
// empty folder text selects the default in the data folder: "data-files" among the application's resources
// when there is one, else below the classifier's environment folder ("music_dataset_v3_workfolder" and
// "Samples-5-12-25" in it). Without a classifier (or with networks that give no class), samples whose class
// folder a network must name are left unsorted with a warning; the others are still sorted. Reports through
// the debug output and the summary.
ClassifyRceSummary StartClassifyRCE(const QString& sourceFolder, const QString& targetFolder, bool usePreClassifier,
                                    AxMusicSymbolRecognizer* classifier);
