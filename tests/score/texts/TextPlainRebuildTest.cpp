// A text's words read straight from a block's bytes, the blank test of a block, and the rebuilding of a text
// from its own words in one look: its own, or the score's for its kind where the text's font cannot be drawn.
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CMTextEditor.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/OldTextLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// ---- words read from the bytes

struct RawTextCase
{
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // the other cases' names.
    const char* name;
    // Four bytes of length, highest byte first, then units of two bytes, lowest byte first. The
    // length counts bytes, not units: a 2 allows one unit.
    std::vector<unsigned char> bytes;
    QString expected;
};

class BlockRawTextTest : public ::testing::TestWithParam<RawTextCase>
{
};

TEST_P(BlockRawTextTest, ReadsTheUnitsItHoldsAndNeverPastItsBytes)
{
    const RawTextCase& c = GetParam();
    // More words follow the given bytes in memory: a read past the size would take them in.
    std::vector<unsigned char> memory = c.bytes;
    // The first case claims 100 bytes but has only two. A reader that trusted the length would go
    // on into these bytes and return more than "A".
    memory.insert(memory.end(), 256, 'Z');
    EXPECT_EQ(GetBlockRawText(memory.data(), static_cast<int>(c.bytes.size())), c.expected);
}

// The cases cover the ways a read can end: the length, the end of the bytes, the 0x1A marker, a
// zero unit, or half a unit. In the little-endian case the second unit is the bytes 00 01, that is
// U+0100: a reader that stopped at a single zero byte, or swapped the bytes, would lose it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockRawTextTest,
    ::testing::Values(
        RawTextCase{"LengthBeyondTheBytesReadsWhatIsThere", {0, 0, 0, 100, 'A', 0}, QStringLiteral("A")},
        RawTextCase{
            "NegativeLengthReadsWhatIsThere", {0xFF, 0xFF, 0xFF, 0xFE, 'B', 0, 'C', 0}, QStringLiteral("BC")},
        RawTextCase{"TheLengthFieldLimitsTheUnits", {0, 0, 0, 2, 'x', 0, 'y', 0}, QStringLiteral("x")},
        RawTextCase{
            "CutBeforeTheEndMarker", {0, 0, 0, 8, 'x', 0, 'y', 0, 0x1A, 0, 'z', 0}, QStringLiteral("xy")},
        RawTextCase{"EndsAtTheFirstZeroUnit", {0, 0, 0, 6, 'a', 0, 0, 0, 'b', 0}, QStringLiteral("a")},
        RawTextCase{"UnitsAreLittleEndian",
                    {0, 0, 0, 4, 0xE9, 0x00, 0x00, 0x01},
                    QString::fromUtf16(u"\u00E9\u0100")},
        RawTextCase{"AnOddByteIsNoUnit", {0, 0, 0, 3, 'q', 0, 'r'}, QStringLiteral("q")},
        RawTextCase{"NoLengthFieldNoText", {0, 0, 1}, QString()}),
    [](const ::testing::TestParamInfo<RawTextCase>& info) { return std::string(info.param.name); });

CMTE_FontInfo Font(const QString& family, short size)
{
    CMTE_FontInfo font;
    font.faceName = CMString(family);
    font.nSize = size;
    return font;
}

// The hand-written cases above fix the format; this one checks that blocks really made by the
// program follow it, with a letter outside ASCII among the words.
TEST(BlockRawText, ReadsTheWordsOfABlockTheEditorWrote)
{
    const QByteArray block =
        CScTextMsg::MakeBlock({QStringLiteral("Allegro \u00E0 tempo")}, Font("Liberation Sans", 12));
    ASSERT_FALSE(block.isEmpty());
    EXPECT_EQ(GetBlockRawText(reinterpret_cast<const unsigned char*>(block.constData()), block.size()),
              QStringLiteral("Allegro \u00E0 tempo"));
}

// ---- the blank test of a block

