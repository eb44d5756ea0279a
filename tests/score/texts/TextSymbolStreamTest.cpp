#include "kit/Bytes.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMFontSize.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CMTextEditor.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextEditView.h"
#include "score/texts/NumberedIndentRepair.h"
#include "score/texts/OldTextLayout.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray PropertiesOf(CScObject* object, void* context = nullptr)
{
    return kit::Written([&](QIODevice* device) { return object->WriteProperties(device, context); });
}

// Reads properties written by another object into the text as a stream of the given version would.
bool ReadAs(CScTextMsg* text, const QByteArray& properties, unsigned short version)
{
    CScStreamContext context;
    context.nVersion = version;
    kit::ReadDevice in(properties);
    return text->ReadObject(in.get(), properties.size(), &context);
}

CMTE_FontInfo Font(const char* family, int size, int style = 0)
{
    CMTE_FontInfo font;
    font.faceName = CMString(QString::fromLatin1(family));
    font.nSize = static_cast<short>(size);
    font.nStyle = static_cast<unsigned char>(style);
    return font;
}

QByteArray StoredBlock(const QStringList& paragraphs, const CMTE_FontInfo& font)
{
    return CScTextMsg::MakeBlock(paragraphs, font);
}

class TextSymbolStreamTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
        ASSERT_TRUE(m_score);
        m_column = m_score->GetPartList()->GetGuideBarAt(0);
        ASSERT_TRUE(m_column && m_column->GetFirstVisibleBar());
        m_bar = m_column->GetFirstVisibleBar();
    }

    std::unique_ptr<CScScore> m_score;
    CScGuideBar* m_column = nullptr;
    CScBar* m_bar = nullptr;
};

} // namespace

// A new text stores of its own only the empty block, the font record's 15 points and its style byte; the
// base tags follow as a plain object writes them.
TEST(TextSymbolStream, ANewTextWritesOnlyItsBlockCountPointSizeAndStyle)
{
    CScTextMsg text;
    CScObject plain;
    const QByteArray own = kit::FromHex("34 00 00 37 0f 00 00 00 38 00");
    EXPECT_EQ(kit::Hex(PropertiesOf(&text)), kit::Hex(own + PropertiesOf(&plain)));

    CScTextMsg back;
    kit::ReadDevice in(PropertiesOf(&text));
    ASSERT_TRUE(back.ReadObject(in.get(), static_cast<int>(in.remaining()), nullptr));
    EXPECT_EQ(back.GetFontSize(), 15);
}

TEST(TextSymbolStream, FieldsRoundTripAndTheFamilyOutlivesTheSave)
{
    CScTextMsg text;
    text.SetKind(CScTextMsg::kKindTitle);
    text.SetWidth(1200);
    text.SetHeight(300);
    text.SetSizePercent(80);
    text.SetFontInfo(Font("Arial", 24, 1));
    text.SetText(CMString("Sonata\nOp. 2"));
    CScTextMsg back;
    ASSERT_TRUE(ReadAs(&back, PropertiesOf(&text), CScStreamContext::kWriteVersion));
    EXPECT_EQ(back.GetKind(), CScTextMsg::kKindTitle);
    EXPECT_EQ(back.GetWidth(), 1200);
    // Its height is its lines' own (an old-layout text: see below).
    EXPECT_EQ(back.GetSizePercent(), 80);
    EXPECT_EQ(back.GetFontSize(), 24);
    EXPECT_TRUE(back.GetFont().bold());
    EXPECT_EQ(back.GetFont().family(), QStringLiteral("Arial"));
    EXPECT_TRUE(back.IsOlded());
    EXPECT_EQ(back.GetBuffer(), text.GetBuffer());
    EXPECT_EQ(back.GetLines(), (QStringList{QStringLiteral("Sonata"), QStringLiteral("Op. 2")}));
}

