// Marks found beside note heads become the heads' articulation flags.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/result/BarContents.h"

using namespace analysistest;

namespace {

class NoteMarks : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1000, 600);
        // Lines at rows 100, 120, 140, 160 and 180.
        AddStaff(kTop, kSpace, 50, 950, 0, 2, false);
    }
    static constexpr int kTop = 100;
    static constexpr int kSpace = 20;
};

TEST_F(NoteMarks, ADashAmongAHeadsLedgerLinesIsNoTenuto)
{
    struct Case
    {
        const char* what;
        int headRow;
        int dashRow;
        bool tenuto;
    };
    const int bottom = kTop + 4 * kSpace;
    const Case cases[] = {
        // A head on the second ledger line over the staff: the first ledger lies a space under it.
        {"first ledger under a high head", kTop - 2 * kSpace, kTop - kSpace, false},
        {"dash a space over a high head", kTop - 2 * kSpace, kTop - 3 * kSpace, true},
        // A head in the space over the second ledger: that ledger lies half a space under it.
        {"second ledger under a head in the space over it", kTop - 5 * kSpace / 2, kTop - 2 * kSpace, false},
        // A low head on the second ledger line under the staff.
        {"first ledger over a low head", bottom + 2 * kSpace, bottom + kSpace, false},
        {"dash a space under a low head", bottom + 2 * kSpace, bottom + 3 * kSpace, true},
        // Inside the staff a dash in a space is a tenuto.
        {"dash in the space over a head in the staff", kTop + 2 * kSpace, kTop + 3 * kSpace / 2, true},
        // A head just over the staff with a dash between it and the top line, in no ledger's row.
        {"dash half a space over the staff", kTop - 3 * kSpace / 2, kTop - kSpace / 2, true},
    };
    for (const Case& c : cases) {
        ResetAnalysis();
        MakePage(1000, 600);
        AddStaff(kTop, kSpace, 50, 950, 0, 2, false);
        NoteHead head = {};
        head.nLeft = 400;
        head.nRight = 426;
        head.nRow = c.headRow;
        head.nStaff = 0;
        head.nKind = 1;
        const int h = AppendNoteHead(head);
        ASSERT_GE(h, 0);
        AddDistinctObject(2, h);
        const int m = AddFoundSymbol(398, c.dashRow - 1, 428, c.dashRow + 1, 50, 10, c.dashRow);
        ASSERT_GE(m, 0);
        AddDistinctObject(50, m);
        LinkObjects(50, m, 11, 2, h, 11, 100);
        AttachNoteMarks();
        EXPECT_EQ(GetNoteTenuto(h) != 0, c.tenuto) << c.what;
    }
}

} // namespace
