#include "recognition/engine/text/ChordTexts.h"
#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/text/TextAreas.h"
#include "recognition/engine/text/TextLines.h"

#include "foundation/core/CMString.h"

#include <gtest/gtest.h>

#include <thread>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A text line whose pieces 0 .. n - 1 were each read alone as the given texts.
class ChordTextsTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetRecognitionEngine(); }
    void TearDown() override { ResetRecognitionEngine(); }

    static void FillLine(TextLine* pLine, const std::vector<std::string>& words, int nLeft)
    {
        pLine->nWordNum = static_cast<int>(words.size());
        EngineAllocOrThrow(&pLine->pstWord, static_cast<int>(words.size() * sizeof(TextWord)));
        for (size_t i = 0; i < words.size(); ++i) {
            TextWord& w = pLine->pstWord[i];
            // Words are 15 wide and start 20 apart, so with nLeft 10 the third word spans 50 to 65
            // and neighbours never touch.
            w.nLeft = nLeft + 20 * static_cast<int>(i);
            w.nRight = w.nLeft + 15;
            w.nTop = 100;
            w.nBottom = 120;
            std::strncpy(w.szText, words[i].c_str(), 39);
        }
    }

    static void Install(const std::vector<std::string>& pieces, const std::vector<std::string>& lineWords)
    {
        int n = static_cast<int>(pieces.size());
        EngineAllocOrThrow(&gIndividuals.pstLines, n * static_cast<int>(sizeof(TextLine)));
        gIndividuals.nLineNum = n;
        EngineAllocOrThrow(&gpstIndividualClusters.pClusters, n * static_cast<int>(sizeof(TextCluster)));
        gpstIndividualClusters.nCount = n;
        for (int p = 0; p < n; ++p) {
            // An empty string leaves the piece's line unfilled, which is how a test describes a
            // piece that gave no reading.
            if (!pieces[static_cast<size_t>(p)].empty())
                FillLine(&gIndividuals.pstLines[p], {pieces[static_cast<size_t>(p)]}, 10 + 20 * p);
            // Individual cluster p holds just piece p, so the index of a line in gIndividuals is
            // also the number of its piece.
            gpstIndividualClusters.pClusters[p].nPieceCount = 1;
            EngineAllocOrThrow(&gpstIndividualClusters.pClusters[p].pnPieces, static_cast<int>(sizeof(int)));
            gpstIndividualClusters.pClusters[p].pnPieces[0] = p;
        }
        EngineAllocOrThrow(&gTextLines.pstLines, static_cast<int>(sizeof(TextLine)));
        gTextLines.nLineNum = 1;
        // Starts at 10 like piece 0, so word i of the line and piece i have the same left edge.
        FillLine(&gTextLines.pstLines[0], lineWords, 10);
        EngineAllocOrThrow(&gpstTextLineClusters.pClusters, static_cast<int>(sizeof(TextCluster)));
        gpstTextLineClusters.nCount = 1;
        // The line's cluster names all the pieces, which ties the line to their separate readings.
        gpstTextLineClusters.pClusters[0].nPieceCount = n;
        EngineAllocOrThrow(&gpstTextLineClusters.pClusters[0].pnPieces, n * static_cast<int>(sizeof(int)));
        for (int p = 0; p < n; ++p)
            gpstTextLineClusters.pClusters[0].pnPieces[p] = p;
    }
};

TEST_F(ChordTextsTest, PiecesReadAloneAreCorrectedIntoAChordName)
{
    struct Case
    {
        std::vector<std::string> pieces;
        const char* pszText;
    };
    for (const Case& c : {Case{{"C", "rn", "7"}, "Cm7"}, Case{{"F", "*"}, "F#"}, Case{{"B", "K", "7"}, "Bb7"},
                          Case{{"A", "m", "?"}, "Am7"}}) {
        // The line's own reading is no chord name, so a correct result can only have come from the
        // pieces.
        Install(c.pieces, {"whatever"});
        char text[kChordTextRoom];
        int nIndividual = -1;
        ASSERT_TRUE(CorrectChordText(0, text, &nIndividual)) << c.pszText;
        EXPECT_STREQ(text, c.pszText);
        EXPECT_EQ(nIndividual, 0);
        // One rectangle per contributing piece.
        ASSERT_EQ(gnActualTextNum, static_cast<int>(c.pieces.size()));
        // Piece 1 was placed at 10 + 20 * 1 = 30, so the rectangles follow the order of the
        // pieces.
        EXPECT_EQ(gaAcutualTextRect[1].nLeft, 30);
        ResetRecognitionEngine();
    }
}

