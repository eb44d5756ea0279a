/*
 * Checks the font settings of a score: a font and a colour for each text kind, plus a smaller set
 * of global font properties. Most tests write a settings object to bytes, read those into a fresh
 * object and compare values or the bytes written again. A global property of size 0 counts as
 * unset, and reading or a later fill step may supply it from elsewhere. The stream version given
 * to the reader decides which corrections for older streams apply. Undo tests use an object built
 * on the fixture's score and bracket their edits with BeginEdit and EndEdit.
 */
#include "score/settings/CScScoreHeadFont.h"

#include "SettingsFixture.h"
#include "foundation/core/Colors.h"

#include <QFontInfo>

namespace {

using Kind = CScScoreHeadFont::TextKind;
using Global = CScScoreHeadFont::GlobalKind;

class CScScoreHeadFontTest : public SettingsTest
{
protected:
    // Written and Read each take their own version, so a body can be written at one version and
    // read as another, which the version test relies on.
    static QByteArray Written(CScScoreHeadFont* fonts,
                              unsigned short version = CScStreamContext::kWriteVersion)
    {
        CScStreamContext context = Context(version);
        return Body(fonts, &context);
    }
    static bool Read(CScScoreHeadFont* fonts, const QByteArray& body,
                     unsigned short version = CScStreamContext::kWriteVersion)
    {
        CScStreamContext context = Context(version);
        return ReadBody(fonts, body, &context);
    }
    // The tags of a font settings body: fonts 50-57, 66, 68, 70-82; colours 58-65, 67, 69, 83-95; global
    // font properties 96-102.
    static std::vector<int> Tags(const QByteArray& body)
    {
        // Returns the size of a record's data, which TagsOf needs to step to the next tag. Records
        // differ in size: a font named "Times New Roman" has 15 characters and takes 5 + 2 + 30 =
        // 37 bytes, a global property with that name 29 + 2 + 30 = 61.
        return TagsOf(body, [](int tag, const QByteArray& bytes, int at) {
            auto count16 = [&](int offset) {
                // The low byte comes first. The casts keep a byte of 0x80 or more from turning
                // negative where char is signed, which would spoil the combined count.
                return static_cast<unsigned char>(bytes[offset]) |
                       static_cast<unsigned char>(bytes[offset + 1]) << 8;
            };
            if (tag >= 96)
                return 29 + 2 + 2 * count16(at + 29);
            // Tags from 96 up have already returned, so tag >= 83 means 83 to 95 here.
            const bool colour = (tag >= 58 && tag <= 65) || tag == 67 || tag == 69 || tag >= 83;
            return colour ? 4 : 5 + 2 + 2 * count16(at + 5);
        });
    }
};

TEST_F(CScScoreHeadFontTest, NewSettingsWriteFiftyThreeRecordsInTheirOrder)
{
    CScScoreHeadFont fonts(nullptr);
    const std::vector<int> tags = Tags(Written(&fonts));
    // The order is part of the format and is not numeric: 68 follows 54 and 66 follows 57, and the
    // colours 69 and 67 sit at the matching places of their group. That makes 23 fonts, 23 colours
    // and 7 global properties, 53 records.
    std::vector<int> expected = {50, 51, 52, 53, 54, 68, 55, 56, 57, 66};
    for (int tag = 70; tag <= 82; ++tag)
        expected.push_back(tag);
    for (int tag : {58, 59, 60, 61, 62, 69, 63, 64, 65, 67})
        expected.push_back(tag);
    for (int tag = 83; tag <= 102; ++tag)
        expected.push_back(tag);
    EXPECT_EQ(tags, expected);
    ASSERT_EQ(tags.size(), 53u);

    // The title font record: size 27, plain, "Times New Roman"; an unset global property goes out with size
    // 0 and the family an empty one reads as.
    CMFont title(CMString("Times New Roman"), 27, 0);
    EXPECT_EQ(title, *fonts.GetFontTitle());
    EXPECT_TRUE(CScScoreHeadFont::IsUnsetGlobalFontProperty(*fonts.GetGlobalTitleFontProperties()));
    // Unlike the title's, the rehearsal mark's global property is set from the start.
    const CMFontProperty* rehearsal = fonts.GetGlobalRehearsalMarkFontProperties();
    EXPECT_EQ(rehearsal->GetFontName(), CMString("Times New Roman"));
    EXPECT_EQ(rehearsal->GetFontSize(), 15);
    EXPECT_EQ(rehearsal->GetFontStyle(), 1);
}

// New settings write the same bytes once read: an unset global property (no family) reads as the default
// family, so it is written with that, and stays unset (size 0).
TEST_F(CScScoreHeadFontTest, NewSettingsWriteTheSameBytesOnceRead)
{
    CScScoreHeadFont fonts(nullptr);
    const QByteArray body = Written(&fonts);
    CScScoreHeadFont read(nullptr);
    ASSERT_TRUE(Read(&read, body));
    EXPECT_EQ(Written(&read), body);
    EXPECT_TRUE(CScScoreHeadFont::IsUnsetGlobalFontProperty(*read.GetGlobalTitleFontProperties()));
}

// Every text kind's font and colour and every global font property, changed, written and read back.
TEST_F(CScScoreHeadFontTest, EveryFontColourAndGlobalPropertySurvivesARoundTrip)
{
    CScScoreHeadFont written(nullptr);
    // Each value is derived from the kind, so records that swap places cannot pass. Kind 10 gets
    // "Family 10", size 18, style 2 and colour (10, 20, 245).
    for (int kind = 0; kind < CScScoreHeadFont::kTextKindCount; ++kind) {
        written.SetFont(Kind(kind), CMFont(CMString("Family %1").arg(kind), 8 + kind, kind % 8));
        written.SetColor(Kind(kind), CMColorRef(kind, 2 * kind, 255 - kind));
    }
    for (int kind = 0; kind < CScScoreHeadFont::kGlobalKindCount; ++kind) {
        CMFontProperty property;
        property.SetFontName(CMString("Global %1").arg(kind));
        // Sizes start at 20 because a size of 0 would mark the property as unset.
        property.SetFontSize(20 + kind);
        property.SetFontStyle(kind % 4);
        property.SetHSpace(kind);
        property.SetVSpaceMode(kind % 2 == 1);
        property.SetVSpaceValue(-kind);
        property.SetLineAdjust(kind % 5);
        property.SetZoomRate(50 + kind);
        property.SetColor(CMColorRef(10 * kind, 0, 5));
        written.SetGlobalFontProperties(Global(kind), property);
    }
    const QByteArray body = Written(&written);

    CScScoreHeadFont read(nullptr);
    ASSERT_TRUE(Read(&read, body));
    for (int kind = 0; kind < CScScoreHeadFont::kTextKindCount; ++kind) {
        EXPECT_EQ(read.GetFont(Kind(kind))->GetFaceName(), CMString("Family %1").arg(kind)) << kind;
        EXPECT_EQ(read.GetFont(Kind(kind))->GetSize(), 8 + kind) << kind;
        EXPECT_EQ(read.GetFont(Kind(kind))->GetStyle(), kind % 8) << kind;
        EXPECT_EQ(read.GetColor(Kind(kind)), CMColorRef(kind, 2 * kind, 255 - kind)) << kind;
    }
    for (int kind = 0; kind < CScScoreHeadFont::kGlobalKindCount; ++kind)
        EXPECT_EQ(*read.GetGlobalFontProperties(Global(kind)), *written.GetGlobalFontProperties(Global(kind)))
            << kind;
    EXPECT_EQ(Written(&read), body);
}

TEST_F(CScScoreHeadFontTest, NamedAccessorsReachTheirOwnRecords)
{
    CScScoreHeadFont fonts(nullptr);
    // No single offset links a font's id to its colour's: 50 goes with 58 and 66 with 67, while
    // 72, 75 and 82 lie 13 below theirs. The table therefore spells out both.
    const struct
    {
        CMFont* font;
        Kind kind;
        int fontProperty;
        int colorProperty;
    } cases[] = {
        {fonts.GetFontChordSymbol(), CScScoreHeadFont::kChordSymbol, 50, 58},
        {fonts.GetFontGlissText(), CScScoreHeadFont::kGlissText, 68, 69},
        {fonts.GetFontPartScoreName(), CScScoreHeadFont::kPartScoreName, 66, 67},
        {fonts.GetFontCoverPageComposer(), CScScoreHeadFont::kCoverPageComposer, 72, 85},
        {fonts.GetFontComposer(), CScScoreHeadFont::kComposer, 75, 88},
        {fonts.GetFontComment(), CScScoreHeadFont::kComment, 82, 95},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.font, fonts.GetFont(c.kind));
        EXPECT_EQ(CScScoreHeadFont::GetFontPropertyID(c.kind), c.fontProperty);
        EXPECT_EQ(CScScoreHeadFont::GetColorPropertyID(c.kind), c.colorProperty);
    }
    const CMColorRef red(255, 0, 0);
    // SetProperty takes the value by address, so its type has to suit the id: a CMColorRef for
    // colour 85, a CMFont for font 80. The composer's colour, 88, must stay black.
    fonts.SetProperty(85, &red);
    EXPECT_EQ(fonts.GetColorCoverPageComposer(), red);
    EXPECT_EQ(fonts.GetColorComposer(), gColorBlack);
    const CMFont small(CMString("Verdana"), 9, 0);
    fonts.SetProperty(80, &small);
    EXPECT_EQ(*fonts.GetFontCoda(), small);
}

