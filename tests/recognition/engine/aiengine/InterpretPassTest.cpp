// The stage-99 interpretation as a whole, and the note-head test of the engine's bar building.

#include "InterpretFixture.h"

#include "recognition/engine/aiengine/BarChecks.h"
#include "recognition/engine/aiengine/InterpretPass.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/links/ObjectRegistry.h"

using namespace interprettest;

namespace {

// Builds small pages by hand, runs the whole interpretation on them and looks at the result tree.
// The symbol list stays empty, so what changes in the tree comes from the clean-up that runs
// regardless of symbols; one test demands no change at all, the other a repair. The bar line check
// is tried on its own, on note heads put straight into the head table.
class InterpretPassTest : public InterpretTest
{
};

// Every record of every bar, byte for byte, with the bar counts.
std::vector<unsigned char> TreeBytes()
{
    // The bytes are raw records, any pointers and padding in them included, so two results compare
    // only within one run on the same tree. The counts are cut to one byte, enough for these small
    // pages.
    std::vector<unsigned char> bytes;
    const SEMPage& page = gOcrMusicData.pPages[0];
    for (int i = 0; i < page.nSystemCount; ++i) {
        const SEMSystem& system = page.pSystems[i];
        bytes.push_back(static_cast<unsigned char>(system.nStaffCount));
        for (int j = 0; j < system.nStaffCount; ++j) {
            const SEMStaff& staff = system.pStaves[j];
            bytes.push_back(static_cast<unsigned char>(staff.nBarCount));
            // Dynamics and texts of a staff are compared by their number alone, not by content.
            bytes.push_back(static_cast<unsigned char>(staff.nDynamicCount));
            bytes.push_back(static_cast<unsigned char>(staff.nTextCount));
            for (int k = 0; k < staff.nBarCount; ++k) {
                const SEMBar& bar = staff.pBars[k];
                const auto* p = reinterpret_cast<const unsigned char*>(bar.pMsgs);
                bytes.insert(bytes.end(), p, p + sizeof(SEMMsg) * static_cast<size_t>(bar.nMsgCount));
            }
        }
    }
    return bytes;
}

TEST_F(InterpretPassTest, ACleanPageWithAnEmptySymbolListIsLeftAsItIs)
{
    MakePageWithStaves({0, 0});
    for (int j = 0; j < 2; ++j) {
        const int nMiddle = GetStaffMiddleLineY(j, 600);
        AddBarAt(0, j, 100, 599);
        AppendMsgCopy(GetCurrentOcrBar(0, j), Chord(0, j, 300, {0}));
        // Each bar ends with a bar line at its own last column; a bar without one would be given
        // an invented one, as the next test shows, and the bytes would differ.
        AppendMsgCopy(GetCurrentOcrBar(0, j), Barline(kBarlineSingle, 599, nMiddle));
        AddBarAt(0, j, 600, 1099);
        AppendMsgCopy(GetCurrentOcrBar(0, j), Chord(0, j, 800, {-2, 1}, false));
        AppendMsgCopy(GetCurrentOcrBar(0, j), Barline(kBarlineSingle, 1099, nMiddle));
    }
    ASSERT_EQ(gnRecogSymbolNum, 0);
    const std::vector<unsigned char> before = TreeBytes();
    InterpretRecognizedSymbols();
    EXPECT_EQ(TreeBytes(), before);
}

TEST_F(InterpretPassTest, TheCleanUpStillRunsWithAnEmptySymbolList)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 599);
    AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, 300, {0}));
    // The same chord at the same column again: one of the two has to go.
    AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, 300, {0}));
    AddBarAt(0, 0, 600, 1099);
    InterpretRecognizedSymbols();
    EXPECT_EQ(Bar(0, 0, 0).nMsgCount, 2); // one of the twins, and an invented bar line
    // The bar held two records before the call as well, so the count alone would not show a
    // change; the type of the second record does.
    EXPECT_EQ(Bar(0, 0, 0).pMsgs[1].nType, kMsgBarline);
}

class BarlineHeadsTest : public InterpretTest
{
protected:
    // Two staves of one system, and a head at column 395 on each listed staff, registered like
    // the note-head search registers its heads.
    void MakeHeads(const std::vector<int>& staves)
    {
        MakePageWithStaves({0, 0});
        // The registry has to be set up before RegisterObjectPoint enters the heads in it.
        InitLnHeadpts();
        const int n = static_cast<int>(staves.size());
        // Without heads there is nothing to allocate or register; the page itself is already made.
        if (n == 0)
            return;
        ASSERT_EQ(EngineAlloc(&gNoteHeads.pstNote, n * static_cast<int>(sizeof(NoteHead))), 1);
        gNoteHeads.nNoteNum = n;
        gNoteHeads.nNoteRoom = n;
        for (int i = 0; i < n; ++i) {
            NoteHead& head = gNoteHeads.pstNote[i];
            head.nStaff = staves[static_cast<size_t>(i)];
            head.nLeft = 395;
            head.nRight = 410;
            // Column 400 lies within the head's 395 to 410, so the head sits on the middle line of
            // its own staff.
            head.nRow = GetStaffMiddleLineY(head.nStaff, 400);
            // The index i links the registered point to its entry in gNoteHeads, so both must be
            // filled in the same order.
            RegisterObjectPoint(4, i, head.nRow, head.nLeft);
        }
    }
};

TEST_F(BarlineHeadsTest, AColumnWithHeadsOnEveryStaffIsNoBarLine)
{
    struct Case
    {
        const char* pszName;
        std::vector<int> staves;
        int nKind;
        bool bCovered;
    };
    // One staff without a head is enough to leave the column free, and for a double bar line the
    // heads do not count at all.
    const Case cases[] = {
        {"heads on both staves", {0, 1}, kBarlineSingle, true},
        {"a thin-thick candidate too", {0, 1}, kBarlineThinThick, true},
        {"heads on the upper staff only", {0}, kBarlineSingle, false},
        {"a double bar line is never rejected", {0, 1}, kBarlineDouble, false},
        {"no heads", {}, kBarlineSingle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        MakeHeads(c.staves);
        // The column is passed relative to the staff's left edge, while the heads are stored in
        // page columns.
        EXPECT_EQ(IsColumnCoveredByNoteHeads(0, c.nKind, 400 - kStaffLeft), c.bCovered);
        // Three spaces away from the heads the column is free.
        EXPECT_FALSE(IsColumnCoveredByNoteHeads(0, c.nKind, 460 - kStaffLeft));
        // Each case builds its own page and head table, so the last one is cleared first.
        ResetAnalysis();
    }
}

} // namespace
