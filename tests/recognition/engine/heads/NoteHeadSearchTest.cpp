// The note-head search on pages drawn in the music font, with a head-template set measured on the
// same font by the engine's own feature functions.

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineNumeric.h"

#include <QtGlobal>

#include <algorithm>

using namespace analysistest;
using namespace headtest;

namespace {

class NoteHeadSearchTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        AnalysisTest::SetUp();
        m_templates = MeasureHeadTemplates();
    }
    void TearDown() override
    {
        AnalysisTest::TearDown();
        FreeOcrModel();
    }

    // A treble staff at rows 200.. (space 20) over columns 100 .. 1000 of a 1100 x 500 page.
    MusicCanvas StartPage()
    {
        MakePage(1100, 500);
        AddStaff(200, 20, 100, 1000, 0);
        return MusicCanvas(1100, 500, 20);
    }

    std::vector<std::vector<uint8_t>> m_templates;
};

struct FoundHead
{
    int nStep;
    int nKind;
    int nLeft;
};

std::vector<FoundHead> FoundHeads()
{
    std::vector<FoundHead> heads;
    for (int i = 0; i < GetNoteCount(); ++i) {
        NoteHeadInfo info;
        GetNoteInfo(&info, i);
        heads.push_back({info.nStep, GetNoteKind(i), GetNoteLeft(i)});
    }
    std::sort(heads.begin(), heads.end(),
              [](const FoundHead& a, const FoundHead& b) { return a.nLeft < b.nLeft; });
    return heads;
}

TEST_F(NoteHeadSearchTest, AScaleOfFilledHeadsFromMiddleCGivesEightBlackHeadsOnTheirSteps)
{
    InstallHeadModel(m_templates);
    MusicCanvas canvas = StartPage();
    // C4 sits on the first ledger line below the treble staff (step 6); the scale rises to C5.
    for (int i = 0; i < 8; ++i) {
        int nStep = 6 - i;
        int x = 300 + 80 * i;
        canvas.DrawHead(kBlackHead, x, FixToInt(GetStaffStepY(0, nStep, x)));
    }
    canvas.FillRect(FixToInt(GetStaffStepY(0, 6, 300)) - 1, 290, FixToInt(GetStaffStepY(0, 6, 300)) + 1, 338);
    canvas.CopyToPage();
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);
    ASSERT_EQ(GetLedgerCount(), 1);

    ASSERT_EQ(FindNoteHeads(), 0);
    EXPECT_EQ(gHeadSearch.nLineNum, 11 + 2);
    std::vector<FoundHead> heads = FoundHeads();
    ASSERT_EQ(heads.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heads[i].nStep, 6 - i);
        EXPECT_EQ(heads[i].nKind, 0);
        EXPECT_NEAR(heads[i].nLeft, 300 + 80 * i, 2);
    }
}

TEST_F(NoteHeadSearchTest, APageWithoutLedgerLinesHasElevenHeadLinesPerStaff)
{
    InstallHeadModel(m_templates);
    MakePage(1100, 800);
    AddStaff(200, 20, 100, 1000, 0);
    AddStaff(500, 20, 100, 1000, 0);
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);
    ASSERT_EQ(FindNoteHeads(), 0);
    EXPECT_EQ(gHeadSearch.nLineNum, 2 * 11);
    EXPECT_EQ(GetNoteCount(), 0);
}

TEST_F(NoteHeadSearchTest, OpenWholeAndSmallHeadsKeepTheirKinds)
{
    InstallHeadModel(m_templates);
    MusicCanvas canvas = StartPage();
    canvas.DrawHead(kOpenHead, 300, FixToInt(GetStaffStepY(0, -1, 300)));
    canvas.DrawHead(kWholeHead, 500, FixToInt(GetStaffStepY(0, 2, 500)));
    canvas.DrawHead(kBlackHead, 700, FixToInt(GetStaffStepY(0, 1, 700)), 0.65);
    canvas.CopyToPage();
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);
    ASSERT_EQ(FindNoteHeads(), 0);
    std::vector<FoundHead> heads = FoundHeads();
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(heads[0].nKind, 1);
    EXPECT_EQ(heads[0].nStep, -1);
    EXPECT_EQ(heads[1].nKind, 2);
    EXPECT_EQ(heads[1].nStep, 2);
    EXPECT_EQ(heads[2].nKind, 4);
    EXPECT_EQ(heads[2].nStep, 1);
}

