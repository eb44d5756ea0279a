// Key signatures of braced staves made to agree.

#include "InterpretFixture.h"

#include "recognition/engine/aiengine/AccidentalsAndKeys.h"
#include "recognition/engine/aiengine/InterpretPass.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/StaffConnections.h"

using namespace interprettest;

namespace {

class KeyAgreementTest : public InterpretTest
{
protected:
    // Two staves of one system, joined by a brace (nKind 1) or by bar lines only (nKind 0).
    void MakeGroup(int nKind)
    {
        MakePageWithStaves({0, 0});
        ASSERT_EQ(EngineAlloc(&gpSemPageSymbols, static_cast<int>(sizeof(SEMPageSymbols))), 1);
        ASSERT_EQ(EngineAlloc(&gpSemPageSymbols->pConnections, 2 * static_cast<int>(sizeof(STAFFCONNECTION))),
                  1);
        gpSemPageSymbols->pConnections[0] = STAFFCONNECTION{0, nKind, 1, 0, 1};
        gpSemPageSymbols->pConnections[1] = STAFFCONNECTION{-1, 0, 0, 0, 0};
        gpSemPageSymbols->nConnectionCount = 1;
    }

    static SEMMsg Key(int nKey)
    {
        SEMMsg msg = SignWithRect(kMsgKeySign, SEMRect{130, 90, 150, 190});
        msg.payload.keySign.nKey = nKey;
        return msg;
    }
};

TEST_F(KeyAgreementTest, GroupKeys)
{
    struct Case
    {
        std::vector<int> keys;
        int nKey;
    };
    const Case cases[] = {{{2, 1}, 2}, {{2, -3}, -3}, {{3, -3}, 3}, {{-1, -4}, -4},
                          {{0, 0}, 0}, {{0, -2}, -2}, {{}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ChooseGroupKey(c.keys.data(), static_cast<int>(c.keys.size())), c.nKey)
            << ::testing::PrintToString(c.keys);
}

TEST_F(KeyAgreementTest, BracedStavesEndWithOneKey)
{
    struct Case
    {
        int nKind;
        int nUpper, nLower;
        int nUpperAfter, nLowerAfter;
    };
    const Case cases[] = {{1, 2, 1, 2, 2}, {1, 2, -3, -3, -3}, {0, 2, 1, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nKind << ": " << c.nUpper << " " << c.nLower);
        MakeGroup(c.nKind);
        AddBarAt(0, 0, 100, 1099);
        AppendMsgCopy(GetCurrentOcrBar(0, 0), Key(c.nUpper));
        AddBarAt(0, 1, 100, 1099);
        AppendMsgCopy(GetCurrentOcrBar(0, 1), Key(c.nLower));
        ASSERT_EQ(gnRecogSymbolNum, 0);
        InterpretRecognizedSymbols(); // the agreement runs with an empty symbol list
        EXPECT_EQ(Bar(0, 0, 0).pMsgs[0].payload.keySign.nKey, c.nUpperAfter);
        EXPECT_EQ(Bar(0, 1, 0).pMsgs[0].payload.keySign.nKey, c.nLowerAfter);
        ResetAnalysis();
    }
}

TEST_F(KeyAgreementTest, AStaffWithFewerBarsLendsItsLastKeyAndIsNotReadBeyondItsBars)
{
    MakeGroup(1);
    AddBarAt(0, 0, 100, 599);
    AppendMsgCopy(GetCurrentOcrBar(0, 0), Key(1));
    AddBarAt(0, 0, 600, 1099);
    AppendMsgCopy(GetCurrentOcrBar(0, 0), Key(3));
    // The lower staff has one bar; the record behind it in its array is no bar of the staff.
    AddBarAt(0, 1, 100, 599);
    AppendMsgCopy(GetCurrentOcrBar(0, 1), Key(2));
    AddBar(0, 1);
    AppendMsgCopy(GetCurrentOcrBar(0, 1), Key(-5));
    Staff(0, 1).nBarCount = 1;
    UnifyGroupKeySignatures();
    EXPECT_EQ(Bar(0, 0, 0).pMsgs[0].payload.keySign.nKey, 2);
    EXPECT_EQ(Bar(0, 1, 0).pMsgs[0].payload.keySign.nKey, 2);
    // Bar 1: the upper staff's 3 against the lower staff's last key, 2.
    EXPECT_EQ(Bar(0, 0, 1).pMsgs[0].payload.keySign.nKey, 3);
    EXPECT_EQ(Staff(0, 1).pBars[1].pMsgs[0].payload.keySign.nKey, -5);
    Staff(0, 1).nBarCount = 2; // so that the reset frees it
}

} // namespace
