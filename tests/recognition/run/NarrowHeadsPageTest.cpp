// A piano system printed with slender black heads, a little over a staff space wide (the second music face,
// worn thin by the print): the small-head models fit such heads as well as the black ones do. Recognised,
// its notes are full-size notes that fill their bars, not grace notes that take no time.
#include "RealModelRun.h"

#include "kit/SourceTree.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/run/OcrModelSetup.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <gtest/gtest.h>

namespace {

// The run as the converter makes it: the trained classifier reads the tuplet figures.
class NarrowHeadsPageTest : public RealModelRunTest
{
protected:
    void SetUp() override
    {
        RealModelRunTest::SetUp();
        ASSERT_TRUE(CreateSymbolRecognizer());
        CLoadSem::SetDefaultRecognitionLanguage(QString::fromLatin1(CLoadSem::kWindowRecognitionLanguages));
    }
    void TearDown() override
    {
        CLoadSem::ResetDefaultRecognitionLanguage();
        ReleaseSymbolRecognizer();
        RealModelRunTest::TearDown();
    }
};

TEST_F(NarrowHeadsPageTest, SlenderBlackHeadsAreFullSizeNotesThatFillTheirBars)
{
    CScScore* score = Recognise(kit::SourcePath(QStringLiteral("tests/data/pages/narrow-heads-system.png")));
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(score->GetStaffCount(), 2);
    const struct
    {
        const char* name;
        int chords; // chords and rests of the staff's one bar
    } staves[] = {
        // A chord, a triplet of eighths, a dotted quarter and an eighth.
        {"upper staff", 6},
        // A dotted half and nine thirty-seconds in the time of eight.
        {"lower staff", 10},
    };
    const int wholeTicks = score->GetWholeNoteTicks();
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(staves[s].name);
        CScStaff* staff = score->GetStaffAt(s);
        ASSERT_NE(staff, nullptr);
        CScBar* bar = staff->GetBarAt(0);
        ASSERT_NE(bar, nullptr);
        int chords = 0;
        int graces = 0;
        double quarters = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (!note)
                continue;
            ++chords;
            graces += note->IsGrace() ? 1 : 0;
            quarters += note->GetDurationExact(true) * 4 / wholeTicks;
        }
        EXPECT_EQ(chords, staves[s].chords);
        EXPECT_EQ(graces, 0);
        EXPECT_NEAR(quarters, 4.0, 1e-6);
    }
}

} // namespace