struct BlankCase
{
    const char* name;
    // Chooses which maker builds the block, and is also passed on to tell BlockHasText how to read
    // it.
    bool oldLayout;
    QStringList lines;
    bool hasText;
};

class BlockHasTextTest : public ::testing::TestWithParam<BlankCase>
{
};

TEST_P(BlockHasTextTest, TellsWordsFromWhatAnEmptiedBoxLeaves)
{
    const BlankCase& c = GetParam();
    const CMTE_FontInfo font = Font("Liberation Sans", 12);
    QByteArray block =
        c.oldLayout ? OldTextLayout::Make(c.lines, font) : CScTextMsg::MakeBlock(c.lines, font);
    ASSERT_FALSE(block.isEmpty());
    // The block is passed by address because the call may replace it. The checks below therefore
    // look at what the call left, not at what was made above.
    EXPECT_EQ(BlockHasText(&block, c.oldLayout), c.hasText);
    // An old-layout block is handed back in the current layout, holding the same words.
    EXPECT_TRUE(OldTextLayout::IsStoredBlock(block));
    // Each case has a single line, so joining with nothing gives back exactly that line.
    if (c.hasText) {
        EXPECT_EQ(QString(CMTextEditor::GetPlainText(block)), c.lines.join(QString()));
    }
}

// One space and three spaces are what an emptied box leaves, while two count as typed. A test that
// merely trimmed the words would get the two-space case wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockHasTextTest,
    ::testing::Values(BlankCase{"Nothing", false, {QString()}, false},
                      BlankCase{"OneSpace", false, {QStringLiteral(" ")}, false},
                      BlankCase{"ThreeSpaces", false, {QStringLiteral("   ")}, false},
                      BlankCase{"TwoSpacesWereTyped", false, {QStringLiteral("  ")}, true},
                      BlankCase{"AWord", false, {QStringLiteral("p")}, true},
                      BlankCase{"OldLayoutWord", true, {QStringLiteral("pizz.")}, true},
                      BlankCase{"OldLayoutNothing", true, {QString()}, false}),
    [](const ::testing::TestParamInfo<BlankCase>& info) { return std::string(info.param.name); });

// ---- rebuilding a text from its words

class TextPlainRebuildTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
        ASSERT_TRUE(m_score);
        m_page = m_score->GetFirstPageWithSystem();
        ASSERT_NE(m_page, nullptr);
        // The look the score gives common texts, unlike every text's own below in each field.
        CMFontProperty* common = m_score->GetGlobalFontPropertiesOfTextKind(CScTextMsg::kKindCommon);
        common->SetFontName(CMString(QStringLiteral("Liberation Mono")));
        // No test expects this size: the texts have sizes of their own, 22 or 16, that must
        // survive. A 9 in a result would show that the size was wrongly taken over with the rest
        // of the look.
        common->SetFontSize(9);
        common->SetFontStyle(2);
        common->SetColor(CMColorRef(0, 0, 200));
        common->SetHSpace(1);
        common->SetVSpaceMode(true);
        common->SetVSpaceValue(0);
        common->SetLineAdjust(1);
    }
    // Gives a text in the current layout. Its kind is left as made, and the tests rely on that
    // being the common kind, whose look SetUp changes.
    CScTextMsg* AddText(const QString& words)
    {
        auto* text = CScTextMsg::CreateFromString(words, Font("Liberation Sans", 12));
        text->SetSuperObject(m_page);
        m_page->AddSubObject(text);
        return text;
    }
    static CMTE_Property OwnLook(const QString& family, int size)
    {
        CMTE_Property own;
        own.SetFontName(CMString(family));
        own.SetFontSize(size);
        own.SetFontStyle(1);
        own.SetColor(CMColorRef(200, 0, 0));
        own.SetHSpace(4);
        own.SetVSpaceMode(false);
        own.SetVSpaceValue(7);
        own.SetLineAdjust(2);
        return own;
    }
    // Steps that can still be undone: all recorded actions less those waiting for a redo. One
    // finished step with nothing undone gives 1 - 0 = 1.
    int UndoSteps()
    {
        return m_score->GetActionManager()->GetActionCount() - m_score->GetActionManager()->GetRedoCount();
    }

    std::unique_ptr<CScScore> m_score;
    CScPage* m_page = nullptr;
};

