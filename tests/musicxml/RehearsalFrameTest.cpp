// Rehearsal marks through MusicXML keep the shape of their frame and their font, both ways.
#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/export/MxExportMarks.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"

namespace {

using namespace mxtest;
using RehearsalFrameTest = kit::ScoreTest;

// Wraps the given rehearsal element in a one-part, one-measure document and reads it into a new
// score that the caller owns. A failed read is recorded but does not stop the test, because the
// fatal gtest assertions cannot be used in a function that returns a value. The score comes back
// even then, so callers check the mark before using it.
std::unique_ptr<CScScore> ImportedWith(const QByteArray& rehearsal)
{
    // With 2 divisions to the quarter, a 4/4 measure lasts 4 x 2 = 8, the duration of the rest.
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>P1"
        "</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>2"
        "</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes><direction placement=\"above\">"
        "<direction-type>" +
        rehearsal +
        "</direction-type></direction><note><rest measure=\"yes\"/><duration>8</duration></note></measure></part>"
        "</score-partwise>";
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    EXPECT_TRUE(reader.ReadBytes(xml, QStringLiteral("test.xml"))) << reader.GetErrorText().toStdString();
    return score;
}

// Looks in the first guide bar only and gives null when there is no such column or it holds no
// mark. The pointer is a borrowed one, so the score has to outlive its use.
CScRehearsalMark* FirstMark(CScScore* score)
{
    CScGuideBar* column = score->GetPartList()->GetGuideBarAt(0);
    return column ? qobject_cast<CScRehearsalMark*>(column->FindSubObject(ScKind::kRehearsalMark)) : nullptr;
}

TEST_F(RehearsalFrameTest, TheEnclosureAndFontComeInAndGoOutAgain)
{
    // The enclosure read, the frame shape expected in the score, and the enclosure written back.
    // The diamond row differs on the two sides: it comes in as shape 0, the rectangle's, and so
    // goes out as "rectangle".
    const struct
    {
        const char* enclosure;
        int shape;
        const char* written;
    } rows[] = {{"circle", 1, "circle"}, {"triangle", 2, "triangle"}, {"rectangle", 0, "rectangle"},
                {"diamond", 0, "rectangle"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.enclosure);
        auto score = ImportedWith(QByteArray("<rehearsal enclosure=\"") + row.enclosure +
                                  "\" font-family=\"Liberation Serif\" font-size=\"16\" font-weight=\"bold\">C"
                                  "</rehearsal>");
        CScRehearsalMark* mark = FirstMark(score.get());
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(QString(mark->GetText()), QStringLiteral("C"));
        EXPECT_EQ(mark->GetFrameShape(), row.shape);
        EXPECT_EQ(mark->GetFont().GetFaceName(), CMString("Liberation Serif"));
        EXPECT_EQ(mark->GetFontSize(), 16);
        // Only the bold bit is compared here; the other style bits have their own tests below.
        EXPECT_EQ(mark->GetFont().GetStyle() & 1, 1);

        // The mark is first exported alone, to look at its attributes, and later with the whole
        // score, to check the result against the schema.
        std::unique_ptr<MxElement> direction = MxExport::WriteRehearsalDirection(*mark);
        ASSERT_NE(direction, nullptr);
        const MxElement* type = direction->GetChild(MxKind::kDirectionType);
        ASSERT_NE(type, nullptr);
        const MxElement* written = type->GetChild(MxKind::kRehearsal);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->GetAttribute("enclosure"), QString::fromLatin1(row.written));
        EXPECT_EQ(written->GetAttribute("font-family"), QStringLiteral("Liberation Serif"));
        EXPECT_EQ(written->GetAttribute("font-size"), QStringLiteral("16"));
        EXPECT_EQ(written->GetAttribute("font-weight"), QStringLiteral("bold"));

        CMusicXML3 writer(score.get());
        std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
        EXPECT_TRUE(IsSchemaValid(MxWriter::ToBytes(*root)));
    }
}

