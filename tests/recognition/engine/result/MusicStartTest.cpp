// Where a bar's music starts, past the clef, key and time at the start of its staff: signatures found right
// of that column are not read as the bar's own.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/result/BarContents.h"
#include "recognition/engine/result/ChordWork.h"

#include <climits>
#include <vector>

using namespace analysistest;

namespace {

// Spaces of 20 pixels: the signature zone is the first 210 pixels of a system.
constexpr int kSpace = 20;

class MusicStart : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        ResetChordWork();
        MakePage(1200, 600);
        // The first system indented by twelve spaces, as a first system with part names is; the second
        // starts at the page's margin.
        m_nFirst = AddStaff(100, kSpace, 290, 1150, 0);
        AddStaff(250, kSpace, 290, 1150, 0);
        m_nSecond = AddStaff(400, kSpace, 50, 1150, 1);
    }
    void TearDown() override
    {
        ResetChordWork();
        AnalysisTest::TearDown();
    }
    // The bar's note groups, each a stemless group centred on the given column.
    static void SetGroups(const std::vector<int>& centres)
    {
        gChordWork.nChordWorkCount = 0;
        for (int c : centres) {
            CHORDWORK& record = gChordWork.aChordWork[gChordWork.nChordWorkCount++];
            InitChordWork(&record);
            record.stem = -1;
            record.payload.bVirtualStem = 1;
            record.left = c - kSpace / 2;
            record.right = c + kSpace / 2;
        }
    }
    int m_nFirst = 0;
    int m_nSecond = 0;
};

TEST_F(MusicStart, GroupsInsideTheStaffsOwnSignatureZoneAreNotMusic)
{
    struct Case
    {
        const char* name;
        bool bFirstSystem;
        std::vector<int> centres;
        int nExpected;
    };
    const std::vector<Case> cases = {
        // A stray head in the indented system's key, four spaces in, lies beyond the margin system's zone
        // but inside its own: the music starts at the first note after the time.
        {"stray head in the indented key", true, {290 + 4 * kSpace, 290 + 13 * kSpace}, 290 + 13 * kSpace},
        {"first note just past the indented zone", true, {290 + 11 * kSpace}, 290 + 11 * kSpace},
        {"nothing past the indented zone", true, {290 + 5 * kSpace}, INT_MAX},
        {"margin system keeps its own zone", false, {50 + 4 * kSpace, 50 + 12 * kSpace}, 50 + 12 * kSpace},
        {"no groups", false, {}, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGroups(c.centres);
        EXPECT_EQ(GetMusicStartColumn(c.bFirstSystem ? m_nFirst : m_nSecond), c.nExpected);
    }
}

} // namespace