// A capturing message handler for the engine's log lines.
QStringList gMessages;
void CaptureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    gMessages << message;
}

TEST_F(NoteHeadSearchTest, AModelWithoutTemplatesForSomeKindsEndsThePageBeforeAnyRating)
{
    // Only black-head templates: the candidates of the other kinds cannot be rated.
    InstallHeadModel({m_templates[0], m_templates[1], m_templates[4]});
    MusicCanvas canvas = StartPage();
    canvas.DrawHead(kOpenHead, 300, FixToInt(GetStaffStepY(0, -1, 300)));
    canvas.DrawHead(kWholeHead, 500, FixToInt(GetStaffStepY(0, 2, 500)));
    canvas.CopyToPage();
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);
    gMessages.clear();
    QtMessageHandler previous = qInstallMessageHandler(CaptureMessage);
    int nResult = FindNoteHeads();
    qInstallMessageHandler(previous);
    EXPECT_EQ(nResult, kNoHeadModels);
    EXPECT_EQ(GetNoteCount(), 0);
    ASSERT_EQ(gMessages.size(), 1);
    EXPECT_TRUE(gMessages[0].contains(QStringLiteral("no usable head template of kind")));
    EXPECT_TRUE(gMessages[0].contains(QStringLiteral("2"))) << gMessages[0].toStdString();
    EXPECT_FALSE(gMessages[0].contains(QStringLiteral("kind 0"))) << gMessages[0].toStdString();
}

TEST_F(NoteHeadSearchTest, TheRatingAcceptsABlackHeadUpToItsLimit)
{
    // A white box has feature bytes 0; with weight 1 and a table that counts the difference, the
    // distance is the sum of the template's values.
    for (int nSum : {3400, 3401}) {
        SCOPED_TRACE(nSum);
        std::vector<uint8_t> record(kHeadTemplateBytes, 0);
        int nLeft = nSum;
        for (int i = 0; i < kFeatureGridBytes; ++i) {
            int v = std::min(nLeft, 255);
            record[24 + 2 * i] = static_cast<uint8_t>(v);
            record[25 + 2 * i] = 1;
            nLeft -= v;
        }
        ASSERT_EQ(nLeft, 0);
        std::vector<uint8_t> table(kWeightedDifferenceTableBytes, 255);
        for (int d = 0; d < 256; ++d)
            table[256 + d] = static_cast<uint8_t>(d);
        ModelWriter writer;
        writer.AddHeadTemplate(record.data());
        writer.SetWeightedDifferenceTable(table.data());
        std::vector<uint8_t> model;
        ASSERT_TRUE(writer.Build(&model));
        ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
        InitEngineTables();
        MakePage(400, 300);
        AddStaff(100, 20, 20, 380, 0, 2, false);
        HeadCandidate candidate = {0, 1, 200, 225, GetStaffStepY(0, 1, 212), 0, 0};
        int nKind = 0;
        EXPECT_EQ(RateHeadCandidate(candidate, 0, &nKind), nSum);
        EXPECT_EQ(nKind, nSum <= 3400 ? 0 : -1);
        // The list's rating stops summing past the limit; at the limit it must still keep the distance.
        HeadCandidateList list = {};
        InitHeadCandidateList(&list);
        ReserveHeadCandidates(&list, 1);
        list.pstRecords[list.nCount++] = candidate;
        RateHeadCandidates(&list, 0);
        EXPECT_EQ(list.pstRecords[0].nValidity, nSum <= 3400 ? nSum : kHeadRejected);
        FreeHeadCandidateList(&list);
        ResetAnalysis();
    }
}

TEST_F(NoteHeadSearchTest, ABoxLargerThanTheHeadGridIsRefused)
{
    InstallHeadModel(m_templates);
    MakePage(600, 400);
    AddStaff(100, 20, 20, 580, 0);
    // 0.105 wider on each side and 1.24 spaces high: 401 columns make a box of more than 10000 pixels.
    HeadCandidate candidate = {0, 1, 100, 501, GetStaffStepY(0, 1, 300), 0, 0};
    int nKind = 0;
    EXPECT_EQ(RateHeadCandidate(candidate, 0, &nKind), kHeadRejected);
    EXPECT_EQ(nKind, -1);
}

