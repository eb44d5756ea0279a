#pragma once

#include <vector>

class CScPart;
class CScPartScore;
class CScScore;

// Builds a part score from parts of its main score: the part list is copied with its object ids (so every
// copied object pairs with its original across the related scores), the parts not asked for are dropped,
// and one page with one system shows all the bars; runs of empty bars become long rests. The least a part
// score needs: the page layout of a printed part (systems fitted to pages, names, the page set-up of the
// part) comes with the part-score work. Nothing is recorded.
class PartScoreBuilder
{
public:
    PartScoreBuilder(CScPartScore* partScore, CScScore* score, int flags);
    ~PartScoreBuilder();
    PartScoreBuilder(const PartScoreBuilder&) = delete;
    PartScoreBuilder& operator=(const PartScoreBuilder&) = delete;

    // A default part score of the one part; false (the part score untouched or half built, for the caller
    // to discard) when the part is not the score's or the copy fails.
    bool ExtractPart(CScPart* part);
    // A user part score of the parts at the indexes; false for a count below 1 or an index out of range.
    bool ExtractParts(int count, int* partIndexes);

private:
    bool Build(const std::vector<char>& keep);

    CScPartScore* m_pPartScore;
    CScScore* m_pScore;
};