// Early files had no kind byte: a text under a guide bar was a title when flag 11 was set and a composer
// line otherwise, a text elsewhere a comment with flag 12. From version 1024 the stored kind holds.
TEST_F(TextSymbolStreamTest, TheKindOfEarlyFilesComesFromTheFlagsAndTheSuperObject)
{
    struct Case
    {
        bool underColumn;
        unsigned int flag;
        unsigned short version;
        int kind;
    } cases[] = {
        {true, CScTextMsg::kFlagOldTitle, 1023, CScTextMsg::kKindTitle},
        {true, 0, 1023, CScTextMsg::kKindComposer},
        {false, CScTextMsg::kFlagOldHilite, 1023, CScTextMsg::kKindHilite},
        {false, 0, 1023, CScTextMsg::kKindCommon},
        {true, CScTextMsg::kFlagOldTitle, 1024, CScTextMsg::kKindLyricText},
    };
    for (const Case& c : cases) {
        CScTextMsg written;
        written.SetKind(CScTextMsg::kKindLyricText);
        written.SetFlag(c.flag, c.flag != 0, false);
        CScObject* super = c.underColumn ? static_cast<CScObject*>(m_column) : static_cast<CScObject*>(m_bar);
        CScTextMsg read(super);
        ASSERT_TRUE(ReadAs(&read, PropertiesOf(&written), c.version));
        EXPECT_EQ(read.GetKind(), c.kind) << c.underColumn << " " << c.flag << " " << c.version;
    }
}

// Before version 1027 technique words were not linked to a sound: reading such a file links them.
TEST(TextSymbolStream, TechniqueWordsOfFilesBefore1027GetTheirSound)
{
    struct Case
    {
        unsigned short version;
        bool sounds;
    } cases[] = {{1026, true}, {1027, false}};
    for (const Case& c : cases) {
        CScTextMsg written;
        written.SetText(CMString("pizz."));
        CScTextMsg read;
        ASSERT_TRUE(ReadAs(&read, PropertiesOf(&written), c.version));
        EXPECT_EQ(read.GetEffect() != nullptr, c.sounds) << c.version;
        EXPECT_EQ(read.GetKind(), c.sounds ? CScTextMsg::kKindExpression : CScTextMsg::kKindCommon);
    }
}

// What builds before this form stored, in every stream version they wrote: the text, kind, a 32-bit frame and
// the font under tags 52 to 60.
TEST(TextSymbolStream, ThePreviousFormReadsAsAnOldLayoutTextOfItsLines)
{
    const unsigned short versions[] = {CScTextMsg::kFirstPreviousFormVersion, 1042,
                                       CScTextMsg::kPreviousFormVersion};
    for (unsigned short version : versions) {
        SCOPED_TRACE(version);
        QByteArray previous;
        previous += char(52);
        previous +=
            kit::Written([](QIODevice* device) { return CMString("Allegro\nma non troppo").Write(device); });
        previous += kit::FromHex("36 07");                                           // kind 7
        previous += kit::FromHex("37 40 06 00 00") + kit::FromHex("38 2c 01 00 00"); // 1600 by 300
        previous += char(58);
        previous += kit::Written([](QIODevice* device) { return CMString("Arial").Write(device); });
        previous += kit::FromHex("3b 0c 00 3c 02"); // 12 pt, italic
        CScTextMsg read;
        ASSERT_TRUE(ReadAs(&read, previous, version));
        EXPECT_EQ(read.GetKind(), CScTextMsg::kKindComposer);
        EXPECT_EQ(read.GetWidth(), 1600);
        EXPECT_EQ(read.GetFont().family(), QStringLiteral("Arial"));
        EXPECT_EQ(read.GetFontSize(), 12);
        EXPECT_TRUE(read.GetFont().italic());
        EXPECT_TRUE(read.IsOlded());
        EXPECT_EQ(read.GetLines(), (QStringList{QStringLiteral("Allegro"), QStringLiteral("ma non troppo")}));
        EXPECT_EQ(OldTextLayout::Read(read.GetBuffer()).runs.first().nSize, 12);
    }
}

