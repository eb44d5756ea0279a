// The built-in command table read by code and as its two lists, with and without the user's shortcut set.

#include "editor/commands/CommandTable.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <Qt>
#include <gtest/gtest.h>

namespace {

// Packs four characters into one number, the first in the highest byte: "redo" gives 0x7265646F.
// The parameter is a reference to five chars, four plus the closing null, so a literal of another
// length does not compile.
constexpr unsigned int Code(const char (&text)[5])
{
    // Going through unsigned char first keeps a character above 0x7F from being sign-extended over
    // the bytes beside it.
    return static_cast<unsigned int>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<unsigned int>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<unsigned int>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<unsigned int>(static_cast<unsigned char>(text[3]));
}

// These two equal the bits of Qt::ShiftModifier and Qt::ControlModifier, so a row with both
// compares as 0x06000000.
constexpr unsigned int kShift = 0x02000000u;
constexpr unsigned int kControl = 0x04000000u;

class CommandTableTest : public ::testing::Test
{
protected:
    // The shortcut set index is static and outlives a test. Resetting it here, which gtest does
    // even after a failed ASSERT, keeps index 2 from emptying the lists for the next test.
    void TearDown() override { CDlgPreference_General::ResetStates(); }
};

TEST_F(CommandTableTest, ACodeFindsItsFirstRowInTheCommandListBeforeTheKeyList)
{
    struct Case
    {
        const char* name;
        unsigned int nCode;
        int nKey;
        unsigned int nModifiers;
    };
    const Case cases[] = {
        {"redo, command list", Code("redo"), Qt::Key_Z, kControl | kShift},
        {"no default key", Code("_SFH"), CCommandInfo::kNoKey, 0},
        {"play, key list", Code("PlST"), Qt::Key_Space, 0},
        {"next bar", 57062, Qt::Key_Tab, 0},
        {"small step up", 57132, Qt::Key_Up, kControl | kShift},
        // Twice in the key list: the first row, raw key 0, wins over the second's digit 0.
        {"first of two rows", 57124, 0, 0},
        {"rest", 57097, Qt::Key_Comma, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CCommandInfo* info = CCommandInfo::GetCommandInfo(c.nCode);
        // Ends the test on a missing row, since the checks below read through the pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->nCode, c.nCode);
        EXPECT_EQ(info->nKey, c.nKey);
        EXPECT_EQ(info->nModifiers, c.nModifiers);
    }
    // A code in neither list gives null, whether it is packed from letters or a plain number.
    EXPECT_EQ(CCommandInfo::GetCommandInfo(Code("none")), nullptr);
    EXPECT_EQ(CCommandInfo::GetCommandInfo(57999), nullptr);
}

TEST_F(CommandTableTest, TheListsStartWithTheFileCommandsAndThePlayKeysAndHoldEveryRowFound)
{
    const CCommandInfo* commands = CCommandInfo::GetCommandList();
    const CCommandInfo* keys = CCommandInfo::GetKeyList();
    ASSERT_NE(commands, nullptr);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(commands[0].nCode, Code("new "));
    EXPECT_EQ(keys[0].nCode, Code("PlaF"));
    const int nCommands = CCommandInfo::GetCommandCount();
    const int nKeys = CCommandInfo::GetKeyCount();
    // Reading the row at count - 1 ties each count to its list: a count one too small or too large
    // would miss the expected last code.
    EXPECT_EQ(commands[nCommands - 1].nCode, Code("_IDS"));
    EXPECT_EQ(keys[nKeys - 1].nCode, 57096u);
    // A lookup answers a row of the lists themselves: of the command list, else of the key list.
    const CCommandInfo* undo = CCommandInfo::GetCommandInfo(Code("undo"));
    // The pointer has to lie inside the array, so a lookup that answered with a copy of the row
    // would fail here.
    EXPECT_TRUE(undo >= commands && undo < commands + nCommands);
    const CCommandInfo* jump = CCommandInfo::GetCommandInfo(57059);
    EXPECT_TRUE(jump >= keys && jump < keys + nKeys);
}

TEST_F(CommandTableTest, TheUsersShortcutSetEmptiesBothListsAndEveryLookup)
{
    // With index 2 the lists become null and the counts 0 together, so a loop bounded by the count
    // never touches the null list.
    CDlgPreference_General::SetState_EditShortKeyIndex(2);
    EXPECT_EQ(CCommandInfo::GetCommandList(), nullptr);
    EXPECT_EQ(CCommandInfo::GetKeyList(), nullptr);
    EXPECT_EQ(CCommandInfo::GetCommandCount(), 0);
    EXPECT_EQ(CCommandInfo::GetKeyCount(), 0);
    EXPECT_EQ(CCommandInfo::GetCommandInfo(Code("undo")), nullptr);
    EXPECT_EQ(CCommandInfo::GetCommandInfo(57062), nullptr);
}

} // namespace
