// A jump mark or a volta bracket made in a score starts in the score's font and colour for its kind; one made
// outside a score keeps the class's own defaults.
#include "foundation/draw/CMFont.h"
#include "kit/Bytes.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <functional>
#include <memory>

namespace {

struct StyleSeen
{
    QString family;
    int size;
    int style;
    CMColorRef colour;
};

struct StyleCase
{
    const char* name;
    // Puts the score's style for the kind in place.
    std::function<void(CScScoreHeadFont*, const CMFont&, const CMColorRef&)> setStyle;
    // A new object of the kind under the given parent, and what it starts with.
    std::function<StyleSeen(CScObject* parent)> make;
    StyleSeen withoutScore;
};

StyleSeen CodaUnder(CScObject* parent)
{
    CScCodaMsg mark(parent);
    return {QString(mark.GetFontName()), mark.GetFontSize(), mark.GetFontStyle(), mark.GetColor()};
}

StyleSeen VoltaUnder(CScObject* parent)
{
    CScEndingMsg volta(parent);
    return {QString(volta.GetFontName()), volta.GetFontSize(), volta.GetFontStyle(), volta.GetColor()};
}

// The object written in the present stream form and read back into another one of its class.
void ReadInto(CScObject* written, CScObject* read)
{
    CScStreamContext context;
    bool ok = false;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return written->WriteObject(device, &context); }, &ok);
    ASSERT_TRUE(ok);
    kit::ReadDevice device(bytes);
    ASSERT_EQ(ReadObjectKind(device.get(), &context), written->GetObjectKind());
    qint32 length = 0;
    ASSERT_TRUE(ScStreamReadValue<qint32>(device.get(), &length));
    ASSERT_TRUE(read->ReadObject(device.get(), length, &context));
}

class ScoreStyleOfNewMarksTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        kit::BuildParts(&score, {1}, 3);
    }
    CScBar* Bar(int index) { return score.GetStaffAt(0)->GetBarAt(index); }

    CScScore score;
};

TEST_F(ScoreStyleOfNewMarksTest, ANewMarkTakesTheScoresFontAndColourForItsKind)
{
    const CMFont georgia(CMString(QStringLiteral("Georgia")), 21, 2);
    const CMColorRef plum(120, 30, 90);
    const StyleCase cases[] = {
        {"jump mark",
         [](CScScoreHeadFont* fonts, const CMFont& font, const CMColorRef& colour) {
             fonts->SetFontCoda(font);
             fonts->SetColorCoda(colour);
         },
         [](CScObject* parent) { return CodaUnder(parent); },
         {QString(), 16, 0, CMColorRef(0, 0, 0)}},
        {"volta bracket",
         [](CScScoreHeadFont* fonts, const CMFont& font, const CMColorRef& colour) {
             fonts->SetFontEndingText(font);
             fonts->SetColorEndingText(colour);
         },
         [](CScObject* parent) { return VoltaUnder(parent); },
         {QString(), 12, 0, CMColorRef(0, 0, 0)}},
    };
    ASSERT_NE(score.GetHeadFont(), nullptr);
    for (const StyleCase& c : cases) {
        c.setStyle(score.GetHeadFont(), georgia, plum);
        const StyleSeen seen = c.make(Bar(1));
        EXPECT_EQ(seen.family, QStringLiteral("Georgia")) << c.name;
        EXPECT_EQ(seen.size, 21) << c.name;
        EXPECT_EQ(seen.style, 2) << c.name;
        EXPECT_EQ(seen.colour, plum) << c.name;

        const StyleSeen alone = c.make(nullptr);
        EXPECT_EQ(alone.family, c.withoutScore.family) << c.name;
        EXPECT_EQ(alone.size, c.withoutScore.size) << c.name;
        EXPECT_EQ(alone.style, c.withoutScore.style) << c.name;
        EXPECT_EQ(alone.colour, c.withoutScore.colour) << c.name;
    }
}