// An old-layout text has no handles to size it: read back, it is as tall as its lines in this machine's fonts
// with the room a made text keeps below them, whatever height the file held (too small a height left its
// last lines undrawn). A current-layout text keeps the height its frame was given.
TEST_F(TextSymbolStreamTest, AnOldLayoutTextReadBackIsAsTallAsItsLines)
{
    CScTextMsg* made = CScTextMsg::MakeTextMsg(
        m_bar, QStringList{QStringLiteral("Sonata"), QStringLiteral("Op. 2"), QStringLiteral("No. 1")},
        Font("Arial", 24), 255);
    ASSERT_TRUE(made);
    ASSERT_TRUE(made->IsOlded());
    const short lines = made->GetHeight();
    const short width = made->GetWidth();
    ASSERT_GT(lines, 100);
    for (const short stored : {short(40), lines, short(lines + 300)}) {
        SCOPED_TRACE(stored);
        made->SetHeight(stored);
        CScTextMsg back;
        ASSERT_TRUE(ReadAs(&back, PropertiesOf(made), CScStreamContext::kWriteVersion));
        EXPECT_TRUE(back.IsOlded());
        EXPECT_EQ(back.GetHeight(), lines);
        EXPECT_EQ(back.GetWidth(), width);
    }

    std::unique_ptr<CScTextMsg> current(CScTextMsg::CreateFromString(QStringLiteral("Sonata"), Font("Arial", 24)));
    ASSERT_TRUE(current);
    ASSERT_FALSE(current->IsOlded());
    current->SetHeight(40);
    CScTextMsg back;
    ASSERT_TRUE(ReadAs(&back, PropertiesOf(current.get()), CScStreamContext::kWriteVersion));
    EXPECT_FALSE(back.IsOlded());
    EXPECT_EQ(back.GetHeight(), 40);
}

// A block the signed 16-bit count cannot hold never reaches the stream: the text keeps what it had and the
// caller hears of it. The largest that fits is stored whole.
TEST(TextSymbolStream, ABlockTheStreamCannotHoldIsRefused)
{
    CScTextMsg text;
    text.SetText(CMString("kept"));
    const QByteArray before = text.GetBuffer();
    EXPECT_FALSE(text.SetBuffer(QByteArray(CScTextMsg::kMaxBlockSize + 1, 'x')));
    EXPECT_EQ(text.GetBuffer(), before);
    EXPECT_TRUE(text.IsOlded());

    const QByteArray largest(CScTextMsg::kMaxBlockSize, 'x');
    ASSERT_TRUE(text.SetBuffer(largest));
    CScTextMsg back;
    ASSERT_TRUE(ReadAs(&back, PropertiesOf(&text), CScStreamContext::kWriteVersion));
    EXPECT_EQ(back.GetBuffer(), largest);
}

// Damaged streams: a count beyond the body, a negative count, a block cut short.
TEST(TextSymbolStream, ACutOrHostileBlockFailsTheRead)
{
    const QByteArray cases[] = {kit::FromHex("34 10 00 41 42"), kit::FromHex("34 ff ff"), kit::FromHex("34 05")};
    for (const QByteArray& c : cases) {
        CScTextMsg read;
        EXPECT_FALSE(ReadAs(&read, c, CScStreamContext::kWriteVersion)) << kit::Hex(c).toStdString();
    }
}

