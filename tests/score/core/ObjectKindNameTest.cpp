/*
 * Pins down how GetObjectKindName turns a four-letter kind code into a name from string table 3.
 * The cases cover kinds with their own entry, codes that give "Unknown" and aliases that give an
 * empty text. The string tables have to be registered before a lookup, which the fixture does for
 * each test.
 */
#include "score/core/ObjectKindName.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/KindCode.h"
#include "settings/strings/StringTables.h"

#include <gtest/gtest.h>

namespace {

class ObjectKindNameTest : public ::testing::Test
{
protected:
    // Every test registers the tables itself: the process state is reset after each one.
    void SetUp() override { CreateStringTableRegistry(); }
};

TEST_F(ObjectKindNameTest, ListedKindsTakeTheirOwnEntry)
{
    struct Case
    {
        int nKind;
        // Position in string table 3; it is also printed when a case fails.
        int nEntry;
    };
    // Expected names are loaded by position instead of being spelled out: "TIE " must give the
    // same text as entry 38, whatever that text is.
    const Case cases[] = {{MakeKindCode("TIE "), 38}, {MakeKindCode("BAR "), 25}, {MakeKindCode("SDOC"), 7},
                          {MakeKindCode("ObjL"), 0},  {MakeKindCode("HdFt"), 15}, {MakeKindCode("8VAB"), 54},
                          {MakeKindCode("MDEV"), 79}, {MakeKindCode("MFER"), 87}, {MakeKindCode("RONG"), 88},
                          {MakeKindCode("REPT"), 90}, {MakeKindCode("SELP"), 5}};
    for (const Case& c : cases)
        EXPECT_EQ(GetObjectKindName(c.nKind), LoadTableString(3, c.nEntry)) << c.nEntry;

    // These names are compared as literal text, which also fixes the wording.
    EXPECT_EQ(GetObjectKindName(MakeKindCode("STAI")), CMString("Staff"));
    EXPECT_EQ(GetObjectKindName(MakeKindCode("NSYS")), CMString("System"));
    EXPECT_EQ(GetObjectKindName(MakeKindCode("BLST")), CMString("SystemStaff"));
}

TEST_F(ObjectKindNameTest, UnlistedKindsAreUnknownAndAliasesAreNameless)
{
    // Besides unlisted letter codes, the plain numbers 0 and -1 must get the fallback name too.
    for (int kind :
         {MakeKindCode("SHDI"), MakeKindCode("PSCD"), MakeKindCode("MSPT"), MakeKindCode("ZZZZ"), 0, -1})
        EXPECT_EQ(GetObjectKindName(kind), CMString("Unknown")) << kind;
    // An alias gives an empty text, which a caller can tell apart from "Unknown".
    EXPECT_TRUE(GetObjectKindName(MakeKindCode("ObjA")).IsEmpty());
    EXPECT_TRUE(GetObjectKindName(MakeKindCode("MUND")).IsEmpty());
}

TEST_F(ObjectKindNameTest, ByteOrderOfTheCodeMatters)
{
    // 'SDOC' read the other way round is not a kind.
    const int reversed = MakeActionCode("SDOC");
    EXPECT_EQ(GetObjectKindName(reversed), CMString("Unknown"));
    // The same letters in the right order do have a name, so the result above comes from the byte
    // order alone.
    EXPECT_NE(GetObjectKindName(MakeKindCode("SDOC")), CMString("Unknown"));
}

TEST_F(ObjectKindNameTest, NoKindTakesTheUnusedEntry)
{
    // Four letters and the terminator make five characters per row. Short codes are padded with a
    // blank, as in "BAR ".
    const char kinds[][5] = {"ObjL", "SBOK", "SDOC", "HdFt", "SHDI", "SHDD", "SHDV", "SHDF", "SHDR", "SHDS",
                             "SHDP", "SHNS", "PSCD", "PSCU", "PSdo", "GSTA", "GBAR", "TiSl", "LyMk", "INSL",
                             "INST", "STAI", "BARS", "Drum", "STNM", "STNS", "STNA", "PERC", "PERL", "PAGL",
                             "PAGE", "NSYS", "OSYS", "BLST", "BAR ", "BARL", "CLEF", "KEYS", "SLKC", "TIME",
                             "BNOT", "STEM", "NHED", "RecN", "REST", "TUPL", "BEAM", "TRMO", "BATS", "TIE ",
                             "SLUR", "VARI", "MFER", "ABDA", "MSPT", "ARPE", "BEBR", "RUBR", "BEZI", "BRAC",
                             "CuSy", "MUSY", "ELLI", "IMAG", "LINE", "MULT", "POLY", "RECT", "ROUN", "TEXT",
                             "ROTE", "LYRI", "MLBA", "MBAL", "TRIL", "CRES", "8VAB", "HPE1", "HPE2", "STGL",
                             "OTLI", "HILT", "GLIS", "ENDI", "RONG", "ChoS", "Rhyt", "DYNA", "Expr", "Atic",
                             "GUIT", "SING", "BREP", "MDEV", "GMsg", "GMAs", "CODA", "BNum", "LRST", "REPT",
                             "GPLR", "RhsM", "TEMP", "SRTM", "SELO", "SELR", "SERE", "SELA", "SELP"};
    // Entry 89 lies between 88 for "RONG" and 90 for "REPT", so a mapping that is off by one there
    // would hit it.
    const CMString unused = LoadTableString(3, 89);
    // If the entry loaded as empty, the comparisons below would prove nothing for kinds that have
    // a name.
    ASSERT_FALSE(unused.IsEmpty());
    // The reference keeps each row an array of five characters instead of letting it decay to a
    // pointer.
    for (const auto& text : kinds) {
        const CMString name = GetObjectKindName(MakeKindCode(text));
        EXPECT_NE(name, unused) << text;
    }
}

} // namespace