// Large staff spaces: the edge templates are sized for the staff instead of a fixed table (run
// under AddressSanitizer to see that nothing is written past them).
TEST_F(NoteHeadSearchTest, LargeStaffSpacesAreSearchedWithinTheirTemplates)
{
    for (int nSpace : {60, 80}) {
        SCOPED_TRACE(nSpace);
        // At 80 pixels a head's box no longer fits the head grid, so templates are measured at 60.
        std::vector<std::vector<uint8_t>> templates = MeasureHeadTemplates(60);
        InstallHeadModel(templates);
        MakePage(20 * nSpace, 10 * nSpace);
        AddStaff(3 * nSpace, nSpace, nSpace, 19 * nSpace, 0, nSpace / 10);
        MusicCanvas canvas(20 * nSpace, 10 * nSpace, nSpace);
        canvas.DrawHead(kBlackHead, 8 * nSpace, FixToInt(GetStaffStepY(0, 1, 8 * nSpace)));
        canvas.CopyToPage();
        InitLnHeadpts();
        ASSERT_EQ(FragmentImage(), 0);
        ASSERT_EQ(FindNoteHeads(), 0);
        EXPECT_GE(gHeadSearch.aTemplates[kTiltedLeft].nEndRow, ScaleByStaffSpaceOf(0, 45) + 1);
        if (nSpace == 60) {
            // The head box still fits the head grid: the head is found.
            std::vector<FoundHead> heads = FoundHeads();
            ASSERT_EQ(heads.size(), 1u);
            EXPECT_EQ(heads[0].nStep, 1);
            EXPECT_EQ(heads[0].nKind, 0);
        }
        ResetAnalysis();
    }
}

TEST_F(NoteHeadSearchTest, ARunReachingTheStaffAreaEdgeIsNoHorizontalRun)
{
    MakePage(400, 300);
    AddStaff(100, 20, 100, 300, 0, 2, false);
    EngineRect area = GetAllStavesRect();
    FillRect(150, area.left + 10, 151, area.left + 30);   // inside the area
    FillRect(160, area.right - 20, 161, area.right + 10); // reaches the area's right edge
    std::vector<HorizontalRun> runs(ScanHorizontalRuns(nullptr));
    ASSERT_EQ(ScanHorizontalRuns(runs.data()), 1);
    EXPECT_EQ(runs[0].nRow, 150);
    EXPECT_EQ(runs[0].nStart, area.left + 10);
    EXPECT_EQ(runs[0].nEnd, area.left + 30);
}

TEST_F(NoteHeadSearchTest, EdgePeaksAreStrictLocalMaxima)
{
    MakePage(200, 200);
    AddStaff(50, 20, 0, 200, 0, 2, false);
    HeadPositionLine line = {10, 60, 0, 0, 0, 0};
    std::vector<int> score(200, 0), peaks(200, 0);
    score[20] = 19; // below 20: never a peak
    score[30] = 50; // two equal neighbours: only the left one
    score[31] = 50;
    score[40] = 60; // a strong neighbour within reach hides a weaker column
    score[43] = 100;
    KeepEdgePeaks(line, peaks.data(), score.data(), 12);
    EXPECT_EQ(peaks[20], 0);
    EXPECT_EQ(peaks[30], 50) << "of two equal neighbours the left one";
    EXPECT_EQ(peaks[31], 0) << "the column before it is as high";
    EXPECT_EQ(peaks[40], 0);
    EXPECT_EQ(peaks[43], 100);
}

