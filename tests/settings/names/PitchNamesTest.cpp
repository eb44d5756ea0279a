/*
 * Checks the index-based name lookups at and just beyond the ends of their ranges; the fixture
 * registers the string tables they read.
 */
#include "../env/EnvFixture.h"

#include "foundation/strings/CMStringList.h"
#include "settings/names/PitchNames.h"

namespace envtest {
namespace {

class PitchNamesTest : public EnvTest
{
};

TEST_F(PitchNamesTest, NamesByIndex)
{
    // Valid pitch indexes run from 0 to 21, and the neighbours -1 and 22 give an empty name
    // instead of failing.
    const struct
    {
        int index;
        const char* name;
    } pitches[] = {{-1, ""}, {0, "B#"}, {3, "Db"}, {9, "Fb"}, {19, "B"}, {20, "Cb"}, {21, "H"}, {22, ""}};
    for (const auto& pitch : pitches)
        EXPECT_EQ(GetPitchName(pitch.index), QString::fromUtf8(pitch.name)) << pitch.index;

    EXPECT_EQ(GetPaperSizeName(1), QStringLiteral("A4 (210×297)"));
    EXPECT_EQ(GetPaperSizeName(15), QStringLiteral("Other..."));
    EXPECT_TRUE(GetPaperSizeName(16).isEmpty());
    EXPECT_FALSE(GetStepText(10).isEmpty());
    EXPECT_TRUE(GetStepText(11).isEmpty());
    EXPECT_TRUE(GetStepText(-1).isEmpty());
    // Index 11 is compared with the table entry itself, so the check does not depend on the
    // wording.
    EXPECT_EQ(GetFileNameText(11), LoadTableString(7, 18));
}

} // namespace
} // namespace envtest
