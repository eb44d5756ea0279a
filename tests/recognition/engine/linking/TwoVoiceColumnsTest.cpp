// Two voices in one column through the whole engine: an up-stem chord over a down-stem chord, their
// heads touching. Where both stems end in one printed head, the voices sound it in unison and each
// chord keeps it; where a stem only passes beside the other voice's head, that head stays with its own.

#include "recognition/engine/heads/HeadPage.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"

#include <algorithm>
#include <vector>

using namespace headtest;

namespace {

class TwoVoiceColumns : public EnginePageTest
{
};

// One column: the up-stem chord's head rows and the down-stem chord's (page rows; a row in both is
// one printed head), and the pitch positions the engine must give each chord.
struct Column
{
    const char* pszWhat;
    std::vector<int> upRows;
    std::vector<int> downRows;
    std::vector<int> upPitches;
    std::vector<int> downPitches;
};

// Staff of five two-pixel lines (space 20) at rows 200..; the middle line is pitch position 0, a step
// is 10 px. Every up stem rises 70 px above its top head, every down stem falls 70 px below its lowest.
const std::vector<Column>& Columns()
{
    static const std::vector<Column> columns = {
        // The upper voice's one head is the lower voice's top head: both stems end in it.
        {"unison at the lower voice's top", {230}, {230, 260, 280}, {-1}, {-1, 2, 4}},
        // The same with a chord above: the upper voice's lowest head is the shared one.
        {"unison at the upper voice's bottom", {190, 230}, {230, 260}, {-5, -1}, {-1, 2}},
        // The up stem stops at its own lowest head, a third above the lower voice's head it touches.
        {"up stem passing a head a third below", {210, 230}, {250}, {-3, -1}, {1}},
        // The down stem starts at its own top head, a third below the upper voice's head.
        {"down stem passing a head a third above", {230}, {250, 270}, {-1}, {1, 3}},
    };
    return columns;
}

CxImage* DrawColumns()
{
    const int nWidth = 1600, nHeight = 600;
    MusicCanvas canvas(nWidth, nHeight, 20);
    for (int k = 0; k < 5; ++k)
        canvas.FillRect(200 + 20 * k, 100, 202 + 20 * k, 1500);
    int x = 300;
    for (const Column& column : Columns()) {
        std::vector<int> rows = column.upRows;
        rows.insert(rows.end(), column.downRows.begin(), column.downRows.end());
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        int nRight = x;
        for (int y : rows)
            nRight = canvas.DrawHead(kBlackHead, x, y).nRight;
        const int nUpTop = column.upRows.front(), nUpBottom = column.upRows.back();
        canvas.FillRect(nUpTop - 70, nRight - 3, nUpBottom, nRight);
        const int nDownTop = column.downRows.front(), nDownBottom = column.downRows.back();
        canvas.FillRect(nDownTop, x, nDownBottom + 70, x + 3);
        x += 280;
    }
    canvas.FillRect(200, 1496, 282, 1500);
    return PageImageOf(canvas.Image());
}

struct ReadChord
{
    int nColumn;
    bool bUp;
    std::vector<int> pitches;
};

TEST_F(TwoVoiceColumns, AHeadBothStemsEndInIsKeptByBothVoicesAndOnlyThat)
{
    InstallHeadModel(m_templates);
    ResetRecognitionEngine();
    ASSERT_NO_FATAL_FAILURE(RunEngineOnPage(DrawColumns()));
    ASSERT_EQ(gOcrMusicData.m_nPageCount, 1);
    const SEMPage& page = gOcrMusicData.pPages[0];
    ASSERT_EQ(page.nSystemCount, 1);
    const SEMStaff& staff = page.pSystems[0].pStaves[0];
    std::vector<ReadChord> chords;
    for (int b = 0; b < staff.nBarCount; ++b) {
        const SEMBar& bar = staff.pBars[b];
        for (int m = 0; m < bar.nMsgCount; ++m) {
            if (bar.pMsgs[m].nType != kMsgChord)
                continue;
            const SEMChord& chord = bar.pMsgs[m].payload.chord;
            // The result measures a stem's column from the staff's left end, 16 to the staff space.
            ReadChord read{100 + chord.FlagPos.x * 20 / 16, chord.bStemUp != 0, {}};
            for (int k = 0; k < chord.nNoteCount; ++k)
                read.pitches.push_back(chord.notes[k].nPitchPos);
            std::sort(read.pitches.begin(), read.pitches.end());
            chords.push_back(read);
        }
    }
    const std::vector<Column>& columns = Columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        const int nLeft = 300 + 280 * static_cast<int>(c);
        const ReadChord* pUp = nullptr;
        const ReadChord* pDown = nullptr;
        int nInColumn = 0;
        for (const ReadChord& chord : chords) {
            if (chord.nColumn < nLeft - 20 || chord.nColumn > nLeft + 50)
                continue;
            ++nInColumn;
            (chord.bUp ? pUp : pDown) = &chord;
        }
        EXPECT_EQ(nInColumn, 2) << columns[c].pszWhat;
        ASSERT_NE(pUp, nullptr) << columns[c].pszWhat;
        ASSERT_NE(pDown, nullptr) << columns[c].pszWhat;
        EXPECT_EQ(pUp->pitches, columns[c].upPitches) << columns[c].pszWhat;
        EXPECT_EQ(pDown->pitches, columns[c].downPitches) << columns[c].pszWhat;
    }
}

} // namespace