// The edge score of each column is summed from the rows' votes, which are cleared and added only where
// run ends reach: between two ends far apart nothing of an earlier row or line may leak into the score,
// and each end scores as it would alone.
TEST_F(NoteHeadSearchTest, EdgeVotesCountOnlyWhereRunEndsReach)
{
    MakePage(600, 200);
    AddStaff(50, 20, 0, 600, 0, 2, false);
    NoteHeadSearch& h = gHeadSearch;
    // A rounded left edge, mirrored for the right one.
    const int anLeftEdge[17] = {570, 400, 250, 160, 80, 40, 20, 10, 0, 10, 20, 40, 80, 160, 250, 400, 570};
    MirrorHeadProfile(h.aRightProfiles[0], anLeftEdge);
    PrepareHeadTemplates(0);
    std::vector<std::vector<int>> columns(kHeadColumnArrayCount, std::vector<int>(600));
    for (int k = 0; k < kHeadColumnArrayCount; ++k)
        h.apnColumns[k] = columns[k].data();
    const HeadPositionLine line = {10, 590, 0, 0, 0, 0};
    auto score = [&](std::vector<RunEnd> ends, int nStale) {
        // Row votes as a previous line leaves them.
        for (int k : {kLeftRowVotes, kLeftRowSupport, kRightRowVotes, kRightRowSupport})
            std::fill(columns[k].begin(), columns[k].end(), nStale);
        h.pstLeftEnds = ends.data();
        h.nLeftEndNum = static_cast<int>(ends.size());
        h.pstRightEnds = ends.data();
        h.nRightEndNum = static_cast<int>(ends.size());
        ScoreHeadEdges(line, &h.aTemplates[kTiltedLeft], &h.aTemplates[kTiltedRight]);
        h.pstLeftEnds = h.pstRightEnds = nullptr;
        return std::make_pair(columns[kLeftScore], columns[kRightScore]);
    };
    // A head's edge: ends on the rows around the line, at the same column.
    std::vector<RunEnd> near, far, both;
    for (int r = -8; r <= 8; ++r) {
        near.push_back({150, 3, r});
        far.push_back({450, 3, r});
        both.push_back({150, 3, r});
        both.push_back({450, 3, r});
    }
    const auto alone1 = score(near, 777), alone2 = score(far, 777), together = score(both, 777);
    EXPECT_EQ(together, score(both, 0)) << "what a previous line left changes the scores";
    for (int c = line.nLeft; c < line.nRight; ++c) {
        const int nLeftAlone = c < 300 ? alone1.first[c] : alone2.first[c];
        const int nRightAlone = c < 300 ? alone1.second[c] : alone2.second[c];
        ASSERT_EQ(together.first[c], nLeftAlone) << "left score at column " << c;
        ASSERT_EQ(together.second[c], nRightAlone) << "right score at column " << c;
    }
    EXPECT_GT(*std::max_element(together.first.begin() + 100, together.first.begin() + 200), 0);
    EXPECT_EQ(together.first[300], 0);
    EXPECT_EQ(together.second[300], 0);
    for (int k = 0; k < kHeadColumnArrayCount; ++k)
        h.apnColumns[k] = nullptr;
}

} // namespace

// The rating reads a candidate's features from the page's words; they must be those of the box as
// copied pixel by pixel with its pinholes filled. The page holds random ink (dense enough for many
// pinholes, some at the box's border) and the boxes cross word boundaries of the page and of the box,
// and the page's edges.
TEST_F(NoteHeadSearchTest, HeadFeaturesReadFromThePageEqualThoseOfTheCopiedBox)
{
    MakePage(330, 160);
    uint32_t nSeed = 12345;
    for (int r = 0; r < 160; ++r)
        for (int c = 0; c < 330; ++c) {
            nSeed = nSeed * 1103515245u + 12345u;
            if ((nSeed >> 16) % 100 < 80)
                SetBlack(r, c);
        }
    struct Box
    {
        int nRow, nLeft, nRight, nKind, nSpace;
        bool bFits; // false: larger than the head grid
    };
    const Box boxes[] = {
        {80, 40, 62, 0, 20, true},   {80, 40, 62, 1, 20, true},    {80, 40, 62, 2, 20, true},
        {80, 40, 62, 4, 20, true},   {80, 0, 20, 0, 20, true},     {3, 100, 125, 0, 20, true},
        {155, 300, 329, 2, 20, true}, {80, 310, 340, 0, 20, true}, {80, 60, 190, 1, 14, true},
        {80, 20, 150, 2, 10, true},  {80, 63, 66, 4, 20, true},    {80, 95, 97, 0, 3, true},
        {-6, 200, 230, 0, 20, true}, {80, 5, 300, 0, 30, false},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(testing::Message() << b.nRow << " " << b.nLeft << ".." << b.nRight << " kind " << b.nKind);
        const int nCentreY = b.nRow * 1024 + 300;
        std::vector<uint8_t> grid(kHeadGridPixels);
        int nWidth = 0;
        int nHeight = 0;
        ASSERT_EQ(CropHeadBox(grid.data(), &nWidth, &nHeight, nCentreY, b.nLeft, b.nRight, b.nKind, b.nSpace * 1024),
                  b.bFits);
        uint8_t expected[kFeatureGridBytes] = {};
        if (b.bFits)
            ComputeHeadFeatures(expected, grid.data(), nWidth, nHeight);
        uint8_t features[kFeatureGridBytes] = {};
        ASSERT_EQ(MeasureHeadBox(features, nCentreY, b.nLeft, b.nRight, b.nKind, b.nSpace * 1024), b.bFits);
        EXPECT_TRUE(std::equal(features, features + kFeatureGridBytes, expected));
    }
}