// "A" and "B" become two runs back to back, the first ending in its line feed; the text is olded and made
// in the open step. A line longer than one run's count goes over several, cut between characters.
TEST_F(TextSymbolStreamTest, MadeTextsCarryOneRunPerLineInTheOldLayout)
{
    CScActionManager* manager = m_score->GetActionManager();
    const int before = m_bar->GetSubObjectCount();
    manager->StartAction(CMString("Text"), true);
    CScTextMsg* text = CScTextMsg::MakeTextMsg(m_bar, {QStringLiteral("A"), QStringLiteral("B")}, Font("Arial", 12), 255);
    manager->EndAction();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->IsOlded());
    EXPECT_EQ(text->GetKind(), CScTextMsg::kKindCommon);
    const QByteArray block = text->GetBuffer();
    EXPECT_TRUE(block.endsWith(kit::FromHex("06 00 02 41 0a 06 00 01 42"))) << kit::Hex(block).toStdString();
    EXPECT_EQ(kit::Hex(block.left(3)), QStringLiteral("01 00 00"));
    EXPECT_EQ(kit::Hex(block.mid(8, 5)), QStringLiteral("03 00 04 00 0C"));
    EXPECT_EQ(QString(text->GetPlainText(false)), QStringLiteral("A  B"));
    EXPECT_EQ(manager->Undo(), CScActionManager::kDone);
    EXPECT_EQ(m_bar->GetSubObjectCount(), before);

    // Each "é" is two bytes: 20,000 of them fill more than one run and the cut never splits one. A text
    // cannot store so long a block: none is made.
    const QString accents(20000, QChar(0xE9));
    const QByteArray longBlock = OldTextLayout::Make({accents}, Font("Arial", 12));
    const OldTextLayout::Layout layout = OldTextLayout::Read(longBlock);
    ASSERT_EQ(layout.runs.size(), 2);
    EXPECT_EQ(layout.runs.at(0).text + layout.runs.at(1).text, accents);
    EXPECT_EQ(CScTextMsg::MakeTextMsg(m_bar, {accents}, Font("Arial", 12), 0), nullptr);

    // Nothing to see, nothing made; too much to store, nothing made.
    EXPECT_EQ(CScTextMsg::MakeTextMsg(m_bar, {QString(), QString()}, Font("Arial", 12), 0), nullptr);
    EXPECT_EQ(CScTextMsg::CreateFromLines({QString(), QString()}, Font("Arial", 12)), nullptr);
}

// Old-layout readers take what a block holds up to its end or its first damaged record, each run in the
// font values in force where it stands.
TEST(OldTextLayoutTest, RunsKeepTheirOwnValuesAndReadingStopsAtTheBlocksEnd)
{
    // size 20, "ab", bold, colour red, "cd", then a run whose count runs past the end.
    const QByteArray block = kit::FromHex("04 00 14 06 00 02 61 62 03 01 05 00 ff 00 00 06 00 02 63 64 06 00 09 65");
    const OldTextLayout::Layout layout = OldTextLayout::Read(block);
    ASSERT_EQ(layout.runs.size(), 3);
    EXPECT_EQ(layout.runs.at(0).nStyle, 0);
    EXPECT_EQ(layout.runs.at(0).nSize, 20);
    EXPECT_EQ(layout.runs.at(1).nStyle, 1);
    EXPECT_EQ(layout.runs.at(1).nColour, 0xFF0000u);
    EXPECT_EQ(layout.runs.at(2).text, QStringLiteral("e"));

    struct Normalised
    {
        const char* run;
        bool keep;
        const char* expected;
    } cases[] = {{"a\r\nb", true, "a\rb"}, {"a\nb", false, "a  b"}, {"a\nb", true, "a\nb"}, {" a", true, "  a"}};
    for (const Normalised& c : cases)
        EXPECT_EQ(OldTextLayout::NormaliseRun(QString::fromLatin1(c.run), c.keep), QString::fromLatin1(c.expected));
    EXPECT_EQ(OldTextLayout::NormaliseRun(QStringLiteral("ab") + QChar(0) + QStringLiteral("c"), true), QStringLiteral("ab"));
}

