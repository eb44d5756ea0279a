#pragma once

#include <QString>

// The horizontal resolution in dots per inch that an image file states, read through the imaging kit with the
// image type that the file's suffix (the text after the last dot) names. 96 when the file states none or
// cannot be read.
int GetImageFileDpi(const QString& path);
