#pragma once

// The door between a recognised page and the score: the run hands every recognised page to BuildOcrPage,
// which turns the page's result tree into score objects (pages, systems, bars, notes, texts).

#include "recognition/builder/RunBarNumbering.h"
#include "recognition/engine/RecognizePage.h"
#include "recognition/engine/ResultTree.h"

#include <QImage>

#include <functional>
#include <vector>

class CLoadSem;
class OcrTextReader;
class SemPageServices;
class SemPieceClassifier;
class CScScore;
class CxImage;

struct OcrPageBuildInput
{
    const SEMMusicData* pResult = nullptr; // the page's result tree
    bool bNewScore = false;                // the score was just made (or holds only empty pages so far)
    bool bKeepUnrecognised = true;         // lyrics and unrecognised regions go into the score
    int nXDpi = 300;                       // estimated resolution of the page image
    int nYDpi = 300;
    const CxImage* pBinaryImage = nullptr;           // the one-bit page as the engine saw it
    const RecognizedStaffData* pStaffData = nullptr; // the engine's staff table of the page
    // The engine's lists besides the tree (bitmap pieces, text words, tuplet and arpeggio candidates, staff
    // groups); none: the steps that read them make nothing.
    const RecognizePageResult* pEngineLists = nullptr;
    SemPieceClassifier* pClassifier = nullptr; // the symbol classifier; none: no piece is classified
    bool bTextRecognition = true;              // the recognition preference for texts
    bool bRecognizeExpressions = true;         // words read as directions become expression texts
    OcrTextReader* pTextReader = nullptr;      // the run's text reader; none: the page starts its own
    // The build is made for the texts it reads and the pieces it classifies, its score thrown away: it ends
    // once the texts are read.
    bool bReadingOnly = false;
    // The run's bar numbering so far, which the page's update goes on from; none: every number is placed.
    RunBarNumbering* pBarNumbering = nullptr;
    // The page's lists, staff table and bitmap copied already (PrepareOcrPageServices); null: they are
    // copied here from pStaffData, pEngineLists and pBinaryImage.
    const SemPageServices* pServices = nullptr;
    // Called with the page's builder after its page is built and before the builder is released: a check
    // that maps the built page back into the page image reads the page scale through it.
    std::function<void(const CLoadSem&)> onBuilt;
};

// Builds the recognised page into the score after its existing pages and appends the built page's width
// and height (model units) to the two lists. False when there is no score or no result tree.
bool BuildOcrPage(CScScore* pScore, const OcrPageBuildInput& input, std::vector<int>* pPageWidths,
                  std::vector<int>* pPageHeights);

// Copies the engine's lists of a page into the builder's services.
void CopyEngineLists(const RecognizePageResult& result, SemPageServices* pServices);
// Turns the services' staff connections into the findings between neighbouring staves (the pair links);
// the staff table must be in the services already.
void AddStaffPairLinks(SemPageServices* pServices);
// What the builder reads of a page besides its tree, from the input's staff table, engine lists and page
// image: the copies a build makes first, made once for a page built twice.
void PrepareOcrPageServices(const OcrPageBuildInput& input, SemPageServices* pServices);

// The page image as the builder reads it (grey, ink dark); a null image for a missing or empty one.
QImage OcrPageBitmap(const CxImage* pImage);