// The jump-mark tool makes its template under the score; the mark it leaves in the column is a copy of it.
TEST_F(ScoreStyleOfNewMarksTest, AJumpMarkPlacedWithTheToolShowsTheScoresJumpMarkStyle)
{
    score.GetHeadFont()->SetFontCoda(CMFont(CMString(QStringLiteral("Georgia")), 19, 1));
    score.GetHeadFont()->SetColorCoda(CMColorRef(0, 90, 160));
    auto* tool = qobject_cast<CScCodaMsg*>(score.GetEdit()->BeginCreateObject(&CScCodaMsg::staticMetaObject));
    ASSERT_NE(tool, nullptr);
    tool->SetLabelStr(CMString(QStringLiteral("D.C.")));
    CScCodaMsg* placed = tool->AddToColumn(Bar(2));
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed, tool);
    EXPECT_EQ(placed->GetSuperObject(), Bar(2)->GetSuperGuideBar());
    EXPECT_EQ(QString(placed->GetFontName()), QStringLiteral("Georgia"));
    EXPECT_EQ(placed->GetFontSize(), 19);
    EXPECT_EQ(placed->GetFontStyle(), 1);
    EXPECT_EQ(placed->GetColor(), CMColorRef(0, 90, 160));
    score.GetEdit()->EndEdit(true);
}

// What a stream holds comes back as it was, whatever the score's style for new marks: a colour of black,
// which the stream leaves out, and a font the stream does not name (as an earlier build wrote a jump mark it
// made outside the score's style).
TEST_F(ScoreStyleOfNewMarksTest, AMarkReadFromAStreamKeepsWhatTheStreamHoldsNotTheScoresStyle)
{
    score.GetHeadFont()->SetFontCoda(CMFont(CMString(QStringLiteral("Georgia")), 21, 2));
    score.GetHeadFont()->SetColorCoda(CMColorRef(120, 30, 90));
    score.GetHeadFont()->SetFontEndingText(CMFont(CMString(QStringLiteral("Georgia")), 21, 2));
    score.GetHeadFont()->SetColorEndingText(CMColorRef(120, 30, 90));
    score.GetHeadFont()->SetColorTempo(CMColorRef(120, 30, 90));
    score.GetHeadFont()->SetColorGlissText(CMColorRef(120, 30, 90));
    struct Read
    {
        QString family;
        int size;
        CMColorRef colour;
    };
    const struct
    {
        const char* name;
        // A mark of the kind with no family and a black colour, written; then read into a new mark of the
        // kind under the same bar.
        std::function<Read(CScBar*)> roundTrip;
        int plainSize;
        // A jump mark writes its empty family too, which reads as the family it is drawn in.
        const char* family = "";
    } cases[] = {
        {"jump mark",
         [](CScBar* bar) {
             CScCodaMsg written(bar);
             written.SetFontName(CMString());
             written.SetFontSize(13);
             written.SetColor(CMColorRef(0, 0, 0), false);
             CScCodaMsg read(bar);
             ReadInto(&written, &read);
             return Read{QString(read.GetFontName()), read.GetFontSize(), read.GetColor()};
         },
         13, "Verdana"},
        {"volta bracket",
         [](CScBar* bar) {
             CScEndingMsg written(bar);
             written.SetFont(CMString(), 13, 0);
             written.SetColor(CMColorRef(0, 0, 0), false);
             CScEndingMsg read(bar);
             ReadInto(&written, &read);
             return Read{QString(read.GetFontName()), read.GetFontSize(), read.GetColor()};
         },
         13},
        // These two start in the score's colour as well; only their colour is in question here.
        {"tempo mark",
         [](CScBar* bar) {
             CScTempoMsg written(bar);
             written.SetColor(CMColorRef(0, 0, 0), false);
             CScTempoMsg read(bar);
             ReadInto(&written, &read);
             return Read{QString(), 0, read.GetColor()};
         },
         0},
        {"glissando",
         [](CScBar* bar) {
             CScGlissandoMsg written(bar);
             written.SetColor(CMColorRef(0, 0, 0), false);
             CScGlissandoMsg read(bar);
             ReadInto(&written, &read);
             return Read{QString(), 0, read.GetColor()};
         },
         0},
    };
    for (const auto& c : cases) {
        const Read read = c.roundTrip(Bar(0));
        EXPECT_EQ(read.family, QString::fromLatin1(c.family)) << c.name;
        EXPECT_EQ(read.size, c.plainSize) << c.name;
        EXPECT_EQ(read.colour, CMColorRef(0, 0, 0)) << c.name;
    }
}

} // namespace