TEST_F(CScScoreHeadFontTest, UndoRestoresOnlyTheChangedKind)
{
    auto* fonts = new CScScoreHeadFont(m_score.get());
    std::unique_ptr<CScScoreHeadFont> owner(fonts);
    // Copied by value, since the accessors return pointers to the live records that the edit
    // changes.
    const CMFont composerBefore = *fonts->GetFontComposer();
    const CMFont coverBefore = *fonts->GetFontCoverPageComposer();
    BeginEdit();
    fonts->SetFontCoverPageComposer(CMFont(CMString("Liberation Serif"), 44, 2));
    fonts->SetColorCoverPageComposer(CMColorRef(0, 0, 200));
    EndEdit();
    ASSERT_EQ(Manager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(*fonts->GetFontCoverPageComposer(), coverBefore);
    EXPECT_EQ(fonts->GetColorCoverPageComposer(), gColorBlack);
    EXPECT_EQ(*fonts->GetFontComposer(), composerBefore);
}

TEST_F(CScScoreHeadFontTest, CopySettingsIsOneStepAndRecordsNothingForEqualValues)
{
    auto* fonts = new CScScoreHeadFont(m_score.get());
    std::unique_ptr<CScScoreHeadFont> owner(fonts);
    CScScoreHeadFont equal(nullptr);
    BeginEdit();
    fonts->CopySettings(&equal);
    EndEdit();
    // Even with a transaction open, copying equal values must leave no empty step in the undo
    // list.
    EXPECT_EQ(Manager()->GetActionCount(), 0);

    CScScoreHeadFont other(nullptr);
    other.SetFontTitle(CMFont(CMString("Liberation Sans"), 30, 1));
    other.SetColorLyric(CMColorRef(1, 2, 3));
    CMFontProperty common;
    common.SetFontName(CMString("DejaVu Sans"));
    common.SetFontSize(11);
    other.SetGlobalCommonFontProperties(common);
    const QByteArray before = Written(fonts);
    BeginEdit();
    fonts->CopySettings(&other);
    EndEdit();
    // Comparing the written bytes covers every stored record, including those this test never set.
    EXPECT_EQ(Written(fonts), Written(&other));
    ASSERT_EQ(Manager()->GetActionCount(), 1);
    ASSERT_EQ(Manager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(Written(fonts), before);
}

// The body of a new object with the record of one tag left out.
QByteArray NewBodyWithout(int removedTag, unsigned short version)
{
    CScScoreHeadFont fonts(nullptr);
    CScStreamContext context;
    context.nVersion = version;
    kit::ReadDevice source(
        kit::Written([&](QIODevice* device) { return fonts.WriteProperties(device, &context); }));
    QByteArray out;
    QIODevice* device = source.get();
    // Each pass reads one tag, lets a scratch object read the record behind it to find where it
    // ends, and copies the raw bytes unless the tag is the one to drop. The sizes of the records
    // need not be known here.
    while (!device->atEnd()) {
        char tag = 0;
        device->getChar(&tag);
        const qint64 start = device->pos();
        CScScoreHeadFont scratch(nullptr);
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning QByteArray does not allow.
        EXPECT_TRUE(scratch.ReadProperty(device, tag, nullptr));
        const qint64 end = device->pos();
        if (static_cast<unsigned char>(tag) != removedTag) {
            // start lies just after the tag, so the copy begins one byte earlier and is one byte
            // longer. For a colour with 4 bytes of data, end - start is 4 and 5 bytes are copied.
            device->seek(start - 1);
            out += device->read(end - start + 1);
        }
        device->seek(end);
    }
    return out;
}

TEST_F(CScScoreHeadFontTest, MissingRehearsalGlobalPropertyIsTakenFromTheRehearsalFont)
{
    CScScoreHeadFont source(nullptr);
    source.SetFontRehearsalMark(CMFont(CMString("Liberation Serif"), 18, 2));
    source.SetColorRehearsalMark(CMColorRef(9, 8, 7));
    // Size 0 marks the property as unset although it has a family. After reading, name, size,
    // style and colour must all come from the rehearsal mark font set above, and nothing of "X"
    // may remain.
    CMFontProperty empty;
    empty.SetFontName(CMString("X"));
    empty.SetFontSize(0);
    source.SetGlobalRehearsalMarkFontProperties(empty);
    CScScoreHeadFont read(nullptr);
    ASSERT_TRUE(Read(&read, Written(&source)));
    const CMFontProperty* rehearsal = read.GetGlobalRehearsalMarkFontProperties();
    EXPECT_EQ(rehearsal->GetFontName(), CMString("Liberation Serif"));
    EXPECT_EQ(rehearsal->GetFontSize(), 18);
    EXPECT_EQ(rehearsal->GetFontStyle(), 2);
    EXPECT_EQ(rehearsal->GetColor(), CMColorRef(9, 8, 7));

    // Without tag 101 the bar-number property stays unset until the score fills it.
    CScScoreHeadFont noBarNumber(nullptr);
    ASSERT_TRUE(Read(&noBarNumber, NewBodyWithout(101, CScStreamContext::kWriteVersion)));
    EXPECT_TRUE(CScScoreHeadFont::IsUnsetGlobalFontProperty(*noBarNumber.GetGlobalBarNumberFontProperties()));
    // Reading leaves these properties unset; this explicit call gives them usable values. The
    // title's then has size 27, like the default title font.
    noBarNumber.FillUnsetGlobalFontProperties();
    EXPECT_EQ(noBarNumber.GetGlobalBarNumberFontProperties()->GetFontName(), CMString("Calibri"));
    EXPECT_EQ(noBarNumber.GetGlobalBarNumberFontProperties()->GetFontSize(), 15);
    EXPECT_EQ(noBarNumber.GetGlobalTitleFontProperties()->GetFontSize(), 27);
    EXPECT_EQ(noBarNumber.GetGlobalLyricFontProperties()->GetFontSize(), 14);
}

TEST_F(CScScoreHeadFontTest, VersionFixUpsOfOlderStreams)
{
    // Version 1024 drew long-rest numbers with the music font, whatever the record held.
    CScScoreHeadFont written(nullptr);
    written.SetFontLongRest(CMFont(CMString("Verdana"), 30, 1));
    CScScoreHeadFont read1024(nullptr);
    // Only the reader is told 1024; the bytes are written at the current version. The stored
    // Verdana, size 30, style 1, must give way to the music font at 24, while the same bytes read
    // at the write version keep their 30.
    ASSERT_TRUE(Read(&read1024, Written(&written), 1024));
    EXPECT_EQ(read1024.GetFontLongRest()->GetFaceName(), CMString("NeumalisSc"));
    EXPECT_EQ(read1024.GetFontLongRest()->GetSize(), 24);
    EXPECT_EQ(read1024.GetFontLongRest()->GetStyle(), 0);
    CScScoreHeadFont read1041(nullptr);
    ASSERT_TRUE(Read(&read1041, Written(&written)));
    EXPECT_EQ(read1041.GetFontLongRest()->GetSize(), 30);

    // Before 1024 a font record the stream lacked takes the older default, in pixels.
    CScScoreHeadFont old(nullptr);
    // Tag 50 is the chord symbol's font, so that record is the one missing from this stream.
    ASSERT_TRUE(Read(&old, NewBodyWithout(50, 1000), 1000));
    EXPECT_EQ(old.GetFontChordSymbol()->GetFaceName(), CMString("Verdana"));
    EXPECT_EQ(old.GetFontChordSymbol()->GetSize(), 12);
    // QFont reports a pixel size only if the font was set up in pixels, and -1 otherwise, so this
    // also checks the unit.
    EXPECT_EQ(old.GetFontChordSymbol()->GetFont().pixelSize(), 12);
    EXPECT_EQ(old.GetFontStaffName()->GetSize(), 17);
}

// The default families name Windows fonts. They stay in the score as the user's file names them; the drawing
// layer maps them to installed families.
TEST_F(CScScoreHeadFontTest, WindowsFamiliesAreKeptInTheScoreAndMappedForDrawing)
{
    CScScoreHeadFont written(nullptr);
    CScScoreHeadFont read(nullptr);
    const QByteArray body = Written(&written);
    ASSERT_TRUE(Read(&read, body));
    EXPECT_EQ(read.GetFontTitle()->GetFaceName(), CMString("Times New Roman"));
    EXPECT_EQ(read.GetFontChordSymbol()->GetFaceName(), CMString("Verdana"));
    EXPECT_EQ(read.GetFontLyric()->GetFaceName(), CMString("Calibri"));
    // Written and read once more, the families are still the stored ones.
    CScScoreHeadFont again(nullptr);
    ASSERT_TRUE(Read(&again, Written(&read)));
    EXPECT_EQ(again.GetFontTitle()->GetFaceName(), CMString("Times New Roman"));
    EXPECT_EQ(again.GetFontExpression()->GetFaceName(), CMString("Calibri"));
    // GetFaceName gives the stored name and GetFont the font to draw with. QFontInfo reports the
    // family Qt really resolves, so these two checks need Liberation Serif and DejaVu Sans to be
    // installed.
    EXPECT_EQ(QFontInfo(read.GetFontTitle()->GetFont()).family(), QString("Liberation Serif"));
    EXPECT_EQ(QFontInfo(read.GetFontChordSymbol()->GetFont()).family(), QString("DejaVu Sans"));
}

} // namespace