TEST_F(ChordTextsTest, TheLineOwnReadingIsTriedWithMForM)
{
    Install({"", ""}, {"A", "M7"});
    char text[kChordTextRoom];
    // Starts at a value no case expects, so the -1 below must have been written by the call.
    int nIndividual = 5;
    // No piece has a reading of its own: the empty piece text is no chord name, the line's is.
    ASSERT_TRUE(CorrectChordText(0, text, &nIndividual));
    EXPECT_STREQ(text, "Am7");
    EXPECT_EQ(nIndividual, -1);
    EXPECT_EQ(gnActualTextNum, 0);
    ResetRecognitionEngine();

    Install({"", ""}, {"Allegro"});
    EXPECT_FALSE(CorrectChordText(0, text, &nIndividual));
    EXPECT_EQ(nIndividual, -1);
    ResetRecognitionEngine();

    // Here the piece texts fail as a chord name and the line's reading wins, yet the index and the
    // one rectangle still come from piece 0, the only piece with a reading.
    Install({"x", ""}, {"A", "M7"});
    ASSERT_TRUE(CorrectChordText(0, text, &nIndividual));
    EXPECT_STREQ(text, "Am7");
    EXPECT_EQ(nIndividual, 0);
    EXPECT_EQ(gnActualTextNum, 1);
}

TEST_F(ChordTextsTest, ReadingOnTheWorkerLeavesTheGuiThreadsLatin1BufferAlone)
{
    CMString gui(QStringLiteral("gui text"));
    // The pointer is held while the worker runs, so a conversion there into a buffer shared
    // between threads would change the text compared at the end.
    const char* pszGui = gui.GetLatin1Buffer();
    char text[kChordTextRoom] = "";
    bool bAccepted = false;
    // The engine's tables are the worker's own: it installs the page's texts and clears them itself.
    std::thread worker([&] {
        Install({"C", "rn", "7"}, {"x"});
        int nIndividual = -1;
        bAccepted = CorrectChordText(0, text, &nIndividual);
        // TearDown runs on the test's own thread, so the worker has to release its tables before
        // it ends.
        ResetRecognitionEngine();
    });
    // The join must come before the checks: the worker writes text and bAccepted by reference.
    worker.join();
    EXPECT_TRUE(bAccepted);
    EXPECT_STREQ(text, "Cm7");
    EXPECT_STREQ(pszGui, "gui text");
}

TEST_F(ChordTextsTest, TheRectangleTableNeverOverflows)
{
    for (int i = 0; i < kActualTextRectRoom + 5; ++i)
        AppendActualTextRect(i, 0, i + 1, 1);
    EXPECT_EQ(gnActualTextNum, kActualTextRectRoom);
    // Each entry's left edge is its index, so the last slot shows that the five surplus rectangles
    // were dropped and did not replace earlier ones.
    EXPECT_EQ(gaAcutualTextRect[kActualTextRectRoom - 1].nLeft, kActualTextRectRoom - 1);
}

TEST_F(ChordTextsTest, PieceCorrections)
{
    struct Case
    {
        const char* pszIn;
        const char* pszOut;
    };
    // Covers two-character misreadings that shrink to one letter, such as "RN" to "m", single
    // characters, and "x", which must pass through unchanged.
    for (Case c : {Case{"RN", "m"}, Case{"0", "o"}, Case{"O", "o"}, Case{"K", "b"}, Case{"k'", "b"},
                   Case{"S", "s"}, Case{"I", "i"}, Case{"M", "m"}, Case{"?", "7"}, Case{"x", "x"}}) {
        // The correction edits its argument in place, so the literal is first copied into a
        // writable array.
        char t[8];
        std::strcpy(t, c.pszIn);
        CorrectChordPieceText(t);
        EXPECT_STREQ(t, c.pszOut) << c.pszIn;
    }
}

} // namespace
