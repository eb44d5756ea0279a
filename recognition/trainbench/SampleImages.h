#pragma once

#include "recognition/classifier/AxTrainFeatureData.h"
#include "recognition/classifier/AxVector.h"
#include "recognition/trainbench/CascadeTable.h"

#include <QString>
#include <QStringList>

class CxImage;
class QRandomGenerator;

// Sample images of the bench: one folder per class (named as the class's key of the cascade table) holding
// the class's samples as BMP or PNG files, and the noisy copies that the noise-level search writes beside them.

// Collects the training set of one network: every sample of every class folder below root whose chain holds
// the network file networkFile at the given position (step - 1), labelled with the output that network must
// give the class. Samples that cannot be opened or decoded are skipped with a debug line. The number of
// samples added.
int LoadTrainingSamples(const CascadeTable& table, const QString& root, int position, const QString& networkFile,
                        AxTrainFeatureData& set);

// The imaging kit's format identifier for a file's suffix: 1 BMP, 4 PNG, 3 JPEG, 6 TIFF, 0 (detect) else.
int ImageTypeFromSuffix(const QString& path);

// Loads the file into image, by its suffix's format and then by the format its content shows; when both fail
// the image stays not valid (and a debug line says so).
void LoadSampleImage(const QString& path, CxImage& image);

// The feature vector of one sample: the classifier's 21 values of a piece, computed exactly as recognition
// computes them for a bitmap piece (rows read from the top), normalised to [0, 1]. An image that is not valid
// leaves the vector unchanged. True when the vector was filled.
bool ExtractSampleFeatures(const CxImage& image, AxVector<double>& features);

// Overwrites the integer part of width x height x level randomly drawn pixels with black (palette index 0) or
// white (255). Nothing happens for a null or invalid image or a level outside (0, 1]. An image without a
// palette is first turned into 8-bit grey, so that the noise always lands. The draws come from random, or
// from Qt's global generator when it is null.
void AddPixelNoise(CxImage* image, bool black, double level, QRandomGenerator* random = nullptr);

// 8 lower-case hexadecimal digits: the start of a new random UUID.
QString MakeShortUuid();

// The path of a noisy copy: folder + "/" + 8 hex digits + "_" + level ('g', 6 digits) + "_black_" or "_white_"
// + the sample's file name.
QString MakeNoisySampleName(QString folder, const QString& fileName, bool black, double level);

// Whether a file name has the exact form MakeNoisySampleName gives a noisy copy of a BMP sample.
bool IsNoisySampleName(const QString& fileName);

// Deletes the noisy copies the bench wrote into a class folder (names of IsNoisySampleName's form); every
// other file stays, also one whose name merely contains "black_" or "white_". The number of files removed.
int RemoveNoisySamples(const QString& folder);

// The BMP samples of a class folder, without the noisy copies (unsorted, files only, no hidden ones).
QStringList ListCleanSamples(const QString& folder);
