#pragma once

#include "recognition/classifier/AxMatrix.h"
#include "recognition/classifier/AxVector.h"

// The accumulator of the tiled moment computation: the ten spatial moments, the seven central moments and
// 1 / sqrt(|m00|).
struct AxMomentRecord
{
    double m00, m10, m01, m20, m11, m02, m30, m21, m12, m03;
    double mu20, mu11, mu02, mu30, mu21, mu12, mu03;
    double inv_sqrt_m00;
};

// Moments of a gray matrix up to order three: spatial, central and normalised central. With x the column,
// y the row and v the element (or element / 255 with scaling), m_pq is the sum of v * x^p * y^q.
class AxImageMoments
{
public:
    AxImageMoments() = default;
    AxImageMoments(double m00, double m10, double m01, double m20, double m11, double m02, double m30, double m21,
                   double m12, double m03);
    explicit AxImageMoments(const AxMomentRecord& record);
    AxImageMoments(const AxMatrix<float>& matrix, bool scaling);
    virtual ~AxImageMoments() = default;
    AxImageMoments(const AxImageMoments&) = default;
    AxImageMoments& operator=(const AxImageMoments&) = default;

    double m00 = 0, m10 = 0, m01 = 0, m20 = 0, m11 = 0, m02 = 0, m30 = 0, m21 = 0, m12 = 0, m03 = 0;
    double mu20 = 0, mu11 = 0, mu02 = 0, mu30 = 0, mu21 = 0, mu12 = 0, mu03 = 0;
    double nu20 = 0, nu11 = 0, nu02 = 0, nu30 = 0, nu21 = 0, nu12 = 0, nu03 = 0;
};

void ComputeMoments(const AxMatrix<float>& matrix, AxMomentRecord* record, bool scaling);
void ComputeTileMoments(const AxMatrix<float>& tile, double* t);
void CompleteMomentRecord(AxMomentRecord* record);
void ComputeHuInvariants(const AxImageMoments& moments, double* hu);
void GetHuInvariants(const AxImageMoments& moments, AxVector<double>& output);
void GetMatrixHuInvariants(const AxMatrix<float>& matrix, AxVector<double>& output, bool scaling);
void ToMomentRecord(AxMomentRecord* record, const AxImageMoments& moments);
double GetSpatialMoment(const AxMomentRecord* record, int xOrder, int yOrder);
double GetCentralMoment(const AxMomentRecord* record, int xOrder, int yOrder);
double GetNormalizedCentralMoment(const AxMomentRecord* record, int xOrder, int yOrder);
void GetRecordHuInvariants(const AxMomentRecord* record, double* hu);
