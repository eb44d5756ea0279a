#pragma once

#include "foundation/core/CMString.h"
#include "platform/imaging/CxImage.h"
#include "recognition/classifier/AxResampler.h"
#include "recognition/classifier/AxVector.h"

// A piece image with the classifier's feature extraction: projections of black pixels (gray level exactly
// 0) per column and per row, their resampling to a fixed length, and the image moments. Rows count from the
// bottom, as the imaging kit stores them. A pixel's gray level is (306 red + 601 green + 117 blue) >> 10.
class AxImage : public CxImage
{
public:
    AxImage();
    ~AxImage();
    AxImage(const AxImage&) = delete;
    AxImage& operator=(const AxImage&) = delete;

    // Given-image forms; nothing happens for a null image or one without pixels.
    void GetProjection(const CxImage* image, AxVector<double>& columns, AxVector<double>& rows, AxVector<double>& both) const;
    void GetProjectionFeature(const CxImage* image, int kind, AxVector<double>& features) const;
    void GetResampledProjection(const CxImage* image, int kind, int length, int method, AxVector<double>& features,
                                bool resample) const;
    void GetProjectionVector(const CxImage* image, int kind, AxVector<double>& features, int length, bool resample,
                             double minValue, double maxValue, int method, bool normalize) const;
    void GetMomentFeature(const CxImage* image, int kind, AxVector<double>& features) const;
    // Own-picture form of the colour projection: channel 0 red, 1 green, 2 blue, 3 gray; sums, not divided.
    void GetColorProjection(int channel, AxVector<double>& columns, AxVector<double>& rows, AxVector<double>& both) const;

    CxImage* Open(const CMString& path);
    bool LoadFile();
    bool LoadFile(const char* path);

    static CMString GetFileExtension(const CMString& path);
    static CMString RemoveFileExtension(const CMString& path);
    static CMString GetFileSuffix(const CMString& path);
    static int GetImageType(const CMString& extension);
    static bool IsFolderPath(const CMString& path);
    bool IsSupportedFile(const CMString& path);

    static int GetFormatIndex(int id, bool load);
    static int GetFormatId(int position, bool load);
    static CMString GetFormatPattern(int id);
    static CMString GetFormatDescription(int id);
    static bool CanSaveFormat(int id);
    static CMString GetFileFilter(bool load);

    static int GrayLevel(const CxImage& image, int x, int y);

    CMString m_strPath;
    CMString m_strFilter;

private:
    AxResampler m_Resampler;
};

// Computes feature kind `kind` of a piece (see GetFeatureKindName) into features. Nothing happens for a
// null piece or one without pixels.
void ExtractFeatureVector(const CxImage* image, int kind, AxVector<double>& features, int length, int method,
                          bool resample, double minValue, double maxValue, bool normalize);
void ExtractFeatureVectorFromFile(const char* path, int kind, AxVector<double>& features, int length, int method,
                                  bool resample, double minValue, double maxValue, bool normalize);
const QString& GetFeatureKindName(int kind);

// The feature vector the classifier tree takes for a piece, as recognition and the model-data tools make
// it: kind 4 with 21 values on a vertically flipped copy (so the row projection starts with the piece's
// top row), resampled, normalised to [0, 1]. False for a piece without pixels.
bool GetPieceFeatureVector(const CxImage& piece, AxVector<double>& features);
