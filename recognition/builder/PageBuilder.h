#pragma once

// The door between a recognised page and the score: the run hands every recognised page to BuildOcrPage,
// which turns the page's result tree into score objects (pages, systems, bars, notes, texts).

#include "recognition/engine/ResultTree.h"

#include <vector>

class CScScore;
class CxImage;

struct OcrPageBuildInput
{
    const SEMMusicData* pResult = nullptr; // the page's result tree
    bool bNewScore = false;                // the score was just made (or holds only empty pages so far)
    bool bKeepUnrecognised = true;         // lyrics and unrecognised regions go into the score
    int nXDpi = 300;                       // estimated resolution of the page image
    int nYDpi = 300;
    const CxImage* pBinaryImage = nullptr; // the one-bit page as the engine saw it
};

// Builds the recognised page into the score after its existing pages and appends the built page's width
// and height (model units) to the two lists. False when the page could not be built.
bool BuildOcrPage(CScScore* pScore, const OcrPageBuildInput& input, std::vector<int>* pPageWidths,
                  std::vector<int>* pPageHeights);