struct RepairCase
{
    const char* name;
    QString family;
    bool repaired; // the score's look replaces the text's
};

// The fixture already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class TextFontRepairTest : public TextPlainRebuildTest, public ::testing::WithParamInterface<RepairCase>
{
};

TEST_P(TextFontRepairTest, AFamilyTheSystemCannotDrawTakesTheKindsLookButKeepsItsSize)
{
    const RepairCase& c = GetParam();
    CScTextMsg* text = AddText(QStringLiteral("x"));
    const CMTE_Property own = OwnLook(c.family, 22);
    // The first call plants the look, drawable or not. Only the second call, without a property,
    // has to decide between the text's own look and the score's.
    ASSERT_TRUE(text->SetPlainText(QStringLiteral("dolce\ncantabile"), &own));
    ASSERT_EQ(QString(text->GetTextProperty().GetFontName()), c.family)
        << "a given property is taken as it is";

    ASSERT_TRUE(text->SetPlainText(QStringLiteral("dolce\ncantabile"), nullptr));
    const CMTE_Property now = text->GetTextProperty();
    // The lambda is called on the spot so that both branches yield a property. It sets no size,
    // because the size is compared with 22 in either case.
    const CMTE_Property expected = c.repaired ? [] {
        CMTE_Property look;
        look.SetFontName(CMString(QStringLiteral("Liberation Mono")));
        look.SetFontStyle(2);
        look.SetColor(CMColorRef(0, 0, 200));
        look.SetHSpace(1);
        look.SetVSpaceMode(true);
        look.SetVSpaceValue(0);
        look.SetLineAdjust(1);
        return look;
    }()
                                              : own;
    EXPECT_EQ(QString(now.GetFontName()), QString(expected.GetFontName()));
    EXPECT_EQ(now.GetFontSize(), 22) << "a size that was set stays";
    EXPECT_EQ(now.GetFontStyle(), expected.GetFontStyle());
    EXPECT_EQ(now.GetColor().GetRGB(), expected.GetColor().GetRGB());
    EXPECT_EQ(now.GetHSpace(), expected.GetHSpace());
    EXPECT_EQ(now.GetVSpaceMode(), expected.GetVSpaceMode());
    EXPECT_EQ(now.GetVSpaceValue(), expected.GetVSpaceValue());
    // Own and common look differ in all the fields compared here, so a repair that forgot one of
    // them would fail on that line.
    EXPECT_EQ(now.GetLineAdjust(), expected.GetLineAdjust());
    // The font record that measures and writes the text follows its block.
    EXPECT_EQ(text->GetFont().family(), QString(expected.GetFontName()));
    EXPECT_EQ(QString(text->GetText()), QStringLiteral("dolce\ncantabile"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFontRepairTest,
    ::testing::Values(RepairCase{"NotInstalled", QStringLiteral("Nowhere Grotesk Display"), true},
                      RepairCase{"Installed", QStringLiteral("Liberation Serif"), false},
                      // Drawn by the metric-compatible family our font set-up maps it to.
                      RepairCase{"StandsInForAWindowsFamily", QStringLiteral("Arial"), false}),
    [](const ::testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.name); });

TEST_F(TextPlainRebuildTest, AScoreWhoseLookNamesNoFamilyLeavesTheTextItsOwn)
{
    // Leaves the score with no family to offer. The text then keeps its own name, even though that
    // family cannot be drawn, instead of ending up with none.
    m_score->GetGlobalFontPropertiesOfTextKind(CScTextMsg::kKindCommon)->SetFontName(CMString());
    CScTextMsg* text = AddText(QStringLiteral("x"));
    const CMTE_Property own = OwnLook(QStringLiteral("Nowhere Grotesk Display"), 22);
    ASSERT_TRUE(text->SetPlainText(QStringLiteral("dolce"), &own));
    ASSERT_TRUE(text->SetPlainText(QStringLiteral("dolce"), nullptr));
    EXPECT_EQ(QString(text->GetTextProperty().GetFontName()), QStringLiteral("Nowhere Grotesk Display"));
    EXPECT_EQ(text->GetFont().family(), QStringLiteral("Nowhere Grotesk Display"));
}

TEST_F(TextPlainRebuildTest, NoWordsChangeNothing)
{
    CScTextMsg* text = AddText(QStringLiteral("Andante"));
    // A copy by value, so it keeps the old bytes even if the text's block is replaced.
    const QByteArray before = text->GetBuffer();
    // Empty words are refused with false, and the block stays the same byte for byte, so a failed
    // reading cannot wipe out a text.
    EXPECT_FALSE(text->SetPlainText(QString(), nullptr));
    EXPECT_EQ(text->GetBuffer(), before);
}

TEST_F(TextPlainRebuildTest, AnOldLayoutTextIsRebuiltInTheCurrentOneInOneUndoableStep)
{
    auto* text = CScTextMsg::MakeTextMsg(m_page, {QStringLiteral("Sonate"), QStringLiteral("op. 2")},
                                         Font("Recognised Face", 16), CScTextMsg::kKindCommon);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->IsOlded());
    const QByteArray before = text->GetBuffer();
    // Starts the history at zero, which lets UndoSteps below count only the rebuilding.
    m_score->GetActionManager()->Reset();
    CMString name(QStringLiteral("Rebuild"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MOFS"), m_score.get(), &name, true));
    const QString words = text->NormalizePlainText();
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);

    EXPECT_FALSE(text->IsOlded());
    EXPECT_EQ(QString(text->GetText()), QStringLiteral("Sonate\nop. 2"));
    EXPECT_EQ(words, QString(text->GetRawPlainText()));
    // The made text's family is not installed, so the score's look replaces it, while the size of
    // 16 it was made with stays.
    EXPECT_EQ(QString(text->GetTextProperty().GetFontName()), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(text->GetTextProperty().GetFontSize(), 16);
    // The rebuilding changes the layout mark, the block and the look, yet all of it has to land in
    // the one open step.
    EXPECT_EQ(UndoSteps(), 1);

    m_score->GetActionManager()->Undo();
    EXPECT_TRUE(text->IsOlded());
    // Undo has to bring back the layout mark together with the old bytes, since the mark tells how
    // those bytes are to be read.
    EXPECT_EQ(text->GetBuffer(), before);
}

TEST_F(TextPlainRebuildTest, ABlockTheEditorCannotLoadIsRebuiltFromTheWordsItsBytesHold)
{
    CScTextMsg* text = AddText(QStringLiteral("Presto"));
    // The text part whole, the style part cut short.
    const QByteArray whole = text->GetBuffer();
    // Four bytes of length, then seven units of two bytes for the six letters and the unit that
    // closes them, then 10 bytes of what follows: 4 + 14 + 10 = 28 bytes. The words are whole, but
    // the rest breaks off.
    const QByteArray cut = whole.left(4 + 2 * 7 + 10);
    // Makes sure of the premise: if the editor could still read the cut block, the test would pass
    // without the words ever being taken from the raw bytes.
    ASSERT_TRUE(QString(CMTextEditor::GetPlainText(cut)).isEmpty()) << "the editor refuses the cut block";
    ASSERT_TRUE(text->SetBuffer(cut));

    EXPECT_EQ(text->NormalizePlainText(), QStringLiteral("Presto"));
    // The returned words alone would not show a repair. That the editor reads the stored block
    // again proves that the text itself was rewritten.
    EXPECT_EQ(QString(CMTextEditor::GetPlainText(text->GetBuffer())), QStringLiteral("Presto"));
}

} // namespace
