#include "recognition/builder/PageBuilder.h"

// The result-to-score builder (CLoadSem) is not part of the program yet: until it is, a recognised page
// adds no score objects, and the run keeps the engine's page measurements only.
bool BuildOcrPage(CScScore* pScore, const OcrPageBuildInput& input, std::vector<int>* pPageWidths,
                  std::vector<int>* pPageHeights)
{
    return pScore && input.pResult;
}