TEST_F(RehearsalFrameTest, EveryStyleOfTheMarksFontIsWritten)
{
    // Styles are sums of bits, so 3 is bold and italic (1 + 2) and 7 adds underline (4). The
    // weight is expected as "normal" even for style 0: a mark read without a weight becomes bold,
    // so leaving it out would change the font on the way back.
    const struct
    {
        int style; // bold 1, italic 2, underline 4
        const char* weight;
        const char* fontStyle;
        const char* underline;
    } rows[] = {{0, "normal", "", ""},  {1, "bold", "", ""},       {2, "normal", "italic", ""},
                {4, "normal", "", "1"}, {3, "bold", "italic", ""}, {7, "bold", "italic", "1"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.style);
        auto score =
            ImportedWith("<rehearsal font-family=\"Liberation Serif\" font-size=\"16\">C</rehearsal>");
        CScRehearsalMark* mark = FirstMark(score.get());
        ASSERT_NE(mark, nullptr);
        // The style is set on a local font, which then has to be handed back through SetFont
        // before the export.
        CMFont font = mark->GetFont();
        font.SetStyle(row.style);
        mark->SetFont(font);
        std::unique_ptr<MxElement> direction = MxExport::WriteRehearsalDirection(*mark);
        ASSERT_NE(direction, nullptr);
        // Find is used because the rehearsal element is not a direct child of the direction but
        // sits inside its direction-type.
        const MxElement* written = direction->Find(MxKind::kRehearsal);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->GetAttribute("font-weight"), QLatin1String(row.weight));
        EXPECT_EQ(written->GetAttribute("font-style"), QLatin1String(row.fontStyle));
        EXPECT_EQ(written->GetAttribute("underline"), QLatin1String(row.underline));
        CMusicXML3 writer(score.get());
        std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
        EXPECT_TRUE(IsSchemaValid(MxWriter::ToBytes(*root)));
    }
}

TEST_F(RehearsalFrameTest, EveryStyleTheFileGivesIsReadAndWhatItLeavesOutKeepsTheStandard)
{
    // The standard rehearsal font is bold.
    const struct
    {
        // Each attribute changes its own bit of the standard style 1 and leaves the others. Italic
        // alone gives 1 + 2 = 3, while a normal weight with italic clears bold and gives 2. An
        // underline of "2" counts as underlined just as "1" does, and "0" as not underlined.
        const char* attributes;
        int style; // bold 1, italic 2, underline 4
    } rows[] = {{"", 1},
                {" font-weight=\"normal\"", 0},
                {" font-style=\"italic\"", 3},
                {" font-weight=\"normal\" font-style=\"italic\"", 2},
                {" font-weight=\"normal\" underline=\"1\"", 4},
                {" font-weight=\"bold\" font-style=\"italic\" underline=\"2\"", 7},
                {" font-style=\"normal\" underline=\"0\"", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attributes);
        auto score = ImportedWith(QByteArray("<rehearsal font-size=\"16\"") + row.attributes + ">C</rehearsal>");
        CScRehearsalMark* mark = FirstMark(score.get());
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->GetFont().GetStyle() & 7, row.style);
    }
}

TEST_F(RehearsalFrameTest, TheMarksStyleComesBackFromItsOwnFile)
{
    // The values 0 to 7 cover every combination of bold, italic and underline.
    for (int style = 0; style < 8; ++style) {
        SCOPED_TRACE(style);
        auto score = ImportedWith("<rehearsal font-family=\"Liberation Serif\" font-size=\"16\">C</rehearsal>");
        CScRehearsalMark* mark = FirstMark(score.get());
        ASSERT_NE(mark, nullptr);
        CMFont font = mark->GetFont();
        font.SetStyle(style);
        mark->SetFont(font);
        CMusicXML3 writer(score.get());
        const QByteArray written = MxWriter::ToBytes(*writer.BuildScorePartwise());
        // Reading into a fresh score means that the style found there can only have come from the
        // written bytes.
        auto again = std::make_unique<CScScore>();
        CMusicXML3 reader(again.get());
        ASSERT_TRUE(reader.ReadBytes(written, QStringLiteral("again.xml"))) << reader.GetErrorText().toStdString();
        CScRehearsalMark* read = FirstMark(again.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetFont().GetStyle() & 7, style);
    }
}

} // namespace
