#pragma once

// Shape features of a glyph image: direction-weighted zoning of a smoothed 32 x 32 grid into 90
// (fine), 40 (coarse) and 12 (coarsest) feature bytes, and the distance of a feature vector to a
// stored prototype. The direction table (section 1 of the recognition model) gives the two
// weights of each pair of gradient magnitudes, the distance table (section 4) the cost of a
// difference under one of 40 weightings. Both are read at stage 00 (InitShapeFeatureTables) and
// freed with the engine's tables; the work areas are fixed globals (no allocation per glyph).

#include <cstdint>

constexpr int kShapeFeatureMaxSide = 500; // glyphs must be smaller in both directions
constexpr int kDistanceTableRows = 40;

// False (and no tables) when the model's sections are missing; the engine's own text reading is
// then off. OcrAssert when the tables already exist.
bool InitShapeFeatureTables();
void FreeShapeFeatureTables();
bool HasShapeFeatureTables();

// glyph: width x height bytes, 1 = ink. p40 and p12 may be null (p12 needs p40).
void ComputeShapeFeatures(uint8_t* p90, uint8_t* p40, uint8_t* p12, const uint8_t* pGlyph, int nWidth,
                          int nHeight);
void ComputeShapeFeatures90(uint8_t* p90, const uint8_t* pGlyph, int nWidth, int nHeight);
// The 90 bytes of the full form with a direction table of the caller's (the model writer's, before
// any model is loaded).
void ComputeShapeFeaturesWithTable(uint8_t* p90, const uint8_t* pGlyph, int nWidth, int nHeight,
                                   const uint8_t* pDirection);
// Prototype: one int32 per feature pair, bytes (reference 1, row 1, reference 2, row 2).
int ShapeFeatureDistance(const uint8_t* pFeatures, const int32_t* pPrototype, int n);
// The same distance where it is at most nLimit; beyond, some value above nLimit (every feature adds a
// non-negative amount, so the sum stops as soon as it passes the limit).
int ShapeFeatureDistanceWithin(const uint8_t* pFeatures, const int32_t* pPrototype, int n, int64_t nLimit);
// A prototype's pairs unpacked once, for the letter stages that weigh every glyph against many of them:
// feature i's reference in pReferences[i] and the start of its row of the distance table in pRowStarts[i]
// (a row byte beyond the table reads its last row, as in the packed form). n is even.
void UnpackShapePrototype(const int32_t* pPrototype, int n, uint8_t* pReferences, uint16_t* pRowStarts);
// ShapeFeatureDistanceWithin of the unpacked form, with the same answer: the distance where it is at most
// nLimit, beyond it some value above nLimit.
int UnpackedShapeDistanceWithin(const uint8_t* pFeatures, const uint8_t* pReferences, const uint16_t* pRowStarts,
                                int n, int64_t nLimit);
// The compression of a pooled value (entry i = min(255, round(0.5 i^0.75))).
int CompressFeatureValue(int nValue);