// Converting gives each run its own size, style and colour, not the last run's; alignment and a fixed line
// spacing apply to the paragraphs.
TEST(OldTextLayoutTest, ConversionKeepsEachRunsFont)
{
    const QByteArray block =
        kit::FromHex("01 00 01 09 00 05 04 00 0a 06 00 02 61 62 03 01 04 00 14 05 00 00 00 ff 06 00 02 63 64");
    QByteArray converted = block;
    ASSERT_TRUE(OldTextLayout::ConvertOldTextBlock(&converted, true, CMString("Liberation Sans")));
    ASSERT_TRUE(OldTextLayout::IsStoredBlock(converted));
    CTextEditView view;
    ASSERT_TRUE(view.LoadRichText(converted));
    EXPECT_EQ(view.GetText(), CMString(QStringLiteral("abcd") + QChar(0x1A)));
    EXPECT_EQ(view.GetStyleAt(0)->GetFontSize(), 10);
    EXPECT_EQ(view.GetStyleAt(0)->GetFontStyle(), 0);
    EXPECT_EQ(view.GetStyleAt(2)->GetFontSize(), 20);
    EXPECT_EQ(view.GetStyleAt(2)->GetFontStyle(), 1);
    EXPECT_EQ(view.GetStyleAt(2)->GetColor(), CMColorRef(0, 0, 255));
    EXPECT_EQ(view.GetStyleAt(0)->GetFontName(), CMString("Liberation Sans"));
    CMTE_Property property;
    CMTextEditor::GetDataProperty(converted, &property, nullptr);
    EXPECT_EQ(property.GetLineAdjust(), 1);
    EXPECT_FALSE(property.GetVSpaceMode());
    EXPECT_EQ(property.GetVSpaceValue(), 5);
}

