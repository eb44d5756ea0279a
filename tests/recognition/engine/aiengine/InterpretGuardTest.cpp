// With nothing in the recognised-symbol list, the passes that read it leave the page as the engine
// wrote it; the parts that work on the engine's own data still run.

#include "InterpretPageFixture.h"

#include "recognition/engine/aiengine/InterpretPasses.h"

using namespace interprettest;

namespace {

// Puts keys, chords, texts and a dynamic on the page but adds no recognised symbol, so a pass that
// acts anyway has something to alter.
class InterpretGuardTest : public InterpretPageTest
{
protected:
    void SetUp() override
    {
        InterpretPageTest::SetUp();
        BuildPage(20, {{0, 100}, {0, 300}, {1, 600}, {1, 800}});
        AddBrace(0, 0, 1);
        // Both braced staves get key 2, so the key agreement inside InterpretAccidentals finds
        // nothing to change in the snapshot test.
        Put(0, 0, 0, KeySign(2));
        Put(0, 1, 0, KeySign(2));
        for (int i = 0; i < 3; ++i) {
            SEMChord& chord = Put(0, 0, 0, Chord(0, 0, 200 + 40 * i, 60));
            // Put returns the record stored in the bar, so the beam lands there; the last two
            // values run 0/1, 1/1, 1/0.
            chord.beam = SEMBeamInfo{4, 3, i == 0 ? 0 : 1, i == 2 ? 0 : 1};
        }
        Put(0, 1, 1, Chord(0, 1, 700, 340, 2));
        Put(1, 0, 0, Chord(1, 0, 300, 640));
        PutText(0, 0, 200, 260, 95, "dolce");
        PutText(0, 1, 200, 260, 290, "Am7");
        SEMStaff* pStaff = Staff(1, 1);
        GrowDynamics(pStaff);
        pStaff->pDynamics[0] = SEMDynamic{6, 80, 200, 180, 220, {}};
        // Snapshot copies only nDynamicCount entries, so the count must cover the new one.
        pStaff->nDynamicCount = 1;
    }
};

TEST_F(InterpretGuardTest, PassesOfTheRecognisedSymbolsChangeNothingWhileTheListIsEmpty)
{
    ASSERT_EQ(gnRecogSymbolNum, 0);
    const std::string before = Snapshot();
    InterpretNumbers();
    InterpretTuplets();
    InterpretWedges();
    InterpretDynamicWords();
    InterpretChordTexts();
    InterpretArticulations();
    InterpretAccidentals();
    InterpretWords();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(InterpretGuardTest, KeyAgreementStillRunsWithoutRecognisedSymbols)
{
    // SetUp put only the key sign in this bar, hence index 0; key 1 now disagrees with staff 0's
    // 2.
    Bar(0, 1, 0)->pMsgs[0].payload.keySign.nKey = 1;
    InterpretAccidentals();
    EXPECT_EQ(KeysOf(0, 1, 0), std::vector<int>{2});
}

} // namespace