// The conversion applies the alignment and line-spacing records in turn: of several, the last holds for all
// the paragraphs. Each alignment is mapped, -2 to 0, -1 to 2, 1 and 0 as they are.
TEST(OldTextLayoutTest, ConversionTakesTheLastAlignmentAndLineSpacing)
{
    const struct
    {
        const char* records;
        int adjust;
        int vSpace;
    } cases[] = {
        {"01 00 01 01 ff ff 09 00 05 09 00 07", 2, 7},
        {"01 ff ff 01 ff fe 09 00 07 09 00 05", 0, 5},
        {"01 ff fe 01 00 01", 1, 0},
        {"01 00 01 01 00 00", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        // "ab", a line feed, "cd": the second paragraph takes the same values.
        QByteArray converted = kit::FromHex((std::string(c.records) + " 06 00 05 61 62 0a 63 64").c_str());
        ASSERT_TRUE(OldTextLayout::ConvertOldTextBlock(&converted, true, CMString()));
        CTextEditView view;
        ASSERT_TRUE(view.LoadRichText(converted));
        ASSERT_EQ(view.GetParagCount(), 2);
        CMTE_Property property;
        CMTextEditor::GetDataProperty(converted, &property, nullptr);
        EXPECT_EQ(property.GetLineAdjust(), c.adjust);
        EXPECT_EQ(property.GetVSpaceMode(), c.vSpace == 0);
        if (c.vSpace != 0) {
            EXPECT_EQ(property.GetVSpaceValue(), c.vSpace);
        }
    }
}

// The frame is the string's extent and one average character more; the y reference is the baseline.
TEST(TextSymbolCreation, AStringMakesALeftAlignedTextOfItsExtent)
{
    const CMTE_FontInfo font = Font("Arial", 24);
    std::unique_ptr<CScTextMsg> text(CScTextMsg::CreateFromString(QStringLiteral("Sonata"), font));
    ASSERT_TRUE(text);
    CMDC dc;
    ASSERT_TRUE(dc.BeginPaint(nullptr, CMRect()));
    CMFont face(font.faceName, font.nSize, font.nStyle);
    QFont* previous = dc.SelectFont(&face);
    const CMFontSize e = dc.GetTextExtent(CMString("Sonata"));
    dc.SelectFont(previous);
    dc.EndPaint();
    ASSERT_GT(e.GetWidth(), 0);
    EXPECT_EQ(text->GetWidth(), e.GetWidth() + e.GetWidth() / 6);
    EXPECT_EQ(text->GetHeight(), e.GetAscent() + e.GetDescent() + e.GetLeading() + 8);
    EXPECT_EQ(text->GetStaffStepOffsetY(), -e.GetAscent());
    EXPECT_FALSE(text->IsOlded());
    EXPECT_EQ(QString(text->GetText()), QStringLiteral("Sonata"));
    EXPECT_EQ(text->GetSuperObject(), nullptr);
    EXPECT_EQ(CScTextMsg::CreateFromString(QString(), font), nullptr);

    std::unique_ptr<CScTextMsg> credit(CScTextMsg::CreateFromStrings(true, CMString(), CMString("Haydn"), font));
    ASSERT_TRUE(credit);
    EXPECT_EQ(QString(credit->GetText()), QStringLiteral("Haydn"));
    EXPECT_EQ(credit->GetAlignment(), 2);
}

// A copy onto a narrower page shrinks, less than in proportion, and never grows.
TEST(TextSymbolCreation, AdjustSizePercentShrinksForANarrowerPage)
{
    struct Case
    {
        int percent, newWidth, oldWidth, expected;
    } cases[] = {{100, 300, 600, 75}, {100, 100, 1000, 30}, {100, 700, 1000, 75}, {100, 1200, 1000, 100},
                 {80, 900, 1000, 75},  {80, 1000, 1000, 80},  {100, 500, 0, 100}};
    for (const Case& c : cases) {
        CScTextMsg text;
        text.SetSizePercent(static_cast<short>(c.percent));
        text.AdjustSizePercent(c.newWidth, c.oldWidth);
        EXPECT_EQ(text.GetSizePercent(), c.expected) << c.newWidth << "/" << c.oldWidth;
    }
}

// "FtSz" turns an old-layout text into a stored block with every run at the size; one Undo brings back the
// block, the flag, the size and the frame.
TEST_F(TextSymbolStreamTest, FontSizeConvertsAnOldTextAndOneUndoRestoresIt)
{
    CScTextMsg* text = CScTextMsg::MakeTextMsg(m_bar, {QStringLiteral("dolce"), QStringLiteral("espr.")}, Font("Liberation Sans", 12), 0);
    ASSERT_TRUE(text);
    const QByteArray block = text->GetBuffer();
    const int width = text->GetWidth();
    const int height = text->GetHeight();
    CScActionManager* manager = m_score->GetActionManager();
    manager->StartAction(CMString("Size"), true);
    int size = 20;
    EXPECT_EQ(text->SetAttribute(MakeActionCode("FtSz"), 0, &size), 0);
    manager->EndAction();
    EXPECT_FALSE(text->IsOlded());
    EXPECT_EQ(text->GetFontSize(), 20);
    EXPECT_GT(text->GetHeight(), height);
    CTextEditView view;
    ASSERT_TRUE(view.LoadRichText(text->GetBuffer()));
    for (int i = 0; i < view.GetStyleCount(); ++i)
        EXPECT_EQ(view.GetStyleAt(i)->GetFontSize(), 20) << i;
    EXPECT_EQ(QString(text->GetText()), QStringLiteral("dolce\nespr."));

    EXPECT_EQ(manager->Undo(), CScActionManager::kDone);
    EXPECT_TRUE(text->IsOlded());
    EXPECT_EQ(text->GetBuffer(), block);
    EXPECT_EQ(text->GetFontSize(), 12);
    EXPECT_EQ(text->GetWidth(), width);
    EXPECT_EQ(text->GetHeight(), height);
}

// A colour keeps an old-layout text olded and rewrites only its colour records; scaling commands take the
// size percent (ChSS: a / b of n = a * 1000 + b).
TEST_F(TextSymbolStreamTest, ColourAndScaleCommands)
{
    CScTextMsg* text = CScTextMsg::MakeTextMsg(m_bar, {QStringLiteral("rit.")}, Font("Liberation Sans", 12, 2), 0);
    ASSERT_TRUE(text);
    CMColorRef red(255, 0, 0);
    text->SetAttribute(MakeActionCode("SetC"), 0, &red);
    EXPECT_TRUE(text->IsOlded());
    const OldTextLayout::Layout layout = OldTextLayout::Read(text->GetBuffer());
    ASSERT_EQ(layout.runs.size(), 1);
    EXPECT_EQ(layout.runs.first().nColour, 0xFF0000u);
    EXPECT_EQ(layout.runs.first().nStyle, 2);
    EXPECT_EQ(layout.runs.first().nSize, 12);

    text->SetStaffStepOffsetY(6);
    int n = 12010;
    text->SetAttribute(MakeActionCode("ChSS"), 0, &n);
    EXPECT_EQ(text->GetSizePercent(), 83);
    EXPECT_EQ(text->GetStaffStepOffsetY(), 5);
    n = 999;
    text->SetAttribute(MakeActionCode("ChSS"), 0, &n);
    EXPECT_EQ(text->GetSizePercent(), 83);
    int percent = 150;
    text->SetAttribute(MakeActionCode("ZomC"), 0, &percent);
    EXPECT_EQ(text->GetSizePercent(), 124);
    percent = 50;
    text->SetAttribute(MakeActionCode("SymZ"), -1, &percent);
    EXPECT_EQ(text->GetSizePercent(), 124);
    text->SetAttribute(MakeActionCode("SymZ"), 0, &percent);
    EXPECT_EQ(text->GetSizePercent(), 50);
}

// A copied title, subtitle or composer line becomes a common text; cover-page kinds stay.
TEST_F(TextSymbolStreamTest, ClonedTitlesBecomeCommonTexts)
{
    const struct
    {
        unsigned char kind;
        unsigned char cloned;
    } cases[] = {{CScTextMsg::kKindComposer, CScTextMsg::kKindCommon},
                 {CScTextMsg::kKindTitle, CScTextMsg::kKindCommon},
                 {CScTextMsg::kKindCoverComposer, CScTextMsg::kKindCoverComposer}};
    for (const auto& c : cases) {
        CScTextMsg text;
        text.SetKind(c.kind);
        text.SetText(CMString("Haydn"));
        std::unique_ptr<CScObject> copy(text.Clone(nullptr));
        auto* clone = qobject_cast<CScTextMsg*>(copy.get());
        ASSERT_TRUE(clone);
        EXPECT_EQ(clone->GetKind(), c.cloned);
        EXPECT_EQ(clone->GetText(), CMString("Haydn"));
    }
}

// Version 1029 lost the indent of numbered lists: a later paragraph that starts with U+3000 and falls about
// one ideographic space short of the text after "1." gets one more. Only streams of that version run it.
TEST(TextSymbolStream, OnlyVersion1029RunsTheNumberedIndentRepair)
{
    const CMTE_FontInfo font = Font("Liberation Sans", 12);
    const QString second = QString(QChar(0x3000)) + QStringLiteral("word");
    // The indent of "1." and k spaces grows by a space's width: one k lands within reach of U+3000.
    QByteArray repairable;
    QByteArray repaired;
    for (int k = 1; k <= 16 && repairable.isEmpty(); ++k) {
        const QByteArray block = StoredBlock({QStringLiteral("1.") + QString(k, QLatin1Char(' ')) + QStringLiteral("Allegro"), second}, font);
        QByteArray copy = block;
        RepairNumberedIndent(&copy, CMRect(0, 0, 4000, 1000));
        if (copy != block) {
            repairable = block;
            repaired = copy;
        }
    }
    ASSERT_FALSE(repairable.isEmpty());
    CTextEditView view;
    ASSERT_TRUE(view.LoadRichText(repaired));
    EXPECT_TRUE(QString(view.GetText()).endsWith(QString(2, QChar(0x3000)) + QStringLiteral("word") + QChar(0x1A)));

    // Not a list: a two-digit number, a letter, a single paragraph.
    const QStringList unrepaired[] = {{QStringLiteral("12. Allegro"), second}, {QStringLiteral("A. Allegro"), second},
                                      {QStringLiteral("1. Allegro")}};
    for (const QStringList& paragraphs : unrepaired) {
        const QByteArray block = StoredBlock(paragraphs, font);
        QByteArray copy = block;
        RepairNumberedIndent(&copy, CMRect(0, 0, 4000, 1000));
        EXPECT_EQ(copy, block) << paragraphs.join(QLatin1Char('|')).toStdString();
    }

    for (const unsigned short version : {1028, 1029, 1030}) {
        CScTextMsg written;
        written.SetWidth(16000);
        written.SetHeight(4000);
        ASSERT_TRUE(written.SetBuffer(repairable));
        CScTextMsg read;
        ASSERT_TRUE(ReadAs(&read, PropertiesOf(&written), version));
        EXPECT_EQ(read.GetBuffer() == repaired, version == 1029) << version;
    }
}

// The font record: a default one comes back differing only in its family, which an empty name reads as;
// the v space mode is its lowest bit; a record cut in its colour fails.
TEST(FontPropertyRecord, RoundTripsAndReadsDefaults)
{
    CMFontProperty record;
    record.SetFontStyle(3);
    record.SetFontSize(24);
    record.SetHSpace(2);
    record.SetVSpaceMode(true);
    record.SetVSpaceValue(-10);
    record.SetLineAdjust(1);
    record.SetZoomRate(150);
    record.SetColor(CMColorRef(10, 20, 30));
    record.SetFontName(CMString("Liberation Serif"));
    const QByteArray bytes = kit::Written([&](QIODevice* device) { return record.Write(device); });
    CMFontProperty back;
    kit::ReadDevice in(bytes);
    ASSERT_TRUE(back.Read(in.get(), 0));
    EXPECT_TRUE(back == record);

    CMFontProperty fresh;
    CMFontProperty freshBack;
    QByteArray freshBytes = kit::Written([&](QIODevice* device) { return fresh.Write(device); });
    freshBytes[12] = 2; // mode byte 2: fixed spacing
    kit::ReadDevice freshIn(freshBytes);
    ASSERT_TRUE(freshBack.Read(freshIn.get(), 0));
    EXPECT_EQ(freshBack.GetFontName(), CMString("Verdana"));
    EXPECT_FALSE(freshBack.GetVSpaceMode());
    freshBack.SetFontName(CMString());
    EXPECT_TRUE(freshBack == fresh);

    CMFontProperty cut;
    kit::ReadDevice cutIn(bytes.left(27));
    EXPECT_FALSE(cut.Read(cutIn.get(), 0));
    EXPECT_EQ(cut.GetFontSize(), 24);

    CMFontProperty lowerCase = record;
    lowerCase.SetFontName(CMString("liberation serif"));
    EXPECT_FALSE(lowerCase == record);
}

// The same text in another score follows an edit: "MOFS" takes the block, height and layout flag but keeps
// the width; "TxMv" takes width, height and flag but not the place.
TEST_F(TextSymbolStreamTest, OtherScoresCopiesFollowAnEditedText)
{
    CScTextMsg* edited = CScTextMsg::CreateFromString(QStringLiteral("Allegro"), Font("Liberation Sans", 14));
    ASSERT_TRUE(edited);
    std::unique_ptr<CScTextMsg> owner(edited);
    edited->SetWidth(900);
    edited->SetHeight(120);
    struct Case
    {
        const char* code;
        int width;
        bool takesBlock;
    } cases[] = {{"MOFS", 500, true}, {"TxMv", 900, false}};
    for (const Case& c : cases) {
        CScTextMsg* copy = CScTextMsg::MakeTextMsg(m_bar, {QStringLiteral("Andante")}, Font("Liberation Sans", 14), 0);
        ASSERT_TRUE(copy);
        copy->SetWidth(500);
        copy->SetPosX(77);
        const QByteArray before = copy->GetBuffer();
        const char code[5] = {c.code[0], c.code[1], c.code[2], c.code[3], 0};
        copy->CompleteAction(MakeActionCode(code), edited);
        EXPECT_EQ(copy->GetWidth(), c.width) << c.code;
        EXPECT_EQ(copy->GetHeight(), 120) << c.code;
        EXPECT_FALSE(copy->IsOlded()) << c.code;
        EXPECT_EQ(copy->GetBuffer() == edited->GetBuffer(), c.takesBlock) << c.code;
        EXPECT_EQ(copy->GetBuffer() == before, !c.takesBlock) << c.code;
        EXPECT_EQ(copy->GetPosX(), 77) << c.code;
    }
}
